#pragma once

#include "IToolUI.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ErrorInfo;
class ParameterCollection;
class SystemObject;
class ToolParameters;

// What both send tools share: the parameters the editor fills with the form's grids (created
// with the item "rowupdate" 0), the system object and program from Init, and the attended send
// through one text-message channel created by its class identifier.
class SendTool : public QObject, public IToolUI
{
    Q_OBJECT
    Q_INTERFACES(IToolUI)

public:
    explicit SendTool(QObject* parent = nullptr);
    ~SendTool() override;

    ToolParameters* Parameters() override;
    void setParameters(ToolParameters* RHS) override;
    bool Init(SystemObject* pcSystem, int plCzID, int plAutoID) override;
    QString Version() override { return QStringLiteral("5.0.1"); }
    QString FriendlyName() override { return QStringLiteral("手机短信"); }
    IError* Error() override;

signals:
    void Message(const QString& psMsg);
    void FormRefreshed();

protected:
    enum class ChannelResult { Sent, Refused, NotCreated };

    SystemObject* system() const;
    int progId() const { return m_progId; }
    void dropSystem();
    // Empties the error holder: each Action reports only its own failure.
    void beginAction();
    // Creates the channel, Init with the program given, then the attended send of the numbers.
    // A channel that sends is cleared; one that refuses has its error shown to the user and is
    // left as it is. A class that cannot be created as a channel is recorded in the error holder,
    // where the editor that runs the tool finds it.
    ChannelResult sendThrough(const QString& classId, int channelProgId, const QString& mobiles);
    // Shown when there is no channel to send through.
    static void tell(const QString& text);

private:
    QPointer<SystemObject> m_system;
    int m_progId = 0;
    int m_documentId = 0;
    ErrorInfo* m_error = nullptr;
    ToolParameters* m_own = nullptr;
    QPointer<ToolParameters> m_parameters;
};
