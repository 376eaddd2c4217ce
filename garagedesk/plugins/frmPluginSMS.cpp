#include "frmPluginSMS.h"

#include "Database.h"
#include "IError.h"
#include "ISmsUI.h"
#include "LogLevel.h"
#include "PluginObjects.h"
#include "ProgramNumbers.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "StartupHooks.h"

#include <QTreeWidgetItem>

#include <memory>
#include <optional>

namespace {

const QString smsUiName = QStringLiteral("_ISmsUI");

// The settings rows the channels keep under their program number, each "provider key|settings";
// none when they cannot be read (no database).
std::optional<QStringList> channelSettings(SystemObject* system)
{
    Database* db = system ? system->Database() : nullptr;
    if (!db)
        return std::nullopt;
    Recordset rows = db->Command(QStringLiteral("SELECT attribute, data_source FROM xt_billattribute WHERE ProgID = :prog"
                                                " ORDER BY attribute"))
                         .bind(QStringLiteral(":prog"), ProgramNumber::TextChannels)
                         .Recordset();
    if (!rows.isValid())
        return std::nullopt;
    QStringList settings;
    for (; !rows.Eof(); rows.MoveNext())
        settings.append(rows.Fields(QStringLiteral("attribute")).toString() + QLatin1Char('|')
                        + rows.Fields(QStringLiteral("data_source")).toString());
    rows.Close();
    db->ReleaseConnection();
    return settings;
}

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
    channel->Init(system(), ProgramNumber::TextChannels);
    QTreeWidgetItem* row = appendRow(channel->FriendlyName(), QString());
    row->setText(ColClassName, match.classId);
    row->setText(ColStyleName, QStringLiteral("短信服务"));
    row->setText(ColFileName, match.relativePath);
    row->setData(ColText, Qt::UserRole, channel->Description());
    row->setText(ColStyle, QStringLiteral("sms"));
    row->setText(ColInterface, smsUiName);
    channel->Clear();
}

// A channel's settings window answers False whether the user saved in it or not. What it saves is
// the channel's settings row: a window closed with the row as it was has configured nothing, and
// the window says nothing of a configuration then (a save in it said "保存参数成功！" itself).
void frmPluginSMS::configure(QTreeWidgetItem* row)
{
    if (row->text(ColInterface) != smsUiName)
        return;
    std::unique_ptr<QObject> holder;
    QString notice;
    bool unsaved = false;
    const QString failure = PluginObjects::guarded([&] {
        auto* channel = PluginObjects::createRegistered<ISmsUI>(row->text(ColClassName), holder);
        channel->Init(system(), ProgramNumber::TextChannels);
        const std::optional<QStringList> before = channelSettings(system());
        if (channel->Setting())
            return;
        IError* error = channel->Error();
        notice = error ? error->Description() : QString();
        channel->Clear();
        unsaved = before && before == channelSettings(system());
    });
    holder.reset();
    if (failure.isEmpty() && notice.isEmpty() && unsaved)
        return;
    reportConfigured(row->text(ColText), failure, notice);
}

#include "moc_frmPluginSMS.cpp"
