#pragma once

#include "ChannelConfigWindow.h"

namespace textrelay {

// The second provider's settings window: the channel box txt(4), a test send that also needs a
// message and numbers, and the provider's answer in a message box.
class frmConfig : public ChannelConfigWindow
{
    Q_OBJECT

public:
    explicit frmConfig(QWidget* parent = nullptr);

protected:
    ProviderAnswer requestBalance(const QString& account, const QString& password) override;
    void testSend() override;
    QList<QPair<QString, QPlainTextEdit*>> extraTestChecks() const override;
};

} // namespace textrelay
