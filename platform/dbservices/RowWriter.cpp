#include "RowWriter.h"

#include <QStringList>

#include <utility>

#include "Database.h"
#include "RecordHelper.h"
#include "SqlCommand.h"

namespace {

// An amount by position, as SqlCommand::bind(name, Money) gives it by name: the server's numeric
// columns take the decimal text, the file database a floating-point number.
QVariant rowAmount(bool fileDatabase, const Money& amount)
{
    return fileDatabase ? QVariant(amount.toDouble()) : QVariant(amount.toString());
}

} // namespace

// --- RowValues ----------------------------------------------------------------------------------

namespace {

// A letter folded for a case-blind comparison. The CJK blocks (U+3000 to U+9FFF), where most of
// our column names begin, hold no letter with a case: those and ASCII are folded without asking
// the Unicode tables.
QChar folded(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? QChar(char16_t(u + (u'a' - u'A'))) : c;
    if (u >= 0x3000 && u < 0xA000)
        return c;
    return c.toCaseFolded();
}

} // namespace

int RowValues::indexOf(const QString& column) const
{
    // Names that differ in length are never the same column: the case-blind comparison, which a
    // line's every value would otherwise make with each before it, is left to those that may be.
    // Nor are names whose first letters differ once case is folded (a letter outside the basic
    // plane is left to the comparison).
    const QChar first = column.isEmpty() ? QChar() : column.at(0);
    const bool plainFirst = !first.isSurrogate();
    const QChar foldedFirst = folded(first);
    for (int i = 0; i < m_values.size(); ++i) {
        const QString& held = m_values.at(i).column;
        if (held.size() != column.size()
            || (plainFirst && !held.isEmpty() && held.at(0) != first && folded(held.at(0)) != foldedFirst))
            continue;
        if (held.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

RowValues& RowValues::set(const QString& column, const QVariant& value)
{
    // A row names a dozen columns or so: room for them at the first.
    if (m_values.isEmpty())
        m_values.reserve(16);
    const int at = indexOf(column);
    if (at >= 0)
        m_values[at] = {column, value, false, Money()};
    else
        m_values.append({column, value, false, Money()});
    return *this;
}

RowValues& RowValues::set(const QString& column, const Money& value)
{
    if (m_values.isEmpty())
        m_values.reserve(16);
    const int at = indexOf(column);
    if (at >= 0)
        m_values[at] = {column, QVariant(), true, value};
    else
        m_values.append({column, QVariant(), true, value});
    return *this;
}

QVariant RowValues::value(const QString& column) const
{
    const int at = indexOf(column);
    if (at < 0)
        return {};
    const Value& found = m_values.at(at);
    return found.isMoney ? QVariant(found.amount.text()) : found.value;
}

// --- RowWriter ----------------------------------------------------------------------------------

RowWriter::RowWriter(Database& db, const QString& table, const QString& keyColumn)
    : m_db(db), m_table(table), m_keyColumn(keyColumn)
{
}

bool RowWriter::isPlainName(const QString& name)
{
    // Read letter by letter (a save checks every name of its rows), whole code points, so that a
    // letter outside the basic plane counts as the letter it is.
    bool first = true;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), name.at(++i).unicode());
        const bool fits = c == U'_' || QChar::isLetter(c) || (!first && QChar::isNumber(c));
        if (!fits)
            return false;
        first = false;
    }
    return !first;
}

bool RowWriter::namesArePlain(const RowValues& values, const QString& parentColumn)
{
    QStringList names{m_table, m_keyColumn};
    if (!parentColumn.isEmpty())
        names << parentColumn;
    for (const RowValues::Value& value : values.m_values)
        names << value.column;
    for (const QString& name : std::as_const(names)) {
        if (!isPlainName(name)) {
            m_error = QStringLiteral("不是表或列的名称：") + name;
            return false;
        }
    }
    return true;
}

bool RowWriter::sameStatement(const Statement& last, Statement::Kind kind, const RowValues& values,
                              const QString& parentColumn)
{
    if (last.kind != kind || last.parentColumn != parentColumn || last.columns.size() != values.size())
        return false;
    for (int i = 0; i < values.size(); ++i) {
        if (last.columns.at(i) != values.m_values.at(i).column)
            return false;
    }
    return true;
}

void RowWriter::keepStatement(Statement::Kind kind, const RowValues& values, const QString& parentColumn,
                              const QString& sql)
{
    m_last.kind = kind;
    m_last.parentColumn = parentColumn;
    m_last.columns.clear();
    for (const RowValues::Value& value : values.m_values)
        m_last.columns << value.column;
    m_last.sql = sql;
}

bool RowWriter::insert(qint64 id, const RowValues& values)
{
    // The lines of a grid name the same columns row after row: their statement is made and its
    // names checked once.
    if (!sameStatement(m_last, Statement::Insert, values, QString())) {
        if (!namesArePlain(values, QString()))
            return false;
        QStringList columns{m_keyColumn};
        for (const RowValues::Value& value : values.m_values)
            columns << value.column;
        keepStatement(Statement::Insert, values, QString(),
                      QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                          .arg(m_table, columns.join(u','), QStringLiteral(",?").repeated(values.size())));
    }
    return run(m_last.sql, {id}, values, {});
}

bool RowWriter::update(qint64 id, const RowValues& values, const QString& parentColumn, qint64 parentId)
{
    if (values.isEmpty()) {
        if (!namesArePlain(values, parentColumn))
            return false;
        m_affected = 0;
        m_error.clear();
        return true;
    }
    if (!sameStatement(m_last, Statement::Update, values, parentColumn)) {
        if (!namesArePlain(values, parentColumn))
            return false;
        QStringList sets;
        for (const RowValues::Value& value : values.m_values)
            sets << value.column + QStringLiteral("=?");
        QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(m_table, sets.join(u','), m_keyColumn);
        if (!parentColumn.isEmpty())
            sql += QStringLiteral(" AND %1=?").arg(parentColumn);
        keepStatement(Statement::Update, values, parentColumn, sql);
    }
    QVariantList after{id};
    if (!parentColumn.isEmpty())
        after << parentId;
    return run(m_last.sql, {}, values, after);
}

bool RowWriter::remove(const QString& parentColumn, qint64 parentId, const QList<qint64>& ids)
{
    m_affected = 0;
    m_error.clear();
    if (ids.isEmpty())
        return true;
    if (!namesArePlain(RowValues(), parentColumn))
        return false;
    QVariantList after;
    for (qint64 id : ids)
        after << id;
    return run(QStringLiteral("DELETE FROM %1 WHERE %2=? AND %3 IN (?%4)")
                   .arg(m_table, parentColumn, m_keyColumn, QStringLiteral(",?").repeated(ids.size() - 1)),
               {parentId}, RowValues(), after);
}

bool RowWriter::run(const QString& sql, const QVariantList& before, const RowValues& values, const QVariantList& after)
{
    SqlCommand command = m_db.Command(sql);
    command.reserveValues(before.size() + values.size() + after.size());
    const bool fileDatabase = m_db.driver() == QLatin1String("sqlite");
    for (const QVariant& value : before)
        command.addValue(value);
    for (const RowValues::Value& value : values.m_values) {
        if (value.isMoney)
            command.addValue(rowAmount(fileDatabase, value.amount));
        else
            command.addValue(value.value);
    }
    for (const QVariant& value : after)
        command.addValue(value);
    m_affected = command.Execute();
    m_error = m_affected < 0 ? m_db.Errors().Description() : QString();
    return m_affected >= 0;
}

// --- LineWriter ---------------------------------------------------------------------------------

LineWriter::LineWriter(Database& db, RecordHelper& ids, const QString& table, const QString& keyColumn,
                       const QString& parentColumn, const QString& idSeries)
    : m_rows(db, table, keyColumn), m_ids(ids), m_table(idSeries.isEmpty() ? table : idSeries), m_keyColumn(keyColumn),
      m_parentColumn(parentColumn)
{
}

bool LineWriter::remove(qint64 parentId, const QList<qint64>& lineIds)
{
    if (m_rows.remove(m_parentColumn, parentId, lineIds))
        return true;
    m_error = m_rows.lastError();
    return false;
}

bool LineWriter::reserve(int count)
{
    if (count <= 0)
        return true;
    qint64 first = 0;
    m_error = m_ids.NewIDs(m_table, m_keyColumn, count, first);
    if (!m_error.isEmpty())
        return false;
    m_nextId = first;
    m_reserved = count;
    return true;
}

bool LineWriter::write(qint64 parentId, qint64* lineId, const RowValues& values)
{
    if (*lineId > 0) {
        if (m_rows.update(*lineId, values, m_parentColumn, parentId))
            return true;
        m_error = m_rows.lastError();
        return false;
    }
    qint64 id = 0;
    if (m_reserved > 0) {
        id = m_nextId++;
        --m_reserved;
    } else {
        m_error = m_ids.NewID(m_table, m_keyColumn, id);
        if (!m_error.isEmpty())
            return false;
    }
    RowValues row = values;
    row.set(m_parentColumn, parentId);
    if (!m_rows.insert(id, row)) {
        m_error = m_rows.lastError();
        return false;
    }
    *lineId = id;
    return true;
}
