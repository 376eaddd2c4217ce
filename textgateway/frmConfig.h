#pragma once

#include "ChannelConfigWindow.h"

namespace textgateway {

// The first provider's settings window: its balance and its test send, whose receipt or failure
// goes to the hint line.
class frmConfig : public ChannelConfigWindow
{
    Q_OBJECT

public:
    explicit frmConfig(QWidget* parent = nullptr);

protected:
    ProviderAnswer requestBalance(const QString& account, const QString& password) override;
    void testSend() override;
};

} // namespace textgateway
