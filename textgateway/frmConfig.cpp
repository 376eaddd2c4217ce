/*
 * Makes the settings window's balance request and test send through the functions that the rest of
 * the channel uses.
 */
#include "frmConfig.h"

#include "GatewayProvider.h"
#include "codepublic.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace textgateway {

frmConfig::frmConfig(QWidget* parent) : ChannelConfigWindow(gatewayProvider(), parent) {}

ProviderAnswer frmConfig::requestBalance(const QString& account, const QString& password)
{
    return QueryBalance(endpoint(), account, password);
}

void frmConfig::testSend()
{
    // Account, password and signature come from the boxes txt(0), txt(1) and txt(3) as they stand
    // now, so values not yet saved are the ones tried.
    const ProviderAnswer answer =
        SendTextMessage(endpoint(), txt(0)->text(), txt(1)->text(), numbersBox()->toPlainText(),
                        messageTextBox()->toPlainText() + QStringLiteral("【") + txt(3)->text() + QStringLiteral("】"));
    setHint(answer.ok ? answer.text : answer.failureText());
}

} // namespace textgateway

#include "moc_frmConfig.cpp"
