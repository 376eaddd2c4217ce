/*
 * Compiles SQLite statements, binds their values and keeps them for the next run of the same text.
 * take() removes a kept statement from the hash or compiles a new one, then binds; the caller
 * steps it and passes it to giveBack(), which clears it and puts it into the hash. While it is
 * out, the caller alone holds the statement, so one that is not given back is neither reused nor
 * finalized by clear().
 */
#include "SqliteStatements.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUuid>

#include <sqlite3.h>

#include <vector>

namespace {

// SQLite's message describes the latest call on the connection, so this must run before any other
// call on the handle.
QSqlError statementError(sqlite3* handle, const QString& text, int code)
{
    return QSqlError(text, handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString(), QSqlError::StatementError,
                     QString::number(code));
}

// What QtSql takes for NULL: an empty variant, or a null text, bytes, date or time in it.
bool isNullValue(const QVariant& value)
{
    // In Qt 6 QVariant::isNull() does not look inside the value it holds: a null QString in a
    // variant counts as not null there and would be stored as an empty text. The types listed are
    // therefore asked themselves.
    switch (value.metaType().id()) {
    case QMetaType::QString: return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime*>(value.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate*>(value.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime*>(value.constData())->isNull();
    case QMetaType::QUuid: return static_cast<const QUuid*>(value.constData())->isNull();
    default: return value.isNull();
    }
}

int bindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; utf8 is gone when this returns, before
    // the statement is stepped.
    return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

SqliteStatements::~SqliteStatements()
{
    clear();
}

void SqliteStatements::clear()
{
    for (sqlite3_stmt* stmt : std::as_const(m_kept))
        sqlite3_finalize(stmt);
    m_kept.clear();
}

sqlite3_stmt* SqliteStatements::take(sqlite3* handle, const QString& text, const NamedValues& named,
                                     const QVariantList& positional, QSqlError* error)
{
    // Taken out while it runs: a read started while another one's rows are being read gets its own.
    sqlite3_stmt* stmt = m_kept.take(text);
    if (!stmt) {
        if (!handle) {
            *error = QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("the database is not open"),
                               QSqlError::StatementError);
            return nullptr;
        }
        const QByteArray utf8 = text.toUtf8();
        const char* tail = nullptr;
        // The persistent flag tells SQLite that the statement will be kept for long. `tail` is set
        // to the first byte after the first statement, which the check for a second one reads.
        const int rc = sqlite3_prepare_v3(handle, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
        if (rc != SQLITE_OK) {
            *error = statementError(handle, QStringLiteral("Unable to execute statement"), rc);
            sqlite3_finalize(stmt);
            return nullptr;
        }
        // A text of nothing but blanks or comments compiles without an error and yields no
        // statement.
        if (!stmt) {
            *error = QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("the statement is empty"),
                               QSqlError::StatementError);
            return nullptr;
        }
        // Blanks after the closing semicolon pass, but anything else there is refused, even a
        // comment: "SELECT 1; " runs and "SELECT 1; -- x" does not.
        if (tail && !QByteArray(tail).trimmed().isEmpty()) {
            sqlite3_finalize(stmt);
            *error = QSqlError(QStringLiteral("Unable to execute multiple statements at a time"), QString(),
                               QSqlError::StatementError, QString::number(SQLITE_MISUSE));
            return nullptr;
        }
    }
    // The statement itself compiled, so it is kept although its values failed; giveBack() also
    // drops those already bound. The error text has been copied by then, so the reset cannot
    // change it.
    if (!bindAll(stmt, named, positional, error)) {
        giveBack(text, stmt);
        return nullptr;
    }
    return stmt;
}

void SqliteStatements::giveBack(const QString& text, sqlite3_stmt* stmt)
{
    if (!stmt)
        return;
    // The reset ends the read and has to come before the next binding: SQLite refuses to bind to a
    // statement that was stepped and not reset.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // Two statements of one text exist when the second was taken while the first was out. The
    // first one returned is kept, and the other is finalized here, since inserting it would
    // overwrite the kept pointer and leak that statement.
    if (m_kept.contains(text)) {
        sqlite3_finalize(stmt);
        return;
    }
    // With 128 texts kept, returning a 129th finalizes them all and leaves only the new one.
    // Statements still out are not in the hash and stay valid.
    if (m_kept.size() >= kMaxKept)
        clear();
    m_kept.insert(text, stmt);
}

bool SqliteStatements::bindAll(sqlite3_stmt* stmt, const NamedValues& named, const QVariantList& positional, QSqlError* error)
{
    if (!named.isEmpty() && !positional.isEmpty()) {
        *error = QSqlError(QStringLiteral("Unable to bind parameters"),
                           QStringLiteral("values by name and by position cannot be mixed"), QSqlError::StatementError);
        return false;
    }
    const int count = sqlite3_bind_parameter_count(stmt);
    // SQLite numbers parameters from 1, so slot 0 stays unused: three parameters need four slots.
    std::vector<bool> bound(size_t(count) + 1, false);
    auto failBinding = [&](int rc) {
        *error = statementError(sqlite3_db_handle(stmt), QStringLiteral("Unable to bind parameters"), rc);
        return false;
    };
    // A name the text does not use is passed over, as QtSql does; one used twice takes its value in both places.
    for (const auto& [name, value] : named) {
        // SQLite matches the name with its prefix character, so ":id" finds the parameter and "id"
        // does not; index 0 means no match.
        const int index = sqlite3_bind_parameter_index(stmt, name.toUtf8().constData());
        if (index == 0)
            continue;
        if (const int rc = bindValue(stmt, index, value); rc != SQLITE_OK)
            return failBinding(rc);
        bound[size_t(index)] = true;
    }
    // Surplus values are not bound here but refused after the loops: three values for two "?" bind
    // the first two, then fail as a count mismatch.
    for (int i = 0; i < positional.size() && i < count; ++i) {
        if (const int rc = bindValue(stmt, i + 1, positional.at(i)); rc != SQLITE_OK)
            return failBinding(rc);
        bound[size_t(i) + 1] = true;
    }
    // A parameter left without a value is a mistake in the caller, never a silent NULL.
    for (int i = 1; i <= count; ++i) {
        // For "a = :a AND b = :b" with only ":a" given, slot 2 is still false and the error names
        // ":b"; a plain "?" has no name and is shown as "?".
        if (!bound[size_t(i)]) {
            *error = QSqlError(QStringLiteral("Parameter count mismatch"),
                               QStringLiteral("no value for parameter %1").arg(QString::fromUtf8(sqlite3_bind_parameter_name(stmt, i) ? sqlite3_bind_parameter_name(stmt, i) : "?")),
                               QSqlError::StatementError);
            return false;
        }
    }
    if (positional.size() > count) {
        *error = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    return true;
}

// Each value is stored as QtSql's driver stores it, so that a row reads back the same whichever
// path wrote or compares it.
int SqliteStatements::bindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    // Nulls go first, because the conversions below would turn them into an empty text or a zero.
    if (isNullValue(value))
        return sqlite3_bind_null(stmt, index);
    switch (value.metaType().id()) {
    case QMetaType::QByteArray: {
        const QByteArray* bytes = static_cast<const QByteArray*>(value.constData());
        return sqlite3_bind_blob(stmt, index, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // An unsigned int takes the 64-bit path because its upper half does not fit an int:
        // 3000000000 would not survive sqlite3_bind_int.
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::QDateTime:
        // The text has a "T" and milliseconds, as in "2024-06-19T08:30:00.000".
        return bindText(stmt, index, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(stmt, index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString:
        return bindText(stmt, index, *static_cast<const QString*>(value.constData()));
    default:
        // A QDate ends up here and becomes "2024-06-19"; an unsigned 64-bit number is bound as its
        // decimal text.
        return bindText(stmt, index, value.toString());
    }
}
