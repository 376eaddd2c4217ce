/*
 * Stores a column's values in one array chosen by the type of its first non-null value, with one
 * bit per row marking nulls. That array grows by one entry per row, a placeholder for a null, so a
 * row number indexes it directly. The characters of texts go one after another into buffers, and
 * the array holds a packed reference to each. A value that doesn't fit the store sends the whole
 * column to QVariants, where it stays.
 */
#include "RecordsetColumn.h"

#include <cstdlib>
#include <cstring>
#include <new>

RecordsetColumn::RecordsetColumn(RecordsetColumn&& other) noexcept
    : m_store(other.m_store),
      m_rows(other.m_rows),
      m_nulls(std::move(other.m_nulls)),
      m_ints(std::move(other.m_ints)),
      m_doubles(std::move(other.m_doubles)),
      m_times(std::move(other.m_times)),
      m_texts(std::move(other.m_texts)),
      m_variants(std::move(other.m_variants)),
      m_textBuffers(std::move(other.m_textBuffers))
{
    // The buffers belong to the new column now; an empty list keeps the old one's destructor from
    // freeing them again.
    other.m_textBuffers.clear();
    other.m_rows = 0;
    other.m_store = Store::Nulls;
}

RecordsetColumn::~RecordsetColumn()
{
    releaseTextBuffers();
}

void RecordsetColumn::releaseTextBuffers()
{
    for (const TextBuffer& buffer : m_textBuffers) {
        // Each buffer must go back the way textRoom got it, to the pool or to free().
        if (buffer.pooled)
            BlockPool::give(buffer.data);
        else
            std::free(buffer.data);
    }
    m_textBuffers.clear();
}

RecordsetColumn::Store RecordsetColumn::storeFor(int metaType)
{
    switch (metaType) {
    case QMetaType::Int: return Store::Int;
    case QMetaType::LongLong: return Store::LongLong;
    case QMetaType::Double: return Store::Double;
    case QMetaType::QDateTime: return Store::DateTime;
    case QMetaType::QString: return Store::Text;
    default: return Store::Variant;
    }
}

void RecordsetColumn::start(Store store)
{
    m_store = store;
    // Three nulls followed by the number 7 give 0, 0, 0, 7, so that 7 sits at the index of its
    // row.
    for (int row = 0; row < m_rows; ++row)
        pushNull();
}

void RecordsetColumn::toVariants()
{
    ChunkedArray<QVariant> values;
    // value() needs the old store, arrays and buffers, so they are cleared only after this loop.
    // The value being appended isn't counted in m_rows yet; append adds it afterwards.
    for (int row = 0; row < m_rows; ++row)
        values.push_back(value(row));
    m_ints.clear();
    m_doubles.clear();
    m_times.clear();
    m_texts.clear();
    releaseTextBuffers();
    m_variants = std::move(values);
    m_store = Store::Variant;
}

void RecordsetColumn::pushNull()
{
    switch (m_store) {
    case Store::Int:
    case Store::LongLong: m_ints.push_back(0); break;
    case Store::Double: m_doubles.push_back(0.0); break;
    case Store::DateTime: m_times.push_back(QDateTime()); break;
    case Store::Text: m_texts.push_back(0); break;
    case Store::Variant: m_variants.push_back(QVariant()); break;
    case Store::Nulls: break;
    }
}

char16_t* RecordsetColumn::textRoom(qsizetype length, quint64* index)
{
    // Only the last buffer is filled; room left in earlier ones stays unused. The used count moves
    // on in pushTextRef, so the caller must read its offset before that call.
    if (m_textBuffers.empty() || m_textBuffers.back().used + length > m_textBuffers.back().capacity) {
        TextBuffer buffer;
        buffer.pooled = length <= textBufferSize;
        buffer.capacity = buffer.pooled ? textBufferSize : length;
        buffer.data = static_cast<char16_t*>(buffer.pooled ? BlockPool::take() : std::malloc(size_t(length) * sizeof(char16_t)));
        if (!buffer.data)
            throw std::bad_alloc();
        m_textBuffers.push_back(buffer);
    }
    *index = m_textBuffers.size() - 1;
    TextBuffer& buffer = m_textBuffers.back();
    return buffer.data + buffer.used;
}

bool RecordsetColumn::pushTextRef(quint64 index, qsizetype offset, qsizetype length)
{
    // Larger numbers would spill out of their bits in the packed reference. Buffer 2, offset 5 and
    // length 3 become (2 << 40) | (5 << 20) | 3. The length must have been checked by the caller.
    // On false neither the buffer nor m_texts has changed.
    if (quint64(offset) >= (quint64(1) << offsetBits) || index >= (quint64(1) << 24))
        return false;
    m_textBuffers[size_t(index)].used += length;
    m_texts.push_back((index << (offsetBits + lengthBits)) | (quint64(offset) << lengthBits) | quint64(length));
    return true;
}

bool RecordsetColumn::appendText(const QString& text)
{
    const qsizetype length = text.size();
    // A length of 1,048,576 or more needs over 20 bits and would run into the offset; false makes
    // append turn the column into QVariants.
    if (length >= (qsizetype(1) << lengthBits))
        return false;
    quint64 index = 0;
    char16_t* room = textRoom(length, &index);
    const qsizetype offset = m_textBuffers.back().used;
    if (!pushTextRef(index, offset, length))
        return false;
    // constData(), not utf16(): a text without a terminating zero (a literal) isn't copied first.
    std::memcpy(room, text.constData(), size_t(length) * sizeof(char16_t));
    return true;
}

void RecordsetColumn::appendNull()
{
    // One word serves 64 rows: row 70 is bit 6 of word 1. append adds words for non-null rows too,
    // since isNullAt reads a bit for them as well.
    if ((size_t(m_rows) >> 6) >= m_nulls.size())
        m_nulls.push_back(0);
    m_nulls[size_t(m_rows) >> 6] |= quint64(1) << (m_rows & 63);
    pushNull();
    ++m_rows;
}

void RecordsetColumn::append(const QVariant& v)
{
    if (v.isNull())
        return appendNull();
    if ((size_t(m_rows) >> 6) >= m_nulls.size())
        m_nulls.push_back(0);
    // Int and LongLong are different stores, so a mix of them also becomes QVariants and each
    // value comes back in its own type.
    const Store store = storeFor(v.metaType().id());
    if (m_store == Store::Nulls)
        start(store);
    else if (store != m_store && m_store != Store::Variant)
        toVariants();
    // The store matches the value's own type here, so the value is read in place.
    switch (m_store) {
    case Store::Int: m_ints.push_back(*static_cast<const int*>(v.constData())); break;
    case Store::LongLong: m_ints.push_back(*static_cast<const qlonglong*>(v.constData())); break;
    case Store::Double: m_doubles.push_back(*static_cast<const double*>(v.constData())); break;
    case Store::DateTime: m_times.push_back(*static_cast<const QDateTime*>(v.constData())); break;
    case Store::Text:
        if (!appendText(*static_cast<const QString*>(v.constData()))) {
            toVariants();
            m_variants.push_back(v);
        }
        break;
    case Store::Variant: m_variants.push_back(v); break;
    case Store::Nulls: break;
    }
    ++m_rows;
}

QVariant RecordsetColumn::value(int row) const
{
    // The range test must come first, as isNullAt doesn't check its index. Null rows end here, so
    // their placeholders are never handed out.
    if (row < 0 || row >= m_rows || isNullAt(row))
        return QVariant();
    switch (m_store) {
    case Store::Int: return QVariant(int(m_ints[size_t(row)]));
    case Store::LongLong: return QVariant(qlonglong(m_ints[size_t(row)]));
    case Store::Double: return QVariant(m_doubles[size_t(row)]);
    case Store::DateTime: return QVariant(m_times[size_t(row)]);
    case Store::Text: {
        const quint64 ref = m_texts[size_t(row)];
        const qsizetype length = qsizetype(ref & ((quint64(1) << lengthBits) - 1));
        if (length == 0)
            return QVariant(QString(QLatin1String("")));
        const size_t offset = size_t((ref >> lengthBits) & ((quint64(1) << offsetBits) - 1));
        const size_t index = size_t(ref >> (offsetBits + lengthBits));
        // This constructor copies the characters, so the text outlives the buffers, which
        // toVariants depends on.
        return QVariant(QString(reinterpret_cast<const QChar*>(m_textBuffers[index].data + offset), length));
    }
    case Store::Variant: return m_variants[size_t(row)];
    case Store::Nulls: break;
    }
    return QVariant();
}
