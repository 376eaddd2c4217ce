#pragma once

#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>

#include "Money.h"

class Database;
class RecordHelper;

// The column values of one row, each bound when the row is written. A later value of a column
// replaces the earlier one, so that what a form adds over the values its boxes gave wins.
class RowValues
{
public:
    RowValues& set(const QString& column, const QVariant& value);
    // An amount, as each backend keeps it exactly.
    RowValues& set(const QString& column, const Money& value);
    bool has(const QString& column) const { return indexOf(column) >= 0; }
    // The value set for the column (an amount's as it is bound); invalid when none was.
    QVariant value(const QString& column) const;
    bool isEmpty() const { return m_values.isEmpty(); }
    int size() const { return int(m_values.size()); }

private:
    friend class RowWriter;
    struct Value
    {
        QString column;
        QVariant value;
        bool isMoney = false;
        Money amount;
    };
    int indexOf(const QString& column) const;
    QList<Value> m_values;
};

// The statements of a row from the table and column names the code gives (they are checked to be
// plain names, so that nothing else can reach the statement) and the values bound: an insert
// under a key, an update of the row of a key (and of a parent, for a line), and the delete of
// lines of a parent. Each runs in the caller's transaction; false with the reason in lastError().
class RowWriter
{
public:
    RowWriter(Database& db, const QString& table, const QString& keyColumn);

    bool insert(qint64 id, const RowValues& values);
    // Only the row of the key whose parentColumn holds parentId, when parentColumn is given.
    bool update(qint64 id, const RowValues& values, const QString& parentColumn = QString(), qint64 parentId = 0);
    // The rows of the keys whose parentColumn holds parentId: a key of another parent deletes nothing.
    bool remove(const QString& parentColumn, qint64 parentId, const QList<qint64>& ids);

    // Rows the last statement touched.
    qint64 affected() const { return m_affected; }
    QString lastError() const { return m_error; }

    // A name the code wrote: letters (Chinese included), digits and "_", not starting with a digit.
    static bool isPlainName(const QString& name);

private:
    // The text of the last insert or update and the columns it was made for.
    struct Statement
    {
        enum Kind { None, Insert, Update } kind = None;
        QStringList columns;
        QString parentColumn;
        QString sql;
    };
    // The values by position: those before the row's, the row's, and those after them.
    bool run(const QString& sql, const QVariantList& before, const RowValues& values, const QVariantList& after);
    bool namesArePlain(const RowValues& values, const QString& parentColumn);
    static bool sameStatement(const Statement& last, Statement::Kind kind, const RowValues& values,
                              const QString& parentColumn);
    void keepStatement(Statement::Kind kind, const RowValues& values, const QString& parentColumn, const QString& sql);

    Database& m_db;
    QString m_table;
    QString m_keyColumn;
    Statement m_last;
    qint64 m_affected = 0;
    QString m_error;
};

// The lines of a document in their table: the removed lines deleted, the new lines inserted
// under new ids with the document's id, the stored lines updated in the document's rows. New
// ids are taken as one block (reserve) or one by one when none is left, from the series of the
// table, or of `idSeries` when it names another.
class LineWriter
{
public:
    LineWriter(Database& db, RecordHelper& ids, const QString& table, const QString& keyColumn,
               const QString& parentColumn, const QString& idSeries = QString());

    bool remove(qint64 parentId, const QList<qint64>& lineIds);
    // Takes ids for that many new lines at once, so that they follow one another.
    bool reserve(int count);
    // A new line (*lineId 0 or less) gets its id in *lineId.
    bool write(qint64 parentId, qint64* lineId, const RowValues& values);

    QString lastError() const { return m_error; }

private:
    RowWriter m_rows;
    RecordHelper& m_ids;
    QString m_table;
    QString m_keyColumn;
    QString m_parentColumn;
    qint64 m_nextId = 0;
    int m_reserved = 0;
    QString m_error;
};
