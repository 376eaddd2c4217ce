/*
 * Fills account codes through clsKjType and restores grid layouts, both driven by rows that the
 * tests change in the settings tables. For a code, a row of the program wins over the system
 * setting, and the setting over a built-in default; the code found must be a detail account or the
 * fill stops with a message. Settings have to be written before Ux_Init or RestoreGridLayout is
 * called, since these read them. The grid test uses the same setting helper to steer the number of
 * decimals.
 */
#include "clsKjType.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "AccountSetFixture.h"
#include "DialogService.h"
#include "GridLayout.h"
#include "LayoutFile.h"
#include "ScriptedDialogs.h"
#include "VSFlexGrid.h"

namespace {

class AccountCodesTest : public AccountSetFixture
{
protected:
    // The row must exist already. An UPDATE with a mistyped key would quietly change nothing,
    // which the comparison with 1 turns into a failure.
    void setSetting(const QString& key, const QString& value)
    {
        ASSERT_TRUE(db().Command(QStringLiteral("UPDATE xt_accinformation SET item_value = :v WHERE system_code = 'system' "
                                                "AND item_code = :k"))
                        .bind(QStringLiteral("v"), value)
                        .bind(QStringLiteral("k"), key)
                        .Execute()
                    == 1);
    }
    void setProgramCode(int progId, const QString& caption, const QString& code)
    {
        // Raised before use, so the first row of a test gets autoid 9001 and the next 9002.
        ++m_attributeId;
        ASSERT_GE(db().Command(QStringLiteral("INSERT INTO xt_billattribute (autoid, ProgID, attribute, caption, text) "
                                              "VALUES (:id, :p, 'glcode', :c, :t)"))
                      .bind(QStringLiteral("id"), m_attributeId)
                      .bind(QStringLiteral("p"), progId)
                      .bind(QStringLiteral("c"), caption)
                      .bind(QStringLiteral("t"), code)
                      .Execute(),
                  1);
    }

    int m_attributeId = 9000;
};

TEST_P(AccountCodesTest, CodesComeFromTheProgramThenTheSettingsThenTheDefaults)
{
    setSetting(QStringLiteral("glcode_yh"), QString());  // no setting: the default
    setSetting(QStringLiteral("glcode_ys"), QStringLiteral("1002"));
    setProgramCode(200071, QStringLiteral("现金"), QStringLiteral("1122"));
    setProgramCode(200071, QStringLiteral("会卡积分"), QString());  // empty: falls through
    ScriptedDialogs dialogs;
    clsKjType codes;
    ASSERT_TRUE(codes.Ux_Init(200071, &system()));
    EXPECT_EQ(codes.i会卡金额(), QStringLiteral("1920"));
    EXPECT_EQ(codes.i会卡积分(), QStringLiteral("1921"));
    EXPECT_EQ(codes.i现金(), QStringLiteral("1122"));
    // 信用卡 and 应收帐款 both read 1002, but by different routes: the first is the default behind the
    // emptied glcode_yh, the second comes from glcode_ys. Without that setting 应收帐款 is 1122, as
    // the master data fill further down shows.
    EXPECT_EQ(codes.i信用卡(), QStringLiteral("1002"));
    EXPECT_EQ(codes.i现金折扣(), QStringLiteral("560303"));
    EXPECT_EQ(codes.i应收帐款(), QStringLiteral("1002"));
    EXPECT_EQ(codes.i预收帐款(), QStringLiteral("2203"));

    clsKjType general;  // program 0 asks no program rows
    ASSERT_TRUE(general.Ux_Init(0, &system()));
    EXPECT_EQ(general.i现金(), QStringLiteral("1001"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(AccountCodesTest, ASummaryAccountStopsTheFill)
{
    // 5603 is a summary account; the default 560303 for 现金折扣 lies below it.
    setSetting(QStringLiteral("glcode_xj"), QStringLiteral("5603"));
    ScriptedDialogs dialogs;
    clsKjType codes;
    EXPECT_FALSE(codes.Ux_Init(0, &system()));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("[现金：5603]不是明细级科目，请与供应商联系！"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("提示："));
    EXPECT_EQ(dialogs.last().icon, int(DialogService::Exclamation));
    // The fill goes account by account and does not undo itself. 会卡积分 was done before 现金 and keeps
    // its code, while 现金 and the later 应收帐款 stay empty, so a false result can come with a
    // half-filled object.
    EXPECT_EQ(codes.i会卡积分(), QStringLiteral("1921"));
    EXPECT_EQ(codes.i现金(), QString());
    EXPECT_EQ(codes.i应收帐款(), QString());
}

TEST_P(AccountCodesTest, TheMasterDataFillLeavesPrepaymentsAlone)
{
    setSetting(QStringLiteral("glcode_yus"), QStringLiteral("9999"));  // no such account
    ScriptedDialogs dialogs;
    clsKjType six;
    // ux_Init and Ux_Init are two methods that differ only in the case of the first letter. This
    // one passes over 预收帐款, so the unknown account 9999 goes unnoticed; Ux_Init below stops at it.
    EXPECT_TRUE(six.ux_Init(0, &system()));
    EXPECT_EQ(six.i应收帐款(), QStringLiteral("1122"));
    EXPECT_EQ(six.i预收帐款(), QString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    clsKjType seven;
    EXPECT_FALSE(seven.Ux_Init(0, &system()));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("[预收帐款：9999]不是明细级科目，请与供应商联系！"));
}

// The decimals of numeric grid columns come from the system settings by value kind.
TEST_P(AccountCodesTest, GridDecimalsFollowTheSystemSettings)
{
    setSetting(QStringLiteral("xsprice"), QStringLiteral("4"));
    setSetting(QStringLiteral("xsnumber"), QString());
    const QString file = GetLayoutFileName(QStringLiteral("oEdit200021"), &system());
    for (int col = 1; col <= 2; ++col) {
        const QString key = QStringLiteral("VsCol") + QString::number(col);
        WriteSetting(file, QStringLiteral("VsColDataType"), key, QStringLiteral("5"));
        WriteSetting(file, QStringLiteral("VsColFormat"), key, QStringLiteral("#,##0.00"));
    }
    // Both columns start with the format #,##0.00, so a change must come from the settings. Column
    // 1 ends with four optional decimals, which is xsprice = 4; column 2 is the one whose setting
    // was emptied.
    WriteSetting(file, QStringLiteral("VsColValDataType"), QStringLiteral("VsCol1"), QStringLiteral("3"));
    WriteSetting(file, QStringLiteral("VsColValDataType"), QStringLiteral("VsCol2"), QStringLiteral("1"));
    VSFlexGrid grid;
    // The object name is the prefix of the sections and keys written above, such as VsColFormat
    // and VsCol1.
    grid.setObjectName(QStringLiteral("Vs"));
    grid.setCols(3);
    RestoreGridLayout(file, &grid, false, &system());
    EXPECT_EQ(grid.ColFormat(1), QStringLiteral("#,##0.####"));
    // An empty setting takes the decimals read last in the same restore.
    EXPECT_EQ(grid.ColFormat(2), QStringLiteral("#,##0.####"));

    GridLayoutOptions strict;
    // The same file gives two results: without this option the empty setting is bridged and the
    // restore goes on, with it the restore returns false. Column 1 keeps the format it got before
    // the stop.
    strict.stopOnError = true;
    VSFlexGrid panel;
    panel.setObjectName(QStringLiteral("Vs"));
    panel.setCols(3);
    EXPECT_FALSE(RestoreGridLayout(file, &panel, false, &system(), strict));
    EXPECT_EQ(panel.ColFormat(1), QStringLiteral("#,##0.####"));
    EXPECT_EQ(panel.ColFormat(2), QString());  // the restore ended at the column without a setting
}

GD_INSTANTIATE_DB_TEST(AccountCodesTest);

}  // namespace
