#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class Database;

// Where the entries of a list other than the employees live: one row per name within the scope.
struct ListRows
{
    QString table;
    QString key;
    QString name;
    QString code;  // empty: the table keeps no code
    QList<std::pair<QString, QVariant>> scope;
};

// What a set holds of its lists, read once by the import inside its transaction, after its lock,
// and kept up with what the import writes: every entry the import looks for is found in memory,
// so that its time grows with the file, where a statement per row over columns without an index
// grew with the file times the set.
class AccountListsStore
{
public:
    struct Named
    {
        qint64 id = 0;
        QString code;
    };
    struct Employee
    {
        qint64 id = 0;
        QString code;
        QString name;
        qint64 department = 0;
        QString phone;
        bool stopped = false;
    };

    explicit AccountListsStore(Database& db) : m_db(db) {}

    // Reads the entries of each of `lists` and every employee; false with the database's errors
    // telling why.
    bool load(const QList<ListRows>& lists);

    // The first row (by key) of the name within the list's scope; null when there is none.
    Named* named(const ListRows& list, const QString& name);
    void addNamed(const ListRows& list, const QString& name, const Named& row);

    // The employees, in the order of their keys.
    const Employee& employee(int index) const { return m_employees.at(index); }
    // The employees of the number (the set does not keep numbers unique), in the order of their keys.
    QList<int> withCode(const QString& code) const { return m_byCode.value(code); }
    QList<int> withName(const QString& name) const { return m_byName.value(name); }
    void addEmployee(const Employee& row);
    void changeEmployee(int index, const Employee& row);

private:
    static QString scopeOf(const ListRows& list);
    bool loadNamed(const ListRows& list);
    bool loadEmployees();
    void index(int employee);
    void unindex(int employee);

    Database& m_db;
    QHash<QString, QHash<QString, Named>> m_named;  // scope → name → row
    QList<Employee> m_employees;
    QHash<QString, QList<int>> m_byCode;
    QHash<QString, QList<int>> m_byName;
};
