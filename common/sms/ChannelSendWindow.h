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

// The attended send window both channels share ("短信发送"): the numbers and the message, the saved
// signature (read-only), 发送 and 关闭. It sends with the account saved for the channels, read
// afresh each time the window is loaded; how it sends is the provider's own.
class ChannelSendWindow : public QDialog
{
    Q_OBJECT

public:
    ChannelSendWindow(const ChannelProvider& provider, QWidget* parent = nullptr);
    ~ChannelSendWindow() override;

    // Reads the saved account, fills in the numbers and the message and shows the window
    // modally; returns when it is closed. False, with the reason, when the account cannot be
    // read: the window is not shown then.
    bool ux_init(SystemObject* pcSystem, int plProgID, const QString& mobiles, const QString& content,
                 QString* error);

    QLineEdit* signBox() const { return m_sign; }
    QPlainTextEdit* numbersBox() const { return m_numbers; }
    QPlainTextEdit* messageTextBox() const { return m_message; }
    QLabel* hintLine() const { return m_hint; }

    // 发送, as a click runs it.
    void cmd_Click();

protected:
    // Sends the boxes' numbers and message with the saved account, after the shared refusals.
    virtual void sendMessage() = 0;

    const ChannelProvider& provider() const { return m_provider; }
    const ChannelAccount& account() const { return m_account; }
    ProviderEndpoint endpoint() const;
    void setHint(const QString& text);

private:
    void buildControls();

    ChannelProvider m_provider;
    ChannelAccount m_account;
    QPointer<SystemObject> m_system;
    QLineEdit* m_sign = nullptr;
    QPlainTextEdit* m_numbers = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_close = nullptr;
};
