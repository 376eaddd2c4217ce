/*
 * Sends the numbers and text shown in the attended window under the channel's account, and reports
 * the outcome in the hint line.
 */
#include "frmSend.h"

#include "GatewayProvider.h"
#include "codepublic.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace textgateway {

frmSend::frmSend(QWidget* parent) : ChannelSendWindow(gatewayProvider(), parent) {}

void frmSend::sendMessage()
{
    // The signature is read from its box, not from account(), so a change made there applies to
    // this send.
    const ProviderAnswer answer =
        SendTextMessage(endpoint(), account().name, account().password, numbersBox()->toPlainText(),
                        messageTextBox()->toPlainText() + QStringLiteral("【") + signBox()->text() + QStringLiteral("】"));
    setHint(answer.ok ? QStringLiteral("已发送，回执号:") + answer.text : answer.failureText());
}

} // namespace textgateway

#include "moc_frmSend.cpp"
