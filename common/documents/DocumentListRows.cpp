/*
 * Applies changes to single documents to the list's grid, without loading the whole list again.
 * read fetches one document by its key with the list's own select, and add and rewrite place the
 * fields one column to the right, because column 0 carries the mark. rowsOf finds the rows that
 * rewrite, remove and showStatus work on; the last two need no database. add and remove also pass
 * their change in the number of rows to the grid's fetch offset.
 */
#include "DocumentListRows.h"

#include "Database.h"
#include "DocumentListModel.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

// Either sign is enough: the grid's subtotal flag, or the caption in the first column after the
// fixed ones.
bool DocumentListRows::isTotalRow(int row) const
{
    const int firstDataCol = m_grid->FixedCols();
    return m_grid->IsSubtotal(row) || m_grid->TextMatrix(row, firstDataCol).trimmed() == QStringLiteral("合计");
}

// The bounds come first, so a current row of -1 or a title row is turned down before any cell is
// read.
bool DocumentListRows::isDocumentRow(int row) const
{
    return row >= m_grid->FixedRows() && row < m_grid->Rows() && !isTotalRow(row);
}

int DocumentListRows::rowOf(qint64 id) const
{
    const QString text = QString::number(id);
    const int current = m_grid->Row();
    if (isDocumentRow(current) && m_grid->TextMatrix(current, m_model.idColumn).trimmed() == text)
        return current;
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        if (isDocumentRow(row) && m_grid->TextMatrix(row, m_model.idColumn).trimmed() == text)
            return row;
    }
    return -1;
}

QList<int> DocumentListRows::rowsOf(qint64 id) const
{
    const QString text = QString::number(id);
    QList<int> rows;
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        if (isDocumentRow(row) && m_grid->TextMatrix(row, m_model.idColumn).trimmed() == text)
            rows.append(row);
    }
    return rows;
}

bool DocumentListRows::read(Database* db, qint64 id, QStringList* fields, QString* error) const
{
    fields->clear();
    Recordset rs = db->Command(m_model.select + QStringLiteral(" WHERE ") + m_model.keyColumn + QStringLiteral(" = :id"))
                       .bind(QStringLiteral(":id"), id)
                       .Recordset();
    if (!rs.isValid()) {
        *error = db->Errors().Description();
        return false;
    }
    // No such document is a success without fields: add turns it into an error, rewrite leaves the
    // rows alone.
    if (rs.Eof())
        return true;
    for (int field = 0; field < rs.FieldCount(); ++field)
        fields->append(ValueConverter::ToText(rs.Fields(field)));
    return true;
}

bool DocumentListRows::add(Database* db, qint64 id, QString* error)
{
    QStringList fields;
    if (!read(db, id, &fields, error))
        return false;
    if (fields.isEmpty()) {
        *error = QStringLiteral("单据[%1]不存在").arg(id);
        return false;
    }
    const int first = m_grid->FixedRows();
    m_grid->AddItem(changedMark() + QLatin1Char('\t') + fields.join(QLatin1Char('\t')), first);
    // The newest document comes first in the list's order: rows still to be read move down one.
    m_grid->shiftFetchOffset(1);
    return true;
}

bool DocumentListRows::rewrite(Database* db, qint64 id, QString* error, QList<int>* rows)
{
    rows->clear();
    const QList<int> shown = rowsOf(id);
    // A document that is not shown costs no query.
    if (shown.isEmpty())
        return true;
    QStringList fields;
    if (!read(db, id, &fields, error))
        return false;
    if (fields.isEmpty())
        return true;
    *rows = shown;
    for (int row : shown) {
        // Field 0 goes to column 1; in a grid of 5 columns only fields 0 to 3 are written.
        for (int field = 0; field < fields.size() && field + 1 < m_grid->Cols(); ++field)
            m_grid->setTextMatrix(row, field + 1, fields.at(field));
        m_grid->setTextMatrix(row, 0, changedMark());
    }
    return true;
}

bool DocumentListRows::remove(qint64 id)
{
    const int current = m_grid->Row();
    const QList<int> rows = rowsOf(id);
    // From the bottom up, since each removal moves the rows below it: with rows 3 and 7, taking 7
    // first leaves 3 valid.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_grid->RemoveItem(*it);
    m_grid->shiftFetchOffset(-int(rows.size()));
    return rows.contains(current);
}

void DocumentListRows::showStatus(qint64 id, const QString& status)
{
    for (int row : rowsOf(id)) {
        if (m_grid->TextMatrix(row, m_model.statusColumn) != status)
            m_grid->setTextMatrix(row, m_model.statusColumn, status);
    }
}
