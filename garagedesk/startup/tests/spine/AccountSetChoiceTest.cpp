/*
 * Seeds a table of account sets, then checks the two queries on it and the choice made at
 * start-up. A test sets the attribute that filters the sets, often writes a remembered set into
 * the user settings, scripts the answer to the chooser and calls ChooseAccountSet. It then
 * compares the open set's name and code with what the settings remember. The start-up code reaches
 * the fixture's object through the global gSystem, so SetUp must have finished before these calls.
 */
#include "AccountSet.h"
#include "AccountSetChoice.h"
#include "AccountSetFixture.h"
#include "AppSettings.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "SetMemory.h"
#include "UserSettings.h"
#include "bMain.h"
#include "frmZT.h"

#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

// The account-set queries and the chooser on both backends; gSystem is the fixture's object.
class AccountSetChoiceTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // rows below would go into a database that may not be ready.
        if (HasFatalFailure())
            return;
        // Settings go to a temporary folder before a test reads or writes them, so a set
        // remembered by an earlier run cannot decide a result.
        Registry::setUserFolder(m_registry.path());
        // Sets of attribute A, one whose attribute holds a quote, and the fixture's "001" (none).
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO sysdatabase (zt_code, zt_name, zt_attrib) VALUES "
                                        "('01', '一店', 'A'), ('03', '三店', 'A'), ('02', '', 'A'), "
                                        "('09', '九店', 'x''y')")));
        system().AppSettings()->setItem(QStringLiteral("application.appname"), QStringLiteral("汽修测试"));
        gSystem = &system();
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so the global does not point at an object that
        // is going away.
        gSystem = nullptr;
        AccountSetFixture::TearDown();
    }
    void useAttribute(const QString& attribute)
    {
        system().AppSettings()->setItem(QStringLiteral("attrib"), attribute);
    }
    // Reads the same section and key that the tests fill with SaveSetting. The application name
    // comes from gSystem, which must be set.
    static QString remembered()
    {
        return UserSettings::GetSetting(UserSettings::applicationName(gSystem), QStringLiteral("main"),
                                        QStringLiteral("ZT"));
    }

    QTemporaryDir m_registry;
};

TEST_P(AccountSetChoiceTest, CountsAndFirstSetFollowTheBoundAttribute)
{
    // "A" matches 01, 02 and 03, and the first name is that of the lowest code. The third
    // attribute would make the condition true for every row if it were pasted into the SQL; bound
    // as a value it matches none, giving 0 and an empty name. A null attribute finds the fixture's
    // set that has none.
    const struct
    {
        QString attribute;
        int count;
        QString first;
    } rows[] = {
        {QStringLiteral("A"), 3, QStringLiteral("一店")},
        {QStringLiteral("x'y"), 1, QStringLiteral("九店")},
        {QStringLiteral("' OR ''='"), 0, QString()},
        {QString(), 1, QStringLiteral("默认帐套")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attribute.toStdString());
        EXPECT_EQ(CountAccountSets(db(), row.attribute), row.count);
        EXPECT_EQ(FirstAccountSetName(db(), row.attribute), row.first);
    }
}

TEST_P(AccountSetChoiceTest, OneSetIsTakenByItsNameAndRemembered)
{
    // Only set 09 has this attribute, so there is nothing to ask and no dialog may appear. Here
    // the name, not the code, becomes Name and is remembered; after a choice in the list both hold
    // the code.
    useAttribute(QStringLiteral("x'y"));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(ChooseAccountSet());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(system().AccountSet()->Name(), QStringLiteral("九店"));
    EXPECT_EQ(remembered(), QStringLiteral("九店"));
    EXPECT_EQ(system().AccountSet()->SetCode(), QStringLiteral("09"));  // the set the name belongs to
}

TEST_P(AccountSetChoiceTest, ChooserListsHighestCodeFirstAndPreselectsTheRememberedSet)
{
    useAttribute(QStringLiteral("A"));
    UserSettings::SaveSetting(UserSettings::applicationName(gSystem), QStringLiteral("main"), QStringLiteral("ZT"),
                              QStringLiteral("02"));
    QStringList listed;
    QString preselected;
    ScriptedDialogs dialogs;
    // The callback runs while the chooser is open inside ChooseAccountSet. A failed ASSERT in it
    // leaves only the callback, so the findings are carried out by reference and checked
    // afterwards.
    dialogs.onModal([&](QWidget* window) {
        auto* list = window->findChild<QTreeWidget*>(QStringLiteral("LIST_VIEW_GRID"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed.append(list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1));
        // Must be read before the next line moves the selection. The top row is 03, so the result
        // shows that the click counts and not the remembered 02.
        preselected = list->currentItem() ? list->currentItem()->text(0) : QString();
        list->setCurrentItem(list->topLevelItem(0));
        window->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
    });
    ASSERT_TRUE(ChooseAccountSet());
    // The set without a name is listed with a single null character in its second column, not with
    // an empty text.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("03|三店"), QStringLiteral("02|") + QChar(0), QStringLiteral("01|一店")}));
    EXPECT_EQ(preselected, QStringLiteral("02"));
    EXPECT_EQ(system().AccountSet()->Name(), QStringLiteral("03"));
    EXPECT_EQ(remembered(), QStringLiteral("03"));
}

// What a build that knew no set remembered belongs to the set ZT named before the choice replaced
// it: the set chosen instead does not take it, the set ZT named does when it is opened.
TEST_P(AccountSetChoiceTest, WhatAnOlderBuildRememberedStaysForTheSetZTNamedBeforeTheChoice)
{
    ASSERT_TRUE(madeBeforeItsIdentity(db()));
    useAttribute(QStringLiteral("A"));
    const QString app = UserSettings::applicationName(gSystem);
    const QString main = QStringLiteral("main");
    // Set 02 is the one named before the choice, and the logon user lies beside it in the shared
    // section. The callback below picks the top row, 03, so the two sets differ.
    UserSettings::SaveSetting(app, main, QStringLiteral("ZT"), QStringLiteral("02"));
    UserSettings::SaveSetting(app, main, QStringLiteral("LogonUser"), adminName());
    ScriptedDialogs dialogs;
    dialogs.onModal([&](QWidget* window) {
        auto* list = window->findChild<QTreeWidget*>(QStringLiteral("LIST_VIEW_GRID"));
        ASSERT_NE(list, nullptr);
        list->setCurrentItem(list->topLevelItem(0));
        window->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
    });
    ASSERT_TRUE(ChooseAccountSet());
    ASSERT_EQ(system().AccountSet()->SetCode(), QStringLiteral("03"));
    // With 03 open the logon user must stay in the shared section; once 02 is loaded the same call
    // moves it to that set's own section.
    SetMemory::carryToSet(system());
    EXPECT_EQ(UserSettings::GetSetting(app, main, QStringLiteral("LogonUser")), adminName());

    ASSERT_TRUE(system().AccountSet()->Load(QStringLiteral("02")));
    SetMemory::carryToSet(system());
    // Looks for the key itself, since the value must be gone from the shared section and not
    // merely copied.
    EXPECT_FALSE(UserSettings::find(app, main, QStringLiteral("LogonUser")).has_value());
    EXPECT_EQ(UserSettings::GetSetting(app, SetMemory::section(system()), QStringLiteral("LogonUser")), adminName());
}

TEST_P(AccountSetChoiceTest, LeavingTheChooserWithoutOk)
{
    useAttribute(QStringLiteral("A"));
    const auto closeBox = [](QWidget* window) { window->close(); };
    const auto escape = [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); };
    const auto cancel = [](QWidget* window) { window->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click(); };
    const struct
    {
        const char* name;
        QString remembered;
        std::function<void(QWidget*)> leave;
        QString chosen;  // empty: the run ends
    } rows[] = {
        // Closing the window changes nothing: the start-up goes on with the set chosen last.
        {"close box", QStringLiteral("02"), closeBox, QStringLiteral("02")},
        {"escape", QStringLiteral("02"), escape, QStringLiteral("02")},
        {"close box, nothing remembered", QString(), closeBox, QString()},
        {"cancel", QStringLiteral("02"), cancel, QString()},
    };
    // The rows share one system object and one settings folder. The third row therefore also shows
    // that the "02" chosen by the row before does not survive as the name.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Written for each row, even when empty, or the third row would still find the "02" of the
        // second.
        UserSettings::SaveSetting(UserSettings::applicationName(gSystem), QStringLiteral("main"), QStringLiteral("ZT"),
                                  row.remembered);
        ScriptedDialogs dialogs;
        dialogs.onModal(row.leave);
        QString shown;
        EXPECT_EQ(ChooseAccountSet(&shown), !row.chosen.isEmpty());
        EXPECT_EQ(system().AccountSet()->Name(), row.chosen);
        // Leaving without OK never rewrites the memory: after cancel the run ends, yet "02" is
        // still there for the next start.
        EXPECT_EQ(remembered(), row.remembered);
        if (row.chosen.isEmpty())
            EXPECT_EQ(shown, QStringLiteral("已经取消选择帐套，退出程序"));
        else
            EXPECT_EQ(system().AccountSet()->SetCode(), row.chosen);
    }
}

TEST_P(AccountSetChoiceTest, OkWithNothingSelectedAsksAndKeepsTheChooserOpen)
{
    // No seeded set has this attribute, so the list offers nothing to select. It is set before the
    // form is built.
    system().AccountSet()->setAttribute(QStringLiteral("none"));
    system().AccountSet()->setCode(QString());
    ScriptedDialogs dialogs;
    frmZT chooser;
    chooser.findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("请选择帐套！")});
    // The form was not accepted, so a caller could not take the click for a choice.
    EXPECT_NE(chooser.result(), int(QDialog::Accepted));
    EXPECT_TRUE(system().AccountSet()->Name().isEmpty());
}

// A TEST_P body runs only once its suite is instantiated with parameters, here the databases.
GD_INSTANTIATE_DB_TEST(AccountSetChoiceTest);
