#include "RecordsetLoader.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include "DriverHandle.h"

namespace {

// The file database's declared column types are the only thing its driver doesn't pass on (a
// timestamp column is text to it); they are read from the driver's statement, never its values.
sqlite3_stmt* sqliteStatement(const QSqlQuery& query)
{
    const QSqlResult* result = query.result();
    return result ? driverHandle<sqlite3_stmt>(result->handle(), {"sqlite3_stmt*"}) : nullptr;
}

// A declared type is read for every column of every result: compared in place, not upper-cased
// into a copy first.
bool startsWithNoCase(QByteArrayView text, QByteArrayView upper)
{
    return text.size() >= upper.size() && qstrnicmp(text.data(), upper.data(), size_t(upper.size())) == 0;
}

bool containsNoCase(QByteArrayView text, QByteArrayView upper)
{
    for (qsizetype at = 0; at + upper.size() <= text.size(); ++at) {
        if (qstrnicmp(text.data() + at, upper.data(), size_t(upper.size())) == 0)
            return true;
    }
    return false;
}

} // namespace

RecordsetLoader::RecordsetLoader(const QSqlQuery& query, int columns)
    : m_kinds(columns, Kind::Plain)
{
    sqlite3_stmt* stmt = sqliteStatement(query);
    if (!stmt)
        return;
    for (int i = 0; i < columns && i < sqlite3_column_count(stmt); ++i) {
        const char* declared = sqlite3_column_decltype(stmt, i);
        if (!declared)
            continue;
        const QByteArrayView type(declared);
        if (containsNoCase(type, "DATE") || containsNoCase(type, "TIME"))
            m_kinds[i] = Kind::TextTimestamp;
        else if (startsWithNoCase(type, "NUMERIC") || startsWithNoCase(type, "DECIMAL") || startsWithNoCase(type, "MONEY"))
            m_kinds[i] = Kind::Numeric;
        m_plain = m_plain && m_kinds[i] == Kind::Plain;
    }
}

QVariant RecordsetLoader::convert(const QVariant& raw, int column)
{
    if (raw.isNull())
        return raw;
    switch (m_kinds[column]) {
    case Kind::TextTimestamp:
        return raw.metaType().id() == QMetaType::QString ? timestamp(raw) : raw;
    case Kind::Numeric:
        // Read in place: the variant's own conversion goes through the meta-type system.
        switch (raw.metaType().id()) {
        case QMetaType::LongLong:
            return QVariant(double(*static_cast<const qlonglong*>(raw.constData())));
        case QMetaType::Int:
            return QVariant(double(*static_cast<const int*>(raw.constData())));
        default:
            return raw;
        }
    case Kind::Plain:
        break;
    }
    return raw;
}

QVariant RecordsetLoader::timestamp(const QVariant& raw)
{
    IsoDateText::Parts p;
    if (!IsoDateText::split(*static_cast<const QString*>(raw.constData()), &p))
        return raw;
    const qint64 key = ((((((qint64(p.year) * 13 + p.month) * 32 + p.day) * 24 + p.hour) * 60 + p.minute) * 60 + p.second) * 1000) + p.msec;
    if (!m_times)
        m_times = std::make_unique<std::array<CachedTime, 256>>();
    CachedTime& slot = (*m_times)[size_t(key ^ (key >> 17)) % m_times->size()];
    if (slot.key != key) {
        QDateTime value = IsoDateText::toDateTime(p);
        if (!value.isValid())
            return raw;
        slot.key = key;
        slot.value = std::move(value);
    }
    return slot.value;
}

bool RecordsetLoader::load(QSqlQuery& query, ::Recordset* out, QSqlError* error)
{
    auto data = QSharedPointer<Recordset::Data>::create();
    const QSqlRecord record = query.record();
    const int columns = record.count();
    data->names.reserve(columns);
    data->lowerNames.reserve(columns);
    for (int i = 0; i < columns; ++i) {
        const QString name = record.fieldName(i);
        data->names << name;
        data->lowerNames << name.toLower();
    }
    data->columns.resize(size_t(columns));
    RecordsetLoader loader(query, columns);
    int rows = 0;
    while (query.next()) {
        for (int i = 0; i < columns; ++i) {
            // Most values are kept as the driver gives them: only the dates and amounts of the
            // file database are made into something else.
            const QVariant raw = query.value(i);
            if (loader.m_plain || loader.m_kinds[i] == Kind::Plain)
                data->columns[size_t(i)].append(raw);
            else
                data->columns[size_t(i)].append(loader.convert(raw, i));
        }
        ++rows;
    }
    // The drivers end a result early, without a row, when the backend fails part-way.
    *error = query.lastError();
    if (error->type() != QSqlError::NoError)
        return false;
    data->rows = rows;
    ::Recordset rs;
    rs.d = data;
    *out = rs;
    return true;
}

QVariant RecordsetLoader::firstValue(QSqlQuery& query)
{
    if (!query.next() || query.record().count() == 0)
        return QVariant();
    RecordsetLoader loader(query, 1);
    const QVariant raw = query.value(0);
    return loader.m_plain ? raw : loader.convert(raw, 0);
}
