#pragma once

#include "SmsChannel.h"

// The first provider's text-message channel (textgateway.clsSMSService). An unattended send adds
// the saved signature to the text between 【 and 】.
class clsSMSService : public SmsChannel
{
    Q_OBJECT

public:
    explicit clsSMSService(QObject* parent = nullptr);

    QString Description() override;
    QString FriendlyName() override;

protected:
    std::unique_ptr<ChannelConfigWindow> makeConfigWindow() override;
    std::unique_ptr<ChannelSendWindow> makeSendWindow() override;
    bool sendNow(const QString& mobiles, const QString& content, QString* failure) override;
};
