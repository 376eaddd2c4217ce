/*
 * Listens to a tool box's two lookup signals and replaces the text each is about to show with a
 * description read from pdmcpml by the id it carries.
 */
#include "ProductBoxText.h"

#include "Database.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

namespace {

void describeTool(SystemObject* system, const QVariant& value, QString* text)
{
    const qint64 id = ValueConverter::ToId(value);
    // Without a database or a positive id the text stays as the picker left it, and so it does
    // when no row is found.
    if (!system || !system->Database() || id <= 0 || !text)
        return;
    Database& db = *system->Database();
    const Recordset rs = db.Command(QStringLiteral("SELECT 物品编码,物品名称,规格 FROM pdmcpml WHERE 产品ID=:id"))
                             .bind(QStringLiteral(":id"), id)
                             .Recordset();
    if (rs.isValid() && rs.RecordCount() > 0)
        *text = ValueConverter::ToText(rs.value(0, 0)) + QLatin1Char(' ') + ValueConverter::ToText(rs.value(0, 1))
                + QLatin1Char(' ') + ValueConverter::ToText(rs.value(0, 2));
    db.ReleaseConnection();
}

} // namespace

void showToolDescription(jqTxt_S* box, std::function<SystemObject*()> systemOf)
{
    // The slots write through the signal's pointer arguments, so they must run directly, before
    // the emit returns. systemOf is called each time, so the system may be set after connecting.
    QObject::connect(box, &jqTxt_S::ValidateText, box,
                     [systemOf](int, const QString&, const QString&, const QString&, QVariant* value, QString* display) {
                         // An empty display text is left empty.
                         if (display && !display->isEmpty())
                             describeTool(systemOf(), *value, display);
                     },
                     Qt::DirectConnection);
    QObject::connect(box, &jqTxt_S::HelpRequest, box,
                     [systemOf](int, const QVariant&, const QVariant&, QString* text, QVariant* value) {
                         describeTool(systemOf(), *value, text);
                     },
                     Qt::DirectConnection);
}
