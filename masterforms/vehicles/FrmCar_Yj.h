#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

class QPushButton;
class SystemObject;
class jqGrid;

// "预警到期处理": the unhandled due dates of the reminders chosen in the due-reminder report. The
// user writes a result and decides whether each reminder goes on; processing marks the dates
// handled and schedules the next ones, all in one transaction.
class FrmCar_Yj : public QDialog
{
    Q_OBJECT

public:
    enum Column {
        ColPlate = 1, ColItem = 2, ColDue = 3, ColCycle = 4, ColNext = 5, ColResult = 6, ColContinue = 7, ColId = 16,
        ColumnCount = 17
    };

    explicit FrmCar_Yj(QWidget* parent = nullptr);

    // Loads the dates of the reminders (comma-separated t_zx ids) and shows the window modally.
    void ux_Init(SystemObject* system, const QString& ids);
    // Loads without showing (the modal display calls this first).
    void load(SystemObject* system, const QString& ids);
    bool DoSave();

    jqGrid* grid() const { return m_grid; }

signals:
    void ReturnData();
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void initGrid();
    void loadData(const QString& ids);
    QString layoutFile() const;

    QPointer<SystemObject> m_system;
    jqGrid* m_grid = nullptr;
    QPushButton* m_process = nullptr;
    QPushButton* m_close = nullptr;
    QVector<QVariant> m_dueDates;  // by grid row: the due date as stored, so the update finds it
};
