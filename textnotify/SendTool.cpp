/*
 * Holds the state a send tool needs between Init and Action and carries out one send through one
 * channel. sendThrough creates the channel by class name, initialises it with the stored system
 * object and reports the outcome for the caller to act on.
 */
#include "SendTool.h"

#include "AccountSet.h"
#include "ClassRegistry.h"
#include "DialogService.h"
#include "ErrorInfo.h"
#include "ISmsUI.h"
#include "SystemObject.h"
#include "ToolParameters.h"

#include <memory>

// m_parameters starts from m_own, so m_own must stay declared before it in the class.
SendTool::SendTool(QObject* parent)
    : QObject(parent), m_error(new ErrorInfo(this)), m_own(new ToolParameters(this)), m_parameters(m_own)
{
    m_own->Add(QStringLiteral("rowupdate"), 0);
}

SendTool::~SendTool()
{
    // Also empties a collection set from outside; the pointer is null if that one has already been
    // deleted.
    if (m_parameters)
        m_parameters->Clear();
}

ToolParameters* SendTool::Parameters()
{
    return m_parameters;
}

void SendTool::setParameters(ToolParameters* RHS)
{
    m_parameters = RHS;
}

bool SendTool::Init(SystemObject* pcSystem, int plCzID, int plAutoID)
{
    m_system = pcSystem;
    m_progId = plCzID;
    m_documentId = plAutoID;
    return true;
}

SystemObject* SendTool::system() const
{
    return m_system;
}

void SendTool::dropSystem()
{
    m_system = nullptr;
}

IError* SendTool::Error()
{
    return m_error;
}

void SendTool::beginAction()
{
    m_error->Clear();
}

SendTool::ChannelResult SendTool::sendThrough(const QString& classId, int channelProgId, const QString& mobiles)
{
    QString reason;
    std::unique_ptr<QObject> object(ClassRegistry::instance().create(classId, nullptr, &reason));
    auto* channel = qobject_cast<ISmsUI*>(object.get());
    if (!channel) {
        // Two failures meet here: an object of another kind gets its own text, while no object at
        // all gets the registry's reason.
        m_error->set(object ? QStringLiteral("类[%1]不是短信接口").arg(classId) : reason, classId);
        return ChannelResult::NotCreated;
    }
    channel->Init(m_system, channelProgId);
    const QString sender = m_system && m_system->AccountSet() ? m_system->AccountSet()->CompanyName() : QString();
    if (!channel->Send(mobiles, QString(), sender, true, nullptr)) {
        // The reason is only shown, not copied to m_error, and is read before the channel is
        // destroyed on return.
        DialogService::MsgBox(channel->Error() ? channel->Error()->Description() : QString(), DialogService::Critical,
                              QStringLiteral("提示："));
        return ChannelResult::Refused;
    }
    channel->Clear();
    return ChannelResult::Sent;
}

void SendTool::tell(const QString& text)
{
    DialogService::MsgBox(text, DialogService::Information, QStringLiteral("提示："));
}

#include "moc_SendTool.cpp"
