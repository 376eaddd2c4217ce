/*
 * Walks, searches and exports the rows of a query held in memory as typed columns. The shared data
 * is filled once and then held as const, so copies read the same rows while each keeps its own
 * m_pos, from -1 (Bof) to the row count (Eof). Reads by name go through fieldIndex to cell, which
 * turns a bad row or column into a null QVariant. Find splits its criterion into field, operator
 * and value, then asks matches about one row at a time.
 */
#include "Recordset.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include "IsoDateText.h"

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate;
}

QDateTime toDateTime(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return IsoDateText::parse(v.toString().trimmed());
}

template <typename T>
int compareValues(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The value part of a criterion: 'text' (quotes doubled inside), #date#, a number, or bare text.
QVariant parseCriterionValue(const QString& text)
{
    const QString t = text.trimmed();
    // The delimiters decide the type: '12' stays text, bare 12 becomes a number, and 'O''Brien'
    // becomes O'Brien. The length test keeps a lone quote from serving as both start and end.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        return t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    if (t.size() >= 2 && t.startsWith(QLatin1Char('#')) && t.endsWith(QLatin1Char('#')))
        return IsoDateText::parse(t.mid(1, t.size() - 2).trimmed());
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok)
        return number;
    return t;
}

// Takes everything but * and % literally, so ab*.c becomes ab.*\.c. Anchoring makes the pattern
// cover the whole text: ab* finds "abc" but not "cab".
QRegularExpression likePattern(const QString& pattern)
{
    QString rx;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*') || c == QLatin1Char('%'))
            rx += QLatin1String(".*");
        else
            rx += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

Recordset::Recordset(const QStringList& names, QVector<QVariant> cells)
{
    auto data = QSharedPointer<Data>::create();
    data->names = names;
    for (const QString& n : names)
        data->lowerNames << n.toLower();
    const int columns = int(names.size());
    data->columns.resize(size_t(columns));
    // Counts whole rows only: 7 cells for 3 names give 2 rows, and the seventh cell is not stored.
    // The test for columns avoids a division by zero.
    data->rows = columns > 0 ? int(cells.size() / columns) : 0;
    for (int row = 0; row < data->rows; ++row) {
        for (int col = 0; col < columns; ++col)
            data->columns[size_t(col)].append(cells.at(qsizetype(row) * columns + col));
    }
    d = data;
}

bool Recordset::isValid() const { return !d.isNull(); }

int Recordset::RecordCount() const { return d ? d->rows : 0; }

bool Recordset::Eof() const { return !d || m_pos >= d->rows; }

bool Recordset::Bof() const { return !d || d->rows == 0 || m_pos < 0; }

bool Recordset::IsEmpty() const { return RecordCount() == 0; }

void Recordset::MoveFirst() { m_pos = 0; }

void Recordset::MoveLast() { m_pos = RecordCount() > 0 ? RecordCount() - 1 : 0; }

void Recordset::MoveNext() { Move(1); }

void Recordset::MovePrevious() { Move(-1); }

void Recordset::Move(int rows)
{
    // With 3 rows, moving 5 on from row 2 stops at 3 (Eof), and one step back from there is the
    // last row again.
    m_pos = qBound(-1, m_pos + rows, RecordCount());
}

int Recordset::AbsolutePosition() const
{
    return (m_pos >= 0 && m_pos < RecordCount()) ? m_pos + 1 : 0;
}

void Recordset::setAbsolutePosition(int pos)
{
    // With 3 rows, 0 lands on Bof and 4 or more on Eof. AbsolutePosition gives 0 at both ends, so
    // writing back a value read at Eof leads to Bof.
    m_pos = qBound(-1, pos - 1, RecordCount());
}

int Recordset::FieldCount() const { return d ? int(d->columns.size()) : 0; }

QString Recordset::FieldName(int i) const
{
    return (d && i >= 0 && i < FieldCount()) ? d->names.at(i) : QString();
}

int Recordset::fieldIndex(const QString& name) const
{
    if (!d)
        return -1;
    // Code names a field as the statement spells it, row after row: that spelling is found without
    // making a lower-case copy. It stands only when no earlier field differs from it by case alone,
    // as the case-blind search would stop there first.
    const qsizetype size = name.size();
    // An empty name must not reach front() or back(), and one with space at an edge needs the
    // trimmed search below.
    if (size > 0 && !name.front().isSpace() && !name.back().isSpace()) {
        const qsizetype at = d->names.indexOf(name);
        if (at >= 0) {
            const QString& lower = d->lowerNames.at(at);
            for (qsizetype i = 0; i < at; ++i) {
                if (d->lowerNames.at(i).size() == size && d->lowerNames.at(i) == lower)
                    return int(i);
            }
            return int(at);
        }
    }
    const QString lower = name.trimmed().toLower();
    return int(d->lowerNames.indexOf(lower));
}

QVariant Recordset::Fields(const QString& name) const
{
    return Fields(fieldIndex(name));
}

QVariant Recordset::Fields(int index) const
{
    return cell(m_pos, index);
}

QVariant Recordset::value(int row, int col) const
{
    return cell(row, col);
}

QVariant Recordset::cell(int row, int col) const
{
    if (!d || col < 0 || col >= FieldCount())
        return QVariant();
    // Only the column is checked above; RecordsetColumn::value answers a row of -1 or past the end
    // with a null QVariant, which covers Bof and Eof.
    return d->columns[size_t(col)].value(row);
}

bool Recordset::matches(int row, int col, const QString& op, const QVariant& wanted) const
{
    const QVariant have = cell(row, col);
    // A NULL cell fails every operator, <> included, much as a comparison with NULL does in SQL.
    if (have.isNull())
        return false;
    if (op == QLatin1String("like"))
        return likePattern(wanted.toString()).match(have.toString()).hasMatch();

    int cmp;
    // A bare 12 matches a text field holding 12.0, whereas '12' is compared with it as text and
    // doesn't. Text that is no number fails here whatever the operator, as an unreadable date does
    // in the next branch.
    if (isNumber(wanted) && (isNumber(have) || have.metaType().id() == QMetaType::QString)) {
        bool ok = false;
        const double h = have.toDouble(&ok);
        if (!ok)
            return false;
        cmp = compareValues(h, wanted.toDouble());
    } else if (isDate(have) || isDate(wanted)) {
        const QDateTime h = toDateTime(have);
        const QDateTime w = toDateTime(wanted);
        if (!h.isValid() || !w.isValid())
            return false;
        cmp = compareValues(h, w);
    } else if (isNumber(have)) {
        bool ok = false;
        const double w = wanted.toString().toDouble(&ok);
        if (!ok)
            return false;
        cmp = compareValues(have.toDouble(), w);
    } else {
        cmp = QString::compare(have.toString(), wanted.toString(), Qt::CaseInsensitive);
    }
    if (op == QLatin1String("="))
        return cmp == 0;
    if (op == QLatin1String("<>"))
        return cmp != 0;
    if (op == QLatin1String("<"))
        return cmp < 0;
    if (op == QLatin1String(">"))
        return cmp > 0;
    if (op == QLatin1String("<="))
        return cmp <= 0;
    return cmp >= 0;
}

bool Recordset::Find(const QString& criteria, int skipRows, bool forward)
{
    // The two-character operators stand before the single ones, or "a <= 5" would be read as <
    // with the value "= 5". The word like counts as an operator only with a space or quote after
    // it.
    static const QRegularExpression rx(
        QStringLiteral("^\\s*\\[?([^\\s=<>\\[\\]]+)\\]?\\s*(<>|<=|>=|=|<|>|like(?=[\\s']))\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const int rows = RecordCount();
    const QRegularExpressionMatch m = rx.match(criteria);
    const int col = m.hasMatch() ? fieldIndex(m.captured(1)) : -1;
    if (col < 0) {
        // A criterion that can't be read or names an unknown field leaves the same position as a
        // search without a match, so a caller that tests only Eof or Bof still stops.
        m_pos = forward ? rows : -1;
        return false;
    }
    const QString op = m.captured(2).toLower();
    const QVariant wanted = parseCriterionValue(m.captured(3));

    int row = m_pos;
    if (forward && row < 0)
        row = 0;
    if (!forward && row >= rows)
        row = rows - 1;
    // A skipRows of 1 continues after a hit: from row 4 a forward search starts at row 5, a
    // backward one at row 3. With 0 the current row is tested again.
    row += forward ? skipRows : -skipRows;
    for (; row >= 0 && row < rows; row += forward ? 1 : -1) {
        if (matches(row, col, op, wanted)) {
            m_pos = row;
            return true;
        }
    }
    m_pos = forward ? rows : -1;
    return false;
}

QVector<QVector<QVariant>> Recordset::GetRows() const
{
    QVector<QVector<QVariant>> out(FieldCount());
    // Bof counts as the first row; at Eof each field gets an empty list.
    const int first = qMax(0, m_pos);
    for (int c = 0; c < FieldCount(); ++c) {
        out[c].reserve(qMax(0, RecordCount() - first));
        for (int r = first; r < RecordCount(); ++r)
            out[c].append(cell(r, c));
    }
    return out;
}

bool Recordset::SaveFieldToFile(const QString& field, const QString& path, bool overwrite) const
{
    const int col = fieldIndex(field);
    if (col < 0 || Eof() || Bof())
        return false;
    const QVariant v = Fields(col);
    if (v.isNull())
        return false;
    if (!overwrite && QFile::exists(path))
        return false;
    const QByteArray bytes = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    QFile file(path);
    // Opening empties an existing file, so the checks for a row, a value and leave to overwrite
    // come first.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // write() may only fill a buffer; flush() brings out an error such as a full disk while it can
    // still be reported.
    return file.write(bytes) == bytes.size() && file.flush();
}

void Recordset::Close()
{
    // Other copies keep their share of the rows.
    d.reset();
    m_pos = 0;
}
