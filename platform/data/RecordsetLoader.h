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

// Turns an executed QtSql query into a Recordset snapshot. The SQLite driver hands every value
// back in its storage class, so columns declared as timestamps (ISO text) and amounts (whole
// numbers stored as integers) are converted here, once per value, to what PostgreSQL gives.
//
// Large results are read from the backend's own row buffers where that gives the same values as
// the driver: the drivers build a QVariant (and a QString, and on PostgreSQL parse every number
// and date through the general parsers) for each value, which costs more than storing it.
class RecordsetLoader
{
public:
    // False, with *error set, when the backend fails before the last row: a partial result is
    // never handed out as the whole one.
    static bool load(QSqlQuery& query, bool sqlite, ::Recordset* out, QSqlError* error);
    static QVariant firstValue(QSqlQuery& query, bool sqlite);  // null when there is no row
    // The same from a SQLite statement bound and not yet stepped, read without the driver.
    static bool loadStatement(sqlite3_stmt* stmt, ::Recordset* out, QSqlError* error);
    static bool firstValueOf(sqlite3_stmt* stmt, QVariant* value, QSqlError* error);

private:
    enum class Kind : quint8 { Plain, TextTimestamp, Numeric };
    // How a PostgreSQL column is read: straight from libpq's text, or through the driver.
    enum class PgRead : quint8 { Driver, Int, Double, Text, Timestamp };
    using Columns = std::vector<RecordsetColumn>;

    RecordsetLoader(const QSqlQuery& query, int columns, bool sqlite);
    RecordsetLoader(sqlite3_stmt* stmt, int columns);
    QVariant convert(QVariant raw, int column);
    QVariant timestamp(const QVariant& raw);
    const QDateTime* localTime(const IsoDateText::Parts& p);  // null for a day or time that does not exist

    bool loadThroughDriver(QSqlQuery& query, Columns& columns, int* rows, QSqlError* error);
    bool loadSqlite(sqlite3_stmt* stmt, QSqlQuery& query, Columns& columns, int* rows, QSqlError* error);
    void readSqliteRow(sqlite3_stmt* stmt, Columns& columns);
    bool loadPgsql(QSqlQuery& query, Columns& columns, int* rows, QSqlError* error);
    void readPgsqlRow(pg_result* result, int row, QSqlQuery& query, Columns& columns);

    QVector<Kind> m_kinds;
    bool m_plain = true;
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
