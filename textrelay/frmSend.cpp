#include "frmSend.h"

#include "DialogService.h"
#include "RelayProvider.h"
#include "bPub.h"

#include <QPlainTextEdit>

namespace textrelay {

frmSend::frmSend(QWidget* parent) : ChannelSendWindow(relayProvider(), parent) {}

void frmSend::sendMessage()
{
    const ProviderAnswer answer = SendOnce(endpoint(), account().name, account().service, account().channel,
                                           messageTextBox()->toPlainText(), numbersBox()->toPlainText());
    if (answer.ok) {
        DialogService::MsgBox(answer.text, DialogService::OKOnly);
        return;
    }
    setHint(QStringLiteral("Error"));
    DialogService::MsgBox(QStringLiteral("错误:") + answer.description,
                          DialogService::OKOnly + DialogService::Exclamation, QStringLiteral("错误:"));
}

} // namespace textrelay
