#pragma once

#include <QDateTime>
#include <QSqlError>
#include <QStringDecoder>
#include <QVariant>
#include <QVector>

#include <array>
#include <vector>

#include "IsoDateText.h"
#include "Recordset.h"

class QSqlQuery;
struct sqlite3_stmt;
struct pg_result;

// Turns a read into a Recordset snapshot: a SQLite statement, stepped here, or an executed QtSql
// query on the server. SQLite hands every value back in its storage class, so columns declared as
// timestamps (ISO text) and amounts (whole numbers stored as integers) are converted here, once
// per value, to what PostgreSQL gives.
//
// The server's large results are read from libpq's own row buffers where that gives the same
// values as the driver: the driver builds a QVariant (and a QString, and parses every number and
// date through the general parsers) for each value, which costs more than storing it.
class RecordsetLoader
{
public:
    // False, with *error set, when the backend fails before the last row: a partial result is
    // never handed out as the whole one.
    static bool load(QSqlQuery& query, ::Recordset* out, QSqlError* error);
    static QVariant firstValue(QSqlQuery& query);  // null when there is no row
    // The same from a SQLite statement bound and not yet stepped, read without the driver.
    static bool loadStatement(sqlite3_stmt* stmt, ::Recordset* out, QSqlError* error);
    static bool firstValueOf(sqlite3_stmt* stmt, QVariant* value, QSqlError* error);

private:
    enum class Kind : quint8 { Plain, TextTimestamp, Numeric };
    // How a PostgreSQL column is read: straight from libpq's text, or through the driver.
    enum class PgRead : quint8 { Driver, Int, Double, Text, Timestamp };
    using Columns = std::vector<RecordsetColumn>;

    RecordsetLoader(sqlite3_stmt* stmt, int columns);  // stmt: the declared types of a SQLite statement, or null
    const QDateTime* localTime(const IsoDateText::Parts& p);  // null for a day or time that does not exist

    bool loadThroughDriver(QSqlQuery& query, Columns& columns, int* rows, QSqlError* error);
    void readSqliteRow(sqlite3_stmt* stmt, Columns& columns);
    bool loadPgsql(QSqlQuery& query, Columns& columns, int* rows, QSqlError* error);
    void readPgsqlRow(pg_result* result, int row, QSqlQuery& query, Columns& columns);

    QVector<Kind> m_kinds;
    std::vector<PgRead> m_pgReads;
    // The drivers' own decoding: SQLite's keeps a leading byte order mark, QString::fromUtf8 drops it.
    QStringDecoder m_sqliteUtf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    QStringDecoder m_pgUtf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    // Dates repeat a lot (document days at midnight); building a local QDateTime asks the C
    // library for the zone each time, so the last values seen are kept by their exact parts.
    struct CachedTime
    {
        qint64 key = -1;
        QDateTime value;
    };
    std::array<CachedTime, 256> m_times;
};
