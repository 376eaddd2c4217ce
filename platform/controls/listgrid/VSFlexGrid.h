#pragma once

#include <QVariant>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class ListGridCursor;
class ListGridFetcher;
class ListGridModel;
class ListGridRowSource;
class ListGridView;
class Recordset;

// The list grid of the list, picker and report forms. Row 0 and column 0 count from the top left
// corner, fixed rows and columns included; the fixed rows hold the titles and the fixed columns
// the row numbers. Widths and heights are in twips (15 to a pixel), colours are colour numbers
// (red in the lowest byte; a set high bit names a system colour). An index out of range is
// refused with a warning and changes nothing; reading one gives an empty value.
//
// Events are signals named after them; arguments passed by pointer may be changed by the
// receiver (direct connections only): KeyDown with *KeyCode set to 0 swallows the key.
class VSFlexGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Rows READ Rows WRITE setRows)
    Q_PROPERTY(int Cols READ Cols WRITE setCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int FrozenCols READ FrozenCols WRITE setFrozenCols)
    Q_PROPERTY(int Row READ Row WRITE setRow)
    Q_PROPERTY(int Col READ Col WRITE setCol)
    Q_PROPERTY(int RowSel READ RowSel WRITE setRowSel)
    Q_PROPERTY(int ColSel READ ColSel WRITE setColSel)
    Q_PROPERTY(int TopRow READ TopRow WRITE setTopRow)
    Q_PROPERTY(int LeftCol READ LeftCol WRITE setLeftCol)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QString FormatString READ FormatString WRITE setFormatString)
    Q_PROPERTY(int SelectionMode READ SelectionMode WRITE setSelectionMode)
    Q_PROPERTY(bool AllowSelection READ AllowSelection WRITE setAllowSelection)
    Q_PROPERTY(int AllowUserResizing READ AllowUserResizing WRITE setAllowUserResizing)
    Q_PROPERTY(int ExplorerBar READ ExplorerBar WRITE setExplorerBar)
    Q_PROPERTY(int AutoSearch READ AutoSearch WRITE setAutoSearch)
    Q_PROPERTY(int MergeCells READ MergeCells WRITE setMergeCells)
    Q_PROPERTY(int SubtotalPosition READ SubtotalPosition WRITE setSubtotalPosition)
    Q_PROPERTY(int RowHeightMin READ RowHeightMin WRITE setRowHeightMin)
    Q_PROPERTY(int Redraw READ Redraw WRITE setRedraw)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(quint32 BackColorFixed READ BackColorFixed WRITE setBackColorFixed)
    Q_PROPERTY(quint32 ForeColorFixed READ ForeColorFixed WRITE setForeColorFixed)
    Q_PROPERTY(quint32 BackColorSel READ BackColorSel WRITE setBackColorSel)
    Q_PROPERTY(quint32 ForeColorSel READ ForeColorSel WRITE setForeColorSel)
    Q_PROPERTY(quint32 GridColor READ GridColor WRITE setGridColor)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(int Version READ Version)

public:
    enum SelectionModes { SelectionFree = 0, SelectionByRow = 1, SelectionByColumn = 2, SelectionListBox = 3 };
    enum SortSettings {
        SortNone = 0,
        SortGenericAscending = 1,
        SortGenericDescending = 2,
        SortNumericAscending = 3,
        SortNumericDescending = 4,
        SortStringNoCaseAscending = 5,
        SortStringNoCaseDescending = 6,
        SortStringAscending = 7,
        SortStringDescending = 8,
    };
    enum SubtotalSettings {
        SubtotalNone = 0,
        SubtotalClear = 1,
        SubtotalSum = 2,
        SubtotalCount = 4,
        SubtotalAverage = 5,
        SubtotalMax = 6,
        SubtotalMin = 7,
    };
    enum CellSettings {
        CellText = 0,
        CellAlignment = 2,
        CellBackColor = 6,
        CellForeColor = 7,
        CellFontBold = 13,
        CellValue = 18,
        CellTextDisplay = 19,
    };
    enum Alignments {
        AlignLeftTop = 0, AlignLeftCenter = 1, AlignLeftBottom = 2,
        AlignCenterTop = 3, AlignCenterCenter = 4, AlignCenterBottom = 5,
        AlignRightTop = 6, AlignRightCenter = 7, AlignRightBottom = 8,
        AlignGeneralTop = 9, AlignGeneralCenter = 10, AlignGeneralBottom = 11,
    };
    enum ClearWhere { ClearEverywhere = 0, ClearScrollable = 1, ClearSelection = 2 };
    enum ClearWhat { ClearEverything = 0, ClearFormatting = 1, ClearText = 2 };
    // Merging joins neighbouring cells of equal text in the columns marked by MergeCol and the
    // rows marked by MergeRow; MergeFixedOnly limits it to the fixed cells. Settings 2 to 4 and 6
    // merge as MergeFree does.
    enum MergeSettings { MergeNever = 0, MergeFree = 1, MergeFixedOnly = 5 };
    enum ResizeSettings { ResizeNone = 0, ResizeColumns = 1, ResizeRows = 2, ResizeBoth = 3 };
    // Added together: 1 a click on a title sorts by that column, 4 the sorted column shows its order.
    enum ExplorerBarSettings { ExplorerNone = 0, ExplorerSort = 1, ExplorerSortShow = 5 };
    enum AutoSearchSettings { AutoSearchNone = 0, AutoSearchFromTop = 1, AutoSearchFromCursor = 2 };
    enum RedrawSettings { RedrawNone = 0, RedrawDirect = 1, RedrawBuffered = 2 };

    explicit VSFlexGrid(QWidget* parent = nullptr);
    ~VSFlexGrid() override;

    // The name under which layout files keep the grid's settings.
    Q_INVOKABLE QString typeName() const { return QStringLiteral("VSFLEXGRID"); }
    // The layout routines pick their number-format rule by it.
    int Version() const { return 700; }

    // Dimensions. Rows and Cols include the fixed ones; shrinking drops the rows or columns at the
    // end. A fixed count larger than the grid grows the grid.
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const;
    void setFixedRows(int rows);
    int FixedCols() const;
    void setFixedCols(int cols);
    // Non-fixed columns that stay in place when the grid scrolls sideways.
    int FrozenCols() const;
    void setFrozenCols(int cols);

    // Texts. TextMatrix gives the stored text; the column format changes only what is shown
    // (Cell with CellTextDisplay).
    Q_INVOKABLE QString TextMatrix(int row, int col) const;
    Q_INVOKABLE void setTextMatrix(int row, int col, const QString& text);
    QString Text() const;  // the current cell
    void setText(const QString& text);
    // "title|title   |…": sets Cols, the titles in row 0 and each column's width from the length
    // of its part, trailing blanks included (a CJK character counts as two).
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString& format);

    // Columns.
    Q_INVOKABLE int ColWidth(int col) const;
    Q_INVOKABLE void setColWidth(int col, int twips);  // -1: the default width
    // Widens the column, when it is narrower, to hold the text on one line in the grid's font.
    void widenToHold(int col, const QString& text);
    Q_INVOKABLE bool ColHidden(int col) const;
    Q_INVOKABLE void setColHidden(int col, bool hidden);
    Q_INVOKABLE int ColAlignment(int col) const;
    Q_INVOKABLE void setColAlignment(int col, int alignment);
    // Alignment of the column's fixed cells; -1 follows ColAlignment.
    Q_INVOKABLE int FixedAlignment(int col) const;
    Q_INVOKABLE void setFixedAlignment(int col, int alignment);
    // Variant type codes (5 double, 7 date, 8 string …): title sorting compares by them.
    Q_INVOKABLE int ColDataType(int col) const;
    Q_INVOKABLE void setColDataType(int col, int dataType);
    Q_INVOKABLE QString ColFormat(int col) const;
    Q_INVOKABLE void setColFormat(int col, const QString& format);
    // The field a column shows (the editor's find and filter offer it); empty unless set.
    Q_INVOKABLE QString ColKey(int col) const;
    Q_INVOKABLE void setColKey(int col, const QString& key);
    Q_INVOKABLE bool MergeCol(int col) const;
    Q_INVOKABLE void setMergeCol(int col, bool merge);
    int MergeCells() const { return m_mergeCells; }
    void setMergeCells(int setting);

    // Rows.
    Q_INVOKABLE bool RowHidden(int row) const;
    Q_INVOKABLE void setRowHidden(int row, bool hidden);
    Q_INVOKABLE int RowHeight(int row) const;
    Q_INVOKABLE void setRowHeight(int row, int twips);  // -1: the default height
    int RowHeightMin() const { return m_rowHeightMin; }
    void setRowHeightMin(int twips);
    Q_INVOKABLE bool MergeRow(int row) const;
    Q_INVOKABLE void setMergeRow(int row, bool merge);
    Q_INVOKABLE bool IsSubtotal(int row) const;
    // A row marked as a subtotal stays in place when the grid sorts.
    Q_INVOKABLE void setIsSubtotal(int row, bool subtotal);
    Q_INVOKABLE int RowOutlineLevel(int row) const;
    Q_INVOKABLE void setRowOutlineLevel(int row, int level);
    // Adds a row at index (the end when -1) with the tab-separated texts from column 0 on.
    Q_INVOKABLE void AddItem(const QString& item, int index = -1);
    // Removes the row (the last row when -1). Fixed rows are not removed.
    Q_INVOKABLE void RemoveItem(int index = -1);

    // Cells: the setting over the range from (row1, col1) to (row2, col2); -1 for row1/col1 is
    // the current cell, -1 for row2/col2 repeats row1/col1. Reading a range reads its first cell;
    // a colour never set reads as the grid's colour.
    Q_INVOKABLE QVariant Cell(int setting, int row1 = -1, int col1 = -1, int row2 = -1, int col2 = -1) const;
    Q_INVOKABLE void setCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value);
    void setCell(int setting, int row1, int col1, const QVariant& value) { setCell(setting, row1, col1, -1, -1, value); }

    // Totals. Function 1 removes every subtotal row; the others add total rows for each group of
    // equal texts in groupOn (the whole grid when -1), totalling column totalOn. A second call for
    // the same group adds its total to the rows already there. The caption ("%s" stands for the
    // group's value) goes into the group column, where the row also repeats the texts from
    // matchFrom (the first non-fixed column when -1) on; with totalOnly, and for the grand total,
    // it goes into the first non-fixed column. Colours of -1 are left alone; an empty grid gets
    // no grand total.
    Q_INVOKABLE void Subtotal(int function, int groupOn = -1, int totalOn = -1, const QString& format = QString(),
                              qint64 backColor = -1, qint64 foreColor = -1, bool fontBold = false,
                              const QString& caption = QString(), int matchFrom = -1, bool totalOnly = false);
    int SubtotalPosition() const { return m_subtotalPosition; }  // 0: below the group, 1: above it
    void setSubtotalPosition(int position);

    // Sorts the data rows by the columns Col to ColSel (SortSettings).
    Q_INVOKABLE void setSort(int setting);
    // The order the rows are in by this column: the setting of the last sort when it was by this
    // column, SortNone for the others and once new rows came in their own order.
    Q_INVOKABLE int ColSort(int col) const { return col == m_sortCol ? m_sortOrder : int(SortNone); }

    // Cursor and selection.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    int RowSel() const;
    void setRowSel(int row);
    int ColSel() const;
    void setColSel(int col);
    Q_INVOKABLE void Select(int row, int col, int rowSel = -1, int colSel = -1);
    int SelectionMode() const;
    void setSelectionMode(int mode);
    bool AllowSelection() const { return m_allowSelection; }
    void setAllowSelection(bool allow) { m_allowSelection = allow; }
    // List-box mode: the marked rows; the other modes: the rows from Row to RowSel.
    Q_INVOKABLE int SelectedRows() const;
    Q_INVOKABLE int SelectedRow(int index) const;
    Q_INVOKABLE bool IsSelected(int row) const;
    Q_INVOKABLE void setIsSelected(int row, bool selected);

    // User interaction.
    int AllowUserResizing() const { return m_allowUserResizing; }
    void setAllowUserResizing(int setting);
    int ExplorerBar() const { return m_explorerBar; }
    void setExplorerBar(int setting);
    int AutoSearch() const { return m_autoSearch; }
    void setAutoSearch(int setting);

    // Scrolling: the first non-fixed row and column shown.
    int TopRow() const;
    void setTopRow(int row);
    int LeftCol() const;
    void setLeftCol(int col);
    Q_INVOKABLE void ShowCell(int row, int col);
    // The cell under the mouse at its last event; -1 outside the cells.
    int MouseRow() const;
    int MouseCol() const;

    // Drawing is suspended while Redraw is 0, so that a load paints once.
    int Redraw() const { return m_redraw; }
    void setRedraw(int setting);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap);

    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 color) { m_backColor = color; changed(false); }
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 color) { m_foreColor = color; changed(false); }
    quint32 BackColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(quint32 color) { m_backColorFixed = color; changed(false); }
    quint32 ForeColorFixed() const { return m_foreColorFixed; }
    void setForeColorFixed(quint32 color) { m_foreColorFixed = color; changed(false); }
    quint32 BackColorSel() const { return m_backColorSel; }
    void setBackColorSel(quint32 color) { m_backColorSel = color; changed(false); }
    quint32 ForeColorSel() const { return m_foreColorSel; }
    void setForeColorSel(quint32 color) { m_foreColorSel = color; changed(false); }
    quint32 GridColor() const { return m_gridColor; }
    void setGridColor(quint32 color) { m_gridColor = color; changed(false); }
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString& text) { setToolTip(text); }

    // Empties cells (texts, formats or both) without changing Rows or Cols.
    Q_INVOKABLE void Clear(int where = ClearEverywhere, int what = ClearEverything);
    // Replaces the data rows with the records from the recordset's current one to its end, fields
    // from the first non-fixed column on; Cols grows when the fields need it.
    void LoadArray(const Recordset& records);
    // The same from values by field then record, as Recordset::GetRows gives them.
    void LoadArray(const QVector<QVector<QVariant>>& fieldsByRecord);

    // Replaces the data rows with the first block of the source's rows; the next blocks are read
    // as the list scrolls near its last row read (fetchMore), and the rest at once by whatever
    // needs every row: sorting, totals, the grid's own search (FetchAll). False with *error set
    // when the source cannot be counted or read; the grid then holds no data rows.
    bool LoadSource(std::unique_ptr<ListGridRowSource> source, QString* error);
    bool canFetchMore() const;
    // The next block; false when reading it failed.
    bool fetchMore();
    // Every row not read yet; false when reading failed (the user has been told why).
    bool FetchAll();
    // The data rows that match, those not read yet included.
    int MatchedRows() const;
    // The list added (positive) or removed rows of its own among those already read, so that
    // reading goes on at the right place in the source's rows.
    void shiftFetchOffset(int rows);

    // Bytes held for the cells; for the benchmark and the tests.
    qsizetype cellMemoryUsage() const;

signals:
    void BeforeRowColChange(int OldRow, int OldCol, int NewRow, int NewCol, bool* Cancel);
    void AfterRowColChange(int OldRow, int OldCol, int NewRow, int NewCol);
    void SelChange();
    void Click();
    void DblClick();
    void KeyDown(int* KeyCode, int Shift);
    void KeyPress(int* KeyAscii);
    void KeyUp(int* KeyCode, int Shift);
    void BeforeMouseDown(int Button, int Shift, float X, float Y, bool* Cancel);
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    // *Order may be changed; 0 cancels the sort.
    void BeforeSort(int Col, int* Order);
    void AfterSort(int Col, int Order);
    // Rows read from the source were added at the end: the list works out their cells.
    void RowsFetched(int FirstRow, int LastRow);

protected:
    void changeEvent(QEvent* event) override;

private:
    friend class ListGridView;

    // Between a cell's text and its left and right borders, in pixels.
    static constexpr int CellTextPadding = 3;

    bool validRow(int row, const char* member) const;
    bool validCol(int col, const char* member) const;
    bool accepts(int value, int lowest, int highest, const char* member) const;
    bool validRange(int& row1, int& col1, int& row2, int& col2, const char* member) const;
    void changed(bool geometry);
    int defaultRowHeight() const;
    int rowHeightTwips(int row) const;
    int colWidthTwips(int col) const;
    void loadRows(int records, int fields, const std::function<QVariant(int record, int field)>& value);
    bool appendFetched(bool all);
    void clearRange(int row1, int col1, int row2, int col2, int what);
    void userSortByColumn(int col);
    void sortRows(int col1, int col2, int setting);
    void autoSearch(const QString& typed);

    std::unique_ptr<ListGridModel> m_model;
    std::unique_ptr<ListGridCursor> m_cursor;
    std::unique_ptr<ListGridFetcher> m_fetcher;
    ListGridView* m_view = nullptr;
    QString m_formatString;
    bool m_allowSelection = true;
    int m_allowUserResizing = ResizeNone;
    int m_explorerBar = ExplorerNone;
    int m_autoSearch = AutoSearchNone;
    int m_mergeCells = MergeNever;
    int m_subtotalPosition = 0;
    int m_rowHeightMin = 0;
    mutable int m_defaultRowHeight = 0;
    int m_redraw = RedrawDirect;
    bool m_wordWrap = false;
    int m_sortCol = -1;
    int m_sortOrder = SortNone;
    QString m_searchText;
    qint64 m_searchTime = 0;
    quint32 m_backColor = 0x80000005;
    quint32 m_foreColor = 0x80000008;
    quint32 m_backColorFixed = 0x8000000F;
    quint32 m_foreColorFixed = 0x80000012;
    quint32 m_backColorSel = 0x8000000D;
    quint32 m_foreColorSel = 0x8000000E;
    quint32 m_gridColor = 0xC0C0C0;
};
