#include "DialogService.h"
#include "LogBoxes.h"
#include "LogSettings.h"
#include "LogWriter.h"
#include "ScriptedDialogs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

struct BoxRow
{
    int level;
    bool shown;
    int icon;
};

}  // namespace

// The program's notice for the log writer: warnings and errors become boxes titled with the
// record's source, and nothing else does.
TEST(LogBoxes, WarningsAndErrorsOfTheProgramLogBecomeBoxes)
{
    QTemporaryDir dir;
    LogSettings settings;
    LogWriter writer;
    ASSERT_TRUE(writer.Init(dir.path(), settings));
    LogBoxes::install();
    ScriptedDialogs dialogs;

    const BoxRow rows[] = {
        {LogLevelInformation, false, 0},
        {LogLevelNotice, false, 0},
        {LogLevelWarning, true, DialogService::Exclamation},
        {LogLevelError, true, DialogService::Critical},
        {LogLevelAction, false, 0},
    };
    for (const BoxRow& row : rows) {
        SCOPED_TRACE(row.level);
        DialogService::script().clear();
        LogRecord record;
        record.Source = QStringLiteral("登录检查");
        record.Level = row.level;
        record.Message = QStringLiteral("无效的密码");
        writer.Write(record);
        if (!row.shown) {
            EXPECT_TRUE(dialogs.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().kind, ShownDialog::MessageBox);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("无效的密码"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("登录检查"));
        EXPECT_EQ(dialogs.last().icon, row.icon);
        EXPECT_EQ(dialogs.last().buttons, int(DialogService::OKOnly));
    }

    // A worker thread has no event loop for a box: its error is only written.
    DialogService::script().clear();
    std::thread worker([&writer] {
        LogRecord record;
        record.Level = LogLevelError;
        record.Message = QStringLiteral("worker");
        writer.Write(record);
    });
    worker.join();
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Once the run has ended, records are only written.
    LogBoxes::uninstall();
    LogRecord record;
    record.Level = LogLevelError;
    record.Message = QStringLiteral("after the run");
    EXPECT_TRUE(writer.Write(record));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}
