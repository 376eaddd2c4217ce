/*
 * Supplies the provider's part of the settings window: the balance request, two further checks
 * before a test send, and the test send itself.
 */
#include "frmConfig.h"

#include "RelayProvider.h"
#include "bPub.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace textrelay {

frmConfig::frmConfig(QWidget* parent) : ChannelConfigWindow(relayProvider(), parent) {}

ProviderAnswer frmConfig::requestBalance(const QString& account, const QString& password)
{
    return QueryBalance(endpoint(), account, password);
}

QList<QPair<QString, QPlainTextEdit*>> frmConfig::extraTestChecks() const
{
    return {{QStringLiteral("测试短信内容不能为空!"), messageTextBox()},
            {QStringLiteral("测试接收号码不能为空!"), numbersBox()}};
}

void frmConfig::testSend()
{
    // Values come from the boxes, so unsaved settings can be tried. The account is trimmed; the
    // key and channel go as typed.
    const ProviderAnswer answer = SendOnce(endpoint(), txt(0)->text().trimmed(), txt(2)->text(), txt(4)->text(),
                                           messageTextBox()->toPlainText(), numbersBox()->toPlainText());
    reportSendAnswer(answer, [this](const QString& hint) { setHint(hint); });
}

} // namespace textrelay

#include "moc_frmConfig.cpp"
