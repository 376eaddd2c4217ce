#include "RecordsetLoader.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>

#include "DriverHandle.h"

namespace {

PGresult* pgResult(const QSqlQuery& query)
{
    const QSqlResult* result = query.result();
    return result ? driverHandle<PGresult>(result->handle(), {"PGresult*", "pg_result*"}) : nullptr;
}

bool pgClientIsUtf8(const QSqlQuery& query)
{
    const QSqlDriver* driver = query.driver();
    PGconn* conn = driver ? driverHandle<PGconn>(driver->handle(), {"PGconn*", "pg_conn*"}) : nullptr;
    return conn && qstrcmp(pg_encoding_to_char(PQclientEncoding(conn)), "UTF8") == 0;
}

// libpq's type oids (pg_type.dat) of the columns read without the driver.
constexpr Oid int2Oid = 21, int4Oid = 23, textOid = 25, float4Oid = 700, float8Oid = 701, bpcharOid = 1042,
              varcharOid = 1043, timestampOid = 1114, numericOid = 1700;

QSqlError fetchError(sqlite3_stmt* stmt, int rc)
{
    return QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))),
                     QSqlError::StatementError, QString::number(rc));
}

template <typename T>
bool parseWhole(const char* text, int length, T* value)
{
    const char* end = text + length;
    const auto [ptr, ec] = std::from_chars(text, end, *value);
    return ec == std::errc() && ptr == end;
}

} // namespace

RecordsetLoader::RecordsetLoader(sqlite3_stmt* stmt, int columns)
    : m_kinds(columns, Kind::Plain)
{
    if (!stmt)
        return;
    for (int i = 0; i < columns && i < sqlite3_column_count(stmt); ++i) {
        const char* declared = sqlite3_column_decltype(stmt, i);
        if (!declared)
            continue;
        const QByteArray type = QByteArray(declared).toUpper();
        if (type.contains("DATE") || type.contains("TIME"))
            m_kinds[i] = Kind::TextTimestamp;
        else if (type.startsWith("NUMERIC") || type.startsWith("DECIMAL") || type.startsWith("MONEY"))
            m_kinds[i] = Kind::Numeric;
    }
}

const QDateTime* RecordsetLoader::localTime(const IsoDateText::Parts& p)
{
    const qint64 key = ((((((qint64(p.year) * 13 + p.month) * 32 + p.day) * 24 + p.hour) * 60 + p.minute) * 60 + p.second) * 1000) + p.msec;
    CachedTime& slot = m_times[size_t(key ^ (key >> 17)) % m_times.size()];
    if (slot.key != key) {
        QDateTime value = IsoDateText::toDateTime(p);
        if (!value.isValid())
            return nullptr;
        slot.key = key;
        slot.value = std::move(value);
    }
    return &slot.value;
}

bool RecordsetLoader::load(QSqlQuery& query, ::Recordset* out, QSqlError* error)
{
    auto data = QSharedPointer<Recordset::Data>::create();
    const QSqlRecord record = query.record();
    const int columns = record.count();
    for (int i = 0; i < columns; ++i) {
        data->names << record.fieldName(i);
        data->lowerNames << record.fieldName(i).toLower();
    }
    data->columns.resize(size_t(columns));
    RecordsetLoader loader(nullptr, columns);
    int rows = 0;
    const bool ok = columns > 0 ? loader.loadPgsql(query, data->columns, &rows, error)
                                : loader.loadThroughDriver(query, data->columns, &rows, error);
    if (!ok)
        return false;
    data->rows = rows;
    ::Recordset rs;
    rs.d = data;
    *out = rs;
    return true;
}

// A statement bound and not yet stepped: its rows, and its columns as they are at the first step
// (SQLite compiles a kept statement again there when the schema changed), named as the driver
// names them.
bool RecordsetLoader::loadStatement(sqlite3_stmt* stmt, ::Recordset* out, QSqlError* error)
{
    int rc = sqlite3_step(stmt);
    auto data = QSharedPointer<Recordset::Data>::create();
    const int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        QString field = QString::fromUtf8(name ? name : "");
        field.remove(QLatin1Char('"'));
        data->lowerNames << field.toLower();
        data->names << std::move(field);
    }
    data->columns.resize(size_t(columns));
    RecordsetLoader loader(stmt, columns);
    int rows = 0;
    while (rc == SQLITE_ROW) {
        loader.readSqliteRow(stmt, data->columns);
        ++rows;
        rc = sqlite3_step(stmt);
    }
    if (rc != SQLITE_DONE) {
        *error = fetchError(stmt, rc);
        return false;
    }
    data->rows = rows;
    ::Recordset rs;
    rs.d = data;
    *out = rs;
    return true;
}

bool RecordsetLoader::firstValueOf(sqlite3_stmt* stmt, QVariant* value, QSqlError* error)
{
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *error = fetchError(stmt, rc);
        return false;
    }
    if (rc == SQLITE_DONE || sqlite3_column_count(stmt) == 0) {
        *value = QVariant();
        return true;
    }
    // The driver gives a NULL as a null text.
    if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
        *value = QVariant(QMetaType::fromType<QString>());
        return true;
    }
    RecordsetLoader loader(stmt, 1);
    Columns columns(1);
    loader.readSqliteRow(stmt, columns);
    *value = columns[0].value(0);
    return true;
}

bool RecordsetLoader::loadThroughDriver(QSqlQuery& query, Columns& columns, int* rows, QSqlError* error)
{
    const int count = int(columns.size());
    while (query.next()) {
        for (int i = 0; i < count; ++i)
            columns[size_t(i)].append(query.value(i));
        ++*rows;
    }
    *error = query.lastError();
    return error->type() == QSqlError::NoError;
}

void RecordsetLoader::readSqliteRow(sqlite3_stmt* stmt, Columns& columns)
{
    const int count = int(columns.size());
    for (int i = 0; i < count; ++i) {
        RecordsetColumn& column = columns[size_t(i)];
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
            column.appendNull();
            break;
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(stmt, i);
            if (m_kinds[i] == Kind::Numeric)
                column.appendDouble(double(v));
            else
                column.appendLongLong(v);
            break;
        }
        case SQLITE_FLOAT:
            column.appendDouble(sqlite3_column_double(stmt, i));
            break;
        case SQLITE_BLOB: {
            const char* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, i));
            column.append(QVariant(QByteArray(bytes, sqlite3_column_bytes(stmt, i))));
            break;
        }
        default: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            const int length = sqlite3_column_bytes(stmt, i);
            if (m_kinds[i] == Kind::TextTimestamp) {
                IsoDateText::Parts p;
                const QDateTime* value = IsoDateText::split(QByteArrayView(text, length), &p) ? localTime(p) : nullptr;
                if (value) {
                    column.appendDateTime(*value);
                    break;
                }
            }
            column.appendUtf8(text, length, m_sqliteUtf8);
            break;
        }
        }
    }
}

// With a forward-only query the driver keeps one row at a time in a result of libpq's, and turns
// a value into a QVariant only when asked. Whole numbers, amounts, texts and plain timestamps are
// read from that result directly; any other type, or a text the quick readers don't take, goes
// through the driver.
bool RecordsetLoader::loadPgsql(QSqlQuery& query, Columns& columns, int* rows, QSqlError* error)
{
    if (!query.next()) {
        *error = query.lastError();
        return error->type() == QSqlError::NoError;
    }
    PGresult* result = pgResult(query);
    const int count = int(columns.size());
    m_pgReads.assign(size_t(count), PgRead::Driver);
    if (result && PQnfields(result) == count && pgClientIsUtf8(query)) {
        for (int i = 0; i < count; ++i) {
            switch (PQftype(result, i)) {
            case int2Oid: case int4Oid: m_pgReads[size_t(i)] = PgRead::Int; break;
            case float4Oid: case float8Oid: case numericOid: m_pgReads[size_t(i)] = PgRead::Double; break;
            case textOid: case varcharOid: case bpcharOid: m_pgReads[size_t(i)] = PgRead::Text; break;
            case timestampOid: m_pgReads[size_t(i)] = PgRead::Timestamp; break;
            default: break;
            }
        }
    }
    do {
        result = pgResult(query);
        const int tuples = result ? PQntuples(result) : 0;
        // One row per result in single-row mode; the whole result when the driver fetched it at once.
        const int row = tuples == 1 ? 0 : query.at();
        readPgsqlRow(row >= 0 && row < tuples && PQnfields(result) == count ? result : nullptr, row, query, columns);
        ++*rows;
    } while (query.next());
    *error = query.lastError();
    return error->type() == QSqlError::NoError;
}

void RecordsetLoader::readPgsqlRow(PGresult* result, int row, QSqlQuery& query, Columns& columns)
{
    const int count = int(columns.size());
    for (int i = 0; i < count; ++i) {
        RecordsetColumn& column = columns[size_t(i)];
        const PgRead read = result ? m_pgReads[size_t(i)] : PgRead::Driver;
        if (read == PgRead::Driver) {
            column.append(query.value(i));
            continue;
        }
        if (PQgetisnull(result, row, i)) {
            column.appendNull();
            continue;
        }
        const char* text = PQgetvalue(result, row, i);
        const int length = PQgetlength(result, row, i);
        bool done = false;
        switch (read) {
        case PgRead::Int: {
            int v = 0;
            if ((done = parseWhole(text, length, &v)))
                column.appendInt(v);
            break;
        }
        case PgRead::Double: {
            double v = 0;
            if ((done = parseWhole(text, length, &v)))
                column.appendDouble(v);
            break;
        }
        case PgRead::Text:
            column.appendUtf8(text, length, m_pgUtf8);
            done = true;
            break;
        case PgRead::Timestamp: {
            // "yyyy-MM-dd HH:mm:ss" with at most milliseconds; finer fractions, far years, BC and
            // infinity are the driver's.
            IsoDateText::Parts p;
            const QDateTime* value = (length == 19 || (length > 20 && length <= 23)) && text[10] == ' '
                                             && IsoDateText::split(QByteArrayView(text, length), &p)
                                         ? localTime(p)
                                         : nullptr;
            if ((done = value != nullptr))
                column.appendDateTime(*value);
            break;
        }
        case PgRead::Driver:
            break;
        }
        if (!done)
            column.append(query.value(i));
    }
}

QVariant RecordsetLoader::firstValue(QSqlQuery& query)
{
    if (!query.next() || query.record().count() == 0)
        return QVariant();
    return query.value(0);
}
