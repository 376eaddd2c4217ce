#pragma once

#include "MaintenanceDialog.h"

#include <QDate>

class Button2;
class SystemObject;
class VSFlexGrid;
class jqTxt_S;

// "保养": the next maintenance date of one maintenance item of a repair document's vehicle, over
// the history of that item on the vehicle (the done rows of pdmcar_by, newest first, with the
// days between one maintenance and the next). The entry forms open it from the next-maintenance
// cell of their repair items: Ux_Init, then a modal display through the dialog service, then
// GetData. It writes nothing.
class frmBY : public MaintenanceDialog
{
    Q_OBJECT

public:
    explicit frmBY(QWidget* parent = nullptr);
    ~frmBY() override;

    // Keeps the ids and loads the history; the date box shows dtDay when it is later than
    // 1900-01-02, else nothing.
    void Ux_Init(SystemObject* pcSystem, int plCarID, int plXmID, const QDate& dtDay);
    // True and the date of the box after 保存 (1900-01-01 for an empty box, which the entry forms
    // take as no next date); false after 取消 or closing the window.
    void GetData(bool* pbOk, QDate* pdtDay) const;

    jqTxt_S* dateBox() const { return m_date; }
    VSFlexGrid* grid() const { return m_grid; }
    Button2* button(int index) const;

private:
    void buildControls();
    void InitTextBoxes();
    void LoadData();
    void save();

    int m_carId = 0;
    int m_itemId = 0;
    QDate m_day;

    jqTxt_S* m_date = nullptr;
    VSFlexGrid* m_grid = nullptr;
    Button2* m_btn[2] = {};
};
