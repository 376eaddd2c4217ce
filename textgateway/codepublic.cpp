/*
 * Builds the provider's send and balance requests and decides what counts as a sent message.
 * SendTextMessage has the posted request's answer judged by isReceipt, while QueryBalance returns
 * its answer unjudged.
 */
#include "codepublic.h"

#include "Md5Hex.h"

namespace textgateway {

bool isReceipt(const QString& answer)
{
    const QString receipt = answer.trimmed();
    if (receipt.isEmpty() || receipt.size() > 32)
        return false;
    bool nonZero = false;
    // "-1" is refused at its first character; "000" passes the loop but leaves nonZero false;
    // "20261215001" is accepted. Comparing with '0' to '9' keeps out the digits of other scripts.
    for (const QChar c : receipt) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        nonZero = nonZero || c != QLatin1Char('0');
    }
    return nonZero;
}

ProviderAnswer SendTextMessage(const ProviderEndpoint& endpoint, const QString& sn, const QString& password,
                               const QString& mobiles, const QString& content)
{
    // For the account "10086" and the password "pw", pwd is the digest of "10086pw".
    const QueryItems query{
        {QStringLiteral("sn"), sn},
        {QStringLiteral("pwd"), Md5Hex(sn + password)},
        {QStringLiteral("mobile"), mobiles},
        {QStringLiteral("content"), content},
        {QStringLiteral("ext"), QString()},
        {QStringLiteral("rrid"), QString()},
        {QStringLiteral("stime"), QString()},
    };
    ProviderAnswer answer = judgeSendAnswer(postProviderRequest(endpoint, QStringLiteral("/z_mdsmssend.aspx"), query),
                                            isReceipt);
    // isReceipt tolerates blanks around the digits, so they are cut here before the receipt is
    // shown.
    if (answer.ok)
        answer.text = answer.text.trimmed();
    return answer;
}

ProviderAnswer QueryBalance(const ProviderEndpoint& endpoint, const QString& sn, const QString& password)
{
    const QueryItems query{{QStringLiteral("sn"), sn}, {QStringLiteral("pwd"), password}};
    return postProviderRequest(endpoint, QStringLiteral("/z_balance.aspx"), query);
}

} // namespace textgateway
