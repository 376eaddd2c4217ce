#pragma once

#include "SmsChannel.h"

// The second provider's text-message channel (textgateway.clsServic_Qvarn). A send the provider
// answers as sent shows "已发送" in a message box; the signature is checked for but never sent.
class clsServic_Qvarn : public SmsChannel
{
    Q_OBJECT

public:
    explicit clsServic_Qvarn(QObject* parent = nullptr);

    QString Description() override;
    QString FriendlyName() override;

protected:
    std::unique_ptr<ChannelConfigWindow> makeConfigWindow() override;
    std::unique_ptr<ChannelSendWindow> makeSendWindow() override;
    bool sendNow(const QString& mobiles, const QString& content, QString* failure) override;
};
