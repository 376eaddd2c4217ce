#pragma once

#include "SendTool.h"

// The text-message tool of the document forms: the numbers of the first grid the form hands over
// go to the one channel that the setting settings.sms names.
class clsFormSend : public SendTool
{
    Q_OBJECT

public:
    explicit clsFormSend(QObject* parent = nullptr);

    bool Clear() override { return false; }
    QString Author() override { return QStringLiteral("Veltrasoft"); }
    QString Description() override { return QStringLiteral("单据类手机短信工具"); }
    // Always False: the send window has told the user what became of the message.
    bool Action(const QString& Text) override;
};
