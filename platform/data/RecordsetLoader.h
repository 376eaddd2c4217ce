#pragma once

#include <QDateTime>
#include <QVariant>
#include <QVector>

#include <array>

#include "Recordset.h"

class QSqlQuery;

// Turns an executed QtSql query into a Recordset snapshot. The SQLite driver hands every value
// back in its storage class, so columns declared as timestamps (ISO text) and amounts (whole
// numbers stored as integers) are converted here, once per value, to what PostgreSQL gives.
class RecordsetLoader
{
public:
    static ::Recordset load(QSqlQuery& query, bool sqlite);
    static QVariant firstValue(QSqlQuery& query, bool sqlite);  // null when there is no row

private:
    enum class Kind : quint8 { Plain, TextTimestamp, Numeric };

    RecordsetLoader(const QSqlQuery& query, int columns, bool sqlite);
    QVariant convert(QVariant raw, int column);
    QVariant timestamp(const QVariant& raw);

    QVector<Kind> m_kinds;
    bool m_plain = true;
    // Dates repeat a lot (document days at midnight); building a local QDateTime asks the C
    // library for the zone each time, so the last values seen are kept by their exact parts.
    struct CachedTime
    {
        qint64 key = -1;
        QDateTime value;
    };
    std::array<CachedTime, 256> m_times;
};
