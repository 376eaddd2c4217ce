/*
 * Prepares a currency box and finds the currency typed into it. setUp() has the box judged by
 * event, so the form's ValidateText handler decides, and that handler passes the text to lookup().
 */
#include "CurrencyBox.h"

#include "Database.h"
#include "Recordset.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

namespace CurrencyBox {

void setUp(jqTxt_S* box)
{
    TextBoxSetup* setup = box->Setup();
    setup->setHelpFlag(false);
    setup->setHelpMenuFlag(false);
    setup->setJudgeType(TextBoxSetup::JudgeByEvent);
    setup->setHelpKey(QStringLiteral("hp_foreign"));
    setup->setHelpQuery(QStringLiteral("Select 外币代号,外币名称,币种ID From PDMBZ where 外币名称='@' or 外币代号='@'"));
    setup->setIdField(QStringLiteral("币种ID"));
    setup->setDisplayField(QStringLiteral("外币名称"));
    setup->setErrorMessage(box->Caption().trimmed() + QStringLiteral("输入有误，请重新输入！"));
}

void lookup(Database& db, const QString& text, QVariant* value, QString* display)
{
    const Recordset rs = db.Command(QStringLiteral("Select 外币代号,外币名称,币种ID From PDMBZ where 外币名称=:t or 外币代号=:t"))
                             .bind(QStringLiteral("t"), text.trimmed())
                             .Recordset();
    // Fields follow the order of the Select, 1 the name and 2 the id, so a typed code comes back
    // as the currency's name. If several rows match, the first is taken.
    if (rs.isValid() && !rs.Eof()) {
        *value = ValueConverter::ToId(rs.Fields(2));
        *display = ValueConverter::ToText(rs.Fields(1));
    } else {
        *value = QVariant();
        display->clear();
    }
    db.ReleaseConnection();
}

} // namespace CurrencyBox
