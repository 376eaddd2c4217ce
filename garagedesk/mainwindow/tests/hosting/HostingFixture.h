#pragma once

#include "AccountSetFixture.h"
#include "RecordingEditor.h"
#include "ScriptedDialogs.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class frmEdit;
class frmMain;

// A signed-in administrator in front of a loaded main window on a fresh account set, with the
// recording editor in place of every editor component, scripted dialogs, a per-user hive of its
// own and the log and action records of the run. Programs are added with addProgram().
class HostingFixture : public AccountSetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    frmMain& window() { return *m_window; }
    ScriptedDialogs& dialogs() { return *m_dialogs; }

    // A program row and its menu row under the group "50" (created on first use).
    void addProgram(int progId, int progType, const QString& menuCode, const QString& name,
                    const QString& commandLine = QString(), const QString& classId = QString());
    // A menu row without a program row.
    void addMenu(const QString& menuCode, const QString& name, int progId, bool program);
    bool open(const QString& menuCode, bool* inWindow = nullptr);
    // The separate host windows open now, oldest first.
    QList<frmEdit*> hostWindows() const;
    QStringList tabKeys() const;

    QStringList logged;   // "level:text"
    QStringList actions;  // "progId:text"

private:
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<frmMain> m_window;
    QTemporaryDir m_hive;
    QString m_oldHive;
    bool m_groupAdded = false;
};
