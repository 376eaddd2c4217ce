#include "frmPluginSMS.h"

#include "IError.h"
#include "ISmsUI.h"
#include "LogLevel.h"
#include "PluginObjects.h"
#include "StartupHooks.h"

#include <QTreeWidgetItem>

#include <memory>

namespace {

const QString smsUiName = QStringLiteral("_ISmsUI");

} // namespace

frmPluginSMS::frmPluginSMS(SystemObject* system, QWidget* parent)
    : PluginListWindow(system, QStringLiteral("frmPluginSMS"), QStringLiteral("短信发送服务管理器"),
                       QStringLiteral("默认发送通道"), parent)
{
    Form_Load();
}

QStringList frmPluginSMS::interfaceNames() const
{
    return {smsUiName};
}

QList<PluginListWindow::ConfigList> frmPluginSMS::configLists() const
{
    return {{QStringLiteral("messages"), QStringLiteral("message"), smsUiName}};
}

void frmPluginSMS::addRow(const PluginMatch& match)
{
    std::unique_ptr<QObject> holder;
    auto* channel = PluginObjects::createRegistered<ISmsUI>(match.classId, holder);
    channel->Init(system(), ProgIdTextChannels);
    QTreeWidgetItem* row = appendRow(channel->FriendlyName(), QString());
    row->setText(ColClassName, match.classId);
    row->setText(ColStyleName, QStringLiteral("短信服务"));
    row->setText(ColFileName, match.relativePath);
    row->setData(ColText, Qt::UserRole, channel->Description());
    row->setText(ColStyle, QStringLiteral("sms"));
    row->setText(ColInterface, smsUiName);
    channel->Clear();
}

// The settings window of the channel says itself what it saved; a channel that reports no
// error is taken as configured, whether the user saved in it or not.
void frmPluginSMS::configure(QTreeWidgetItem* row)
{
    if (row->text(ColInterface) != smsUiName)
        return;
    std::unique_ptr<QObject> holder;
    QString notice;
    const QString failure = PluginObjects::guarded([&] {
        auto* channel = PluginObjects::createRegistered<ISmsUI>(row->text(ColClassName), holder);
        channel->Init(system(), ProgIdTextChannels);
        if (channel->Setting())
            return;
        IError* error = channel->Error();
        notice = error ? error->Description() : QString();
        channel->Clear();
    });
    holder.reset();
    reportConfigured(row->text(ColText), failure, notice);
}
