/*
 * Holds a list's texts, row states and cell formats, and keeps them in step when rows are added,
 * removed or reordered. Texts sit in m_cells and row states in m_rows, so row operations must
 * change both. A format is found in two steps: the row's formatSlot picks an array in
 * m_rowFormats, whose entry for the column is an index into m_palette, where equal formats share
 * one entry. Slot 0 and palette index 0 both mean no format. Changes to the rows or their
 * visibility raise m_rowsRevision, and the list of selected rows is rebuilt on demand.
 */
#include "ListGridModel.h"

#include "EditTextRules.h"

#include <QDateTime>

#include <limits>

namespace {

// Packs a format into 11 bytes for the palette lookup: back, fore, has, alignment, bold. Colours
// go lowest byte first, so back 0x00C0FFEE starts the key with EE FF C0 00. A field left out of
// the key would let intern merge formats that differ only in that field.
QByteArray paletteKey(const ListGridModel::CellFormat& f)
{
    QByteArray key(11, '\0');
    char* p = key.data();
    for (int i = 0; i < 4; ++i)
        p[i] = char((f.back >> (8 * i)) & 0xFF);
    for (int i = 0; i < 4; ++i)
        p[4 + i] = char((f.fore >> (8 * i)) & 0xFF);
    p[8] = char(f.has);
    p[9] = char(f.alignment);
    p[10] = char(f.bold ? 1 : 0);
    return key;
}

}  // namespace

QString ListGridModel::textOf(const QVariant& value)
{
    if (value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // The flag is false at exactly midnight, so a date and time at 00:00 is treated like a
        // plain date.
        return EditTextRules::dateText(dt, dt.time() != QTime(0, 0));
    }
    case QMetaType::QDate:
        return EditTextRules::dateText(QDateTime(value.toDate(), QTime(0, 0)), false);
    case QMetaType::Double:
    case QMetaType::Float:
        return EditTextRules::plainNumber(value.toDouble());
    case QMetaType::Bool:
        // Fixed words, because QVariant's own conversion would give them in lower case.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString();  // binary fields have no text to show
    default:
        return value.toString();
    }
}

ListGridModel::ListGridModel()
{
    // Palette entry 0 and row slot 0 are taken up front, since code elsewhere reads 0 as no
    // format.
    m_palette.append(CellFormat());
    m_paletteIndex.insert(paletteKey(CellFormat()), 0);
    m_rowFormats.append(QVector<quint16>());
}

void ListGridModel::setRows(int rows)
{
    rows = qMax(0, rows);
    // Shrinking goes through removeRows, which also frees format slots and corrects the hidden
    // count.
    if (rows < this->rows()) {
        removeRows(rows, this->rows() - rows);
        return;
    }
    m_cells.setRowCount(rows);
    m_rows.resize(rows);
    ++m_rowsRevision;
}

void ListGridModel::setCols(int cols)
{
    cols = qMax(0, cols);
    const int old = this->cols();
    m_cells.setColumnCount(cols);
    m_columns.resize(cols);
    if (cols < old) {
        // Formats of dropped columns must not come back when the grid grows again.
        for (QVector<quint16>& formats : m_rowFormats) {
            if (formats.size() > cols)
                formats.resize(cols);
        }
    }
}

QString ListGridModel::displayText(int row, int col) const
{
    const QString raw = m_cells.text(row, col);
    // Heading rows show their text as stored, whatever format the column has.
    if (raw.isEmpty() || row < m_fixedRows)
        return raw;
    const ColumnInfo& info = m_columns[col];
    if (!info.format.isEmpty()) {
        bool ok = false;
        // A number is tried first, and a date only in a column of type TypeDate. Text that fits
        // neither falls through to shownDate, as does text in a column without a format.
        const double number = EditTextRules::parseNumber(raw, &ok);
        if (ok)
            return EditTextRules::formatNumber(number, info.format);
        if (info.dataType == EditTextRules::TypeDate) {
            const QDateTime date = EditTextRules::parseDate(raw, true);
            if (date.isValid())
                return EditTextRules::formatDate(date, info.format);
        }
    }
    return EditTextRules::shownDate(raw);
}

void ListGridModel::setRowFlag(int row, RowFlag flag, bool on)
{
    RowInfo& info = m_rows[row];
    const bool was = info.flags & flag;
    // Without this exit, hiding a row twice would count it twice in m_hiddenRows.
    if (was == on)
        return;
    info.flags = on ? quint8(info.flags | flag) : quint8(info.flags & ~flag);
    if (flag == RowHidden) {
        m_hiddenRows += on ? 1 : -1;
        ++m_rowsRevision;
    } else if (flag == RowSelected) {
        m_selectedDirty = true;
    }
}

int ListGridModel::findPrefix(int col, int from, const QString& prefix) const
{
    // Compares the stored text, not the formatted one, and skips hidden rows. The search stops at
    // the last row without starting over from the top.
    for (int r = qMax(0, from); r < rows(); ++r) {
        if (!(m_rows[r].flags & RowHidden) && m_cells.text(r, col).startsWith(prefix, Qt::CaseInsensitive))
            return r;
    }
    return -1;
}

const QVector<int>& ListGridModel::selectedRows() const
{
    // Setting many flags costs one pass here rather than one per change. The result is in
    // ascending order, and the returned reference shows new contents after the next rebuild.
    if (m_selectedDirty) {
        m_selected.clear();
        for (int r = 0; r < rows(); ++r) {
            if (m_rows[r].flags & RowSelected)
                m_selected.append(r);
        }
        m_selectedDirty = false;
    }
    return m_selected;
}

const ListGridModel::CellFormat* ListGridModel::cellFormat(int row, int col) const
{
    const quint32 slot = m_rows[row].formatSlot;
    if (slot == 0)
        return nullptr;
    const QVector<quint16>& formats = m_rowFormats[slot];
    // An array can be shorter than the column count when columns were added after the row was
    // formatted; the columns beyond its end have no format.
    if (col >= formats.size() || formats[col] == 0)
        return nullptr;
    // The pointer leads into the palette and may dangle once intern appends a format, so it should
    // be used at once and not kept.
    return &m_palette[formats[col]];
}

void ListGridModel::editFormats(int row1, int col1, int row2, int col2,
                                const std::function<void(CellFormat&)>& change)
{
    // The same old format always becomes the same new one, so the change runs once per distinct
    // format of the range rather than once per cell.
    QHash<quint16, quint16> mapped;
    for (int r = row1; r <= row2; ++r) {
        // Fetched anew for each row, because formatsOf may grow m_rowFormats and move the arrays.
        // Within the row the reference holds, as intern touches only the palette and its index.
        QVector<quint16>& formats = formatsOf(r);
        for (int c = col1; c <= col2; ++c) {
            const quint16 old = formats[c];
            auto it = mapped.constFind(old);
            if (it == mapped.constEnd()) {
                // A copy, so that change cannot alter the entry other cells share. As one result
                // serves all cells with the same old format, change must depend on nothing but the
                // format it is given: 1,000 unformatted cells call it once.
                CellFormat format = m_palette[old];
                change(format);
                it = mapped.insert(old, intern(format));
            }
            formats[c] = it.value();
        }
    }
}

void ListGridModel::clearFormats(int row1, int col1, int row2, int col2)
{
    for (int r = row1; r <= row2; ++r) {
        const quint32 slot = m_rows[r].formatSlot;
        if (slot == 0)
            continue;
        QVector<quint16>& formats = m_rowFormats[slot];
        bool any = false;
        // Runs over the whole row, not just the range, since the slot can be freed only when no
        // column keeps a format.
        for (int c = 0; c < formats.size(); ++c) {
            if (c >= col1 && c <= col2)
                formats[c] = 0;
            any = any || formats[c] != 0;
        }
        if (!any) {
            freeSlot(slot);
            m_rows[r].formatSlot = 0;
        }
    }
}

void ListGridModel::insertRows(int at, int count)
{
    if (count <= 0 || at < 0 || at > rows())
        return;
    m_cells.insertRows(at, count);
    m_rows.insert(at, count, RowInfo());
    // Marked rows below the insertion have new numbers now, so the cached list is out of date.
    m_selectedDirty = true;
    ++m_rowsRevision;
}

void ListGridModel::removeRows(int at, int count)
{
    if (at < 0 || at >= rows() || count <= 0)
        return;
    count = qMin(count, rows() - at);
    // The hidden count and the slots are settled while the row entries still exist; afterwards
    // nothing would point to those slots.
    for (int r = at; r < at + count; ++r) {
        if (m_rows[r].flags & RowHidden)
            --m_hiddenRows;
        freeSlot(m_rows[r].formatSlot);
    }
    m_cells.removeRows(at, count);
    m_rows.remove(at, count);
    m_selectedDirty = true;
    ++m_rowsRevision;
}

void ListGridModel::reorderRows(const QVector<int>& source)
{
    QVector<bool> kept(rows(), false);
    QVector<RowInfo> infos(source.size());
    for (qsizetype i = 0; i < source.size(); ++i) {
        const int old = source[i];
        if (old >= 0 && old < rows()) {
            // The format slot moves along with the row, so formats need no copying. An old row may
            // be named once at most, or two rows would share a slot and free it twice. An entry of
            // -1 keeps a fresh RowInfo.
            infos[i] = m_rows[old];
            kept[old] = true;
        }
    }
    for (int old = 0; old < rows(); ++old) {
        // Has to run before m_rows is replaced, which is where the slots of the dropped rows are
        // found.
        if (!kept[old])
            freeSlot(m_rows[old].formatSlot);
    }
    m_cells.reorderRows(source);
    m_rows = std::move(infos);
    recount();
    m_selectedDirty = true;
    ++m_rowsRevision;
}

qsizetype ListGridModel::memoryUsage() const
{
    // The palette, its index and the column data are not included in the figure.
    qsizetype bytes = m_cells.memoryUsage() + m_rows.capacity() * qsizetype(sizeof(RowInfo));
    for (const QVector<quint16>& formats : m_rowFormats)
        bytes += formats.capacity() * qsizetype(sizeof(quint16));
    return bytes;
}

quint16 ListGridModel::intern(const CellFormat& format)
{
    const QByteArray key = paletteKey(format);
    const auto it = m_paletteIndex.constFind(key);
    if (it != m_paletteIndex.constEnd())
        return it.value();
    // Indexes have 16 bits, so the palette is full at 65,536 entries. Index 0 is then returned,
    // and the cell loses the format it had as well.
    if (m_palette.size() > std::numeric_limits<quint16>::max()) {
        qWarning("VSFlexGrid: too many distinct cell formats; the cell keeps no format");
        return 0;
    }
    const quint16 index = quint16(m_palette.size());
    m_palette.append(format);
    m_paletteIndex.insert(key, index);
    return index;
}

QVector<quint16>& ListGridModel::formatsOf(int row)
{
    quint32& slot = m_rows[row].formatSlot;
    // Freed slots are used again before the table grows. Since appending can move the arrays, a
    // reference returned earlier must not be used after another call.
    if (slot == 0) {
        if (!m_freeSlots.isEmpty()) {
            slot = m_freeSlots.takeLast();
        } else {
            slot = quint32(m_rowFormats.size());
            m_rowFormats.append(QVector<quint16>());
        }
    }
    QVector<quint16>& formats = m_rowFormats[slot];
    // Fills the row up to the current column count with 0, so callers can index any existing
    // column.
    if (formats.size() < cols())
        formats.resize(cols(), 0);
    return formats;
}

void ListGridModel::freeSlot(quint32 slot)
{
    // Slot 0 is shared by the rows without formats and must not reach the free list, where it
    // would be handed out as one row's own.
    if (slot == 0)
        return;
    // The empty array gives the memory back and lets the next owner start without formats. Callers
    // must reset or drop the row's formatSlot.
    m_rowFormats[slot] = QVector<quint16>();
    m_freeSlots.append(slot);
}

void ListGridModel::recount()
{
    m_hiddenRows = 0;
    for (const RowInfo& info : m_rows) {
        if (info.flags & RowHidden)
            ++m_hiddenRows;
    }
}

void ListGridModel::replaceDataRows(int records, int fields, const std::function<QVariant(int, int)>& value)
{
    // Cutting back to the fixed rows removes the old data but keeps the headings.
    setRows(m_fixedRows);
    appendDataRows(records, fields, value);
    m_cells.squeeze();
}

void ListGridModel::appendDataRows(int records, int fields, const std::function<QVariant(int, int)>& value)
{
    const int first = rows();
    const int fixedCols = m_fixedCols;
    // Columns are added when the records need them but not taken away: one fixed column and 5
    // fields need at least 6.
    if (fixedCols + fields > cols())
        setCols(fixedCols + fields);
    // All rows are made in one step before filling, so the row arrays do not grow record by
    // record. The start row had to be read before this.
    setRows(first + records);
    for (int r = 0; r < records; ++r) {
        for (int f = 0; f < fields; ++f) {
            const QVariant v = value(r, f);
            // Text fields are copied straight from the variant, without an extra string.
            if (v.metaType().id() == QMetaType::QString)
                m_cells.setText(first + r, fixedCols + f, *static_cast<const QString*>(v.constData()));
            else
                m_cells.setText(first + r, fixedCols + f, textOf(v));
        }
    }
}
