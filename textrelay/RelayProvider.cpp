/*
 * Holds the provider's fixed description and the one way its windows report a send. The hint
 * setter comes in as a callback, so the function needs no window type.
 */
#include "RelayProvider.h"

#include "DialogService.h"
#include "ProviderRequest.h"

namespace textrelay {

const ChannelProvider& relayProvider()
{
    // Built on the first call and shared afterwards, so callers may keep the reference.
    static const ChannelProvider provider{
        QStringLiteral("textrelay.example"),
        QStringLiteral("textrelay"),
        true,
        QStringLiteral("中继信息技术有限公司(www.textrelay.example)"),
        QStringLiteral("帐号名："),
        false,
    };
    return provider;
}

void reportSendAnswer(const ProviderAnswer& answer, const std::function<void(const QString&)>& setHint)
{
    if (answer.ok) {
        DialogService::MsgBox(QStringLiteral("已发送"), DialogService::OKOnly);
        return;
    }
    // Set before the box opens; a successful send leaves the hint alone.
    setHint(answer.failureHint());
    DialogService::MsgBox(QStringLiteral("错误:") + answer.description,
                          DialogService::OKOnly + DialogService::Exclamation, QStringLiteral("错误:"));
}

} // namespace textrelay
