/*
 * Binds the general channel to this provider: the base class gets the provider's description, and
 * the overrides supply the windows and the unattended send. sendNow signs the text, passes it to
 * SendTextMessage and turns the answer into a result and a reason.
 */
#include "clsSMSService.h"

#include "ClassRegistrar.h"
#include "GatewayProvider.h"
#include "codepublic.h"
#include "frmConfig.h"
#include "frmSend.h"

clsSMSService::clsSMSService(QObject* parent)
    : SmsChannel(textgateway::gatewayProvider(), parent)
{
}

QString clsSMSService::Description()
{
    return QStringLiteral("网关通信科技有限公司提供的短信发送平台");
}

QString clsSMSService::FriendlyName()
{
    return QStringLiteral("网关短信平台（网关通信科技有限公司）");
}

std::unique_ptr<ChannelConfigWindow> clsSMSService::makeConfigWindow()
{
    return std::make_unique<textgateway::frmConfig>();
}

std::unique_ptr<ChannelSendWindow> clsSMSService::makeSendWindow()
{
    return std::make_unique<textgateway::frmSend>();
}

bool clsSMSService::sendNow(const QString& mobiles, const QString& content, QString* failure)
{
    // The brackets are added even around an empty signature: "x" goes out as "x【】".
    const ProviderAnswer answer = textgateway::SendTextMessage(
        endpoint(), account().name, account().password, mobiles,
        content + QStringLiteral("【") + account().sign + QStringLiteral("】"));
    // Written only on failure, through a pointer that must not be null.
    if (!answer.ok)
        *failure = answer.failureText();
    return answer.ok;
}

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    registrar->add<clsSMSService>(QStringLiteral("textgateway.clsSMSService"));
}

#include "moc_clsSMSService.cpp"
