/*
 * Offers employees for single or multiple choice and resolves typed numbers or names. The list,
 * the set-aside list and the look-up all build on employees, so the department narrows each of
 * them alike. Choices end in take or takeAll, which set the value and text; Validate uses the same
 * two, so typed and picked employees come back in the same form.
 */
#include "SelGy.h"

#include <QTreeWidget>

#include "Database.h"
#include "MasterFormsClasses.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "ValueConverter.h"

MASTERFORMS_CLASS(SelGy);

namespace {

const QChar Separator = QLatin1Char(';');
const QString EmployeeOrder = QStringLiteral(" order by 雇员编号,雇员ID");

} // namespace

SelGy::SelGy(QWidget* parent) : ListPicker(QStringLiteral("SelGy"), QStringLiteral("职员"), parent) {}

bool SelGy::severalAllowed() const
{
    return ValueConverter::ToLong(parameterText(QStringLiteral("多选"))) == 1;
}

bool SelGy::Refresh()
{
    // Set on every refresh, because the caller may change the parameter between two showings.
    list()->setSelectionMode(severalAllowed() ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
    return ListPicker::Refresh();
}

QString SelGy::listQuery(QVariantMap& values) const
{
    return employees(values) + EmployeeOrder;
}

// Ends inside the where clause, so callers may append " and ..." before adding the order. The
// department is matched by name through a subselect, so departments sharing a name all count.
QString SelGy::employees(QVariantMap& values, bool stopped) const
{
    QString sql = stopped ? QStringLiteral("select 雇员ID,雇员编号,姓名 from pdmgy where 是否停用<>0")
                          : QStringLiteral("select 雇员ID,雇员编号,姓名 from pdmgy where 是否停用=0");
    const QString department = parameterText(QStringLiteral("部门名称"));
    if (!department.isEmpty()) {
        sql += QStringLiteral(" and 部门ID in (select 部门ID from pdmbm where 部门名称=:department)");
        values.insert(QStringLiteral("department"), department);
    }
    return sql;
}

// A department 销售部 gives "销售部的员工", so the name tells whose employees are meant.
QString SelGy::importedList() const
{
    const QString department = parameterText(QStringLiteral("部门名称"));
    return department.isEmpty() ? QStringLiteral("员工") : department + QStringLiteral("的员工");
}

QString SelGy::setAsideQuery(QVariantMap& values) const
{
    return employees(values, true) + EmployeeOrder;
}

QList<ListPicker::Column> SelGy::columns() const
{
    return {{QStringLiteral("雇员编号"), QStringLiteral("编号")}, {QStringLiteral("姓名"), QStringLiteral("姓名")}};
}

// An empty record sets the value to 0, which Validate returns as "0".
void SelGy::take(const Record& record)
{
    m_value = record.isEmpty() ? 0 : ValueConverter::ToLong(record.field(QStringLiteral("雇员ID")));
    m_text = record.text(QStringLiteral("姓名"));
}

// With several allowed, even one employee gives joined text: ids 3 and 8 give "3;8", and 3 alone
// gives the text "3". The number itself is kept only in single choice.
void SelGy::takeAll(const QList<Record>& records)
{
    if (records.size() == 1 && !severalAllowed()) {
        take(records.first());
        return;
    }
    QStringList ids;
    QStringList names;
    for (const Record& record : records) {
        ids.append(QString::number(ValueConverter::ToLong(record.field(QStringLiteral("雇员ID")))));
        names.append(record.text(QStringLiteral("姓名")));
    }
    m_value = ids.join(Separator);
    m_text = names.join(Separator);
}

// The first match in employee order is taken when several share the typed name. Number and name
// are both compared with the one bound value.
ListPicker::Record SelGy::employee(const QString& typed, bool stopped) const
{
    QVariantMap values{{QStringLiteral("typed"), typed}};
    if (!system())
        return {};
    const QString sql = employees(values, stopped) + QStringLiteral(" and ")
                        + SqlCondition::sameTextInAny(system()->Database()->dialect(),
                                                      {QStringLiteral("姓名"), QStringLiteral("雇员编号")},
                                                      QStringLiteral(":typed"))
                        + EmployeeOrder;
    return firstRecord(sql, values);
}

bool SelGy::Validate(const QString&, const QString&, const QString&, const QString& psText,
                     QString& sReturnField_Code, QString& sReturnField_Name)
{
    // In single choice the text stays whole, so a ";" in it is part of what is looked up. In
    // multiple choice empty parts are skipped: "3;;8" gives two parts.
    const QStringList parts = severalAllowed() ? psText.split(Separator, Qt::SkipEmptyParts) : QStringList{psText};
    QList<Record> found;
    QString stopped;
    for (const QString& part : parts) {
        const Record record = employee(part.trimmed());
        // One failed part discards those found before it and ends the loop: with "3;99" and no 99,
        // employee 3 is not returned either.
        if (record.isEmpty()) {
            found.clear();
            // The pickers no longer offer a stopped employee; typed, they are told as stopped,
            // not as unknown (nor kept as a name typed freely).
            const Record aside = employee(part.trimmed(), true);
            if (!aside.isEmpty())
                stopped = aside.text(QStringLiteral("姓名"));
            break;
        }
        found.append(record);
    }
    // An empty list goes to take and not to takeAll, which with several allowed would set an empty
    // text in place of 0.
    if (found.isEmpty())
        take(Record());
    else
        takeAll(found);
    noteLookUp(psText, !found.isEmpty());
    if (!stopped.isEmpty())
        noteSetAside(QStringLiteral("员工“%1”已停用").arg(stopped));
    // Released once after the loop, as each part may have run up to two statements.
    if (system())
        system()->Database()->ReleaseConnection();
    sReturnField_Code = ValueConverter::ToText(m_value);
    sReturnField_Name = m_text;
    return false;
}

#include "moc_SelGy.cpp"
