/*
 * Drives one frmHF through Ux_Init, a modal display and GetData, and checks both what its boxes
 * show and what it hands back. The show helper runs these three calls in order, with a callback
 * that reads boxes and clicks buttons while the window is up. Settlement 101, the template and the
 * departments come from FollowUpFixture, and tests change those rows before opening the dialog.
 * The last test instead saves a picture of the window.
 */
#include "FollowUpFixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include "Button2.h"
#include "DialogService.h"
#include "frmHF.h"
#include "jqTxt_S.h"

// The plan dialog by itself, as the settlement's follow-up plan opens it: Ux_Init, a modal
// display through the dialog service, GetData.

namespace {

struct Answer
{
    bool ok = false;
    QDate day;
    // Starts at -1 so that a department GetData never wrote cannot pass for 0, the answer for no
    // department.
    qint64 department = -1;
    QString subject;
};

class FollowUpDialogTest : public FollowUpFixture
{
protected:
    // Shows the dialog for the settlement; `act` plays the clerk while it is up.
    Answer show(qint64 settlement, const std::function<void(frmHF*)>& act, qint64 department = 0,
                const QString& subject = QString())
    {
        // The handler has to be in place before showModal, because the answer is read only after
        // that call returns and the clicks must happen while the window is up.
        dialogs.onModal([&](QWidget* window) { act(qobject_cast<frmHF*>(window)); });
        dialog.Ux_Init(&system(), 0, settlement, department, subject);
        DialogService::showModal(&dialog);
        Answer answer;
        dialog.GetData(&answer.ok, &answer.day, &answer.department, &answer.subject);
        return answer;
    }

    static QStringList boxes(frmHF* shown)
    {
        // Display order, not index order: box 1 is the date, box 0 the department, box 2 the
        // subject. The department appears twice, as its name and as the id held in Value.
        return {shown->textBox(1)->Text(), shown->textBox(0)->Text(), ValueConverter::ToText(shown->textBox(0)->Value()),
                shown->textBox(2)->Text()};
    }
    static void click(Button2* button) { QTest::mouseClick(button, Qt::LeftButton); }

    frmHF dialog;
};

TEST_P(FollowUpDialogTest, TheWindowIsTheOneTheClerkKnows)
{
    show(101, [](frmHF* shown) {
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("回访安排"));
        EXPECT_EQ(shown->size(), QSize(372, 264));
        EXPECT_EQ(shown->textBox(1)->Caption(), QStringLiteral("计划回访日期:"));
        EXPECT_EQ(shown->textBox(0)->Caption(), QStringLiteral("计划回访部门:"));
        EXPECT_EQ(shown->textBox(2)->Caption(), QStringLiteral(" 回 访 主 题:"));
        EXPECT_EQ(shown->button(0)->text(), QStringLiteral("保  存&S"));
        EXPECT_EQ(shown->button(1)->text(), QStringLiteral("取  消&U"));
        for (const char* name : {"jqTxt(0)", "jqTxt(1)", "jqTxt(2)", "btn(0)", "btn(1)"})
            EXPECT_NE(shown->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    });
}

// The template's days from the settlement date, its subject and its department (looked up by
// name, bound), each as far as the template gives it.
TEST_P(FollowUpDialogTest, TheDialogComesUpWithTheTemplate)
{
    const QString days = QStringLiteral("UPDATE xt_billattribute SET text = :t WHERE autoid = 95001");
    const QString department = QStringLiteral("UPDATE xt_billattribute SET text = :t WHERE autoid = 95003");
    struct Case
    {
        const char* name;
        QString sql;
        const char* text;
        QStringList boxes;
    };
    const QString subject = QStringLiteral("保养后回访");
    // The cases share one database and build on each other. Settlement 101 is dated 2024-05-03, so
    // 7 days give 05-10 and 2.6 rounds to 3, giving 05-06. The two department cases still show
    // 05-06 because the 2.6 stays in the template. The last one deletes rows 95001 to 95003, which
    // leaves the settlement date itself and empty boxes. Reordering them changes the expected
    // dates.
    const Case cases[] = {
        {"as stored", days, "7", {ValueConverter::ShortDate(QDate(2024, 5, 10)), QStringLiteral("客服部"), QStringLiteral("4"), subject}},
        {"days rounded", days, "2.6", {ValueConverter::ShortDate(QDate(2024, 5, 6)), QStringLiteral("客服部"), QStringLiteral("4"), subject}},
        {"no department of that name", department, "前台", {ValueConverter::ShortDate(QDate(2024, 5, 6)), {}, {}, subject}},
        {"a name that breaks out of quotes", department, "客服部' or '1'='1", {ValueConverter::ShortDate(QDate(2024, 5, 6)), {}, {}, subject}},
        {"no template", QStringLiteral("DELETE FROM xt_billattribute WHERE autoid > :t"), "95000", {ValueConverter::ShortDate(QDate(2024, 5, 3)), {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.sql, {{QStringLiteral(":t"), QString::fromUtf8(c.text)}});
        QStringList shownBoxes;
        const Answer answer = show(101, [&](frmHF* shown) {
            shownBoxes = boxes(shown);
            click(shown->button(0));
        });
        EXPECT_EQ(shownBoxes, c.boxes);
        EXPECT_TRUE(answer.ok);
        // The third box text is the department id, so "4" must come back as 4, and an empty text
        // converts to 0.
        EXPECT_EQ(answer.department, c.boxes.at(2).toLongLong()) << "no department gives 0";
    }
}

TEST_P(FollowUpDialogTest, ASettlementWithoutDateStillOpensTheDialog)
{
    // Without a settlement date the load fails as a whole: the subject and department stay empty
    // too, although the template still has them. The failure is reported in a message and the
    // window opens all the same.
    exec(QStringLiteral("UPDATE qxjs SET 结算日期 = NULL WHERE 单据ID = 101"));
    QStringList shownBoxes;
    show(101, [&](frmHF* shown) { shownBoxes = boxes(shown); });
    EXPECT_EQ(shownBoxes, (QStringList{{}, {}, {}, {}}));
    ASSERT_FALSE(dialogs.shown().isEmpty());
    const ShownDialog& failure = dialogs.shown().first();
    EXPECT_TRUE(failure.text.startsWith(QLatin1String("LoadData::"))) << failure.text.toStdString();
    EXPECT_EQ(failure.icon, 0);
    EXPECT_EQ(failure.buttons, int(DialogService::OKOnly));
}

TEST_P(FollowUpDialogTest, SavingWithoutADateKeepsTheWindowOpen)
{
    bool stillOpen = false;
    const Answer answer = show(101, [&](frmHF* shown) {
        shown->textBox(1)->setText(QString());
        click(shown->button(0));
        // Read between the two clicks: the refused save must leave the window up, and the cancel
        // after it ends the modal display.
        stillOpen = shown->isVisible();
        click(shown->button(1));
    }, 9, QStringLiteral("原主题"));
    EXPECT_TRUE(stillOpen);
    // value(0) gives a default entry when no message was shown, so the expectations below fail
    // instead of reading past the list.
    const ShownDialog& refusal = dialogs.shown().value(0);
    EXPECT_EQ(refusal.text, QStringLiteral("请输入计划回访日期:!"));
    EXPECT_EQ(refusal.title, QStringLiteral("操作提示"));
    EXPECT_EQ(refusal.icon, int(DialogService::Information));
    EXPECT_FALSE(answer.ok);
    // No department of the fixture has id 9 and its template has another subject, so both values
    // can only be those passed to Ux_Init.
    EXPECT_EQ(answer.department, 9) << "a cancel leaves what Ux_Init was given";
    EXPECT_EQ(answer.subject, QStringLiteral("原主题"));
}

// The department is picked from the departments (never a warehouse) and the plan keeps its id.
TEST_P(FollowUpDialogTest, TheDepartmentIsPickedAmongDepartmentsAndKeptById)
{
    QVariant kind;
    QVariant leavesOnly;
    const Answer answer = show(101, [&](frmHF* shown) {
        // Set from inside the outer handler, while the plan dialog is up, so that it answers the
        // picker window which the help button opens next.
        dialogs.onModal([&](QWidget*) {
            ASSERT_TRUE(DepartmentPicker::last);
            kind = DepartmentPicker::last->parameter(QStringLiteral("pdmbmzzlx"));
            leavesOnly = DepartmentPicker::last->parameter(QStringLiteral("pdmbmsfmx"));
            DepartmentPicker::last->choose(QStringLiteral("机修车间"));
        });
        auto* help = shown->textBox(0)->findChild<QToolButton*>();
        ASSERT_NE(help, nullptr);
        help->click();
        EXPECT_EQ(shown->textBox(0)->Text(), QStringLiteral("机修车间"));
        click(shown->button(0));
    });
    // The fixture stores its warehouse with 组织类型 2, so a kind of 1 keeps it out of the choice.
    EXPECT_EQ(kind.toInt(), 1);
    EXPECT_EQ(leavesOnly.toInt(), 1);
    EXPECT_TRUE(answer.ok);
    // The id of 机修车间 replaces the template's department 4, while date and subject stay as the
    // template gave them.
    EXPECT_EQ(answer.department, 1);
    EXPECT_EQ(answer.day, QDate(2024, 5, 10));
    EXPECT_EQ(answer.subject, QStringLiteral("保养后回访"));
}

// Each use starts unanswered: a window closed by its frame after an earlier save gives no answer.
TEST_P(FollowUpDialogTest, EachUseStartsWithoutAnAnswer)
{
    // All three uses share the same dialog object, so an answer left over from the first save
    // would show up as true in the second or third.
    EXPECT_TRUE(show(101, [&](frmHF* shown) { click(shown->button(0)); }).ok);
    EXPECT_FALSE(show(101, [&](frmHF* shown) { shown->close(); }).ok);
    EXPECT_FALSE(show(101, [&](frmHF* shown) { click(shown->button(1)); }).ok);
}

GD_INSTANTIATE_DB_TEST(FollowUpDialogTest);

} // namespace

namespace {

// A picture of the dialog as the audit of a settlement brings it up, for a person to look at:
// written only when GARAGEDESK_SCREENSHOT_DIR names a folder (run under a real display server).
class FollowUpDialogScreenshotTest : public FollowUpFixture
{
};

TEST_P(FollowUpDialogScreenshotTest, ThePlanAsItComesUp)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    // The file name is fixed, so only the sqlite run writes it; a run on another backend would
    // overwrite the picture.
    if (folder.isEmpty() || GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    frmHF dialog;
    dialogs.onModal([&](QWidget* window) {
        window->show();
        // Lets pending layout and paint events run before the window is grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/follow-up-plan.png")));
    });
    dialog.Ux_Init(&system(), 0, 101);
    DialogService::showModal(&dialog);
}

GD_INSTANTIATE_DB_TEST(FollowUpDialogScreenshotTest);

} // namespace
