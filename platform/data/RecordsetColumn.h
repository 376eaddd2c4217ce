#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <vector>

#include "BlockPool.h"
#include "ChunkedArray.h"

// The values of one column of a Recordset, stored by type: whole numbers, amounts and dates in
// plain arrays and texts in shared character buffers, so that a large result takes a fraction of
// the memory of one QVariant per cell. A column whose values change type keeps QVariants.
class RecordsetColumn
{
public:
    RecordsetColumn() = default;
    RecordsetColumn(RecordsetColumn&& other) noexcept;
    RecordsetColumn& operator=(RecordsetColumn&&) = delete;
    RecordsetColumn(const RecordsetColumn&) = delete;
    RecordsetColumn& operator=(const RecordsetColumn&) = delete;
    ~RecordsetColumn();

    void append(const QVariant& value);
    QVariant value(int row) const;  // null QVariant for SQL NULL
    int size() const { return m_rows; }

private:
    enum class Store : quint8 { Nulls, Int, LongLong, Double, DateTime, Text, Variant };
    // Pooled blocks for ordinary texts; a text longer than a block gets a buffer of its own.
    struct TextBuffer
    {
        char16_t* data = nullptr;
        qsizetype used = 0;
        qsizetype capacity = 0;
        bool pooled = false;
    };
    // A text's place: buffer index (24 bits), offset in it (20 bits), length (20 bits).
    static constexpr int offsetBits = 20;
    static constexpr int lengthBits = 20;
    static constexpr qsizetype textBufferSize = qsizetype(BlockPool::blockSize / sizeof(char16_t));

    static Store storeFor(int metaType);
    void start(Store store);         // first non-null value: earlier rows become nulls of the store
    void toVariants();               // a value of another type (or a text too long for the buffers) arrived
    void pushNull();
    bool appendText(const QString& text);
    char16_t* textRoom(qsizetype length, quint64* index);  // space for length characters at the end of the buffers
    bool pushTextRef(quint64 index, qsizetype offset, qsizetype length);
    void appendNull();
    void releaseTextBuffers();
    bool isNullAt(int row) const { return (m_nulls[size_t(row) >> 6] >> (row & 63)) & 1; }

    Store m_store = Store::Nulls;
    int m_rows = 0;
    std::vector<quint64> m_nulls;    // one bit per row
    ChunkedArray<qint64> m_ints;     // Int, LongLong
    ChunkedArray<double> m_doubles;
    ChunkedArray<QDateTime> m_times;
    ChunkedArray<quint64> m_texts;   // Text: where each row's characters are
    ChunkedArray<QVariant> m_variants;
    std::vector<TextBuffer> m_textBuffers;
};
