#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "ChannelAccount.h"
#include "ChannelProvider.h"
#include "ISmsUI.h"
#include "ProviderRequest.h"

class ChannelConfigWindow;
class ChannelSendWindow;
class ErrorInfo;
class ParameterCollection;
class SystemObject;

// What both text-message channels do alike as ISmsUI: Init reads the account saved under the
// channels' program (100048) whatever program it is given, Setting opens the settings window, an
// attended Send the send window. The provider's windows and its unattended send are the
// subclass's. A failed unattended send, or a send window that cannot load, returns false with the
// reason in Error; nothing else is ever recorded there. When Init could not read the account, an
// unattended send sends nothing and fails with that reason.
class SmsChannel : public QObject, public ISmsUI
{
    Q_OBJECT
    Q_INTERFACES(ISmsUI)

public:
    SmsChannel(const ChannelProvider& provider, QObject* parent = nullptr);
    ~SmsChannel() override;

    bool Init(SystemObject* pcSystem, int plProgID) override;
    bool Send(const QString& mobiles, const QString& content, const QString& sender, bool attended,
              QObject* parameters) override;
    bool Receive(const QString& mobiles, bool attended, QObject* parameters) override;
    bool Clear() override;
    bool Setting() override;
    ParameterCollection* parameters() override;
    void setParameters(ParameterCollection* RHS) override;
    bool Help(const QString& command) override;
    IError* Error() override;

    const ChannelAccount& account() const { return m_account; }

protected:
    virtual std::unique_ptr<ChannelConfigWindow> makeConfigWindow() = 0;
    virtual std::unique_ptr<ChannelSendWindow> makeSendWindow() = 0;
    // Sends the message at once with the account read in Init; false with the reason.
    virtual bool sendNow(const QString& mobiles, const QString& content, QString* failure) = 0;

    const ChannelProvider& provider() const { return m_provider; }
    ProviderEndpoint endpoint() const;

private:
    ChannelProvider m_provider;
    ChannelAccount m_account;
    QString m_accountFailure;   // why Init could not read the account; empty when it could
    QPointer<SystemObject> m_system;
    QPointer<ParameterCollection> m_parameters;
    ErrorInfo* m_error = nullptr;
    int m_progId = 0;
};
