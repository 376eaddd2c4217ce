/*
 * Sends the phone numbers of a list through the active channels named in the configuration file.
 * Action gathers the numbers once, reads the channel classes and passes them one by one to
 * sendThrough of the base class, which needs the system object from Init.
 */
#include "SMSSend.h"

#include "AppInfo.h"
#include "PhoneNumbers.h"
#include "SystemObject.h"
#include "TextNotifyClasses.h"
#include "cGOXML.h"

TEXTNOTIFY_CLASS(SMSSend);

SMSSend::SMSSend(QObject* parent) : SendTool(parent) {}

bool SMSSend::Clear()
{
    dropSystem();
    return true;
}

QStringList SMSSend::activeChannels(const QString& configFile)
{
    cGOXML xml;
    QVariant version = 99;
    xml.Initialize(version);
    QStringList channels;
    // A file that cannot be opened gives an empty list, so Action reports it like a file without
    // active channels.
    if (!xml.OpenFromFile(configFile, false))
        return channels;
    const QString list = QStringLiteral("/configuration/system/messages/message");
    const int count = xml.NodeCount(list);
    for (int i = 1; i <= count; ++i) {
        // XPath positions start at 1, hence the loop from 1 to count.
        const QString entry = QStringLiteral("%1[%2]").arg(list).arg(i);
        const QString active = xml.ReadAttribute(entry, QStringLiteral("active")).toString();
        if (active != QLatin1String("true") && active != QStringLiteral("加载"))
            continue;
        channels.append(xml.ReadNode(entry + QStringLiteral("/classname")).toString().trimmed());
    }
    return channels;
}

bool SMSSend::Action(const QString&)
{
    beginAction();
    const QString mobiles = PhoneNumbers::fromParameters(Parameters(), false);
    const QString configFile = system() && system()->AppInfo() ? system()->AppInfo()->ConfigFileName() : QString();
    const QStringList channels = activeChannels(configFile);
    if (channels.isEmpty()) {
        tell(QStringLiteral("短息接口不存在，请联系供应商！"));
        return false;
    }
    for (const QString& classId : channels) {
        // The first channel that refuses or cannot be created ends the round: if the second of
        // three refuses, the third is not tried.
        if (sendThrough(classId, progId(), mobiles) != ChannelResult::Sent)
            break;
    }
    return false;
}

#include "moc_SMSSend.cpp"
