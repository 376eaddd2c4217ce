#pragma once

#include "MaintenanceDialog.h"

#include <QString>

class Button2;
class SystemObject;
class VSFlexGrid;

// "选择保养": the open maintenance items of a vehicle (pdmcar_by rows with sign 0, in schedule
// order, due or not), all ticked at first, from which the entry forms import the ticked ones as
// repair items. Ux_Init, a modal display through the dialog service (the rows load as the dialog
// shows), then GetData. It writes nothing.
class frmBY_List : public MaintenanceDialog
{
    Q_OBJECT

public:
    explicit frmBY_List(QWidget* parent = nullptr);
    ~frmBY_List() override;

    void Ux_Init(SystemObject* pcSystem, int plCarID);
    // After 导入选中项目: true and the ticked rows' pdmcar_by ids joined by "," ("12,15"); false after
    // 取消 or closing the window.
    void GetData(bool* pbOk, QString* psID) const;

    VSFlexGrid* grid() const { return m_grid; }
    // Cmd(0) 导入选中项目, Cmd(1) 取消, Cmd(2) 全选, Cmd(4) 全清; null for any other index.
    Button2* command(int index) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The statement's fields fill the columns after the tick column.
    enum Column { MarkCol = 0, IdCol = 1, LastCol = 7 };

    void buildControls();
    void setUpGrid();
    void LoadData();
    void gridClicked();
    void markAll(bool marked);
    void import();

    int m_carId = 0;
    bool m_loaded = false;
    QString m_ids;

    VSFlexGrid* m_grid = nullptr;
    Button2* m_cmd[5] = {};
};
