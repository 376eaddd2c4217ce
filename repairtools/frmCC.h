#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>

class Button2;
class QPlainTextEdit;
class SystemObject;
class jqTxt_S;

// "车辆出厂": shows the release time, takes the release note and, on 出厂, stamps the repair order
// released (出厂日期, 出厂说明, sign bit 128, '已出厂') and writes the action-log row, all in one
// transaction. An order released before keeps its stamp and gets another log row. 取消 changes
// nothing.
class frmCC : public QDialog
{
    Q_OBJECT

public:
    explicit frmCC(QWidget* parent = nullptr);
    ~frmCC() override;

    // Keeps the three values, fills in the release time and shows the dialog modally.
    void Ux_Init(SystemObject* pcSystem, int plCzID, qint64 plQxID);

    // The clock the release time is read from; tests set one (an empty one restores the real clock).
    using Clock = std::function<QTime()>;
    static void setClock(Clock clock);

signals:
    void SendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);

protected:
    void done(int result) override;

private:
    void buildControls();
    bool DoSave();
    // The work date of the run with the clock's hour and minute.
    QDateTime releaseTime() const;
    QString releaseTimeText() const;

    QPointer<SystemObject> m_system;
    int m_progId = 0;
    qint64 m_orderId = 0;

    jqTxt_S* m_time = nullptr;
    QPlainTextEdit* m_note = nullptr;
    Button2* m_button[2] = {};
};
