#pragma once

#include "Money.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <optional>

class GridColumnSetup;
class LineGridDelegate;
class LineGridModel;
class LineGridTotals;
class LineGridView;
class QTableView;

// The editable line grid of the document forms. Row 0 holds the column titles, lines are the rows
// from FirstDataRow to Rows - 1; every cell has a shown text and may carry a bound value (the id
// behind a looked-up name). Column 0 shows the line numbers. Columns are set up through their
// GridColumnSetup; widths are in twips (15 to a pixel), 0 collapsing a column.
//
// Typed text is judged before it is stored: a number or date column refuses text that is no
// number or date, or a number beyond what Money keeps exactly or outside the column's Domain; then
// CellValidateText lets the form look the text up (or refuse it, RefuseEdit), and CellEdited
// follows. A refused text is never kept: the column's error text is shown once, the cell keeps its
// last good value and, however the clerk left it (Enter, Tab, Up, Down, a click on another cell,
// on a line tab, on 保存 or a box), stays current with its editor open on that value, selected, for
// the correction; the click that left it has no other effect, and IsValid is false. Only a cell
// hidden away with its grid lets go.
// A lookup column that must match keeps text its handler did not find with an empty bound value,
// and the grid is not valid until that is corrected. Enter moves to the next editable cell, at
// the end of the last line to a new line when RowQuery and RowAdding allow it; F3 raises
// CellHelpRequest in a lookup column; Delete removes the current line when RowDeleting allows it
// (the default is no).
//
// Events carry the grid's index in its control array first (-1 outside an array), taken from an
// objectName "name(i)". By-reference arguments are pointers: connect directly. Several events
// answer to two names, as the forms' generations call them; both are raised.
class jqGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString FormatString READ FormatString WRITE setFormatString)
    Q_PROPERTY(QString TitleText READ FormatString WRITE setFormatString)
    Q_PROPERTY(int Rows READ Rows WRITE setRows)
    Q_PROPERTY(int Cols READ Cols WRITE setCols)
    Q_PROPERTY(int Row READ Row WRITE setRow)
    Q_PROPERTY(int Col READ Col WRITE setCol)
    Q_PROPERTY(int FirstDataRow READ FirstDataRow)
    Q_PROPERTY(bool Editable READ Editable WRITE setEditable)
    Q_PROPERTY(bool Redraw READ Redraw WRITE setRedraw)
    Q_PROPERTY(bool RowNumbers READ RowNumbers WRITE setRowNumbers)
    Q_PROPERTY(QString EditText READ EditText WRITE setEditText)
    Q_PROPERTY(QVariant EditValue READ EditValue WRITE setEditValue)

public:
    explicit jqGrid(QWidget* parent = nullptr);
    ~jqGrid() override;

    // "行号|项目编码      |项目名称   |…": the column count, the titles and, through the blanks
    // after each title, the starting widths.
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString& format);
    QString TitleText() const { return m_formatString; }
    void setTitleText(const QString& format) { setFormatString(format); }

    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FirstDataRow() const { return 1; }
    // The current cell; during a cell event, the cell of the event.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);

    bool Editable() const;
    void setEditable(bool on);
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);
    bool RowNumbers() const;
    void setRowNumbers(bool on);

    Q_INVOKABLE int ColWidth(int col) const;
    Q_INVOKABLE void setColWidth(int col, int twips);
    Q_INVOKABLE bool ColHidden(int col) const;
    Q_INVOKABLE void setColHidden(int col, bool hidden);
    Q_INVOKABLE QString ColFormat(int col) const;
    Q_INVOKABLE void setColFormat(int col, const QString& format);
    Q_INVOKABLE GridColumnSetup* ColumnSetupOf(int col) const;
    Q_INVOKABLE GridColumnSetup* ColumnSetup(int col) const { return ColumnSetupOf(col); }

    // The cell's text; with text false its bound value.
    Q_INVOKABLE QVariant CellValue(int row, int col, bool text = true) const;
    // Writes the text and keeps the bound value; with a value, writes both. Raises no event.
    Q_INVOKABLE void SetCell(int row, int col, const QString& text);
    Q_INVOKABLE void SetCell(int row, int col, const QString& text, const QVariant& value);
    // All lines go; the titles and the column set-up stay.
    Q_INVOKABLE void Clear();
    // The sum of a column over the lines, each cell read by its leading number.
    Q_INVOKABLE double Sum(int col) const;
    // A money cell: its amount is its value (CellValue(row, col, false) holds the Money), the
    // column's format makes its shown text. Amount reads any cell by its number.
    void SetAmount(int row, int col, Money amount);
    Money Amount(int row, int col) const;
    // The sum of a column's amounts over the lines, exact.
    Money AmountSum(int col) const;
    // What the totals row shows under a column.
    Q_INVOKABLE QString TotalText(int col) const;

    // The result of a cell lookup, set by a CellHelpRequest handler.
    QString EditText() const { return m_editText; }
    void setEditText(const QString& text) { m_editText = text; }
    QVariant EditValue() const { return m_editValue; }
    void setEditValue(const QVariant& value) { m_editValue = value; }

    // Active: the grid takes input (enabled and editable).
    Q_INVOKABLE bool IsActive() const;
    // Refuses the text being judged, from a CellValidateText handler, as the grid refuses a text of
    // the wrong type: the wrong-input text of column col (the cell's own when -1) is shown and the
    // cell keeps its last good value; no CellEdited follows. Outside a judgement it only shows that
    // text.
    Q_INVOKABLE void RefuseEdit(int col = -1);
    // What a CellValidateText handler says of text it did not find (which list lacks it, who fills
    // that list): shown under the column's error text when the lookup column refuses that text.
    void setNotFoundNote(const QString& note) { m_notFoundNote = note; }

    // Judges an open cell editor; false (after showing the column's error text and making the
    // cell current) while a lookup cell holds text that was not found, or a number cell one
    // outside its column's least and most.
    Q_INVOKABLE bool IsValid();

    Q_INVOKABLE int Index() const;
    Q_INVOKABLE QString typeName() const { return QStringLiteral("jqGrid"); }

    // The table inside.
    QTableView* Grid() const;

signals:
    // a, b: the column's help key and query; text and value start as the cell's and are taken by
    // the cell when the handler changes them (EditText and EditValue hold the cell's too).
    void CellHelpRequest(int Index, QVariant a, QVariant b, QString* text, QVariant* value);
    // text: the typed text; text2, text3: the column's help key and query; text4: the cell's text
    // before the edit. A handler that finds the text fills value and display for the cell.
    void CellValidateText(int Index, QString text, QString text2, QString text3, QString text4,
                          QVariant* value, QString* display);
    // On the context-menu gesture. v: the cell's bound value; a, b: help key and query; c: its text.
    void CellPopupRequest(int Index, QVariant v, QVariant a, QVariant b, QVariant c);
    // Before an editor opens; the handler may cancel or change the column's Editable.
    void CellEditing(int Index, int Row, int Col, bool* Cancel);
    void CellEdited(int Index, int Row, int Col);
    void CellActivate(int Index);
    // Allow starts false: a line goes only when a handler allows it.
    void RowDeleting(int Index, int Row, bool* Allow);
    void BeforeDeleteRow(int Index, int Row, bool* Allow);
    void RowDeleted(int Index, int Row);
    void AfterDeleteRow(int Index, int Row);
    // Asked before Enter leaves the last line for a new one; Answer starts true.
    void RowQuery(int Index, int Row, bool* Answer);
    // Asked before a line is added at the end; Allow starts true.
    void RowAdding(int Index, int Row, bool* Allow);
    void BeforeInsertRow(int Index, int Row, bool* Allow);
    void CurrentCellChanged(int Index);
    void AfterMove(int Index, int OldRow, int OldCol, int NewRow, int NewCol);
    void RowClick(int Index);
    void DblClick(int Index);

private:
    friend class LineGridDelegate;
    friend class LineGridView;
    class EventCell;

    // Called by the view and the editor.
    bool beginEdit(int row, int col);
    bool commitTyped(int row, int col, const QString& typed);
    bool refuseTyped(int row, int col, int shownCol);
    bool commitEditor(bool moveOn);
    void helpFromEditor();
    void helpFromCell();
    void moveNext();
    // Down on the last line starts a new line as Enter past its last cell does; false when the
    // current line is not the last one (the view then moves as usual).
    bool newLineBelow();
    void deleteCurrentRow();
    bool toggleCurrentCheck();
    void rowClicked();
    void doubleClicked();
    void popupRequested();
    void ensureFirstRow();

    void raiseHelp(int row, int col, const QString& startText);
    void storeCheck(int row, int col, bool checked);
    bool addLine(int afterRow);
    void enterLine(int row);
    bool stopsAt(int row, int col) const;
    void setCurrent(int row, int col, bool scroll = true);
    void showCellError(int col, bool typeError, const QString& note = QString());
    void applyColumn(int col);
    void updateTotalsRow();
    void closeEditorUnjudged();

    LineGridModel* m_model;
    LineGridTotals* m_totals;
    LineGridView* m_view;
    QTableView* m_totalsView;
    LineGridDelegate* m_delegate;

    QString m_formatString;
    QVector<int> m_widths;  // twips
    QString m_editText;
    QVariant m_editValue;
    int m_currentCol = 0;
    int m_eventRow = -1;
    int m_eventCol = -1;
    int m_eventCellWrites = 0;
    bool m_redraw = true;
    bool m_committing = false;
    bool m_judging = false;  // CellValidateText is being raised
    int m_refusedCol = -1;   // set by RefuseEdit during it
    QString m_notFoundNote;  // set by the handler during it
    bool m_keepEditor = false;  // the text just judged was refused: its editor stays
    // While the editor's focus-out is handled: how the focus went.
    std::optional<Qt::FocusReason> m_focusLeaving;
    bool m_applyingWidths = false;
};
