#pragma once

#include <QHash>
#include <QList>
#include <QSqlError>
#include <QString>
#include <QVariant>

#include <utility>

struct sqlite3;
struct sqlite3_stmt;

// The reads of one SQLite connection, prepared once per statement text and run again with new
// values. Compiling a statement costs more than running it on the small tables most reads touch,
// and the same few texts are read over and over (menus, settings, rights, code lookups).
//
// A kept statement is reset and its values cleared between runs, so it holds no read snapshot and
// nothing of the last run's values. SQLite compiles a kept statement again by itself when the
// schema changed; its columns are read after its first step, so they are the table's current ones.
// Every kept statement must be finalized before the connection is closed: clear() does that.
class SqliteStatements
{
public:
    using NamedValues = QList<std::pair<QString, QVariant>>;

    SqliteStatements() = default;
    ~SqliteStatements();
    SqliteStatements(const SqliteStatements&) = delete;
    SqliteStatements& operator=(const SqliteStatements&) = delete;

    // A statement for `text`, compiled or kept, with the values bound: by name (":name", every
    // place that names it) or by position ("?"). Null with *error set when the text does not
    // compile, holds more than one statement, or leaves a parameter without a value.
    sqlite3_stmt* take(sqlite3* handle, const QString& text, const NamedValues& named, const QVariantList& positional,
                       QSqlError* error);
    // Hands a statement from take() back once its rows are read.
    void giveBack(const QString& text, sqlite3_stmt* stmt);
    void clear();                     // finalizes every kept statement
    int size() const { return int(m_kept.size()); }

private:
    static bool bindAll(sqlite3_stmt* stmt, const NamedValues& named, const QVariantList& positional, QSqlError* error);
    static int bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);

    // Texts that carry literal values would grow the set without end; it starts afresh past a bound.
    static constexpr int kMaxKept = 128;
    QHash<QString, sqlite3_stmt*> m_kept;
};
