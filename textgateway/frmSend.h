#pragma once

#include "ChannelSendWindow.h"

namespace textgateway {

// The first provider's send window: the receipt goes to the hint line after "已发送，回执号:"; a
// request that failed shows its reason there instead.
class frmSend : public ChannelSendWindow
{
    Q_OBJECT

public:
    explicit frmSend(QWidget* parent = nullptr);

protected:
    void sendMessage() override;
};

} // namespace textgateway
