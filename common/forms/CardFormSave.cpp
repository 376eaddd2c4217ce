#include "CardFormSave.h"

#include "CardForm.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>

#include <optional>
#include <utility>

#include "ColumnText.h"
#include "Database.h"
#include "Money.h"
#include "Quantity.h"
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

// The whole number a text starts with (blanks, a sign, then digits; 0 for none), when it fits
// 64 bits.
std::optional<qint64> leadingWholeNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = trimmed.startsWith(QLatin1Char('-')) || trimmed.startsWith(QLatin1Char('+')) ? 1 : 0;
    const qsizetype digits = end;
    while (end < trimmed.size() && trimmed.at(end) >= QLatin1Char('0') && trimmed.at(end) <= QLatin1Char('9'))
        ++end;
    if (end == digits)
        return 0;
    bool ok = false;
    const qint64 whole = trimmed.left(end).toLongLong(&ok);
    return ok ? std::optional<qint64>(whole) : std::nullopt;
}

template <typename TextOf>
Money amountOf(const TextOf& text, const QVariant& held)
{
    // A money cell holds its amount itself: no text of it to make and test.
    if (held.metaType() == QMetaType::fromType<Money>())
        return held.value<Money>();
    const bool holdsAmount = held.isValid() && !held.isNull() && !held.toString().trimmed().isEmpty();
    return holdsAmount ? Money::fromVariant(held) : Money::leadingNumber(text().trimmed());
}

// The text as the save writes it: without outer blanks unless its kind keeps it as it stands.
QString writtenText(const SavedColumn& saved, const QString& text)
{
    return saved.kind == SavedColumn::Text ? text : text.trimmed();
}

bool textFits(const SavedColumn& saved, const QString& written)
{
    return saved.maxLength <= 0 || ColumnText::length(written, saved.measure) <= saved.maxLength;
}

// What a kind makes of a text and, for a looked-up value or an amount, the value held beside it;
// false, with nothing put, for an amount or a whole number its column cannot keep, or a text
// longer than its columns keep. The text and the value are asked for only by the kinds that read
// them: a line's cells are put on every save.
template <typename TextOf, typename HeldOf>
bool put(RowValues& values, const SavedColumn& saved, const TextOf& textOf, const HeldOf& held)
{
    switch (saved.kind) {
    case SavedColumn::None:
        break;
    case SavedColumn::Text:
    case SavedColumn::TrimmedText: {
        const QString text = writtenText(saved, textOf());
        if (!textFits(saved, text))
            return false;
        values.set(saved.column, text);
        break;
    }
    case SavedColumn::Value:
        values.set(saved.column, ValueConverter::ToId(held()));
        break;
    case SavedColumn::Date:
        values.set(saved.column, dayOf(textOf()));
        break;
    case SavedColumn::Money: {
        const Money amount = amountOf(textOf, held());
        if (!amount.fits())
            return false;
        values.set(saved.column, amount);
        break;
    }
    case SavedColumn::Quantity: {
        const Money quantity = Money::fromUnits(Quantity::leadingNumber(textOf()).units());
        if (!quantity.fits())
            return false;
        values.set(saved.column, quantity);
        break;
    }
    case SavedColumn::WholeNumber: {
        const std::optional<qint64> whole = leadingWholeNumber(textOf());
        if (!whole)
            return false;
        values.set(saved.column, *whole);
        break;
    }
    case SavedColumn::Flag:
        values.set(saved.column, ValueConverter::ToLong(textOf()) != 0 ? 1 : 0);
        break;
    }
    return true;
}

// The same column written on every save: what stands in a box or cell must fit it whether the
// column is written on this save or not.
SavedColumn writtenAlways(const SavedColumn& saved)
{
    SavedColumn always = saved;
    always.when = SavedColumn::Always;
    return always;
}

// Whether a cell's amount, quantity, whole number or text fits its column, as the save would find
// it; every other kind fits.
bool cellFits(const SavedColumn& saved, const jqGrid* grid, int row, int col)
{
    RowValues values;
    return CardFormSave::putCell(values, writtenAlways(saved), grid, row, col, true);
}

QString lengthRefusal(const QString& name, const SavedColumn& saved)
{
    return QStringLiteral("%1超出允许的长度（%2），请修改后重试！").arg(name, ColumnText::limitText(saved.maxLength, saved.measure));
}

const jqTxt_S* textBox(const QWidget* control)
{
    return qobject_cast<const jqTxt_S*>(control);
}

} // namespace

namespace CardFormSave {

bool putControl(RowValues& values, const SavedColumn& saved, const QWidget* control, bool isNew)
{
    if (!saved.writes(isNew) || !control)
        return true;
    if (auto* check = qobject_cast<const QCheckBox*>(control)) {
        values.set(saved.column, check->isChecked() ? 1 : 0);
        return true;
    }
    if (const jqTxt_S* box = textBox(control))
        return put(
            values, saved, [box] { return box->Text(); },
            [box, &saved] { return saved.kind == SavedColumn::Money ? QVariant() : box->Value(); });
    return true;
}

bool putCell(RowValues& values, const SavedColumn& saved, const jqGrid* grid, int row, int col, bool isNew)
{
    if (!saved.writes(isNew) || col < 0)
        return true;
    return put(
        values, saved, [grid, row, col] { return grid->CellValue(row, col).toString(); },
        [grid, row, col] { return grid->CellValue(row, col, false); });
}

bool putLine(RowValues& values, const SavedLines& lines, const jqGrid* grid, int row, bool isNew, int* refusedColumn)
{
    for (const SavedCell& cell : lines.cells) {
        if (!cell.used()) {
            if (cell.otherwise)
                values.set(cell.saved.column, cell.otherwise());
            continue;
        }
        if (!putCell(values, cell.saved, grid, row, cell.gridColumn, isNew)) {
            if (refusedColumn)
                *refusedColumn = cell.gridColumn;
            return false;
        }
    }
    return true;
}

void learnLength(Database& db, const QString& table, SavedColumn& saved)
{
    int least = 0;
    const auto take = [&least](int length) {
        if (length > 0 && (least == 0 || length < least))
            least = length;
    };
    if (saved.isText() && !table.isEmpty() && !saved.column.isEmpty())
        take(db.declaredLength(table, saved.column));
    for (const QString& kept : saved.keptIn)
        take(db.declaredLength(kept.section(QLatin1Char('.'), 0, 0), kept.section(QLatin1Char('.'), 1)));
    saved.maxLength = least;
    saved.measure = least > 0 ? db.textMeasure() : ColumnText::Measure::Characters;
}

void learnLengths(Database& db, SavedLines& lines)
{
    for (SavedCell& cell : lines.cells)
        learnLength(db, lines.table, cell.saved);
}

bool fits(const SavedColumn& saved, const QWidget* control)
{
    if (!saved.mayNotFit())
        return true;
    // A box the card writes itself (no kind of its own) is held to the columns it is kept in.
    if (const jqTxt_S* box = textBox(control); box && saved.maxLength > 0 && !saved.isText())
        return textFits(saved, writtenText(saved, box->Text()));
    RowValues values;
    return putControl(values, writtenAlways(saved), control, true);
}

bool findUnfitCell(const SavedLines& lines, const jqGrid* grid, int* row, int* col)
{
    for (int r = grid->FirstDataRow(); r < grid->Rows(); ++r) {
        if (!isLine(lines, grid, r))
            continue;
        for (const SavedCell& cell : lines.cells) {
            if (!cell.saved.mayNotFit() || !cell.used())
                continue;
            if (!cellFits(cell.saved, grid, r, cell.gridColumn)) {
                *row = r;
                *col = cell.gridColumn;
                return true;
            }
        }
    }
    return false;
}

QString boxRefusal(const QWidget* control, const SavedColumn& saved)
{
    const jqTxt_S* box = textBox(control);
    const QString name = box ? box->Name() : QString();
    if (saved.maxLength > 0)
        return lengthRefusal(name, saved);
    return name + QStringLiteral("超出允许的范围，请修改后重试！");
}

QString cellRefusal(const jqGrid* grid, int row, int col, const SavedColumn& saved)
{
    const QString title = grid->FormatString().split(QLatin1Char('|')).value(col).trimmed();
    const QString line = QStringLiteral("第%1行").arg(row - grid->FirstDataRow() + 1);
    if (saved.maxLength > 0)
        return lengthRefusal(line + title, saved);
    return line + title + QStringLiteral("超出允许的范围，请修改后重试！");
}

const SavedColumn* savedCell(const SavedLines& lines, int col)
{
    for (const SavedCell& cell : lines.cells) {
        if (cell.gridColumn == col)
            return &cell.saved;
    }
    return nullptr;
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
    return writeGridLines(db, ids, QList<GridLines>{{grid, idColumn, &lines}}, parentId, removed, error);
}

bool writeGridLines(Database& db, RecordHelper& ids, const QList<GridLines>& grids, qint64 parentId,
                    const QList<qint64>& removed, QString* error)
{
    if (grids.isEmpty())
        return true;
    // Every line's values first, so that a refused cell writes nothing and the new rows are
    // counted for one block of ids.
    struct Row
    {
        qint64 lineId = 0;
        RowValues values;
    };
    QList<Row> rows;
    int newRows = 0;
    for (const GridLines& each : grids) {
        // The texts are held to their columns' lengths whoever declared the lines.
        SavedLines lines = *each.lines;
        learnLengths(db, lines);
        const jqGrid* grid = each.grid;
        for (int row = grid->FirstDataRow(); row < grid->Rows(); ++row) {
            if (!isLine(lines, grid, row))
                continue;
            const qint64 lineId = lineIdOf(grid, each.idColumn, row);
            RowValues values;
            int refused = -1;
            if (!putLine(values, lines, grid, row, lineId <= 0, &refused)) {
                *error = cellRefusal(grid, row, refused, *savedCell(lines, refused));
                return false;
            }
            if (lines.lineValues)
                lines.lineValues(values, row, lineId <= 0);
            if (!lines.rowsOfLine) {
                rows.append({lineId, std::move(values)});
                newRows += lineId <= 0 ? 1 : 0;
                continue;
            }
            for (RowValues& kept : lines.rowsOfLine(values, row)) {
                rows.append({0, std::move(kept)});
                ++newRows;
            }
        }
    }
    const SavedLines& table = *grids.first().lines;
    LineWriter writer(db, ids, table.table, table.keyColumn, table.parentColumn, table.idSeries);
    bool written = writer.remove(parentId, removed) && writer.reserve(newRows);
    for (int i = 0; written && i < rows.size(); ++i)
        written = writer.write(parentId, &rows[i].lineId, rows[i].values);
    if (!written)
        *error = writer.lastError();
    return written;
}

bool sameTable(const SavedLines& a, const SavedLines& b)
{
    return a.table == b.table && a.keyColumn == b.keyColumn && a.parentColumn == b.parentColumn
           && a.idSeries == b.idSeries;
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

QList<SavedGrid> CardForm::savedGrids() const
{
    QList<SavedGrid> grids;
    for (const DeclaredLines& lines : m_declaredLines)
        grids.append({lines.grid, lines.saved, lines.idColumn});
    return grids;
}

bool CardForm::valuesFit()
{
    for (const Field& field : std::as_const(m_fields)) {
        if (!CardFormSave::fits(field.saved, field.control)) {
            refuse(CardFormSave::boxRefusal(field.control, field.saved), field.control, QStringLiteral("操作提示"));
            return false;
        }
    }
    for (const SavedGrid& saved : savedGrids()) {
        int row = 0;
        int col = 0;
        if (CardFormSave::findUnfitCell(saved.lines, saved.grid, &row, &col)) {
            refuse(CardFormSave::cellRefusal(saved.grid, row, col, *CardFormSave::savedCell(saved.lines, col)),
                   saved.grid, QStringLiteral("操作提示"));
            return false;
        }
    }
    return true;
}

// Each text learns how long its columns let it be once the card knows its connection, and its box
// stops the typing there.
void CardForm::learnTextLength(Field& field)
{
    CardFormSave::learnLength(*database(), m_model.table, field.saved);
    if (auto* box = qobject_cast<jqTxt_S*>(field.control))
        box->setColumnLength(field.saved.maxLength);
}

void CardForm::learnTextLengths()
{
    for (Field& field : m_fields)
        learnTextLength(field);
    for (DeclaredLines& lines : m_declaredLines)
        CardFormSave::learnLengths(*database(), lines.saved);
}

bool CardForm::writeRecord(qint64 id, bool isNew)
{
    return savesDeclaredFields() && writeDeclaredRecord(id, isNew);
}

bool CardForm::writeDeclaredRecord(qint64 id, bool isNew)
{
    RowValues values;
    for (const Field& field : std::as_const(m_fields)) {
        if (!CardFormSave::putControl(values, field.saved, field.control, isNew)) {
            refuseSave(CardFormSave::boxRefusal(field.control, field.saved), field.control, QStringLiteral("操作提示"));
            return false;
        }
    }
    addRecordValues(values, id, isNew);
    addKindValues(values, isNew);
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

// Grids one after another whose lines one table keeps are written together, under one block of
// new ids. The removed lines are ids without their grid: a card that declares the lines of
// several tables would delete them from each, so such a card keeps its removals itself.
bool CardForm::writeDeclaredLines(qint64 id, bool removals, QString* error)
{
    QList<QList<CardFormSave::GridLines>> tables;
    for (const DeclaredLines& lines : std::as_const(m_declaredLines)) {
        if (tables.isEmpty() || !CardFormSave::sameTable(*tables.last().first().lines, lines.saved))
            tables.append(QList<CardFormSave::GridLines>());
        tables.last().append(CardFormSave::GridLines{lines.grid, lines.idColumn, &lines.saved});
    }
    for (const QList<CardFormSave::GridLines>& grids : std::as_const(tables)) {
        const QList<qint64> removed = removals && tables.size() == 1 ? m_removedLines : QList<qint64>();
        if (!CardFormSave::writeGridLines(*database(), m_records, grids, id, removed, error))
            return false;
    }
    return true;
}
