#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVector>

// The texts of a list grid, kept compact enough for lists of a hundred thousand documents:
// per column one byte heap and one 32-bit reference per row. A text whose characters all fit in
// one byte is stored as one byte per character, any other text as UTF-16; each entry carries its
// length in front. Overwritten and removed texts stay in the heap as garbage until a column holds
// more garbage than live text, then that column is rebuilt.
class ListGridCells
{
public:
    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }

    void setColumnCount(int columns);
    void setRowCount(int rows);
    void insertRows(int at, int count);
    void removeRows(int at, int count);
    // New row i takes old row source[i]; -1 makes an empty row. Old rows left out are dropped.
    void reorderRows(const QVector<int>& source);

    QString text(int row, int col) const;
    bool isEmpty(int row, int col) const { return m_columns[col].refs[row] == 0; }
    void setText(int row, int col, QStringView text);
    void clearText(int row, int col);

    // Gives back the slack that growing left behind (after a bulk load).
    void squeeze();
    // Bytes held for texts and references, for the benchmark and the tests.
    qsizetype memoryUsage() const;

private:
    struct Column
    {
        QVector<quint32> refs;  // 0 is the empty text; otherwise the offset of the entry
        QByteArray heap;        // starts with one unused byte so that no entry sits at offset 0
        qsizetype garbage = 0;
    };

    static qsizetype entrySize(const Column& column, quint32 ref);
    void release(Column& column, quint32 ref);
    bool append(Column& column, QStringView text, quint32* ref);
    void compact(Column& column);
    void compactIfWasteful(Column& column);

    QVector<Column> m_columns;
    int m_rows = 0;
};
