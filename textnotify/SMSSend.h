#pragma once

#include "SendTool.h"

// The text-message tool of the lists: the numbers of every grid the list hands over go to every
// active channel of the configuration file's channel list, one send window after the other.
class SMSSend : public SendTool
{
    Q_OBJECT

public:
    explicit SMSSend(QObject* parent = nullptr);

    bool Clear() override;
    QString Author() override { return QStringLiteral("Quillonsoft"); }
    QString Description() override { return QStringLiteral("手机短信"); }
    // Always False: the send window has told the user what became of the message.
    bool Action(const QString& Text) override;

    // The class identifiers of the active channels of the configuration file, in file order; a
    // channel is active when its "active" attribute is exactly "true" or "加载".
    static QStringList activeChannels(const QString& configFile);
};
