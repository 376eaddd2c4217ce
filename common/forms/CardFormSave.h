#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "ColumnText.h"

class Database;
class QWidget;
class RecordHelper;
class RowValues;
class jqGrid;

// How a box, a check box or a grid cell is written to its column when a card saves from its
// declarations:
//   Text         the text as it stands;             TrimmedText  the text without outer blanks;
//   Value        the id the box or cell holds (the looked-up record behind a name);
//   Date         the day of the text, the "no date" 1900-01-01 for an empty or unreadable one;
//   Money        an amount: a cell's bound amount, else the number its text starts with;
//   Quantity     a quantity: the number its text starts with, kept as the amounts are;
//   WholeNumber  the whole number the text starts with (0 for none);
//   Flag         1 for a checked box or a cell that is not 0, else 0.
// A column is written on every save, or only when the record is new (InsertOnly) or stored
// (UpdateOnly).
//
// A text goes no further than the columns that keep it: its own, and those named in keptIn (as
// "table.column"): the ledger row a card writes itself, or a column a later posting copies it to
// (a voucher line's memo). maxLength, the least of their declared lengths, is learnt from the
// connection when the card opens (learnLength); a longer text is refused naming the box or cell.
struct SavedColumn
{
    enum Kind { None, Text, TrimmedText, Value, Date, Money, Quantity, WholeNumber, Flag };
    enum When { Always, InsertOnly, UpdateOnly };

    QString column{};
    Kind kind = None;
    When when = Always;
    QStringList keptIn{};
    int maxLength = 0;  // 0: no limit
    ColumnText::Measure measure = ColumnText::Measure::Characters;  // what maxLength counts

    bool writes(bool isNew) const
    {
        return kind != None && !column.isEmpty() && (when == Always || (when == InsertOnly) == isNew);
    }
    bool isText() const { return kind == Text || kind == TrimmedText; }
    // An amount, a quantity or a whole number can be more than its column keeps, and so can a text
    // held to a length; every other kind fits.
    bool mayNotFit() const { return kind == Money || kind == Quantity || kind == WholeNumber || maxLength > 0; }
};

// A grid column and the table column its cells are written to. A column the lines use only in
// some layouts says when through `inUse` (empty: always): a cell not in use is neither written nor
// taken for the row it names, and its column takes `otherwise` instead, where that is given (a
// line's own warehouse, where the lines show one; the header's otherwise).
struct SavedCell
{
    int gridColumn = -1;
    SavedColumn saved{};
    std::function<bool()> inUse{};
    std::function<QVariant()> otherwise{};

    bool used() const { return gridColumn >= 0 && (!inUse || inUse()); }
};

// Where the lines of a grid are kept: one row per line of `table`, its id in `keyColumn` (shown in
// the grid's id column, empty for a new line; new ids from the series `idSeries`, or the table's
// when empty), the record's id in `parentColumn`. A row whose `lineColumn` cell is blank is no
// line. `lineValues` adds what a line is written with that no cell holds (the period, the
// header's warehouse; a new line's starting values), after the cells. `rowsOfLine`, where a line
// is kept as several rows (the dispatch: one per employee of the line), makes them from the
// line's values: each is inserted as a new row.
struct SavedLines
{
    QString table{};
    QString keyColumn{};
    QString parentColumn{};
    int lineColumn = 1;
    QList<SavedCell> cells{};
    QString idSeries{};
    std::function<void(RowValues& values, int row, bool isNew)> lineValues{};
    std::function<QList<RowValues>(const RowValues& line, int row)> rowsOfLine{};
    // The column that shows the name of a line's part beside its code: a save that refuses the
    // line names the part by both. -1: none.
    int nameColumn = -1;

    bool declared() const { return !table.isEmpty() && !cells.isEmpty(); }
};

// A grid of lines and where a save writes them: what the save checks before it begins.
struct SavedGrid
{
    jqGrid* grid = nullptr;
    SavedLines lines{};
    int idColumn = -1;  // the column of a stored line's id; -1: the lines are written anew each time
};

namespace CardFormSave {

// An amount or a whole number beyond what its column keeps (an amount further from zero than
// Money::maxExact, a whole number beyond 64 bits) is never written clamped or cut: the
// put below refuses it (false, nothing put), and the save is refused naming the box or cell.
// Text that starts with no number still reads as 0. A text longer than its maxLength is refused
// the same way, on both backends (SQLite would keep it, the server would refuse it in its words).

// The text's maxLength from the declared lengths of its column in `table` (for a text kind) and of
// the columns it is keptIn.
void learnLength(Database& db, const QString& table, SavedColumn& saved);
void learnLengths(Database& db, SavedLines& lines);

// The control's value, read as `saved` says, into `values` when the save writes it.
[[nodiscard]] bool putControl(RowValues& values, const SavedColumn& saved, const QWidget* control, bool isNew);
// The cell's value, read as `saved` says, into `values` when the save writes it.
[[nodiscard]] bool putCell(RowValues& values, const SavedColumn& saved, const jqGrid* grid, int row, int col,
                           bool isNew);
// The declared cells of one line; false at the first cell that does not fit, its column in
// *refusedColumn.
[[nodiscard]] bool putLine(RowValues& values, const SavedLines& lines, const jqGrid* grid, int row, bool isNew,
                           int* refusedColumn = nullptr);

// Whether the control's value fits the column `saved` names (and its text the columns it is kept in).
bool fits(const SavedColumn& saved, const QWidget* control);
// The first cell of a line whose value does not fit its column (row and column); false when all do.
bool findUnfitCell(const SavedLines& lines, const jqGrid* grid, int* row, int* col);
// What a save that meets such a value says: the box by its caption, a cell by its line and title;
// a text held to a length says how long it may be.
QString boxRefusal(const QWidget* control, const SavedColumn& saved);
QString cellRefusal(const jqGrid* grid, int row, int col, const SavedColumn& saved);
// How the lines save the cells of a grid column; null for a column they do not save.
const SavedColumn* savedCell(const SavedLines& lines, int col);

bool isLine(const SavedLines& lines, const jqGrid* grid, int row);
// The id of the stored line in that row; 0 for a new line.
qint64 lineIdOf(const jqGrid* grid, int idColumn, int row);

// The grid's lines into their table inside the caller's transaction: the removed ones deleted
// (only the record's own), the new ones inserted under one block of new ids in the order of the
// rows, the stored ones updated. A line whose cell does not fit its column is refused before
// anything is written. The grid is not changed. False with the reason.
bool writeGridLines(Database& db, RecordHelper& ids, const SavedLines& lines, const jqGrid* grid, int idColumn,
                    qint64 parentId, const QList<qint64>& removed, QString* error);

// Grids whose lines one table keeps (the same table, key, parent and id series; their cells may
// differ): written as above, the new lines of all of them under one block of new ids, in the
// order of the grids and their rows.
struct GridLines
{
    const jqGrid* grid = nullptr;
    int idColumn = -1;
    const SavedLines* lines = nullptr;
};
bool writeGridLines(Database& db, RecordHelper& ids, const QList<GridLines>& grids, qint64 parentId,
                    const QList<qint64>& removed, QString* error);
// Whether two grids' lines are kept in one table, so that writeGridLines takes them together.
bool sameTable(const SavedLines& a, const SavedLines& b);

} // namespace CardFormSave
