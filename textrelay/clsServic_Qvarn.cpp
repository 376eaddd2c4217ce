/*
 * Connects the provider to the channel framework: it supplies the names, the two windows and the
 * send made without a window, and registers the class under the name by which it is created.
 */
#include "clsServic_Qvarn.h"

#include "ClassRegistrar.h"
#include "DialogService.h"
#include "RelayProvider.h"
#include "bPub.h"
#include "frmConfig.h"
#include "frmSend.h"

clsServic_Qvarn::clsServic_Qvarn(QObject* parent)
    : SmsChannel(textrelay::relayProvider(), parent)
{
}

QString clsServic_Qvarn::Description()
{
    return QStringLiteral("中继信息技术有限公司(www.textrelay.example)提供的短信发送平台");
}

QString clsServic_Qvarn::FriendlyName()
{
    return QStringLiteral("中继短信开放平台（中继信息技术有限公司）");
}

std::unique_ptr<ChannelConfigWindow> clsServic_Qvarn::makeConfigWindow()
{
    return std::make_unique<textrelay::frmConfig>();
}

std::unique_ptr<ChannelSendWindow> clsServic_Qvarn::makeSendWindow()
{
    return std::make_unique<textrelay::frmSend>();
}

bool clsServic_Qvarn::sendNow(const QString& mobiles, const QString& content, QString* failure)
{
    // SendOnce takes the text before the numbers, the reverse of this method; all are strings, so
    // a swap would compile. The account's service value travels as the authkey.
    const ProviderAnswer answer =
        textrelay::SendOnce(endpoint(), account().name, account().service, account().channel, content, mobiles);
    if (!answer.ok) {
        *failure = answer.description;
        return false;
    }
    DialogService::MsgBox(QStringLiteral("已发送"), DialogService::OKOnly);
    return true;
}

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    registrar->add<clsServic_Qvarn>(QStringLiteral("textgateway.clsServic_Qvarn"));
}

#include "moc_clsServic_Qvarn.cpp"
