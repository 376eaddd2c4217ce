/*
 * Checks the status prompt by calling SetStatusPrompt repeatedly against one label and comparing
 * its caption after each call.
 */
#include "AccountSetFixture.h"
#include "AppSettings.h"
#include "bMain.h"
#include "dLinkLabel.h"

#include <QWidget>

#include <gtest/gtest.h>

class StatusPromptTest : public AccountSetFixture
{
};

TEST_P(StatusPromptTest, FramesTheTextWithTheCaptionOnTheMainWindow)
{
    system().AppSettings()->setItem(QStringLiteral("application.caption"), QStringLiteral("汽修管家"));
    gSystem = &system();
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("frmMain"));
    auto* link = new dLinkLabel(&mainWindow);
    link->setObjectName(QStringLiteral("lnkMessage"));

    // The rows share one label, so order matters: the second passes mode 1 and expects the first
    // row's caption to remain.
    const struct
    {
        QString text;
        int mode;
        QString shown;
    } rows[] = {
        {QStringLiteral("保存成功！"), 0, QStringLiteral("【汽修管家】保存成功！")},
        {QStringLiteral("别的"), 1, QStringLiteral("【汽修管家】保存成功！")},
        {QString(), 0, QStringLiteral("【汽修管家】Ready...")},
    };
    for (const auto& row : rows) {
        SetStatusPrompt(row.text, row.mode);
        EXPECT_EQ(link->Caption(), row.shown) << row.mode;
    }
    // The global must not outlive the fixture's system object it points to.
    gSystem = nullptr;
}

GD_INSTANTIATE_DB_TEST(StatusPromptTest);
