#pragma once

#include <QDateTime>
#include <QSqlError>
#include <QVariant>
#include <QVector>

#include <array>
#include <memory>

#include "IsoDateText.h"
#include "Recordset.h"

class QSqlQuery;

// Turns an executed forward-only query into a Recordset snapshot, reading every value through the
// driver. SQLite hands each value back in its storage class, so columns declared as timestamps (ISO
// text) and amounts (whole numbers stored as integers) are converted here, once per value, to what
// PostgreSQL gives: a date and time, a number with a fraction.
class RecordsetLoader
{
public:
    // False, with *error set, when the backend fails before the last row: a partial result is
    // never handed out as the whole one.
    static bool load(QSqlQuery& query, ::Recordset* out, QSqlError* error);
    static QVariant firstValue(QSqlQuery& query);  // null when there is no row

private:
    enum class Kind : quint8 { Plain, TextTimestamp, Numeric };

    RecordsetLoader(const QSqlQuery& query, int columns);
    // A value of a column that is not Plain as the other backend gives it.
    QVariant convert(const QVariant& raw, int column);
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
    // Made at the first date: most results hold none.
    std::unique_ptr<std::array<CachedTime, 256>> m_times;
};
