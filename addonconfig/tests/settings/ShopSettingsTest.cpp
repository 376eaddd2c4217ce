/*
 * Drives the settings window through clsParameter against a real account set and compares the
 * stored rows before and after. A typical test puts known values in place with setRows(), lets
 * run() open the window and work on it in a callback, then reads the tables with rows().
 * ScriptedDialogs runs the callback while the window is up and records what was shown, from which
 * lastBox() takes the latest message. Tests that rename a table give it its name back before they
 * end.
 */
#include "AccountSetFixture.h"
#include "Button2.h"
#include "DialogService.h"
#include "ErrorInfo.h"
#include "ExtPluginParameters.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "clsParameter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// The add-on as a type-230 menu item runs it: parameters, Init, Action (the window, worked on
// while it is up), Clear. Rows are read straight from the account set before and after.
class ShopSettingsTest : public AccountSetFixture
{
protected:
    // A snapshot of the stored settings. The comparison covers every field, so a save that
    // disturbs a neighbouring setting fails the test as well.
    struct Rows
    {
        QString days;           // "<none>" when there is no row
        QList<int> fetchModes;  // 500005, 500013, 500052
        QString merged;

        bool operator==(const Rows&) const = default;
    };

    // The keys are written out here and not taken from the code under test, so a wrong key over
    // there shows as a difference.
    Rows rows()
    {
        Rows r;
        ::Recordset days = db().Command(QStringLiteral(
                                            "SELECT item_value FROM xt_accinformation WHERE system_code = 'COP' AND item_code = 'byyj'"))
                               .Recordset();
        // Looks for a record instead of calling Scalar(), so that a missing row and an empty
        // stored text give different results.
        r.days = days.isValid() && !days.Eof() ? days.Fields(0).toString() : QStringLiteral("<none>");
        // One query per program keeps the list in this fixed order, whatever order the table would
        // return its rows in.
        for (int program : {500005, 500013, 500052}) {
            r.fetchModes << db().Command(QStringLiteral("SELECT fetchPrice FROM xt_objects WHERE ProgID = :p"))
                                .bind(QStringLiteral(":p"), program)
                                .Scalar()
                                .toInt();
        }
        r.merged = db().Command(QStringLiteral("SELECT text FROM xt_billattribute WHERE ProgID = 500042 AND "
                                               "attribute = '员工多选' AND caption = '合并显示'"))
                       .Scalar()
                       .toString();
        return r;
    }

    // Only updates, so the rows have to exist already. A failed ASSERT leaves this function but
    // not the test that called it.
    void setRows(const QString& days, const QList<int>& modes, const QString& merged)
    {
        ASSERT_GE(db().Command(QStringLiteral("UPDATE xt_accinformation SET item_value = :v WHERE system_code = 'COP' "
                                              "AND item_code = 'byyj'"))
                      .bind(QStringLiteral(":v"), days)
                      .Execute(),
                  0);
        const int programs[] = {500005, 500013, 500052};
        // Mode i belongs to program i, so the list needs three entries: {4, 4, 6} gives 500052 the
        // mode 6.
        for (int i = 0; i < 3; ++i) {
            ASSERT_GE(db().Command(QStringLiteral("UPDATE xt_objects SET fetchPrice = :m WHERE ProgID = :p"))
                          .bind(QStringLiteral(":m"), modes.at(i))
                          .bind(QStringLiteral(":p"), programs[i])
                          .Execute(),
                      0);
        }
        ASSERT_GE(db().Command(QStringLiteral("UPDATE xt_billattribute SET text = :t WHERE ProgID = 500042 AND "
                                              "attribute = '员工多选' AND caption = '合并显示'"))
                      .bind(QStringLiteral(":t"), merged)
                      .Execute(),
                  0);
    }

    // Runs the add-on; `work` gets the window while it is up.
    bool run(const std::function<void(QWidget*)>& work)
    {
        clsParameter addon;
        ExtPluginParameters* parameters = addon.Parameters();
        parameters->Add(QStringLiteral("ProgID"), QString(), 100061);
        parameters->Add(QStringLiteral("Caption"), QString(), QStringLiteral("系统参数设置"));
        EXPECT_TRUE(addon.Init(&system()));
        // Has to be set before Action(), which does not return until the window has closed.
        dialogs.onModal([&](QWidget* window) { work(window); });
        const bool acted = addon.Action(QStringLiteral("anything"));
        // Clear() answers false after a normal run too, so false is the expected result here and
        // no sign of trouble.
        EXPECT_FALSE(addon.Clear());
        EXPECT_TRUE(addon.Error()->Description().isEmpty());
        return acted;
    }

    // The name has to equal the object name given in buildControls(), brackets included, as in
    // "txt(0)". A miss is reported with the name and gives null.
    template <typename T>
    static T* child(QWidget* window, const char* name)
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    // Clicks the button instead of calling btnSave_Click(), so the signal connection is tested
    // along with the save.
    static void save(QWidget* window)
    {
        QTest::mouseClick(child<Button2>(window, "btnSave"), Qt::LeftButton);
    }

    // The last message box shown (the window itself is recorded too, when it closes).
    ShownDialog lastBox() const
    {
        // Goes from the newest dialog to the oldest, so the first message box met is the latest.
        // With none shown, an empty ShownDialog is returned.
        for (auto it = dialogs.shown().crbegin(); it != dialogs.shown().crend(); ++it) {
            if (it->kind == ShownDialog::MessageBox)
                return *it;
        }
        return {};
    }

    ScriptedDialogs dialogs;
};

// Covers both ends of the range: "0" falls back to 15, "360" is still accepted and "361" falls
// back again. "12ab" shows the difference between the number stored, 12, and the text left in the
// box.
TEST_P(ShopSettingsTest, TheReminderDaysAreKeptWithinAYear)
{
    struct Row
    {
        const char* typed;
        const char* stored;
        const char* shownAfter;
    };
    const Row cases[] = {
        {"0", "15", "15"},     {"-3", "15", "15"},   {"", "15", "15"},       {"abc", "15", "15"},
        {"360", "360", "360"}, {"361", "15", "15"},  {"7.5", "7.5", "7.5"},  {"12ab", "12", "12ab"},
        {"30", "30", "30"},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.typed);
        // No case expects 20 to be stored, so a save that wrote nothing would be noticed in each
        // of them.
        setRows(QStringLiteral("20"), {4, 4, 4}, QStringLiteral("0"));
        const Rows before = rows();
        EXPECT_TRUE(run([&](QWidget* window) {
            QLineEdit* days = child<QLineEdit>(window, "txt(0)");
            EXPECT_EQ(days->text(), QStringLiteral("20"));
            days->setText(QString::fromUtf8(c.typed));
            save(window);
            EXPECT_EQ(days->text(), QString::fromUtf8(c.shownAfter));
        }));
        // The expected state is the earlier snapshot with the days alone replaced, so the modes
        // and the merged text must come through unchanged.
        Rows expected = before;
        expected.days = QString::fromUtf8(c.stored);
        EXPECT_EQ(rows(), expected) << rows().days.toStdString();
        // An entry that was corrected to 15 is reported as a plain success, with the same box as
        // an accepted one.
        EXPECT_EQ(lastBox().text, QStringLiteral("保存参数设置成功！"));
        EXPECT_EQ(lastBox().title, QStringLiteral("提示:"));
        EXPECT_EQ(lastBox().icon, int(DialogService::Information));
    }
}

// Each case stores its modes and merged text, checks how the boxes open, applies its change and
// saves. Modes 3, 4, 5 add up to 12 just as 4, 4, 4 do, so that case tells a count of matching
// rows from a sum.
TEST_P(ShopSettingsTest, ThePriceAndDispatchBoxesOpenFromTheRowsAndWriteAllThree)
{
    struct Row
    {
        const char* name;
        QList<int> modes;
        const char* merged;
        bool priceTicked, mergedTicked;
        std::function<void(QWidget*)> change;
        QList<int> savedModes;
        const char* savedMerged;
    };
    // Even without a change a save rewrites the values, which is how 4, 4, 6 become 6, 6, 6.
    const auto none = [](QWidget*) {};
    // toggle() flips the state the window opened with, so the same change ticks the box in one
    // case and clears it in another.
    const auto togglePrice = [](QWidget* w) { child<QCheckBox>(w, "chk(0)")->toggle(); };
    const auto toggleMerged = [](QWidget* w) { child<QCheckBox>(w, "chk(1)")->toggle(); };
    // The box reads as its caption says: ticked, the three forms take the customer's latest price
    // (mode 4); clear, the list price (any mode beyond the customer's price rules, written as 6).
    const Row cases[] = {
        {"4,4,4 ticks the price box", {4, 4, 4}, "1", true, true, none, {4, 4, 4}, "1"},
        {"6,6,6 opens clear and keeps the list price", {6, 6, 6}, "0", false, false, none, {6, 6, 6}, "0"},
        {"4,4,6 leaves it clear and saves 6", {4, 4, 6}, "0", false, false, none, {6, 6, 6}, "0"},
        {"other modes are overwritten", {1, 2, 3}, "0", false, false, none, {6, 6, 6}, "0"},
        {"three adding up to 12 are not all 4", {3, 4, 5}, "0", false, false, none, {6, 6, 6}, "0"},
        {"ticking writes 4", {6, 6, 6}, "0", false, false, togglePrice, {4, 4, 4}, "0"},
        {"clearing writes 6", {4, 4, 4}, "0", true, false, togglePrice, {6, 6, 6}, "0"},
        {"merging writes 1", {4, 4, 4}, "0", true, false, toggleMerged, {4, 4, 4}, "1"},
        {"unmerging writes 0", {4, 4, 4}, "1", true, true, toggleMerged, {4, 4, 4}, "0"},
        {"a value other than 0 or 1 opens clear", {4, 4, 4}, "2", true, false, none, {4, 4, 4}, "0"},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        setRows(QStringLiteral("15"), c.modes, QString::fromLatin1(c.merged));
        run([&](QWidget* window) {
            EXPECT_EQ(child<QCheckBox>(window, "chk(0)")->isChecked(), c.priceTicked);
            EXPECT_EQ(child<QCheckBox>(window, "chk(1)")->isChecked(), c.mergedTicked);
            c.change(window);
            save(window);
        });
        // The days are compared as text: "15" is read, parsed, written and has to come back as
        // "15".
        EXPECT_EQ(rows(), (Rows{QStringLiteral("15"), c.savedModes, QString::fromLatin1(c.savedMerged)}));
    }
}

// The empty field counts as out of range, so the save puts 15 into the box. The update then
// matches no row, which is not treated as a failure, and the other statements go on to the commit.
TEST_P(ShopSettingsTest, WithoutTheReminderRowNothingIsStoredAndSuccessIsReported)
{
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_accinformation WHERE system_code = 'COP' AND item_code = 'byyj'")));
    run([&](QWidget* window) {
        QLineEdit* days = child<QLineEdit>(window, "txt(0)");
        EXPECT_EQ(days->text(), QString());
        save(window);
        EXPECT_EQ(days->text(), QStringLiteral("15"));
    });
    EXPECT_EQ(rows().days, QStringLiteral("<none>"));
    // Searches by item_code alone, so a row inserted under another section would be found too.
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM xt_accinformation WHERE item_code = 'byyj'")).Scalar().toInt(), 0);
    EXPECT_EQ(lastBox().text, QStringLiteral("保存参数设置成功！"));
}

TEST_P(ShopSettingsTest, AStatementThatFailsIsReportedAndNothingChanges)
{
    setRows(QStringLiteral("20"), {4, 4, 4}, QStringLiteral("0"));
    const Rows before = rows();
    // The last of the three statements fails: the first two must not stay.
    run([&](QWidget* window) {
        // Renamed only now that the window is up: done earlier, the read would fail and the window
        // would not open at all.
        ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE xt_billattribute RENAME TO xt_billattribute_away")));
        // Differs from the stored 20, so the first statement changes a value that has to be undone
        // when the third one fails.
        child<QLineEdit>(window, "txt(0)")->setText(QStringLiteral("45"));
        child<QCheckBox>(window, "chk(0)")->setChecked(true);
        save(window);
    });
    // The table needs its name back before rows() reads from it below.
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE xt_billattribute_away RENAME TO xt_billattribute")));
    EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("保存参数设置失败："))) << lastBox().text.toStdString();
    // The message must be longer than its fixed beginning, which shows that a reason from the
    // database follows it.
    EXPECT_GT(lastBox().text.size(), QStringLiteral("保存参数设置失败：").size());
    EXPECT_EQ(lastBox().title, QStringLiteral("错误:"));
    // Goes through every dialog, because lastBox() would miss a success message shown before the
    // failure.
    for (const ShownDialog& shown : dialogs.shown())
        EXPECT_NE(shown.text, QStringLiteral("保存参数设置成功！"));
    EXPECT_EQ(rows(), before);
}

TEST_P(ShopSettingsTest, AFailedReadKeepsTheWindowShut)
{
    // The dispatch setting is the last one read, so the first two queries succeed before the
    // exception.
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE xt_billattribute RENAME TO xt_billattribute_away")));
    // Set up by hand and not through run(), whose checks after Action() would be skipped by the
    // exception.
    clsParameter addon;
    ASSERT_TRUE(addon.Init(&system()));
    EXPECT_THROW(addon.Action(QString()), std::runtime_error);
    // Neither the window nor a message box may have appeared; the exception is the one report of
    // the failure.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    addon.Clear();
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE xt_billattribute_away RENAME TO xt_billattribute")));
}

TEST_P(ShopSettingsTest, TheAddonAnswersItsCallers)
{
    clsParameter addon;
    EXPECT_EQ(addon.Author(), QStringLiteral("Veltrasoft"));
    EXPECT_EQ(addon.FriendlyName(), addon.Description());
    EXPECT_TRUE(addon.FriendlyName().endsWith(QStringLiteral("系统参数设置")));
    EXPECT_FALSE(addon.Configure());
    EXPECT_FALSE(addon.Help());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The cast relies on the Q_INTERFACES entry in the class: inheriting from the interface alone
    // would give null here.
    EXPECT_TRUE(qobject_cast<IExtPluginUI*>(&addon));
}

// Cases written with TEST_P need an instantiation that supplies their parameter; without one they
// would not run.
GD_INSTANTIATE_DB_TEST(ShopSettingsTest);

} // namespace
