/*
 * Shows the dictionary entries of the one kind the caller names in "Lx" and resolves a typed name
 * or code within that kind. The list and the look-up share the Entries select and the same order,
 * and both read the kind anew from the parameters. A chosen row is turned into value and text by
 * take.
 */
#include "SelSjzd.h"

#include "Database.h"
#include "MasterFormsClasses.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "ValueConverter.h"

MASTERFORMS_CLASS(SelSjzd);

namespace {

const QString Title = QStringLiteral("数据字典");
// Stops after its first condition, so a typed condition can be added before the order. Whoever
// uses it must supply the value for :kind.
const QString Entries = QStringLiteral("select ID,代码,名称 from pdmsjzd where 类型=:kind");

} // namespace

SelSjzd::SelSjzd(QWidget* parent) : ListPicker(QStringLiteral("SelSjzd"), Title, parent) {}

// The title is set on each refresh, so a picker used again for another kind does not keep the old
// one.
bool SelSjzd::Refresh()
{
    const QString kind = parameterText(QStringLiteral("Lx"));
    setWindowTitle(kind.isEmpty() ? Title : kind);
    return ListPicker::Refresh();
}

// ID decides between entries with equal codes, which keeps their order the same from one run to
// the next.
QString SelSjzd::listQuery(QVariantMap& values) const
{
    values.insert(QStringLiteral("kind"), parameterText(QStringLiteral("Lx")));
    return Entries + QStringLiteral(" order by 代码,ID");
}

QList<ListPicker::Column> SelSjzd::columns() const
{
    return {{QStringLiteral("代码"), QStringLiteral("代码")}, {QStringLiteral("名称"), QStringLiteral("名称")}};
}

// An empty record gives the value 0, so the value stays a number even when nothing was found.
void SelSjzd::take(const Record& record)
{
    m_value = record.isEmpty() ? 0 : ValueConverter::ToLong(record.field(QStringLiteral("ID")));
    m_text = record.text(QStringLiteral("名称"));
}

// The kind is bound beside the typed text, so a name that exists only under another kind is not
// found. The comparison depends on the database's dialect and is added only when there is a
// system.
bool SelSjzd::Validate(const QString&, const QString&, const QString&, const QString& psText,
                       QString& sReturnField_Code, QString& sReturnField_Name)
{
    QVariantMap values{{QStringLiteral("kind"), parameterText(QStringLiteral("Lx"))},
                       {QStringLiteral("typed"), psText.trimmed()}};
    const QString typed = system() ? QStringLiteral(" and ")
                                         + SqlCondition::sameTextInAny(system()->Database()->dialect(),
                                                                       {QStringLiteral("名称"), QStringLiteral("代码")},
                                                                       QStringLiteral(":typed"))
                                   : QString();
    lookUp(Entries + typed + QStringLiteral(" order by 代码,ID"), values, sReturnField_Code, sReturnField_Name);
    return false;
}

#include "moc_SelSjzd.cpp"
