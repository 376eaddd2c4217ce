/*
 * Keeps the text at the front of a larger buffer, with m_length marking where it ends. Append goes
 * through Insert, which checks the index, has reserveFor make room, then shifts the tail and
 * copies the piece in. Checks and growth come before any change to the text, so a refused Insert
 * leaves it intact.
 */
#include "cStringBuilder.h"

#include <algorithm>
#include <limits>

namespace {

// Sizes in bytes must fit a 32-bit signed integer.
constexpr qint64 BuilderMaxUnits = std::numeric_limits<qint32>::max() / 2;

} // namespace

bool cStringBuilder::setChunkSize(int iChunkSize)
{
    if (iChunkSize < 1 || iChunkSize > BuilderMaxUnits)
        return false;
    m_chunkSize = iChunkSize;
    return true;
}

bool cStringBuilder::reserveFor(qint64 needed)
{
    if (needed > BuilderMaxUnits)
        return false;
    qint64 capacity = m_buffer.size();
    if (needed <= capacity)
        return true;
    // Rounds up to whole chunks: at 8192, needing 10008 adds one chunk for the missing 1816.
    const qint64 chunks = (needed - capacity + m_chunkSize - 1) / m_chunkSize;
    capacity += chunks * m_chunkSize;
    // Rounding up can pass the limit even when needed fits.
    if (capacity > BuilderMaxUnits)
        return false;
    m_buffer.resize(capacity, QLatin1Char(' '));
    return true;
}

bool cStringBuilder::setTheString(const QString& sThis)
{
    if (sThis.isEmpty()) {
        Clear();
        return true;
    }
    if (!reserveFor(sThis.size()))
        return false;
    std::copy(sThis.cbegin(), sThis.cend(), m_buffer.begin());
    m_length = int(sThis.size());
    return true;
}

void cStringBuilder::Clear()
{
    m_buffer.clear();
    m_length = 0;
}

bool cStringBuilder::AppendNL(const QString& sThis)
{
    return Append(sThis) && Append(QStringLiteral("\r\n"));
}

bool cStringBuilder::Append(const QString& sThis)
{
    return Insert(m_length, sThis);
}

bool cStringBuilder::Insert(int iIndex, const QString& sThis)
{
    if (iIndex < 0 || iIndex > m_length)
        return false;
    if (!reserveFor(qint64(m_length) + sThis.size()))
        return false;
    // Taken after reserveFor, which may move the buffer.
    QChar* data = m_buffer.data();
    // Copies from the end, since the tail can overlap its new place.
    std::copy_backward(data + iIndex, data + m_length, data + m_length + sThis.size());
    std::copy(sThis.cbegin(), sThis.cend(), data + iIndex);
    m_length += int(sThis.size());
    return true;
}

bool cStringBuilder::Remove(int iIndex, int lLen)
{
    // The sum is taken in 64 bits so two large ints cannot overflow it.
    if (iIndex < 0 || lLen < 0 || iIndex > m_length || qint64(iIndex) + lLen > m_length)
        return false;
    QChar* data = m_buffer.data();
    std::copy(data + iIndex + lLen, data + m_length, data + iIndex);
    m_length -= lLen;
    return true;
}

int cStringBuilder::Find(const QString& sToFind, int lStartIndex, int compare) const
{
    const qsizetype from = lStartIndex < 1 ? 0 : lStartIndex - 1;
    if (from >= m_length)
        return 0;
    const Qt::CaseSensitivity cs = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Cut to m_length so the blanks behind the text never match.
    const qsizetype found = QStringView(m_buffer).left(m_length).indexOf(sToFind, from, cs);
    return found < 0 ? 0 : int(found + 1);
}

void cStringBuilder::HeapMinimize()
{
    qsizetype capacity = m_buffer.size();
    // A chunk goes only while more than one is spare, so the text is never cut.
    while (capacity - m_length > m_chunkSize)
        capacity -= m_chunkSize;
    m_buffer.truncate(capacity);
}
