/*
 * Carries column and row layout between a VSFlexGrid and an INI-style file, in both directions. A
 * restore walks the columns left to right through a short-lived Restorer, which sets widths and,
 * in a full restore, sort, merge, type, format and alignment, gathering the group and total
 * columns on the way. Total rows, row heights and frozen columns follow after that walk. Some
 * texts read on the way stay on the grid as a property, where a later save with viewKeys picks
 * them up. A full restore from a file not yet on disk ends by saving the grid.
 */
#include "GridLayout.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QStringView>

#include "ControlNames.h"
#include "IniFile.h"
#include "ListGridOle.h"
#include "Setting.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "VSFlexGrid.h"

namespace {

// Section names as they stand in the layout files, completed by the grid's suffix. Changing one
// leaves the values in existing files unread, and the restore then falls back to its defaults.
const QString kHidden = QStringLiteral("VsIsHidden");
const QString kWidth = QStringLiteral("VsColWidth");
const QString kSort = QStringLiteral("VsIsSort");
const QString kMerge = QStringLiteral("VsIsColMerge");
const QString kDataType = QStringLiteral("VsColDataType");
const QString kFormat = QStringLiteral("VsColFormat");
const QString kDecimals = QStringLiteral("VsColFormat_Xs");
const QString kValueKind = QStringLiteral("VsColValDataType");
const QString kAlignment = QStringLiteral("VsColAlignment");
const QString kGroup = QStringLiteral("VsIsGroupOn");
const QString kTotal = QStringLiteral("VsIsTotalOn");

// The per-column values of the last full restore that the grid itself does not hold, kept on
// the grid for a save that writes them back: section name -> one text per column.
const char* const kRestoredMarks = "gridLayoutRestoredMarks";
// These must be the sections that Restorer reads through readMarked: a section listed here but
// read otherwise has no marks for saveViewKeys to write back.
const QString kMarkedSections[] = {kSort, kDecimals, kValueKind, kGroup, kTotal};

// Also the sign by which buildTotals finds the subtotal rows again after adding them, so painting
// and searching must use the same number.
constexpr qint64 kSubtotalForeColor = 128;         // dark red
constexpr qint64 kGrandTotalBackColor = 0xFFFF80;  // light cyan

// The numeric value of the text's leading part ("12abc" 12, "abc" 0), as the files have always
// been read.
int leadingInt(const QString& text)
{
    // The value is clamped before the cast, because casting a double outside the int range is
    // undefined in C++. "3000000000" gives 2147483647, and "300.9" is cut to 300.
    const double value = ValueConverter::leadingNumber(text);
    return value > 2147483647.0 ? 2147483647 : value < -2147483648.0 ? int(-2147483647 - 1) : int(value);
}

// A whole number or nothing.
bool wholeNumber(const QString& text, int& value)
{
    // Unlike leadingInt, the whole trimmed text must be a number: "2x" and an empty text fail and
    // leave value untouched. A fraction is accepted and cut, so "2.6" gives 2.
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        return false;
    value = int(number);
    return true;
}

QString columnKey(int col)
{
    return QStringLiteral("VsCol") + QString::number(col);
}

// Reads one restore's values; keeps the decimals last read for settings that cannot be read.
class Restorer
{
public:
    // The layout and the options are held by reference and must outlive the object;
    // RestoreGridLayout keeps to this by using it as a temporary within one statement.
    Restorer(const IniFile& ini, VSFlexGrid* grid, const SystemObject* system, const GridLayoutOptions& options)
        : m_ini(ini), m_grid(grid), m_system(system), m_options(options), m_suffix(GridSectionSuffix(grid))
    {
    }

    bool run(bool colWidthOnly);

private:
    QString read(const QString& section, int col, const QString& defaultValue) const
    {
        return m_ini.ReadValue(section + m_suffix, columnKey(col), defaultValue);
    }
    QString readGrid(const QString& key, const QString& defaultValue) const
    {
        return m_ini.ReadValue(QStringLiteral("Vs") + m_suffix, key, defaultValue);
    }
    void restoreWidth(int col);
    bool restoreColumn(int col);
    bool restoreFormat(int col);
    bool decimalsOfKind(int kind, int& decimals);
    void buildTotals();
    void restoreRowHeights();

    // The stored text of a marked section, noted for a later save.
    QString readMarked(const QString& section, int col, const QString& defaultValue)
    {
        // The caller gets the text as read, while the mark is trimmed. The list is sized to the
        // column count, so a column whose section is not read keeps an empty entry at its own
        // position.
        const QString value = read(section, col, defaultValue);
        QStringList& column = m_marks[section];
        column.resize(m_grid->Cols());
        column[col] = value.trimmed();
        return value;
    }

    const IniFile& m_ini;
    VSFlexGrid* m_grid;
    const SystemObject* m_system;
    const GridLayoutOptions& m_options;
    const QString m_suffix;
    // Column numbers in ascending order, filled by restoreColumn and used by buildTotals once all
    // columns are done.
    QList<int> m_groups;
    QList<int> m_totals;
    QHash<QString, QStringList> m_marks;
    // Shared by the columns of one restore: a column whose setting cannot be read takes the
    // decimals of the last one that could, or 0 when there was none.
    int m_lastDecimals = 0;
};

void Restorer::restoreWidth(int col)
{
    // Hidden means width 0 here. A column that is already at 0 therefore defaults to hidden, and a
    // missing key does not bring it back.
    const int present = m_grid->ColWidth(col);
    if (ValueConverter::leadingNumber(read(kHidden, col, present == 0 ? QStringLiteral("1") : QStringLiteral("0"))) == 1) {
        m_grid->setColWidth(col, 0);
        return;
    }
    // A column marked as visible but without a stored width keeps its present one; a negative
    // width is ignored.
    const int width = leadingInt(read(kWidth, col, QString::number(present)));
    if (width >= 0)
        m_grid->setColWidth(col, width);
}

bool Restorer::restoreColumn(int col)
{
    // The sort is read and marked even when the grid has no data rows to apply it to, so a later
    // save can still write it back.
    const int sort = leadingInt(readMarked(kSort, col, QStringLiteral("0")));
    if (!m_options.sortOnlyWithDataRows || m_grid->Rows() > m_grid->FixedRows()) {
        // The sort applies to the current column, so Col has to be set first. This moves the
        // grid's current column along with the walk.
        m_grid->setCol(col);
        m_grid->setSort(sort);
    }
    m_grid->setMergeCol(col, ValueConverter::leadingNumber(read(kMerge, col, m_grid->MergeCol(col) ? QStringLiteral("1")
                                                                                     : QStringLiteral("0"))) == 1);
    // The data type must be in place before restoreFormat, which reads it back from the grid to
    // choose between a numeric format and a plain one.
    m_grid->setColDataType(col, leadingInt(read(kDataType, col, QString::number(m_grid->ColDataType(col)))));
    if (!restoreFormat(col))
        return false;
    m_grid->setColAlignment(col, leadingInt(read(kAlignment, col, QString::number(m_grid->ColAlignment(col)))));
    if (ValueConverter::leadingNumber(readMarked(kGroup, col, QStringLiteral("0"))) == 1)
        m_groups.append(col);
    if (ValueConverter::leadingNumber(readMarked(kTotal, col, QStringLiteral("0"))) == 1)
        m_totals.append(col);
    return true;
}

// Expects a kind from 1 to 8, as restoreFormat checks beforehand, since it indexes the key table
// directly: kind 3 reads "xsprice". A null SystemObject gives an empty text, which counts as
// unreadable.
bool Restorer::decimalsOfKind(int kind, int& decimals)
{
    static const char* const keys[] = {"xsnumber", "xsweight", "xsprice", "xswbje",
                                       "xsybje",   "xswbtax",  "xsybtax", "xshl"};
    const QString value = m_system ? m_system->Setting(QString::fromLatin1(keys[kind - 1]), QStringLiteral("system")).Value()
                                   : QString();
    int read = 0;
    if (wholeNumber(value, read)) {
        m_lastDecimals = read;
    } else if (m_options.stopOnError) {
        return false;
    }
    decimals = m_lastDecimals;
    return true;
}

bool Restorer::restoreFormat(int col)
{
    // Only types 0 and 5 get their decimals worked out below; other types take the stored format
    // nearly as it is.
    const int dataType = m_grid->ColDataType(col);
    const QString stored = read(kFormat, col, m_grid->ColFormat(col)).trimmed();
    if (dataType != 0 && dataType != 5) {
        // A "###" pattern on a text or date column is a left-over of a numeric column.
        m_grid->setColFormat(col, stored.contains(QStringLiteral("###")) ? QString() : stored);
        return true;
    }
    if (stored.isEmpty()) {
        m_grid->setColFormat(col, QString());
        return true;
    }
    // Without a point the whole stored format serves as the integer part, and any decimals are
    // added to it.
    QString integerPart = stored;
    const int point = stored.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        // With "#,##0.00" the point is at 5. The cut by version keeps "#,##" and adds "0", or "#"
        // on Version 700, giving "#,##0" or "#,###"; the plain cut gives "#,##0".
        if (m_options.cutFormatByVersion) {
            // A format that begins with its point has nothing to keep before it: the integer part
            // is then empty rather than a failure.
            integerPart = stored.left(qMax(0, point - 1))
                          + (m_grid->Version() == 700 ? QStringLiteral("#") : QStringLiteral("0"));
        } else {
            integerPart = stored.left(point);
        }
    }
    int decimals = 0;
    // The column's own decimals win over its value kind, which is looked up only when they are
    // empty. A kind outside 1 to 8 leaves the stored format unchanged.
    const QString fixed = readMarked(kDecimals, col, QString()).trimmed();
    if (!fixed.isEmpty()) {
        if (!wholeNumber(fixed, decimals)) {
            if (m_options.stopOnError)
                return false;
            decimals = leadingInt(fixed);
        }
    } else {
        const int kind = leadingInt(readMarked(kValueKind, col, QStringLiteral("0")));
        if (kind < 1 || kind > 8) {
            m_grid->setColFormat(col, stored);
            return true;
        }
        if (!decimalsOfKind(kind, decimals))
            return false;
    }
    if (decimals < 0)
        return !m_options.stopOnError;  // no such format: the column keeps its own
    // The stored decimals part is replaced, not extended: "#,##0.00" with 3 decimals becomes
    // "#,##0.###", and with 0 decimals the point goes too.
    m_grid->setColFormat(col, decimals == 0 ? integerPart
                                            : integerPart + QLatin1Char('.') + QString(decimals, QLatin1Char('#')));
    return true;
}

void Restorer::buildTotals()
{
    VSFlexGrid& grid = *m_grid;
    // This clears existing subtotal rows even when no column is marked for totals, in which case
    // nothing is built in their place.
    if (ValueConverter::leadingNumber(readGrid(QStringLiteral("VsTotalSave"), QStringLiteral("0"))) == 1) {
        grid.Subtotal(VSFlexGrid::SubtotalClear);
        grid.setSubtotalPosition(0);
    }
    if (m_totals.isEmpty())
        return;
    grid.Subtotal(VSFlexGrid::SubtotalClear);
    grid.setSubtotalPosition(0);

    const int fixedCols = grid.FixedCols();
    // The captions have to land in a column the user can see. If every column is hidden, the first
    // non-fixed one stands in. Widths must be restored by now.
    int firstVisible = fixedCols;
    for (int col = fixedCols; col < grid.Cols(); ++col) {
        if (grid.ColWidth(col) > 0 && !grid.ColHidden(col)) {
            firstVisible = col;
            break;
        }
    }
    const bool bold = m_options.boldTotals;
    if (!m_groups.isEmpty()) {
        const bool single = m_groups.size() == 1;
        for (int group : std::as_const(m_groups))
            for (int total : std::as_const(m_totals))
                grid.Subtotal(VSFlexGrid::SubtotalSum, group, total, QString(), -1, kSubtotalForeColor, bold,
                              QStringLiteral("%s小计"), single ? group : -1, single);
        // With one group column, the text of the first non-fixed column is copied to the first
        // visible one in each subtotal row. With several, the cells left of the matching group
        // column are emptied.
        const int lastCol = grid.Cols() - 1;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            if (single) {
                if (grid.Cell(VSFlexGrid::CellForeColor, row, fixedCols, row, lastCol).toLongLong() == kSubtotalForeColor)
                    grid.setTextMatrix(row, firstVisible, grid.TextMatrix(row, fixedCols));
                continue;
            }
            for (int group : std::as_const(m_groups)) {
                if (grid.Cell(VSFlexGrid::CellForeColor, row, group, row, lastCol).toLongLong() != kSubtotalForeColor)
                    continue;
                for (int col = 0; col < group; ++col)
                    grid.setTextMatrix(row, col, QString());
                break;
            }
        }
    }
    // Grand totals are added after the loop above, so it only has group subtotals to look for.
    // Group -1 stands for the whole grid instead of a column.
    for (int total : std::as_const(m_totals))
        grid.Subtotal(VSFlexGrid::SubtotalSum, -1, total, QString(), kGrandTotalBackColor, -1, bold,
                      QStringLiteral("合计"));
    if (firstVisible != fixedCols && grid.Rows() > grid.FixedRows())
        grid.setTextMatrix(grid.Rows() - 1, firstVisible, QStringLiteral("合计"));
}

// Must run after buildTotals so that the rows added there get the height as well. One height
// serves all rows below the fixed ones and another all fixed rows; a negative value is ignored.
void Restorer::restoreRowHeights()
{
    VSFlexGrid& grid = *m_grid;
    const bool dataRows = grid.Rows() > grid.FixedRows();
    const int height = leadingInt(readGrid(QStringLiteral("VsRowHeight"),
                                           QString::number(dataRows ? grid.RowHeight(grid.FixedRows()) : 0)));
    if (height >= 0)
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            grid.setRowHeight(row, height);
    if (grid.FixedRows() > 0) {
        const int fixed = leadingInt(readGrid(QStringLiteral("VsFixedRowHeight"), QString::number(grid.RowHeight(0))));
        if (fixed >= 0)
            for (int row = 0; row < grid.FixedRows(); ++row)
                grid.setRowHeight(row, fixed);
    }
}

bool Restorer::run(bool colWidthOnly)
{
    const int cols = m_grid->Cols();
    for (int col = 0; col < cols; ++col) {
        restoreWidth(col);
        // A failure ends the restore at once: columns already done keep their new settings, and
        // the marks of an earlier full restore stay on the grid.
        if (!colWidthOnly && !restoreColumn(col))
            return false;
    }
    if (colWidthOnly)
        return true;
    QVariantMap marks;
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it)
        marks.insert(it.key(), it.value());
    // Replaces the marks as a whole, so they describe this restore only.
    m_grid->setProperty(kRestoredMarks, marks);
    buildTotals();
    restoreRowHeights();
    const int frozen = leadingInt(readGrid(QStringLiteral("VsFixedCols"), QString::number(m_grid->FrozenCols())));
    if (frozen >= 0)
        m_grid->setFrozenCols(frozen);
    if (m_options.gridColorAndWordWrap) {
        // A colour number with the high bit set names a system colour: the grid keeps it as a
        // plain red-green-blue value from here on.
        const quint32 color = quint32(qint64(ValueConverter::leadingNumber(readGrid(QStringLiteral("VsGridColor"),
                                                                    QString::number(m_grid->GridColor())))));
        // The cast to 32 bits lets a colour stored as a negative number work: -2147483643 becomes
        // 0x80000005, a system colour, which is then resolved through the grid's palette.
        m_grid->setGridColor(ListGridOle::fromColor(ListGridOle::toColor(color, m_grid->palette())) & 0xFFFFFFu);
        m_grid->setWordWrap(ValueConverter::leadingNumber(readGrid(QStringLiteral("VsWordWrap"),
                                                   m_grid->WordWrap() ? QStringLiteral("1") : QStringLiteral("0")))
                            == 1);
    }
    return true;
}

}  // namespace

QString GridSectionSuffix(const VSFlexGrid* grid)
{
    if (!grid)
        return QString();
    // An index of -1 marks a control outside an array. A grid named Grid1 with index 2 gives
    // "_Grid1_2", so its widths stand in section "VsColWidth_Grid1_2".
    const qint16 index = GetControlIndex(grid);
    QString suffix = index == -1 ? QString() : QStringLiteral("_") + QString::number(index);
    const QString name = ControlName(grid);
    if (name.compare(QStringLiteral("Vs"), Qt::CaseInsensitive) != 0)
        suffix.prepend(QStringLiteral("_") + name);
    return suffix;
}

namespace {

// VsIsSort and the marks of the last full restore, each where the grid knows it.
void saveViewKeys(IniFile& ini, const VSFlexGrid& grid, const QString& suffix)
{
    const QVariantMap marks = grid.property(kRestoredMarks).toMap();
    // One sorted column is enough for the grid's own sort to count for all columns, the unsorted
    // ones included. Otherwise the restored sort is written, so it is not lost when the rows were
    // reloaded.
    bool sorted = false;
    for (int col = 0; col < grid.Cols() && !sorted; ++col)
        sorted = grid.ColSort(col) != VSFlexGrid::SortNone;
    for (const QString& section : kMarkedSections) {
        // Without an earlier full restore this list is empty, and the loop then leaves the
        // section's keys in the file alone, except for a sort the grid itself knows.
        const QStringList restored = marks.value(section).toStringList();
        for (int col = 0; col < grid.Cols(); ++col) {
            QString value;
            if (section == kSort && sorted)
                value = QString::number(grid.ColSort(col));
            else if (col < restored.size())
                value = restored.at(col);
            else
                continue;
            // No decimals of their own: the column's value kind or stored format decides.
            if (section == kDecimals && value.isEmpty())
                continue;
            ini.WriteValue(section + suffix, columnKey(col), value);
        }
    }
}

}  // namespace

void SaveGridLayout(const QString& file, VSFlexGrid* grid, bool colWidthOnly, const GridLayoutSaveOptions& options)
{
    if (!grid || file.isEmpty())
        return;
    IniFile ini(file);
    const QString suffix = GridSectionSuffix(grid);
    if (!colWidthOnly && options.viewKeys)
        saveViewKeys(ini, *grid, suffix);
    for (int col = 0; col < grid->Cols(); ++col) {
        const QString key = columnKey(col);
        const int width = grid->ColWidth(col);
        ini.WriteValue(kHidden + suffix, key, width == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        // A hidden column keeps its last visible width.
        if (width > 0)
            ini.WriteValue(kWidth + suffix, key, width);
        if (colWidthOnly)
            continue;
        ini.WriteValue(kMerge + suffix, key, grid->MergeCol(col) ? QStringLiteral("1") : QStringLiteral("0"));
        ini.WriteValue(kDataType + suffix, key, grid->ColDataType(col));
        ini.WriteValue(kFormat + suffix, key, grid->ColFormat(col));
        ini.WriteValue(kAlignment + suffix, key, grid->ColAlignment(col));
    }
    if (!colWidthOnly) {
        const QString section = QStringLiteral("Vs") + suffix;
        // An empty grid has no data row to measure, so the key is left as it was. Otherwise the
        // first data row speaks for all.
        if (grid->Rows() > grid->FixedRows())
            ini.WriteValue(section, QStringLiteral("VsRowHeight"), grid->RowHeight(grid->FixedRows()));
        if (grid->FixedRows() > 0)
            ini.WriteValue(section, QStringLiteral("VsFixedRowHeight"), grid->RowHeight(0));
        ini.WriteValue(section, QStringLiteral("VsFixedCols"), grid->FrozenCols());
    }
    // Everything above only changes the values in memory; this one call writes the file.
    ini.save();
}

bool RestoreGridLayout(const QString& file, VSFlexGrid* grid, bool colWidthOnly, const SystemObject* system,
                       const GridLayoutOptions& options)
{
    if (!grid)
        return true;
    const IniFile ini(file);
    return RestoreGridLayout(ini, grid, colWidthOnly, system, options);
}

bool RestoreGridLayout(const IniFile& layout, VSFlexGrid* grid, bool colWidthOnly, const SystemObject* system,
                       const GridLayoutOptions& options)
{
    if (!grid)
        return true;
    // Remembered before the restore and set back on both outcomes, so a failed restore does not
    // leave the grid without redraw.
    const int redraw = grid->Redraw();
    if (options.holdRedraw)
        grid->setRedraw(VSFlexGrid::RedrawNone);
    const bool done = Restorer(layout, grid, system, options).run(colWidthOnly);
    // The first full restore leaves a complete file of the grid's design layout.
    const QString file = layout.FileName();
    // A restore that stopped early must not write a file, or the half-applied layout would be
    // taken for the design layout next time.
    if (done && !colWidthOnly && !file.isEmpty() && !QFileInfo::exists(file))
        SaveGridLayout(file, grid, false);
    if (options.holdRedraw)
        grid->setRedraw(redraw);
    return done;
}
