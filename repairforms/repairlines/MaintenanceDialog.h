#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class GridHelper;
class SystemObject;

// What the two maintenance dialogs share: a fixed, centred window of the designed size without
// minimise and maximise buttons, the system object and grid helper from Ux_Init until the dialog
// is unloaded (by a button or the close box), and the flag that only a confirming button sets.
class MaintenanceDialog : public QDialog
{
    Q_OBJECT

protected:
    MaintenanceDialog(const QString& name, const QString& caption, int widthTwips, int heightTwips, QWidget* parent);
    ~MaintenanceDialog() override;

    void keep(SystemObject* system);
    void done(int result) override;

    QPointer<SystemObject> m_system;
    std::unique_ptr<GridHelper> m_gridHelper;
    bool m_ok = false;
};
