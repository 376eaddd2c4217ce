#pragma once

#include <QDialog>

class QPushButton;
class SystemObject;
class jqGrid;
class jqTxt_S;

// "选单": the tools employees hold in the current period (the employee tool ledger), narrowed by
// tool and employee. Rows are marked by a click; "确认(&D)" leaves one clsJY per marked row in
// PickedItems, in grid order.
class FrmJY : public QDialog
{
    Q_OBJECT

public:
    enum Column { ColRow, ColMark, ColCode, ColName, ColSpec, ColUnit, ColEmployee, ColHeld, ColProduct, ColEmployeeId,
                  ColBatch, ColCount };

    explicit FrmJY(QWidget* parent = nullptr);

    // Keeps the system and the calling document's program, fills the list and shows the window
    // modally; returns once it is closed.
    void ux_SubProgram(SystemObject* poSystem, int plCzID);

    jqGrid* grid() const { return m_grid; }
    jqTxt_S* filterBox(int index) const { return index == 1 ? m_tool : m_employee; }
    QPushButton* command(int index) const;
    bool LoadData();

private:
    void buttonClicked(int index);
    void MarkAllRows(bool mark);
    void CollectPicked();

    SystemObject* m_system = nullptr;
    int m_progId = 0;
    int m_period = 0;
    jqGrid* m_grid = nullptr;
    jqTxt_S* m_tool = nullptr;
    jqTxt_S* m_employee = nullptr;
    QList<QPushButton*> m_commands;
};
