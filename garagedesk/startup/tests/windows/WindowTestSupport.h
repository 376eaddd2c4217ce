#pragma once

#include "Registry.h"
#include "StartupHooks.h"

#include <QStringList>
#include <QTemporaryDir>

// Gives a test its own per-user hive and records what the windows log, so that no test sees the
// values or the log lines of another.
class WindowTestSupport
{
public:
    WindowTestSupport()
    {
        m_oldFolder = Registry::userFolder();
        Registry::setUserFolder(m_hive.path());
        StartupHooks::setLogHandler([this](const QString& text, int level, const QString&) {
            logged.append(QStringLiteral("%1:%2").arg(level).arg(text));
        });
        StartupHooks::setActionHandler([this](const QString& message, int progId, const QString&) {
            actions.append(QStringLiteral("%1:%2").arg(progId).arg(message));
        });
    }
    ~WindowTestSupport()
    {
        StartupHooks::setLogHandler({});
        StartupHooks::setActionHandler({});
        Registry::setUserFolder(m_oldFolder);
    }
    WindowTestSupport(const WindowTestSupport&) = delete;
    WindowTestSupport& operator=(const WindowTestSupport&) = delete;

    QString hiveFolder() const { return m_hive.path(); }

    QStringList logged;
    QStringList actions;

private:
    QTemporaryDir m_hive;
    QString m_oldFolder;
};
