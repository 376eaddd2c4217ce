#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class SearchBox;
class SystemObject;
class jqGrid;
class jqTxt_S;

// "选单": the tools employees hold in the current period (the employee tool ledger), narrowed by
// tool and employee and searched or filtered by the search line. Rows are marked by a click;
// "确认(&D)" leaves one clsJY per marked row that the filter leaves shown in PickedItems, in grid
// order. The filter boxes, the filter switch, the search fields and the column widths are kept
// in the layout file FrmJY<calling program> at every close and come back at the next opening.
class FrmJY : public QDialog
{
    Q_OBJECT

public:
    enum Column { ColRow, ColMark, ColCode, ColName, ColSpec, ColUnit, ColEmployee, ColHeld, ColProduct, ColEmployeeId,
                  ColBatch, ColCount };

    explicit FrmJY(QWidget* parent = nullptr);

    // Keeps the system and the calling document's program, restores the saved state, fills the
    // list and shows the window modally; returns once it is closed.
    void ux_SubProgram(SystemObject* poSystem, int plCzID);

    jqGrid* grid() const { return m_grid; }
    jqTxt_S* filterBox(int index) const { return index == 1 ? m_tool : m_employee; }
    QPushButton* command(int index) const;
    SearchBox* searchBox() const { return m_search; }
    QCheckBox* filterCheck() const { return m_chkFind; }
    QLabel* columnLabel() const { return m_lblFind; }
    bool LoadData();
    // The search line's search: in filter mode the rows whose text does not hold it are hidden;
    // otherwise the first row that holds it becomes current.
    void search(const QString& text);
    bool rowHidden(int row) const;

protected:
    bool event(QEvent* event) override;
    void done(int result) override;

private:
    void buildSearchRow();
    void buildFilterFrame();
    void buildGrid();
    void buttonClicked(int index);
    void MarkAllRows(bool mark);
    void CollectPicked();
    void showAllRows();
    void setRowHidden(int row, bool hidden);
    QString layoutFile() const;

    QPointer<SystemObject> m_system;
    int m_progId = 0;
    int m_period = 0;
    bool m_loaded = false;
    bool m_searching = false;
    SearchBox* m_search = nullptr;
    QCheckBox* m_chkFind = nullptr;
    QLabel* m_lblFind = nullptr;
    QRadioButton* m_option = nullptr;
    jqGrid* m_grid = nullptr;
    jqTxt_S* m_tool = nullptr;
    jqTxt_S* m_employee = nullptr;
    QList<QPushButton*> m_commands;
};
