#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class Button2;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class SearchBox;
class SystemObject;
class VSFlexGrid;
class jqTxt_S;

// What the three repair-order pickers share: the search line, the filter frame (plate, customer,
// repair order number, the one source option), the list grid, the buttons, the row limit and the
// form state in the layout file <form name><calling program>. A picker says what differs: its
// columns, its statement, how rows are chosen and what it puts into PickedItems on 确定.
//
// Every filter reaches the statement as a bound value; the row limit is read as a whole number.
class frmSelQx : public QDialog
{
    Q_OBJECT

public:
    // What one picker is, apart from its statement and its choice.
    struct Shape
    {
        QString name;        // the form's name, and the stem of its layout file
        QString caption;
        QString source;      // the caption of the source option
        QString format;      // the grid's title string
        int frozenCols = 1;
        bool rowNumbers = false;
        bool marks = false;  // rows are chosen by marks (选择, 全清, double-click)
        bool resizable = false;
        bool plainDatabaseError = false;  // the database's text without icon or title
        bool ownLimit = false;  // the statement applies the row limit itself, to a part of its rows
        QList<int> hidden;
        QList<int> centredCols;
        QList<int> numberCols;
    };

    ~frmSelQx() override;

    VSFlexGrid* grid() const { return m_grid; }
    jqTxt_S* box(int index) const;
    Button2* command(int index) const;
    SearchBox* searchBox() const { return m_search; }
    QCheckBox* filterCheck() const { return m_chkFind; }
    QLabel* columnLabel() const { return m_lblFind; }
    bool loaded() const { return m_loaded; }
    QLabel* emptyNote() const { return m_empty; }

    // Loads the grid with the filters shown; a failure is told and leaves the grid empty.
    void LoadData();
    // The search box's search: with filter, the rows that do not hold the text are hidden;
    // without it, the first row that holds it becomes current.
    void search(const QString& text, bool filter);
    // Empties the 选择 column of every data row.
    void SetAllChecks(bool checked);
    bool isMarked(int row) const;
    // The data rows that carry the mark and that the search leaves shown, top to bottom.
    QList<int> markedRows() const;

protected:
    frmSelQx(const Shape& shape, QWidget* parent);

    // The order's vehicle and owner, joined to qxdj for the plate and company columns.
    static const QString OrderJoins;

    // ux_SubProgram's common part: keeps the run, restores the form state, puts a repair order
    // number into the number box when one is given, loads once and shows the form modally.
    void open(SystemObject* system, int progId, const QString* number);

    // The statement of the rows with its own ORDER BY, its values bound by name. `filters(suffix,
    // values)` gives the conditions of the filled filter boxes. The list stops at the row limit
    // itself; only a picker whose limit cuts a part of its rows (Shape::ownLimit) applies `limit`
    // (0: none) in the statement.
    virtual QString statement(int limit, QVariantMap* values) const = 0;
    // 确定: the choice into PickedItems.
    virtual void returnSelected() = 0;
    // A double-click on a data row in a picker that marks.
    virtual void toggleMark(int row);
    // What an empty list is told with; nothing by default.
    virtual QString emptyText() const { return QString(); }

    // " AND column = :name<suffix>" for each filled filter box: plate, number, customer.
    QString filters(const QString& suffix, QVariantMap* values) const;
    SystemObject* system() const { return m_system; }
    QString cellText(int row, int col) const;
    double cellNumber(int row, int col) const;
    int cellId(int row, int col) const;
    // The repair order of a row (its 维修单号).
    QString orderOf(int row) const;
    void setMark(int row, bool marked);
    QHBoxLayout* bottomLeft() const { return m_bottomLeft; }

    bool event(QEvent* event) override;
    void done(int result) override;

    static constexpr int MarkCol = 1;
    static constexpr int OrderCol = 2;

private:
    void buildControls();
    void setUpTextBoxes();
    void setUpGrid();
    void connectLookup(jqTxt_S* box, const QString& pickerName);
    void connectKeys();
    bool currentShown() const;
    void enterList();
    void pickCurrent();
    void numberRows(int first, int last);
    QString layoutFile() const;
    int rowLimit() const;

    Shape m_shape;
    QPointer<SystemObject> m_system;
    int m_progId = 0;
    bool m_loaded = false;
    bool m_searching = false;
    QString m_searched;  // the text the rows were last searched for

    QLabel* m_lblSearch = nullptr;
    SearchBox* m_search = nullptr;
    QCheckBox* m_chkFind = nullptr;
    QLabel* m_lblFind = nullptr;
    QGroupBox* m_frame = nullptr;
    QRadioButton* m_option = nullptr;
    QList<jqTxt_S*> m_boxes;  // jqTxt(0), (1), (2) and (6) by index
    Button2* m_cmd[5] = {};
    VSFlexGrid* m_grid = nullptr;
    QLabel* m_empty = nullptr;
    QHBoxLayout* m_bottomLeft = nullptr;
};
