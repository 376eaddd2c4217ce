/*
 * Checks how a sign value becomes a status text and how ReportError shows a message. The cases are
 * tables run through in one loop, and ScriptedDialogs records the boxes so that icon, title and
 * text can be read back. Logging is switched by a process-wide setting, AuditLogger::setEnabled,
 * so the ReportError tests set it before they report.
 */
#include "AuditLogger.h"
#include "DialogService.h"
#include "ScriptedDialogs.h"
#include "clsError.h"
#include "mPub.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusTextOfSign, FollowsTheBitsInTheirOrder)
{
    // Where several bits are set, one wins: 144 is 128 + 16 and reads as 128 does, 18 is 16 + 2
    // and reads as 16, 34 is 32 + 2 and reads as 2. Bits 1, 4, 8 and 64 alone give an empty text.
    const struct
    {
        qint64 sign;
        const char* text;
    } cases[] = {
        {0, "填单"}, {2, "已审核"}, {34, "已审核"}, {16, "已结算"}, {18, "已结算"}, {144, "已出厂"},
        {128, "已出厂"}, {32, "已收款"}, {1, ""}, {4, ""}, {8, ""}, {64, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusTextOfSign(c.sign), QString::fromUtf8(c.text)) << c.sign;
}

TEST(ReportError, WithLoggingOffShowsTheBoxOfItsLevel)
{
    AuditLogger::setEnabled(false);
    const struct
    {
        int level;
        int icon;
        const char* title;
    } cases[] = {
        {2, DialogService::Information, "提示:"},
        {4, DialogService::Exclamation, "错误:"},
        {8, DialogService::Critical, "错误:"},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        clsError holder;
        ReportError(&holder, QStringLiteral("no such column: x"), c.level, QStringLiteral("错误："));
        ASSERT_EQ(dialogs.shown().size(), 1) << c.level;
        EXPECT_EQ(dialogs.last().text, QStringLiteral("no such column: x"));
        EXPECT_EQ(dialogs.last().icon, c.icon);
        EXPECT_EQ(dialogs.last().title, QString::fromUtf8(c.title));
        // The auditors' holder keeps nothing for a caller to read back.
        EXPECT_FALSE(holder.IsError());
        EXPECT_TRUE(holder.Description().isEmpty());
    }
}

TEST(ReportError, ShowsNothingAtOtherLevelsOrWhenLogging)
{
    for (int level : {0, 1, 16, 32}) {
        AuditLogger::setEnabled(false);
        ScriptedDialogs dialogs;
        ReportError(nullptr, QStringLiteral("x"), level, QString());
        EXPECT_TRUE(dialogs.shown().isEmpty()) << level;
    }
    AuditLogger::setEnabled(true);
    ScriptedDialogs dialogs;
    ReportError(nullptr, QStringLiteral("x"), 8, QString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Puts logging back off, since the setting outlives this test.
    AuditLogger::setEnabled(false);
}

} // namespace
