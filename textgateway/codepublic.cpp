#include "codepublic.h"

#include "Md5Hex.h"

namespace textgateway {

ProviderAnswer SendTextMessage(const ProviderEndpoint& endpoint, const QString& sn, const QString& password,
                               const QString& mobiles, const QString& content)
{
    const QueryItems query{
        {QStringLiteral("sn"), sn},
        {QStringLiteral("pwd"), Md5Hex(sn + password)},
        {QStringLiteral("mobile"), mobiles},
        {QStringLiteral("content"), content},
        {QStringLiteral("ext"), QString()},
        {QStringLiteral("rrid"), QString()},
        {QStringLiteral("stime"), QString()},
    };
    return postProviderRequest(endpoint, QStringLiteral("/z_mdsmssend.aspx"), query);
}

ProviderAnswer QueryBalance(const ProviderEndpoint& endpoint, const QString& sn, const QString& password)
{
    const QueryItems query{{QStringLiteral("sn"), sn}, {QStringLiteral("pwd"), password}};
    return postProviderRequest(endpoint, QStringLiteral("/z_balance.aspx"), query);
}

} // namespace textgateway
