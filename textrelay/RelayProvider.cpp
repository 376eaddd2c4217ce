#include "RelayProvider.h"

namespace textrelay {

const ChannelProvider& relayProvider()
{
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

} // namespace textrelay
