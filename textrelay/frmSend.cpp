/*
 * Sends the window's text and numbers with the channel's account, and lets reportSendAnswer show
 * the outcome, with the hint written through a callback into this window.
 */
#include "frmSend.h"

#include "RelayProvider.h"
#include "bPub.h"

#include <QPlainTextEdit>

namespace textrelay {

frmSend::frmSend(QWidget* parent) : ChannelSendWindow(relayProvider(), parent) {}

void frmSend::sendMessage()
{
    const ProviderAnswer answer = SendOnce(endpoint(), account().name, account().service, account().channel,
                                           messageTextBox()->toPlainText(), numbersBox()->toPlainText());
    reportSendAnswer(answer, [this](const QString& hint) { setHint(hint); });
}

} // namespace textrelay

#include "moc_frmSend.cpp"
