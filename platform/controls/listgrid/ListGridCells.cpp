/*
 * Appends texts as length-prefixed entries to one byte heap per column and finds them again
 * through the offset in refs. An entry is not edited in place: a write releases the old one, which
 * only adds its size to garbage, and appends the new one at the end. Compaction copies the entries
 * still referenced into a fresh heap and rewrites refs, so an offset holds only until the next
 * compaction. Text access does not check row or column.
 */
#include "ListGridCells.h"

#include <QtGlobal>

#include <cstring>
#include <limits>

namespace {

// An entry starts with (length << 1 | wide) as a base-128 number, then the characters.
int headerSize(quint64 header)
{
    int n = 1;
    while (header >= 0x80) {
        header >>= 7;
        ++n;
    }
    return n;
}

// Seven bits per byte, lowest first, with the top bit set while more follow; p ends on the first
// character. A text of 100 one-byte characters has header 200, stored as C8 01: 72 plus 1 << 7
// gives 200 again, so the length is 100 and the wide bit is 0.
quint64 readHeader(const uchar*& p)
{
    quint64 value = 0;
    int shift = 0;
    for (;;) {
        const uchar b = *p++;
        value |= quint64(b & 0x7F) << shift;
        if (!(b & 0x80))
            return value;
        shift += 7;
    }
}

void writeHeader(char*& p, quint64 header)
{
    while (header >= 0x80) {
        *p++ = char(uchar(header) | 0x80);
        header >>= 7;
    }
    *p++ = char(uchar(header));
}

bool fitsOneByte(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// References are 32-bit offsets, so a heap may not grow past what they can address.
constexpr qsizetype maxHeap = std::numeric_limits<quint32>::max();

}  // namespace

void ListGridCells::setColumnCount(int columns)
{
    const int old = columnCount();
    m_columns.resize(qMax(0, columns));
    // A new column needs a reference for each existing row and the filler byte at offset 0 before
    // text can be stored in it.
    for (int c = old; c < columnCount(); ++c) {
        m_columns[c].refs = QVector<quint32>(m_rows, 0);
        m_columns[c].heap = QByteArray(1, '\0');
    }
}

void ListGridCells::setRowCount(int rows)
{
    rows = qMax(0, rows);
    // Shrinking goes through removeRows so that the dropped texts are counted as garbage.
    if (rows < m_rows) {
        removeRows(rows, m_rows - rows);
        return;
    }
    for (Column& column : m_columns)
        column.refs.resize(rows, 0);
    m_rows = rows;
}

void ListGridCells::insertRows(int at, int count)
{
    if (count <= 0 || at < 0 || at > m_rows)
        return;
    for (Column& column : m_columns)
        column.refs.insert(at, count, 0);
    m_rows += count;
}

void ListGridCells::removeRows(int at, int count)
{
    if (at < 0 || at >= m_rows || count <= 0)
        return;
    count = qMin(count, m_rows - at);
    for (Column& column : m_columns) {
        // Sizes are read through the references, so the release has to come before they are
        // removed.
        for (int r = at; r < at + count; ++r)
            release(column, column.refs[r]);
        column.refs.remove(at, count);
        compactIfWasteful(column);
    }
    m_rows -= count;
}

void ListGridCells::reorderRows(const QVector<int>& source)
{
    const int newRows = int(source.size());
    QVector<bool> kept(m_rows, false);
    for (int old : source) {
        if (old >= 0 && old < m_rows)
            kept[old] = true;
    }
    for (Column& column : m_columns) {
        QVector<quint32> refs(newRows, 0);
        for (int r = 0; r < newRows; ++r) {
            const int old = source[r];
            if (old >= 0 && old < m_rows)
                refs[r] = column.refs[old];
        }
        // Rows left out are released while column.refs still has the old order. An old row may
        // appear in source once at most, since two rows sharing an entry would both count it as
        // garbage later.
        for (int old = 0; old < m_rows; ++old) {
            if (!kept[old])
                release(column, column.refs[old]);
        }
        column.refs = std::move(refs);
        // Compaction rewrites column.refs, so it has to wait until the new order is in place; the
        // local copy would keep stale offsets.
        compactIfWasteful(column);
    }
    m_rows = newRows;
}

QString ListGridCells::text(int row, int col) const
{
    const Column& column = m_columns[col];
    const quint32 ref = column.refs[row];
    if (ref == 0)
        return QString();
    const uchar* p = reinterpret_cast<const uchar*>(column.heap.constData()) + ref;
    const quint64 header = readHeader(p);
    const qsizetype length = qsizetype(header >> 1);
    if (!(header & 1))
        return QString::fromLatin1(reinterpret_cast<const char*>(p), length);
    // The heap gives no alignment for UTF-16, so the characters are copied bytewise.
    QString out(length, Qt::Uninitialized);
    std::memcpy(out.data(), p, size_t(length) * sizeof(QChar));
    return out;
}

void ListGridCells::setText(int row, int col, QStringView text)
{
    Column& column = m_columns[col];
    release(column, column.refs[row]);
    // The reference is cleared before append, which may compact: a released entry still referenced
    // would be copied as live text. It also leaves the cell empty when append fails.
    column.refs[row] = 0;
    quint32 ref = 0;
    if (!text.isEmpty() && append(column, text, &ref))
        column.refs[row] = ref;
    compactIfWasteful(column);
}

void ListGridCells::clearText(int row, int col)
{
    Column& column = m_columns[col];
    release(column, column.refs[row]);
    column.refs[row] = 0;
    compactIfWasteful(column);
}

void ListGridCells::squeeze()
{
    for (Column& column : m_columns) {
        column.refs.squeeze();
        column.heap.squeeze();
    }
}

// Capacities are counted rather than sizes, so unused slack shows up here until squeeze gives it
// back.
qsizetype ListGridCells::memoryUsage() const
{
    qsizetype bytes = 0;
    for (const Column& column : m_columns)
        bytes += column.refs.capacity() * qsizetype(sizeof(quint32)) + column.heap.capacity();
    return bytes;
}

// Header bytes plus characters: 100 wide characters take 2 + 200 = 202 bytes.
qsizetype ListGridCells::entrySize(const Column& column, quint32 ref)
{
    const uchar* start = reinterpret_cast<const uchar*>(column.heap.constData()) + ref;
    const uchar* p = start;
    const quint64 header = readHeader(p);
    const qsizetype chars = qsizetype(header >> 1) * ((header & 1) ? 2 : 1);
    return (p - start) + chars;
}

// The bytes stay where they are. The caller must drop or zero the reference afterwards, or the
// entry would be counted again.
void ListGridCells::release(Column& column, quint32 ref)
{
    if (ref != 0)
        column.garbage += entrySize(column, ref);
}

bool ListGridCells::append(Column& column, QStringView text, quint32* ref)
{
    const bool wide = !fitsOneByte(text);
    const quint64 header = (quint64(text.size()) << 1) | (wide ? 1 : 0);
    const qsizetype bytes = headerSize(header) + text.size() * (wide ? 2 : 1);
    // Compaction is tried before giving up, as garbage may be what fills the heap. On failure *ref
    // is left untouched.
    if (column.heap.size() + bytes > maxHeap) {
        compact(column);
        if (column.heap.size() + bytes > maxHeap) {
            qWarning("VSFlexGrid: a column holds more text than a grid can keep; the cell stays empty");
            return false;
        }
    }
    // Taken after the possible compaction, which moves the end of the heap.
    const qsizetype offset = column.heap.size();
    column.heap.resize(offset + bytes);
    char* p = column.heap.data() + offset;
    writeHeader(p, header);
    if (wide) {
        std::memcpy(p, text.data(), size_t(text.size()) * sizeof(QChar));
    } else {
        for (QChar c : text)
            *p++ = char(uchar(c.unicode()));
    }
    *ref = quint32(offset);
    return true;
}

void ListGridCells::compact(Column& column)
{
    QByteArray heap;
    // Heap size less garbage is the size of the live entries and the filler byte, so the copy
    // needs no regrowth as long as garbage is exact.
    heap.reserve(column.heap.size() - column.garbage);
    heap.append('\0');
    for (quint32& ref : column.refs) {
        if (ref == 0)
            continue;
        const qsizetype size = entrySize(column, ref);
        const quint32 moved = quint32(heap.size());
        heap.append(column.heap.constData() + ref, size);
        ref = moved;
    }
    column.heap = std::move(heap);
    column.garbage = 0;
}

// A heap of 100,000 bytes is rebuilt above 65,536 bytes of garbage, one of 200,000 bytes above
// 100,000. Offsets read before this call may be stale after it.
void ListGridCells::compactIfWasteful(Column& column)
{
    // Small heaps are left alone: rebuilding them on every edit would cost more than it saves.
    if (column.garbage > 64 * 1024 && column.garbage * 2 > column.heap.size())
        compact(column);
}
