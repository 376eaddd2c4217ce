#pragma once

#include "ChannelSendWindow.h"

namespace textrelay {

// The second provider's send window: the provider's answer comes in a message box; a request
// that failed shows "Error" in the hint line and the reason in a message box.
class frmSend : public ChannelSendWindow
{
    Q_OBJECT

public:
    explicit frmSend(QWidget* parent = nullptr);

protected:
    void sendMessage() override;
};

} // namespace textrelay
