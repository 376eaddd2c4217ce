#pragma once

#include "AccountSetFixture.h"
#include "RecordingSmsChannel.h"
#include "ScriptedDialogs.h"

#include <QList>
#include <QPair>
#include <QString>

// The send tools on a fresh account set with two recording channels registered in this process,
// "testsms.First" and "testsms.Second", and the configuration file's channel list under the
// test's control.
class SendToolsFixture : public AccountSetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Rewrites /configuration/system/messages with one entry per (active, class identifier).
    void writeChannels(const QList<QPair<QString, QString>>& entries);
    // The tool created by class identifier, as the editor creates it.
    QObject* createTool(const QString& classId);
    QString companyName();

    // "title|icon|text" of every message box shown.
    static QStringList boxes(const ScriptedDialogs& dialogs);
};
