/*
 * Drives the member level form through its boxes, its tree and its file commands, and compares
 * what it shows with the rows of PDMHyjb. Each test starts with an initialised form and an empty
 * level table; levels come from addLevel or, where the form could not make the case, from SQL.
 * Validation refusals are read from the scripted dialogs, while refused deletions arrive as
 * ErrMessage signals in the errors spy. A test that moves in the tree goes through select, since
 * the commands act on the level shown.
 */
#include "MemberFixture.h"

#include "BeforeStatement.h"
#include "HyJb.h"
#include "ValueConverter.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTreeWidget>

#include <memory>

namespace {

class HyJbTest : public MemberFixture
{
protected:
    // A failed ASSERT in the base SetUp leaves only that function, so the failure is asked for
    // here before the form is built. The spy is connected before Init so that errors raised while
    // opening are recorded too.
    void SetUp() override
    {
        MemberFixture::SetUp();
        if (HasFatalFailure())
            return;
        form = std::make_unique<HyJb>();
        errors = std::make_unique<QSignalSpy>(form.get(), &HyJb::ErrMessage);
        ASSERT_TRUE(form->Init(&system(), LevelProgram, 0));
        ASSERT_TRUE(form->Refresh());
    }

    // Runs even when SetUp stopped early, hence the check for a form. The spy goes before the form
    // it watches, and the form is cleared and destroyed before the fixture beneath it is taken
    // down.
    void TearDown() override
    {
        errors.reset();
        if (form)
            form->Clear();
        form.reset();
        MemberFixture::TearDown();
    }

    // The texts of the levels in tree order, without the root that holds them. A tree with no root
    // gives an empty list.
    QStringList nodeTexts() const
    {
        QStringList texts;
        QTreeWidgetItem* root = form->tree()->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
        return texts;
    }

    // Takes the full node text, such as "01 普通会员" for code and name, or "会员级别" for the root.
    // Exactly one node must match. A failed ASSERT leaves only this helper, so the calling test
    // would go on with the old selection.
    void select(const QString& text)
    {
        const auto found = form->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        form->tree()->setCurrentItem(found.first());
        form->DoGetFormStatus();  // shows the selected level as a click does
    }

    // Adds a level with just a code and a name; the other boxes keep what FileNew put there. The
    // answer is that of FileSave, and the saved level is then the selected one.
    bool addLevel(const QString& code, const QString& name)
    {
        EXPECT_TRUE(form->FileNew());
        type(form->box(HyJb::CodeBox), code);
        type(form->box(HyJb::NameBox), name);
        return form->FileSave();
    }

    // The text of the latest ErrMessage, or an empty string when there was none. The spy is not
    // emptied between steps, so an error from an earlier step of the same test can still be the
    // one returned.
    QString lastError() const { return errors->isEmpty() ? QString() : errors->last().at(0).toString(); }

    std::unique_ptr<HyJb> form;
    std::unique_ptr<QSignalSpy> errors;
};

TEST_P(HyJbTest, NewLevelStartsAtFullRatesAndIsSavedPermanent)
{
    ScriptedDialogs dialogs;
    QSignalSpy messages(form.get(), &HyJb::Message);
    // The tree is locked while a level is being added, so the selection cannot change under the
    // unsaved boxes; a successful save opens it again.
    ASSERT_TRUE(form->FileNew());
    for (int box : {HyJb::SalesDiscountBox, HyJb::SalesPointsBox, HyJb::ServiceDiscountBox, HyJb::ServicePointsBox})
        EXPECT_EQ(form->box(box)->Text(), QStringLiteral("100"));
    EXPECT_FALSE(form->tree()->isEnabled());
    type(form->box(HyJb::CodeBox), QStringLiteral("01"));
    type(form->box(HyJb::NameBox), QStringLiteral("普通会员"));
    type(form->box(HyJb::SalesDiscountBox), QStringLiteral("95"));
    type(form->box(HyJb::OpeningValueBox), QStringLiteral("500"));
    // The blanks around the remark are there to show that it is stored trimmed.
    form->findChild<QPlainTextEdit*>(QStringLiteral("txt(0)"))->setPlainText(QStringLiteral(" 九五折 "));
    EXPECT_FALSE(form->IsDirty()) << "closing the window never asks to save";
    ASSERT_TRUE(form->FileSave()) << lastError().toStdString();

    EXPECT_TRUE(form->tree()->isEnabled());
    EXPECT_GT(form->GetID(), 0);
    const Recordset rs = db().Command(QStringLiteral("select * from PDMHyjb")).Recordset();
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(QStringLiteral("会员级别ID")).toInt(), form->GetID());
    // The validity is never typed; 0 is stored for it, which the form shows as 永久.
    EXPECT_EQ(rs.Fields(QStringLiteral("有效期")).toInt(), 0);
    EXPECT_EQ(rs.Fields(QStringLiteral("销售折扣系数")).toDouble(), 95);
    EXPECT_EQ(rs.Fields(QStringLiteral("服务积分系数")).toDouble(), 100);
    EXPECT_EQ(rs.Fields(QStringLiteral("初始储值")).toDouble(), 500);
    EXPECT_EQ(rs.Fields(QStringLiteral("备注")).toString(), QStringLiteral("九五折"));
    EXPECT_EQ(nodeTexts(), QStringList{QStringLiteral("01 普通会员")});
    EXPECT_EQ(form->tree()->currentItem()->text(0), QStringLiteral("01 普通会员"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(messages.count(), 0) << "the window puts nothing in the status bar";
}

// A number the box refuses is not saved as the number it begins with, nor one outside what the box
// means: a discount outside 0 to 100, an amount below zero or with a third decimal.
TEST_P(HyJbTest, ANumberTheBoxRefusesStopsTheSave)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(form->FileNew());
    type(form->box(HyJb::CodeBox), QStringLiteral("01"));
    type(form->box(HyJb::NameBox), QStringLiteral("普通会员"));
    const struct {
        int box;
        const char* typed;
    } refused[] = {
        {HyJb::SalesDiscountBox, "95x"},   {HyJb::SalesDiscountBox, "120"}, {HyJb::ServicePointsBox, "-1"},
        {HyJb::CardPriceBox, "-1"},        {HyJb::OpeningValueBox, "12.345"}, {HyJb::OpeningValueBox, "100,5"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.typed);
        // Counting the dialogs before each row shows that a refusal raises exactly one, and its
        // text must begin with the caption of the box just typed into. The form stays in the same
        // unsaved level throughout.
        const qsizetype before = dialogs.shown().size();
        type(form->box(row.box), QString::fromUtf8(row.typed));
        EXPECT_FALSE(form->FileSave());
        ASSERT_EQ(dialogs.shown().size(), before + 1);
        EXPECT_EQ(dialogs.last().text, form->box(row.box)->Caption().trimmed() + QStringLiteral("输入有误，请重新输入！"));
        EXPECT_EQ(number(QStringLiteral("select count(*) from PDMHyjb")), 0);
    }

    // The card price and opening value boxes are not typed into again after their refusals, so the
    // save below passes only if the refused entries no longer count.
    type(form->box(HyJb::SalesDiscountBox), QStringLiteral("95"));
    type(form->box(HyJb::ServicePointsBox), QStringLiteral("200"));  // a level may earn double points
    ASSERT_TRUE(form->FileSave()) << lastError().toStdString();
    EXPECT_EQ(number(QStringLiteral("select 销售折扣系数 from PDMHyjb")), 95);
    EXPECT_EQ(number(QStringLiteral("select 服务积分系数 from PDMHyjb")), 200);
}

// The numbers are kept to the four decimals of their columns, the same on both backends, and
// shown again as kept; the amounts have two.
TEST_P(HyJbTest, NumbersAreKeptToFourDecimals)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(form->FileNew());
    type(form->box(HyJb::CodeBox), QStringLiteral("01"));
    type(form->box(HyJb::NameBox), QStringLiteral("普通会员"));
    type(form->box(HyJb::OpeningPointsBox), QStringLiteral("12.3457"));
    type(form->box(HyJb::OpeningValueBox), QStringLiteral("12.35"));
    type(form->box(HyJb::CardPriceBox), QStringLiteral("0.1"));
    type(form->box(HyJb::SalesDiscountBox), QStringLiteral("87.5"));
    ASSERT_TRUE(form->FileSave()) << lastError().toStdString();

    const Recordset rs = db().Command(QStringLiteral("select 初始积分,初始储值,售卡金额,销售折扣系数 from PDMHyjb")).Recordset();
    // Money counts in ten-thousandths here: 12.3457 is 123457 units, 12.35 is 123500, 0.1 is 1000
    // and 87.5 is 875000. Comparing units avoids the rounding of a double.
    EXPECT_EQ(rs.money(QStringLiteral("初始积分")), Money::fromUnits(123457));
    EXPECT_EQ(rs.money(QStringLiteral("初始储值")), Money::fromUnits(123500));
    EXPECT_EQ(rs.money(QStringLiteral("售卡金额")), Money::fromUnits(1000));
    EXPECT_EQ(rs.money(QStringLiteral("销售折扣系数")), Money::fromUnits(875000));
    // Selecting the node loads the level from what was stored, so the texts below have made the
    // whole round trip and must come back without padding zeros.
    select(QStringLiteral("01 普通会员"));
    EXPECT_EQ(form->box(HyJb::OpeningPointsBox)->Text(), QStringLiteral("12.3457"));
    EXPECT_EQ(form->box(HyJb::OpeningValueBox)->Text(), QStringLiteral("12.35"));
    EXPECT_EQ(form->box(HyJb::CardPriceBox)->Text(), QStringLiteral("0.1"));
    EXPECT_EQ(form->box(HyJb::SalesDiscountBox)->Text(), QStringLiteral("87.5"));
}

TEST_P(HyJbTest, CancelShowsWhatTheTreeSelects)
{
    ASSERT_TRUE(addLevel(QStringLiteral("01"), QStringLiteral("普通会员")));
    // addLevel leaves the new level selected, so the root is chosen first: a cancelled addition
    // must return to the empty boxes of the root, not to the last level shown.
    select(QStringLiteral("会员级别"));
    ASSERT_TRUE(form->FileNew());
    type(form->box(HyJb::CodeBox), QStringLiteral("02"));
    ASSERT_TRUE(form->FileCancel());
    EXPECT_EQ(form->GetID(), 0) << "the root shows no level";
    EXPECT_EQ(form->box(HyJb::CodeBox)->Text(), QString());
    EXPECT_TRUE(form->tree()->isEnabled());

    select(QStringLiteral("01 普通会员"));
    ASSERT_TRUE(form->FileEdit());
    // This time a level is selected, so the cancel must bring back its stored name in place of the
    // typed one.
    type(form->box(HyJb::NameBox), QStringLiteral("改名"));
    ASSERT_TRUE(form->FileCancel());
    EXPECT_EQ(form->box(HyJb::NameBox)->Text(), QStringLiteral("普通会员"));
}

TEST_P(HyJbTest, TreeIsOrderedByIdAndShowsValidity)
{
    // The identifiers run against the codes: level 1 has code 09 and level 2 has code 01. Sorting
    // by code would give the reverse of the order expected below. The rows bypass the form, so it
    // needs a Refresh to show them.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称, 有效期) VALUES "
                                    "(2, '01', '银卡', 12), (1, '09', '普通', 0)")));
    ASSERT_TRUE(form->Refresh());
    EXPECT_EQ(nodeTexts(), (QStringList{QStringLiteral("09 普通"), QStringLiteral("01 银卡")}));
    // After a Refresh the root is selected, which counts as no level and gives the identifier 0.
    EXPECT_EQ(form->GetID(), 0);
    EXPECT_EQ(form->tree()->currentItem()->text(0), QStringLiteral("会员级别"));

    select(QStringLiteral("01 银卡"));
    EXPECT_EQ(form->GetID(), 2);
    EXPECT_EQ(form->box(HyJb::ValidityBox)->Text(), QStringLiteral("12个月"));
    EXPECT_EQ(form->box(HyJb::CodeBox)->Text(), QStringLiteral("01"));
    select(QStringLiteral("09 普通"));
    EXPECT_EQ(form->box(HyJb::ValidityBox)->Text(), QStringLiteral("永久"));
}

TEST_P(HyJbTest, EditKeepsItsOwnCodeAndRefusesAnotherLevels)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(addLevel(QStringLiteral("01"), QStringLiteral("普通会员")));
    ASSERT_TRUE(addLevel(QStringLiteral("02"), QStringLiteral("银卡会员")));
    // The validity is set by SQL and the level selected again afterwards, so that the form holds
    // 24 before the edit. A save that wrote the default of a new level would turn it back to 0.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE PDMHyjb SET 有效期 = 24 WHERE 级别编号 = '02'")));
    select(QStringLiteral("02 银卡会员"));

    ASSERT_TRUE(form->FileEdit());
    // The code 02 is left as it is, so this save also shows that a level is not taken for a
    // duplicate of itself.
    type(form->box(HyJb::ServiceDiscountBox), QStringLiteral("85"));
    ASSERT_TRUE(form->FileSave()) << lastError().toStdString();
    EXPECT_EQ(number(QStringLiteral("select 服务折扣系数 from PDMHyjb where 级别编号='02'")), 85);
    EXPECT_EQ(number(QStringLiteral("select 有效期 from PDMHyjb where 级别编号='02'")), 24);  // the hidden box keeps it

    const struct
    {
        int box;
        QString typed;
        QString refusal;
    } cases[] = {
        {HyJb::CodeBox, QStringLiteral("01"), QStringLiteral("级别编号重复,请检查!")},
        {HyJb::NameBox, QStringLiteral("普通会员"), QStringLiteral("级别名称重复,请检查!")},
        {HyJb::CodeBox, QString(), QStringLiteral("没有具体的级别编号,请录入!")},
        {HyJb::NameBox, QString(), QStringLiteral("没有具体的级别名称,请录入!")},
    };
    // Each case selects the stored level anew and ends with a cancel, so a refused entry cannot
    // carry over into the next case.
    for (const auto& c : cases) {
        select(QStringLiteral("02 银卡会员"));
        ASSERT_TRUE(form->FileEdit());
        type(form->box(c.box), c.typed);
        EXPECT_FALSE(form->FileSave());
        EXPECT_EQ(dialogs.last().text, c.refusal);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("提示："));
        ASSERT_TRUE(form->FileCancel());
    }
    // One row still holding both the old code and the old name shows that none of the four refused
    // saves wrote anything.
    EXPECT_EQ(number(QStringLiteral("select count(*) from PDMHyjb where 级别编号='02' and 级别名称='银卡会员'")), 1);
}

// Another workstation saves a level of the code after this window's check before its save: the code
// is asked again under its lock inside the save, refused in words that name it, nothing stored, and
// the window keeps what its clerk typed.
TEST_P(HyJbTest, ACodeAnotherWorkstationSavedMeanwhileIsNamed)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(form->FileNew());
    type(form->box(HyJb::CodeBox), QStringLiteral("02"));
    type(form->box(HyJb::NameBox), QStringLiteral("金卡会员"));
    // A connection of its own lets the second level be stored independently of whatever
    // transaction the form's save has open.
    const std::unique_ptr<Database> other = testDb().openAnother();
    {
        // The inserted level shares the code 02 but has another name, so only the code can clash.
        // The block ends the hook before the counting statement below, and ran() tells a hook that
        // never fired from a save that failed for another reason.
        BeforeStatement meanwhile(db(), QStringLiteral("级别名称="), [&other] {
            EXPECT_EQ(other->Command(QStringLiteral("INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称) VALUES (90, '02', '银卡会员')"))
                          .Execute(),
                      1);
        });
        EXPECT_FALSE(form->FileSave());
        EXPECT_TRUE(meanwhile.ran());
    }
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("级别编号[02]已经被其他用户使用：本次的修改没有保存，请修改后再试。")});
    // The one row is the other workstation's; a count of 2 would mean that the refused level was
    // stored as well.
    EXPECT_EQ(number(QStringLiteral("select count(*) from PDMHyjb")), 1);
    EXPECT_EQ(form->state(), CardForm::State::Adding);
    EXPECT_EQ(form->box(HyJb::NameBox)->Text(), QStringLiteral("金卡会员"));
}

TEST_P(HyJbTest, EditWithoutALevelIsRefused)
{
    ScriptedDialogs dialogs;
    // The table is empty after SetUp and the root is selected, so there is no level to edit.
    EXPECT_FALSE(form->FileEdit());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("无选择项目,不能进行编辑!"));
}

TEST_P(HyJbTest, DeleteRefusesTheRootAndLevelsInUse)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(addLevel(QStringLiteral("01"), QStringLiteral("普通会员")));
    ASSERT_TRUE(addLevel(QStringLiteral("02"), QStringLiteral("银卡会员")));

    // The second addLevel left 02 selected, so the root has to be chosen before its deletion can
    // be tried.
    select(QStringLiteral("会员级别"));
    EXPECT_FALSE(form->FileDelete());
    EXPECT_EQ(lastError(), QStringLiteral("根节点不能删除，请检查后重试!"));
    EXPECT_EQ(errors->last().at(1).toInt(), 4);

    // A cancelled membership still names its level.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmhy SET 会员级别ID = (SELECT 会员级别ID FROM PDMHyjb WHERE 级别编号='02') WHERE 会员ID = 13")));
    select(QStringLiteral("02 银卡会员"));
    EXPECT_FALSE(form->FileDelete());
    EXPECT_EQ(lastError(), QStringLiteral("当前会员级别已有会员使用，不能删除!"));
    // Both refusals come as ErrMessage before the question whether to delete is put, so no dialog
    // may have appeared.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(number(QStringLiteral("select count(*) from PDMHyjb")), 2);
}

TEST_P(HyJbTest, DeleteAsksAndRemovesTheLevelAndItsNode)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(addLevel(QStringLiteral("01"), QStringLiteral("普通会员")));
    ASSERT_TRUE(addLevel(QStringLiteral("02"), QStringLiteral("银卡会员")));
    select(QStringLiteral("01 普通会员"));

    dialogs.answer(DialogService::No);
    // Answering No is not a failure: FileDelete still gives true, and only the unchanged count
    // shows that nothing was removed.
    EXPECT_TRUE(form->FileDelete());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("01 普通会员是否删除当前记录:"));
    EXPECT_EQ(number(QStringLiteral("select count(*) from PDMHyjb")), 2);

    dialogs.answer(DialogService::Yes);
    EXPECT_TRUE(form->FileDelete());
    EXPECT_EQ(number(QStringLiteral("select count(*) from PDMHyjb where 级别编号='01'")), 0);
    EXPECT_EQ(nodeTexts(), QStringList{QStringLiteral("02 银卡会员")});
    // With one row left, the query can only give the level 02, so the form must have moved on to
    // it and not kept the deleted identifier.
    EXPECT_EQ(form->GetID(), ValueConverter::ToLong(scalar(QStringLiteral("select 会员级别ID from PDMHyjb"))));
}

TEST_P(HyJbTest, FindAsksForANodeNameWhateverTheEditorsCriteria)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(addLevel(QStringLiteral("01"), QStringLiteral("普通会员")));
    ASSERT_TRUE(addLevel(QStringLiteral("02"), QStringLiteral("银卡会员")));
    select(QStringLiteral("会员级别"));
    dialogs.answerInput(QStringLiteral("银卡"));
    // The criteria ask for code 01 while the scripted answer is 银卡, so ending on level 02 shows
    // that the typed name decides. 银卡 is only part of the node text "02 银卡会员", so a partial match
    // is enough.
    EXPECT_TRUE(form->Find(QVariantList{QVariantList{}, QVariantList{QVariantList{QStringLiteral("01"), QStringLiteral("级别编号=")}}}));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("输入要查找的节点名称:"));
    EXPECT_EQ(form->box(HyJb::NameBox)->Text(), QStringLiteral("银卡会员"));
    EXPECT_EQ(form->tree()->currentItem()->text(0), QStringLiteral("02 银卡会员"));
}

// TEST_P only describes the tests; without this instantiation none of them would run.
GD_INSTANTIATE_DB_TEST(HyJbTest);

} // namespace
