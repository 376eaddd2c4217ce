/*
 * Holds a set's lists in memory so that entries can be looked up by name or number without a query
 * for each. load fills it from the database; after that the add and change methods touch only the
 * memory, so the caller has to keep the tables in step. Employees sit in one list, and two hashes
 * lead from a number or a name to positions in it. load appends without clearing, so a second call
 * would hold the employees twice.
 */
#include "AccountListsStore.h"

#include <QStringList>

#include <algorithm>

#include "Database.h"
#include "Recordset.h"
#include "SqlCommand.h"

bool AccountListsStore::load(const QList<ListRows>& lists)
{
    for (const ListRows& list : lists) {
        if (!loadNamed(list))
            return false;
    }
    return loadEmployees();
}

// The key is the table and the scope values, such as "pdmbm\n1" and "pdmbm\n2", which keeps equal
// names in the two lists apart. Column names are not part of it.
QString AccountListsStore::scopeOf(const ListRows& list)
{
    QStringList parts{list.table};
    for (const auto& [column, value] : list.scope)
        parts << value.toString();
    return parts.join(QLatin1Char('\n'));
}

bool AccountListsStore::loadNamed(const ListRows& list)
{
    // The constant condition keeps the WHERE clause valid for a list without a scope; two scope
    // columns add :s0 and :s1, bound by the same positions below.
    QStringList conditions{QStringLiteral("1 = 1")};
    for (qsizetype i = 0; i < list.scope.size(); ++i)
        conditions.append(QStringLiteral("%1 = :s%2").arg(list.scope.at(i).first).arg(i));
    // A list without a code column selects an empty text, so field 2 exists for every list.
    const QString code = list.code.isEmpty() ? QStringLiteral("''") : list.code;
    SqlCommand read = m_db.Command(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 ORDER BY %1")
                                       .arg(list.key, list.name, code, list.table, conditions.join(QStringLiteral(" AND "))));
    for (qsizetype i = 0; i < list.scope.size(); ++i)
        read.bind(QStringLiteral(":s%1").arg(i), list.scope.at(i).second);
    Recordset rs = read.Recordset();
    if (!rs.isValid())
        return false;
    QHash<QString, Named>& names = m_named[scopeOf(list)];
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // A name held twice is found in its first row, as a lookup in the order of the key would.
        const QString name = rs.Fields(1).toString();
        if (!names.contains(name))
            names.insert(name, {rs.Fields(0).toLongLong(), rs.Fields(2).toString()});
    }
    return true;
}

bool AccountListsStore::loadEmployees()
{
    Recordset rs = m_db.Command(QStringLiteral("SELECT 雇员ID, 雇员编号, 姓名, 部门ID, 电话号码, 是否停用 FROM pdmgy ORDER BY 雇员ID"))
                       .Recordset();
    if (!rs.isValid())
        return false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        m_employees.append({rs.Fields(0).toLongLong(), rs.Fields(1).toString(), rs.Fields(2).toString(),
                            rs.Fields(3).toLongLong(), rs.Fields(4).toString(), rs.Fields(5).toLongLong() != 0});
        index(int(m_employees.size()) - 1);
    }
    return true;
}

// Null when the scope or the name is unknown. The pointer leads into the hash itself, so don't
// keep it across addNamed, whose insert may move the rows.
AccountListsStore::Named* AccountListsStore::named(const ListRows& list, const QString& name)
{
    auto scope = m_named.find(scopeOf(list));
    if (scope == m_named.end())
        return nullptr;
    auto found = scope->find(name);
    return found == scope->end() ? nullptr : &found.value();
}

void AccountListsStore::addNamed(const ListRows& list, const QString& name, const Named& row)
{
    QHash<QString, Named>& names = m_named[scopeOf(list)];
    if (!names.contains(name))
        names.insert(name, row);
}

void AccountListsStore::addEmployee(const Employee& row)
{
    m_employees.append(row);
    index(int(m_employees.size()) - 1);
}

void AccountListsStore::changeEmployee(int employee, const Employee& row)
{
    // The old number and name must still be in the row here, as unindex finds its entries by them.
    unindex(employee);
    m_employees[employee] = row;
    index(employee);
}

// The lists of a number and of a name stay in the order of the keys: an employee changed keeps
// its place among the others.
void AccountListsStore::index(int employee)
{
    // With positions 2 and 7 already under a name, employee 4 goes between them, giving 2, 4, 7.
    for (auto [hash, key] : {std::pair{&m_byCode, m_employees.at(employee).code}, std::pair{&m_byName, m_employees.at(employee).name}}) {
        QList<int>& rows = (*hash)[key];
        rows.insert(std::lower_bound(rows.begin(), rows.end(), employee), employee);
    }
}

void AccountListsStore::unindex(int employee)
{
    // A list that becomes empty stays in the hash, so a key being present does not prove that an
    // employee has it.
    m_byCode[m_employees.at(employee).code].removeOne(employee);
    m_byName[m_employees.at(employee).name].removeOne(employee);
}
