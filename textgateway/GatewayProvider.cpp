/*
 * Keeps the provider's fixed description in a function-local static, built on the first call and
 * shared by reference afterwards.
 */
#include "GatewayProvider.h"

namespace textgateway {

const ChannelProvider& gatewayProvider()
{
    static const ChannelProvider provider{
        QStringLiteral("textgateway.example"),
        QStringLiteral("textgateway"),
        false,
        QStringLiteral("网关通信科技有限公司"),
        QStringLiteral("管理员："),
        true,
    };
    return provider;
}

} // namespace textgateway
