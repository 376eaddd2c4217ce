/*
 * Carries out what the text-message channels share: loading the account, routing a send and
 * recording why it failed. Init must come before Send, since it sets the system object and reads
 * the account that an unattended send relies on. Send then picks the subclass's window or its
 * sendNow, and Clear takes the channel back to the uninitialised state.
 */
#include "SmsChannel.h"

#include "AppSettings.h"
#include "ChannelConfigWindow.h"
#include "ChannelSendWindow.h"
#include "ChannelSettingsRow.h"
#include "DialogService.h"
#include "ErrorInfo.h"
#include "ParameterCollection.h"
#include "ProgramNumbers.h"
#include "SystemObject.h"

SmsChannel::SmsChannel(const ChannelProvider& provider, QObject* parent)
    : QObject(parent), m_provider(provider), m_error(new ErrorInfo(this))
{
}

SmsChannel::~SmsChannel() = default;

bool SmsChannel::Init(SystemObject* pcSystem, int plProgID)
{
    // The channel deletes a collection only when it is its parent; one handed in through
    // setParameters with another parent is left to its owner.
    if (m_parameters && m_parameters->parent() == this)
        delete m_parameters;
    m_parameters = new ParameterCollection(this);
    m_system = pcSystem;
    m_progId = plProgID;
    // Reading leaves the values alone when no settings text is stored, so a repeated Init has to
    // start from an empty account or it would keep the earlier one.
    m_account = ChannelAccount();
    m_accountFailure.clear();
    if (!ChannelSettingsRow::readAccount(pcSystem, ProgramNumber::TextChannels, m_provider, &m_account,
                                         &m_accountFailure))
        DialogService::MsgBox(QStringLiteral("程序错误:") + m_accountFailure,
                              DialogService::OKOnly + DialogService::Exclamation, QStringLiteral("提示:"));
    return false;
}

bool SmsChannel::Send(const QString& mobiles, const QString& content, const QString&, bool attended, QObject*)
{
    m_error->Clear();
    QString failure;
    bool sent = false;
    if (!m_system) {
        failure = QStringLiteral("短信通道未初始化");
    } else if (attended) {
        std::unique_ptr<ChannelSendWindow> window = makeSendWindow();
        sent = window->ux_init(m_system, m_progId, mobiles, content, &failure);
    } else if (!m_accountFailure.isEmpty()) {
        // An account that could not be read is no account to send with.
        failure = m_accountFailure;
    } else {
        sent = sendNow(mobiles, content, &failure);
    }
    // Each branch leaves its reason in failure, and this is the one place that records it. The
    // source is the run-time class name, so it can name the subclass.
    if (!sent)
        m_error->set(failure, metaObject()->className());
    return sent;
}

bool SmsChannel::Receive(const QString&, bool, QObject*)
{
    return false;
}

bool SmsChannel::Clear()
{
    // With the system object gone, a later Send fails as not initialised until Init is called
    // again.
    m_system = nullptr;
    if (m_parameters && m_parameters->parent() == this)
        delete m_parameters;
    m_parameters = nullptr;
    return false;
}

bool SmsChannel::Setting()
{
    m_error->Clear();
    std::unique_ptr<ChannelConfigWindow> window = makeConfigWindow();
    window->ux_init(m_system, m_progId);
    return false;
}

ParameterCollection* SmsChannel::parameters()
{
    return m_parameters;
}

void SmsChannel::setParameters(ParameterCollection* RHS)
{
    // Setting the collection already held must not delete it, hence the comparison with RHS.
    if (m_parameters && m_parameters->parent() == this && m_parameters != RHS)
        delete m_parameters;
    m_parameters = RHS;
}

bool SmsChannel::Help(const QString&)
{
    return true;
}

IError* SmsChannel::Error()
{
    return m_error;
}

ProviderEndpoint SmsChannel::endpoint() const
{
    // Settings are looked up on every call. Without a system object the endpoint comes back
    // unconfigured, and a request to it fails before anything is sent.
    return ProviderEndpoint::fromSettings(m_system ? m_system->AppSettings() : nullptr, m_provider.configName);
}

#include "moc_SmsChannel.cpp"
