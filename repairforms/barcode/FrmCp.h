#pragma once

#include <QDialog>
#include <QPointer>

class Button2;
class QLabel;
class QPlainTextEdit;
class SystemObject;

// "条码扫描": a box into which the user scans or types product codes, one a line. 确认 hands the
// whole text to the owner through EvReturnData and closes; 取消 and the close box close without
// it. Each Ux_Init shows the dialog afresh with an empty box. What the text means is the owner's.
class FrmCp : public QDialog
{
    Q_OBJECT

public:
    explicit FrmCp(QWidget* parent = nullptr);
    ~FrmCp() override;

    // Keeps the run and shows the dialog modally; returns once it has closed.
    void Ux_Init(SystemObject* pcSystem);

    QPlainTextEdit* textBox() const { return m_txt; }
    Button2* button(int index) const;

signals:
    void EvReturnData(const QString& psTxt);

protected:
    bool event(QEvent* event) override;
    void done(int result) override;

private:
    void confirm();

    QPointer<SystemObject> m_system;
    QPlainTextEdit* m_txt = nullptr;
    QLabel* m_lbl = nullptr;
    Button2* m_btn[2] = {};
};
