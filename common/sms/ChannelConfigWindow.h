#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "ChannelAccount.h"
#include "ChannelProvider.h"
#include "ProviderRequest.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SystemObject;

// The settings window both channels share ("短信发送参数配置"): the account boxes txt(0)…, a test
// frame with the signature, numbers and message, and the buttons 显示余额, 发送, 保存, 关闭. What a
// provider does on 显示余额 and 发送 is its own.
class ChannelConfigWindow : public QDialog
{
    Q_OBJECT

public:
    ChannelConfigWindow(const ChannelProvider& provider, QWidget* parent = nullptr);
    ~ChannelConfigWindow() override;

    // Reads the settings row under plProgID into the boxes and shows the window modally; returns
    // when it is closed. A row that cannot be read is reported and the window is not shown.
    void ux_init(SystemObject* pcSystem, int plProgID);

    QLineEdit* txt(int index) const;
    QPlainTextEdit* numbersBox() const { return m_numbers; }
    QPlainTextEdit* messageTextBox() const { return m_message; }
    QLabel* hintLine() const { return m_hint; }

    // The buttons' work, as a click runs it.
    void cmdSave_Click();
    void cmdBalance_Click();
    void cmd_Click();

protected:
    // The provider's balance request with the account and password as typed.
    virtual ProviderAnswer requestBalance(const QString& account, const QString& password) = 0;
    // The test send, after the shared refusals. Its result goes to the hint line or a message box.
    virtual void testSend() = 0;
    // Refusals of the test send beyond the account, password and signature: the box and the hint
    // line shown when its trimmed text is empty.
    virtual QList<QPair<QString, QPlainTextEdit*>> extraTestChecks() const { return {}; }

    const ChannelProvider& provider() const { return m_provider; }
    ProviderEndpoint endpoint() const;
    ChannelAccount typedAccount() const;
    void setHint(const QString& text);
    // Keeps the buttons from being pressed again while a request waits for its answer.
    void setBusy(bool busy);

private:
    void buildControls();

    ChannelProvider m_provider;
    QPointer<SystemObject> m_system;
    int m_progId = 0;
    QList<QLineEdit*> m_txt;
    QPlainTextEdit* m_numbers = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QLabel* m_hint = nullptr;
    QList<QPushButton*> m_buttons;
};
