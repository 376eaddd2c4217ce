#include "CardFormSave.h"

#include "CardForm.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>

#include <utility>

#include "Money.h"
#include "RecordHelper.h"
#include "RowWriter.h"
#include "ValueConverter.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

const QDate NoDate(1900, 1, 1);

QDate dayOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QDate day = trimmed.isEmpty() ? QDate() : ValueConverter::toDateTime(trimmed).date();
    return day.isValid() ? day : NoDate;
}

// What a kind makes of a text and, for a looked-up value or an amount, the value held beside it.
void put(RowValues& values, const SavedColumn& saved, const QString& text, const QVariant& held)
{
    switch (saved.kind) {
    case SavedColumn::None:
        break;
    case SavedColumn::Text:
        values.set(saved.column, text);
        break;
    case SavedColumn::TrimmedText:
        values.set(saved.column, text.trimmed());
        break;
    case SavedColumn::Value:
        values.set(saved.column, ValueConverter::ToId(held));
        break;
    case SavedColumn::Date:
        values.set(saved.column, dayOf(text));
        break;
    case SavedColumn::Money: {
        const bool holdsAmount = held.isValid() && !held.isNull() && !held.toString().trimmed().isEmpty();
        values.set(saved.column, holdsAmount ? Money::fromVariant(held) : Money::leadingNumber(text.trimmed()));
        break;
    }
    case SavedColumn::WholeNumber:
        values.set(saved.column, ValueConverter::ToId(text.trimmed()));
        break;
    case SavedColumn::Flag:
        values.set(saved.column, ValueConverter::ToLong(text) != 0 ? 1 : 0);
        break;
    }
}

} // namespace

namespace CardFormSave {

void putControl(RowValues& values, const SavedColumn& saved, const QWidget* control, bool isNew)
{
    if (!saved.writes(isNew) || !control)
        return;
    if (auto* check = qobject_cast<const QCheckBox*>(control)) {
        values.set(saved.column, check->isChecked() ? 1 : 0);
        return;
    }
    if (auto* box = qobject_cast<const jqTxt_S*>(control))
        put(values, saved, box->Text(), saved.kind == SavedColumn::Money ? QVariant() : box->Value());
}

void putCell(RowValues& values, const SavedColumn& saved, const jqGrid* grid, int row, int col, bool isNew)
{
    if (!saved.writes(isNew) || col < 0)
        return;
    put(values, saved, grid->CellValue(row, col).toString(), grid->CellValue(row, col, false));
}

void putLine(RowValues& values, const SavedLines& lines, const jqGrid* grid, int row, bool isNew)
{
    for (const SavedCell& cell : lines.cells)
        putCell(values, cell.saved, grid, row, cell.gridColumn, isNew);
}

bool isLine(const SavedLines& lines, const jqGrid* grid, int row)
{
    return lines.lineColumn < 0 || !grid->CellValue(row, lines.lineColumn).toString().trimmed().isEmpty();
}

qint64 lineIdOf(const jqGrid* grid, int idColumn, int row)
{
    return idColumn < 0 ? 0 : ValueConverter::ToId(grid->CellValue(row, idColumn).toString().trimmed());
}

bool writeGridLines(Database& db, RecordHelper& ids, const SavedLines& lines, const jqGrid* grid, int idColumn,
                    qint64 parentId, const QList<qint64>& removed, QString* error)
{
    LineWriter writer(db, ids, lines.table, lines.keyColumn, lines.parentColumn);
    int newLines = 0;
    for (int row = grid->FirstDataRow(); row < grid->Rows(); ++row) {
        if (isLine(lines, grid, row) && lineIdOf(grid, idColumn, row) <= 0)
            ++newLines;
    }
    bool written = writer.remove(parentId, removed) && writer.reserve(newLines);
    for (int row = grid->FirstDataRow(); written && row < grid->Rows(); ++row) {
        if (!isLine(lines, grid, row))
            continue;
        qint64 lineId = lineIdOf(grid, idColumn, row);
        RowValues values;
        putLine(values, lines, grid, row, lineId <= 0);
        written = writer.write(parentId, &lineId, values);
    }
    if (!written)
        *error = writer.lastError();
    return written;
}

} // namespace CardFormSave

// --- the card's declared save -------------------------------------------------------------------

bool CardForm::savesDeclaredFields() const
{
    for (const Field& field : m_fields) {
        if (field.saved.kind != SavedColumn::None)
            return true;
    }
    return false;
}

bool CardForm::writeRecord(qint64 id, bool isNew)
{
    return savesDeclaredFields() && writeDeclaredRecord(id, isNew);
}

bool CardForm::writeDeclaredRecord(qint64 id, bool isNew)
{
    RowValues values;
    for (const Field& field : std::as_const(m_fields))
        CardFormSave::putControl(values, field.saved, field.control, isNew);
    addRecordValues(values, id, isNew);
    RowWriter row(*database(), m_model.table, m_model.keyColumn);
    if (isNew ? row.insert(id, values) : row.update(id, values))
        return true;
    // A statement that never reached the database has no text there: its reason is told here.
    if (database()->Errors().isEmpty())
        fail(QStringLiteral("SaveData"), row.lastError());
    return false;
}

bool CardForm::writeLines(qint64 id, bool, QString* error)
{
    return writeDeclaredLines(id, true, error);
}

// The removed lines are ids without their grid: a card that declares the lines of several tables
// would delete them from each, so such a card keeps its removals itself.
bool CardForm::writeDeclaredLines(qint64 id, bool removals, QString* error)
{
    for (const DeclaredLines& lines : std::as_const(m_declaredLines)) {
        const QList<qint64> removed = removals && m_declaredLines.size() == 1 ? m_removedLines : QList<qint64>();
        if (!CardFormSave::writeGridLines(*database(), m_records, lines.saved, lines.grid, lines.idColumn, id, removed,
                                          error))
            return false;
    }
    return true;
}
