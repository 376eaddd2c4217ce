/*
 * Drives a card form and its list against two small tables, gd_card and gd_card_line, and compares
 * what the form shows with what the database holds. Actions go through the form's own methods; the
 * answers to its questions are scripted beforehand, and the messages it sends are kept by a
 * recording host. Switches on the test card make single steps of a save or delete fail, so that
 * rollback can be seen. The form alternates between viewing, adding and editing, and most actions
 * depend on that state. Several tests end by asking the tables directly, as the form's own view
 * could hide a wrong write.
 */
#include "TestForms.h"

#include <gtest/gtest.h>

#include "AccountSetFixture.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "ParameterCollection.h"
#include "RecordingHost.h"
#include "ScriptedDialogs.h"
#include "VSFlexGrid.h"

#include <memory>
#include <vector>

namespace {

// The criteria are a pair of lists, filter first and find second, each entry holding a value and a
// column with its operator. For "A01" and "code=" the result is {{}, {{"A01", "code="}}}.
QVariant findArray(const QString& value, const QString& fieldAndOperator)
{
    return QVariantList{QVariantList{}, QVariantList{QVariantList{value, fieldAndOperator}}};
}

// The mirror image of findArray: the criterion sits in the first list and the find part stays
// empty.
QVariant filterArray(const QString& value, const QString& fieldAndOperator)
{
    return QVariantList{QVariantList{QVariantList{value, fieldAndOperator}}, QVariantList{}};
}

class CardFormTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The user is signed in before a test opens a form.
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        ASSERT_TRUE(exec(QStringLiteral("create table gd_card (id integer primary key, code varchar(20), name varchar(40))")));
        ASSERT_TRUE(exec(QStringLiteral("create table gd_card_line (id integer primary key, card integer, item varchar(20))")));
        addCard(1, QStringLiteral("A01"), QStringLiteral("甲"));
        addCard(2, QStringLiteral("A02"), QStringLiteral("乙"));
        addCard(3, QStringLiteral("B01"), QStringLiteral("丙"));
        // Card 1 alone gets lines, 11 and 12, so the save and delete tests that look at lines open
        // that card.
        for (int line : {11, 12})
            exec(QStringLiteral("insert into gd_card_line (id, card, item) values (%1, 1, 'x')").arg(line));
    }

    void addCard(int id, const QString& code, const QString& name)
    {
        // The two texts go into one arg() call, which replaces both places at once; chained calls
        // would expand a %3 inside the code. The row bypasses the form, so an open card does not
        // learn of it, which the test of records added elsewhere relies on.
        exec(QStringLiteral("insert into gd_card (id, code, name) values (%1, '%2', '%3')").arg(id).arg(code, name));
    }

    int count(const QString& sql)
    {
        return db().Command(sql).Scalar().toInt();
    }

    // Opened as the editor opens a card from its list (lProgID) or from the menu.
    TestCard& open(qint64 openedFor = 0, bool fromList = true)
    {
        // Replaces the card of an earlier call and destroys it, so a reference returned before
        // must not be used after a second open().
        card = std::make_unique<TestCard>();
        // Watched before Init, so that what the card sends while it is being opened can reach the
        // host too.
        host.watch(card.get());
        ParameterCollection parameters;
        // The program given here becomes the sender number of the card's messages. Without it the
        // card signs with TestCard::Program.
        if (fromList)
            parameters.Add(QStringLiteral("lProgID"), TestList::Program);
        card->setDesignParameters(&parameters);
        // With openedFor 0 the card ends up on the last record, id 3 in the fixture's data; with 1
        // it shows that record and counts it as 1/1. EXPECT is used since a fatal assertion needs
        // a function that returns void.
        EXPECT_TRUE(card->Init(&system(), TestCard::Program, int(openedFor)));
        card->Refresh();
        return *card;
    }

    // Declared before the card and therefore destroyed after it, so the host is still there while
    // the card is torn down.
    RecordingHost host;
    std::unique_ptr<TestCard> card;
};

// --- the state machine --------------------------------------------------------------------------

enum class Start { Shown, Empty, Adding, Editing };
// The failure trace prints the position in this list: action 2 is Save, action 7 is Filter.
// Inserting a value shifts those numbers.
enum class Act { New, Edit, Save, Cancel, Delete, Next, Find, Filter };

// One row of the state table: bring a fresh card to start, carry out act, then compare the return
// value, the boxes shown and the state reached.
struct Transition
{
    Start start;
    Act act;
    bool result;
    const char* message;  // the message box shown; empty: none
    CardForm::State after;
};

const char* startName(Start s)
{
    switch (s) {
    case Start::Shown: return "viewing a record";
    case Start::Empty: return "viewing nothing";
    case Start::Adding: return "adding";
    case Start::Editing: return "editing";
    }
    // Reached only by a value outside the enum, since the switch covers the four names.
    return "";
}

TEST_P(CardFormTest, EachActionIsAllowedOrRefusedByTheState)
{
    using S = CardForm::State;
    // The trailing space belongs to the text and is compared as well.
    const char* noRecord = "没有具体的往来数据，不能编辑! ";
    // Find and Filter are not listed for the Empty start; the other three starts have all eight
    // actions. Points that are easy to miss: Cancel succeeds even when nothing is being entered,
    // New is accepted in the middle of an edit, and Delete, Next, Find and Filter are refused
    // without a box while a record is entered.
    const Transition table[] = {
        {Start::Shown, Act::New, true, "", S::Adding},
        {Start::Shown, Act::Edit, true, "", S::Editing},
        {Start::Shown, Act::Save, false, "", S::Viewing},
        {Start::Shown, Act::Cancel, true, "", S::Viewing},
        {Start::Shown, Act::Delete, false, "是否删除当前记录:", S::Viewing},
        {Start::Shown, Act::Next, true, "", S::Viewing},
        {Start::Shown, Act::Find, true, "", S::Viewing},
        {Start::Shown, Act::Filter, true, "", S::Viewing},
        {Start::Empty, Act::New, true, "", S::Adding},
        {Start::Empty, Act::Edit, false, noRecord, S::Viewing},
        {Start::Empty, Act::Save, false, "", S::Viewing},
        {Start::Empty, Act::Cancel, true, "", S::Viewing},
        {Start::Empty, Act::Delete, false, "没有可删除的记录!", S::Viewing},
        {Start::Empty, Act::Next, true, "", S::Viewing},
        {Start::Adding, Act::New, true, "", S::Adding},
        {Start::Adding, Act::Edit, false, noRecord, S::Adding},
        {Start::Adding, Act::Save, false, "代码不能为空，请修改后重试！", S::Adding},
        {Start::Adding, Act::Cancel, true, "", S::Viewing},
        {Start::Adding, Act::Delete, false, "", S::Adding},
        {Start::Adding, Act::Next, false, "", S::Adding},
        {Start::Adding, Act::Find, false, "", S::Adding},
        {Start::Adding, Act::Filter, false, "", S::Adding},
        {Start::Editing, Act::New, true, "", S::Adding},
        {Start::Editing, Act::Edit, true, "", S::Editing},
        {Start::Editing, Act::Save, true, "", S::Viewing},
        {Start::Editing, Act::Cancel, true, "", S::Viewing},
        {Start::Editing, Act::Delete, false, "", S::Editing},
        {Start::Editing, Act::Next, false, "", S::Editing},
        {Start::Editing, Act::Find, false, "", S::Editing},
        {Start::Editing, Act::Filter, false, "", S::Editing},
    };
    for (const Transition& t : table) {
        SCOPED_TRACE(std::string(startName(t.start)) + ", action " + std::to_string(int(t.act)));
        TestCard& form = open();
        // Each row opens its own card; id 3 confirms that it begins on the last record and that no
        // earlier row has changed which one that is.
        ASSERT_EQ(form.GetID(), 3);
        {
            // Takes the boxes of the preparation. Its scope ends before the next ScriptedDialogs
            // is created, so only boxes of the action itself are compared.
            ScriptedDialogs quiet;
            if (t.start == Start::Empty)
                form.Find(findArray(QStringLiteral("Z"), QStringLiteral("code=")));
            else if (t.start == Start::Adding)
                form.FileNew();
            else if (t.start == Start::Editing)
                form.FileEdit();
        }
        ScriptedDialogs dialogs;
        // This is the one pair that asks a question. Answering No gives the false result and the
        // single box of its row.
        if (t.act == Act::Delete && t.start == Start::Shown)
            dialogs.answer(DialogService::No);
        bool result = false;
        switch (t.act) {
        case Act::New: result = form.FileNew(); break;
        case Act::Edit: result = form.FileEdit(); break;
        case Act::Save: result = form.FileSave(); break;
        case Act::Cancel: result = form.FileCancel(); break;
        case Act::Delete: result = form.FileDelete(); break;
        case Act::Next: result = form.RecordNext(); break;
        case Act::Find: result = form.Find(findArray(QStringLiteral("A01"), QStringLiteral("code="))); break;
        case Act::Filter: result = form.Filter(filterArray(QStringLiteral("A"), QStringLiteral("code like"))); break;
        }
        EXPECT_EQ(result, t.result);
        // Joined with a bar, so a second, unexpected box would make the comparison fail instead of
        // being overlooked.
        EXPECT_EQ(dialogs.texts().join(QLatin1Char('|')), QString::fromUtf8(t.message));
        EXPECT_EQ(form.state(), t.after);
        // The boxes are editable exactly while a record is entered.
        EXPECT_EQ(form.box(0)->isEnabled(), t.after != S::Viewing);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from gd_card")), 3) << "no action of the table wrote a record";
}

TEST_P(CardFormTest, CancelBringsBackTheRecordShownBeforeAndNavigationShowsTheOpenedRecordFirst)
{
    TestCard& form = open(1);
    EXPECT_EQ(form.GetID(), 1);
    // Opened for one record, the card counts that record alone, though the table holds three.
    EXPECT_EQ(form.recordLabel(), QStringLiteral("记录：1/1"));
    ASSERT_TRUE(form.FileNew());
    // At the second New no record is shown any more. If that empty state were remembered, the
    // cancel would come back to nothing instead of card 1.
    ASSERT_TRUE(form.FileNew()) << "a second new keeps the record to come back to";
    ASSERT_TRUE(form.FileCancel());
    EXPECT_EQ(form.GetID(), 1);
    EXPECT_EQ(form.shown(0), QStringLiteral("A01"));
    // FileNew cleared the card and with it the restriction to the opened record, so the last of
    // all three is reached and the label becomes 3/3.
    ASSERT_TRUE(form.RecordBottom());
    EXPECT_EQ(form.GetID(), 3) << "once cleared, the card moves over every record";
    EXPECT_EQ(form.recordLabel(), QStringLiteral("记录：3/3"));
}

// --- save and delete inside one transaction -----------------------------------------------------

TEST_P(CardFormTest, AFailedSaveWritesNothingKeepsTheInputAndUsesUpNoId)
{
    TestCard& form = open();
    ASSERT_TRUE(form.FileNew());
    form.type(0, QStringLiteral("C01"));
    form.type(1, QStringLiteral("丁"));
    // The record's values are fine here; it is the writing of its lines that fails, so the card
    // row has to be undone as well.
    form.fail.lines = true;
    ScriptedDialogs dialogs;
    EXPECT_FALSE(form.FileSave());
    EXPECT_EQ(host.last("ErrMessage"), (QVariantList{QStringLiteral("行写入失败"), 8, QStringLiteral("testforms")}));
    // Lists react to this message by reloading the record, so none may go out for a save that was
    // rolled back.
    EXPECT_EQ(host.count("SendMessage"), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from gd_card")), 3);
    // Still adding with the typed code in place, which lets the saves below run again without new
    // input.
    EXPECT_EQ(form.state(), CardForm::State::Adding);
    EXPECT_EQ(form.shown(0), QStringLiteral("C01"));

    // The record's own statement shows the database's text in a box.
    form.fail.lines = false;
    form.fail.record = true;
    EXPECT_FALSE(form.FileSave());
    // The same object has watched both failed saves. One box in total therefore also means that
    // the failure of the lines showed none and was reported through ErrMessage alone.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    EXPECT_EQ(dialogs.last().title, DialogService::applicationTitle()) << "the program's title, not the library's name";
    EXPECT_EQ(count(QStringLiteral("select count(*) from gd_card")), 3);

    form.fail.record = false;
    ASSERT_TRUE(form.FileSave());
    // The ids the failed saves took went back with their transactions on the file database; on
    // the server they were taken apart and are a gap.
    const qint64 id = isPg() ? 6 : 4;
    // Cards 1 to 3 exist. On the server the two failed saves used up 4 and 5, so the third gets 6;
    // on the file database both were given back and the third gets 4.
    EXPECT_EQ(form.GetID(), id);
    EXPECT_EQ(form.state(), CardForm::State::Viewing);
    // The card was opened from the list, so it signs with the list's program. The id travels as
    // text.
    EXPECT_EQ(host.last("SendMessage"), (QVariantList{TestList::Program, int(FormMessageDocument), QString::number(id), 0}));
}

// The status line says a record is being entered for as long as it is: a refused save leaves it
// so, a save or a cancel clears it.
TEST_P(CardFormTest, TheStatusLineSaysARecordIsEnteredUntilItIsSavedOrCancelled)
{
    const QString adding = QStringLiteral("正在新建单据中...");
    const QString editing = QStringLiteral("正在修改单据中...");
    // One way of leaving the entry of a record. The saved field counts only where save is true, as
    // a cancel is expected to succeed in each case.
    struct Case
    {
        const char* name;
        bool isNew;
        const char* code;  // typed into the code box; nullptr leaves it
        bool save;         // save, or cancel
        bool saved;
        bool statusCleared;
    };
    const Case cases[] = {
        {"new, saved", true, "C01", true, true, true},
        {"new without its code, refused", true, "", true, false, false},
        {"new, cancelled", true, "C02", false, false, true},
        {"edited, saved", false, "A09", true, true, true},
        {"edited, cancelled", false, nullptr, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCard& form = open(1);
        ASSERT_TRUE(c.isNew ? form.FileNew() : form.FileEdit());
        const QString entering = c.isNew ? adding : editing;
        // The text is sent when the entry begins, not when something is typed.
        EXPECT_EQ(host.last("Message"), QVariantList{entering});
        // An empty code is still typed in and causes the refusal; a null pointer leaves the box as
        // it was loaded.
        if (c.code)
            form.type(0, QString::fromUtf8(c.code));
        ScriptedDialogs dialogs;
        EXPECT_EQ(c.save ? form.FileSave() : form.FileCancel(), c.save ? c.saved : true);
        // Clearing means that an empty text is sent. After the refused save the last message is
        // still the one from the beginning of the entry.
        EXPECT_EQ(host.last("Message"), QVariantList{c.statusCleared ? QString() : entering});
    }
}

TEST_P(CardFormTest, RemovedLinesLastUntilASaveCommits)
{
    TestCard& form = open(1);
    ASSERT_TRUE(form.FileEdit());
    // The form merely notes the removal. The row is deleted by the save, inside its transaction.
    form.removeLine(11);
    form.fail.lines = true;  // after the removed line was deleted
    ScriptedDialogs dialogs;
    EXPECT_FALSE(form.FileSave());
    EXPECT_EQ(count(QStringLiteral("select count(*) from gd_card_line where id=11")), 1) << "rolled back";

    form.fail.lines = false;
    ASSERT_TRUE(form.FileSave());
    EXPECT_EQ(form.writtenRemovals, QList<qint64>{11}) << "the second save still knew the removed line";
    EXPECT_EQ(count(QStringLiteral("select count(*) from gd_card_line where id=11")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from gd_card_line where id=12")), 1);

    ASSERT_TRUE(form.FileEdit());
    ASSERT_TRUE(form.FileSave());
    EXPECT_TRUE(form.writtenRemovals.isEmpty()) << "emptied after the commit";
}

TEST_P(CardFormTest, ADeleteThatFailsPartWayLeavesEverything)
{
    TestCard& form = open(1);
    // Makes one step inside the delete fail, after both questions have been answered.
    form.fail.deleteStep = true;
    ScriptedDialogs dialogs;
    // A delete asks twice, first in general and then with the code of the record, so two answers
    // are laid out per attempt.
    dialogs.answer(DialogService::Yes).answer(DialogService::Yes);
    EXPECT_FALSE(form.FileDelete());
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("是否删除当前记录:"), QStringLiteral("是否删除当前记录:A01")}));
    EXPECT_EQ(host.last("ErrMessage"), (QVariantList{QStringLiteral("删除数据时出错：注入的失败"), 1, QStringLiteral("TestAdd")}));
    // Lines and card are checked apart, since a delete without one transaction could lose the
    // lines and keep the card.
    EXPECT_EQ(count(QStringLiteral("select count(*) from gd_card_line where card=1")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from gd_card where id=1")), 1);
    EXPECT_EQ(host.count("SendMessage"), 0);
    EXPECT_EQ(form.GetID(), 1);

    form.fail.deleteStep = false;
    // The first attempt used up its two answers, so the second needs its own.
    dialogs.answer(DialogService::Yes).answer(DialogService::Yes);
    ASSERT_TRUE(form.FileDelete());
    EXPECT_EQ(count(QStringLiteral("select count(*) from gd_card where id=1")), 0);
    // Success is reported through ErrMessage too, so a receiver cannot take that signal by itself
    // for a failure.
    EXPECT_EQ(host.last("ErrMessage"), (QVariantList{QStringLiteral("成功删除数据,ID号=1"), 1, QStringLiteral("TestAdd")}));
    // Carries the id of the deleted record, although the card has moved on to record 2 by the time
    // the test looks.
    EXPECT_EQ(host.last("SendMessage"), (QVariantList{TestList::Program, int(FormMessageRecordDeleted), QStringLiteral("1"), 0}));
    EXPECT_EQ(form.GetID(), 2) << "the next record is shown";
}

TEST_P(CardFormTest, ARecordInUseIsNotDeletedEvenWhenItBecameSoAfterTheQuestion)
{
    // The three flags steer the card's in-use test, and questions is the number of Yes answers
    // laid out for the case.
    struct Case
    {
        const char* name;
        bool used;
        bool usedLater;
        bool testFails;
        QVariantList error;
        int questions;
    };
    // The use of a record is tested twice, after the first question and again after the second. A
    // card in use stops at the first test and needs one answer; one that comes into use later
    // passes it, gets the second question and is stopped then, so it needs two. A test that itself
    // fails counts as a reason not to delete and is reported with 8 instead of 2.
    const Case cases[] = {
        {"in use", true, false, false, {QStringLiteral("不能删除已启用的往来单位!"), 2, QStringLiteral("TestAdd")}, 1},
        {"in use by the time it runs", false, true, false,
         {QStringLiteral("不能删除已启用的往来单位!"), 2, QStringLiteral("TestAdd")}, 2},
        {"the test fails", false, false, true, {QStringLiteral("检查该记录是否已被使用时出错，记录没有删除：无法检查"), 8, QStringLiteral("TestAdd")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCard& form = open(1);
        // The switches are set on the fresh card of this case, so they do not carry over to the
        // next one.
        form.used = c.used;
        form.usedOnSecondAsk = c.usedLater;
        form.fail.inUseTest = c.testFails;
        ScriptedDialogs dialogs;
        for (int i = 0; i < c.questions; ++i)
            dialogs.answer(DialogService::Yes);
        EXPECT_FALSE(form.FileDelete());
        EXPECT_EQ(host.last("ErrMessage"), c.error);
        EXPECT_EQ(count(QStringLiteral("select count(*) from gd_card where id=1")), 1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from gd_card_line where card=1")), 2);
    }
}

// --- find and filter ----------------------------------------------------------------------------

TEST_P(CardFormTest, AFilterNarrowsNavigationAndFindUntilAnEmptyOneLiftsIt)
{
    TestCard& form = open();
    // "code like" with A matches codes beginning with A, here A01 and A02. Setting a filter moves
    // to the last match, id 2, not to the first.
    ASSERT_TRUE(form.Filter(filterArray(QStringLiteral("A"), QStringLiteral("code like"))));
    EXPECT_EQ(form.GetID(), 2) << "the last record the filter lets through";
    ASSERT_TRUE(form.RecordTop());
    EXPECT_EQ(form.GetID(), 1);
    // Position and total both follow the filter: first of two, not of three.
    EXPECT_EQ(form.recordLabel(), QStringLiteral("记录：1/2"));
    // 丙 is card 3 with code B01. Find still returns true, so the result says that the search ran,
    // not that it found something; the id 0 tells that.
    ASSERT_TRUE(form.Find(findArray(QStringLiteral("丙"), QStringLiteral("name="))));
    EXPECT_EQ(form.GetID(), 0) << "outside the filter";

    // An empty value lifts the filter, and the card goes to the last of all records again.
    ASSERT_TRUE(form.Filter(filterArray(QString(), QStringLiteral("code like"))));
    EXPECT_EQ(form.GetID(), 3);
    // Unlike a filter, a find goes to the first match, and FindNext goes on from there.
    ASSERT_TRUE(form.Find(findArray(QStringLiteral("A"), QStringLiteral("code like"))));
    EXPECT_EQ(form.GetID(), 1);
    ASSERT_TRUE(form.FindNext());
    EXPECT_EQ(form.GetID(), 2);
    // With no further match it returns true as well; the unchanged id is the only sign of the end.
    ASSERT_TRUE(form.FindNext());
    EXPECT_EQ(form.GetID(), 2) << "after the last match the record stays";
}

// --- the record position ------------------------------------------------------------------------

enum class Step { Open, First, Previous, Next, Last, SaveNew, SaveNewOutside, SaveChanged, Cancel, Delete, Filter };

// The steps run one after another on the same card, each starting from the position the step
// before has left.
struct PositionCase
{
    const char* name;
    const char* filter;  // a code prefix the card filters by; empty: none
    std::vector<Step> steps;
};

// Moves, saves and deletes work the position out from the one the card knows; after every step it
// must read as a count of the records would.
TEST_P(CardFormTest, ThePositionAfterEachMoveSaveAndDeleteEqualsAFullCount)
{
    using S = Step;
    // An example from the deletes: the card opens at 5/5, First gives 1/5 and Next 2/5. Deleting
    // that record shows the one after it, so the position stays 2 while the total drops to 4. The
    // Q filter matches no row at first, which covers 0/0 and the first record saved into an empty
    // result.
    const PositionCase cases[] = {
        {"moves over all, at both ends", "",
         {S::Open, S::Next, S::First, S::Previous, S::Next, S::Next, S::Previous, S::Last, S::Previous, S::Last}},
        {"saves new and changed records", "",
         {S::Open, S::SaveNew, S::Previous, S::SaveChanged, S::First, S::SaveNew, S::Cancel, S::SaveChanged, S::Previous}},
        {"a new record that the filter leaves out", "A",
         {S::Filter, S::First, S::SaveNewOutside, S::Last, S::SaveNew, S::Previous}},
        {"deletes in the middle, the last and the first", "",
         {S::Open, S::First, S::Next, S::Delete, S::Last, S::Delete, S::First, S::Delete, S::Next}},
        {"with a filter", "A", {S::Filter, S::Previous, S::First, S::Next, S::SaveNew, S::First, S::Delete, S::Last}},
        {"an empty result", "Q", {S::Filter, S::Next, S::Previous, S::First, S::Last, S::SaveNew, S::Delete, S::Last}},
        {"one row, deleted", "B01", {S::Filter, S::Next, S::Previous, S::First, S::Last, S::SaveChanged, S::Delete, S::Next}},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases change the rows, so the tables are refilled with ids 1 to 5 before a card is
        // opened.
        exec(QStringLiteral("delete from gd_card_line"));
        exec(QStringLiteral("delete from gd_card"));
        // A03 comes after B01 on purpose of the count: under the filter A the ids 1, 2 and 4
        // remain, so id 4 is position 3 of 3 and an id cannot pass for a position.
        const QStringList codes = {QStringLiteral("A01"), QStringLiteral("A02"), QStringLiteral("B01"), QStringLiteral("A03"),
                                   QStringLiteral("B02")};
        for (int i = 0; i < codes.size(); ++i)
            addCard(i + 1, codes[i], QStringLiteral("名%1").arg(i + 1));
        TestCard& form = open(0, false);
        const QString prefix = QString::fromUtf8(c.filter);
        int added = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i);
            // A fatal assertion in here ends the lambda, not the test; the comparison after the
            // step still runs.
            auto saveNew = [&](const QString& code) {
                ASSERT_TRUE(form.FileNew());
                form.type(0, code);
                form.type(1, QStringLiteral("新%1").arg(++added));
                ASSERT_TRUE(form.FileSave());
            };
            switch (c.steps[i]) {
            case S::Open: ASSERT_TRUE(form.Refresh()); break;
            case S::First: ASSERT_TRUE(form.RecordTop()); break;
            case S::Previous: ASSERT_TRUE(form.RecordPrevious()); break;
            case S::Next: ASSERT_TRUE(form.RecordNext()); break;
            case S::Last: ASSERT_TRUE(form.RecordBottom()); break;
            // The code is put together before the lambda raises added. Without a filter the first
            // new record is C10 and the second C11; with a filter the prefix keeps the record
            // inside it.
            case S::SaveNew: saveNew((prefix.isEmpty() ? QStringLiteral("C") : prefix) + QString::number(added + 10)); break;
            // Z0 does not begin with A, so the saved record is outside the filter and must not
            // raise the total.
            case S::SaveNewOutside: saveNew(QStringLiteral("Z%1").arg(added)); break;
            case S::SaveChanged:
                // Without a record there is nothing to edit. The step is passed over, yet the
                // label is compared all the same.
                if (form.GetID() <= 0)
                    break;
                ASSERT_TRUE(form.FileEdit());
                form.type(1, QStringLiteral("改"));
                ASSERT_TRUE(form.FileSave());
                break;
            case S::Cancel:
                ASSERT_TRUE(form.FileNew());
                ASSERT_TRUE(form.FileCancel());
                break;
            // The braces limit the life of the dialogs; without them the later case label would
            // jump over their construction, which does not compile.
            case S::Delete: {
                if (form.GetID() <= 0)
                    break;
                ScriptedDialogs dialogs;
                dialogs.answer(DialogService::Yes).answer(DialogService::Yes);
                ASSERT_TRUE(form.FileDelete());
                break;
            }
            case S::Filter: ASSERT_TRUE(form.Filter(filterArray(prefix, QStringLiteral("code like")))); break;
            }
            // The same condition as the card's filter, written as plain SQL, so the expected label
            // does not depend on the card's own arithmetic.
            const QString where = prefix.isEmpty() ? QStringLiteral("1=1") : QStringLiteral("code like '%1%'").arg(prefix);
            const qint64 id = form.GetID();
            // The position is the number of matching rows whose id is not above the shown one.
            // Under filter A and with id 2 shown, that is 2 of the 3 rows with ids 1, 2 and 4. No
            // record reads as 0/0.
            const QString counted =
                id <= 0 ? QStringLiteral("0/0")
                        : QStringLiteral("%1/%2")
                              .arg(count(QStringLiteral("select count(*) from gd_card where (%1) and id <= %2").arg(where).arg(id)))
                              .arg(count(QStringLiteral("select count(*) from gd_card where ") + where));
            EXPECT_EQ(form.recordLabel(), QStringLiteral("记录：") + counted);
        }
    }
}

// The card cannot know what another workstation adds; a move that would pass the last record it
// knows counts again, and so does a refresh.
TEST_P(CardFormTest, RecordsAddedElsewhereAreCountedOnceAMoveGoesBeyondThePositionKnown)
{
    TestCard& form = open(0, false);
    ASSERT_TRUE(form.Refresh());
    EXPECT_EQ(form.recordLabel(), QStringLiteral("记录：3/3"));
    // The card still believes that 3 is the last position. Next would go beyond it, so it has to
    // look again and finds id 7 as the fourth of four.
    addCard(7, QStringLiteral("C07"), QStringLiteral("戊"));
    ASSERT_TRUE(form.RecordNext());
    EXPECT_EQ(form.GetID(), 7);
    EXPECT_EQ(form.recordLabel(), QStringLiteral("记录：4/4"));
    // This row lands before the shown one. The ids are now 1, 2, 3, 5 and 7, so the refresh stays
    // on 7 but moves its position from 4 to 5.
    addCard(5, QStringLiteral("C05"), QStringLiteral("己"));
    ASSERT_TRUE(form.Refresh());
    EXPECT_EQ(form.recordLabel(), QStringLiteral("记录：5/5"));
}

TEST_P(CardFormTest, CriteriaThatAreNoColumnAndOperatorAreRefusedByName)
{
    TestCard& form = open();
    // The second part of a criterion has to be one column and an operator. The extra condition in
    // front would match all rows, so the text is refused as a whole and not run.
    EXPECT_FALSE(form.Find(findArray(QStringLiteral("1"), QStringLiteral("1=1 or code="))));
    EXPECT_TRUE(host.last("ErrMessage").value(0).toString().startsWith(QStringLiteral("TestAdd-->FindData::")));
    // A refused filter is reported under LoadData, a refused find under FindData.
    EXPECT_FALSE(form.Filter(filterArray(QStringLiteral("1"), QStringLiteral("1=1 or code="))));
    EXPECT_TRUE(host.last("ErrMessage").value(0).toString().startsWith(QStringLiteral("TestAdd-->LoadData::")));
    EXPECT_EQ(form.GetID(), 3) << "nothing moved";
    EXPECT_FALSE(form.FindNext()) << "a refused find leaves nothing to go on with";
}

// --- the messages between cards and lists -------------------------------------------------------

TEST_P(CardFormTest, AListFollowsTheCardsItOpenedAndTheCardProgramByRecordId)
{
    TestList list;
    ASSERT_TRUE(list.Init(&system(), TestList::Program, 0));
    ASSERT_TRUE(list.Refresh());
    ASSERT_EQ(list.codes(), (QStringList{QStringLiteral("A01"), QStringLiteral("A02"), QStringLiteral("B01")}));
    // Stands in for the window that passes messages from cards to lists. The list is the context
    // object of the connection: it is local and goes before the card, which the fixture owns, and
    // Qt then drops the connection.
    auto relay = [&list](CardForm* form) {
        QObject::connect(form, &CardForm::SendMessage, &list,
                         [&list](int hWnd, int msg, const QString& wParam, const QVariant& lParam) {
                             list.PostMessage(hWnd, msg, wParam, lParam);
                         });
    };

    // Opened from the list, the card signs with the list's number.
    TestCard& fromList = open();
    relay(&fromList);
    ASSERT_TRUE(fromList.FileNew());
    fromList.type(0, QStringLiteral("C01"));
    ASSERT_TRUE(fromList.FileSave());
    ASSERT_EQ(list.codes().size(), 4);
    // codes() holds data rows only, so the fixed rows are added to turn its index into a grid row.
    // With one fixed row, index 3 would be row 4.
    const int added = int(list.codes().indexOf(QStringLiteral("C01"))) + list.grid()->FixedRows();
    EXPECT_EQ(list.grid()->TextMatrix(added, 0), QStringLiteral("*"));

    // Opened from the menu, it signs with its own program, which the list knows as its card.
    TestCard& fromMenu = open(1, false);
    // open() destroyed the first card and its connection with it, so the new card has to be
    // connected for itself.
    relay(&fromMenu);
    ASSERT_TRUE(fromMenu.FileEdit());
    fromMenu.type(0, QStringLiteral("A09"));
    ASSERT_TRUE(fromMenu.FileSave());
    EXPECT_EQ(host.last("SendMessage").value(0).toInt(), TestCard::Program);
    EXPECT_TRUE(list.codes().contains(QStringLiteral("A09")));

    // Strangers and ids that are no numbers change nothing.
    addCard(8, QStringLiteral("X08"), QStringLiteral("外"));
    // Record 8 exists in the table, so a list that followed one of these messages could really
    // load it. The first has an unknown sender, the second an id that is no number, the third a
    // deleted record 0.
    list.PostMessage(123456, FormMessageDocument, QStringLiteral("8"), 0);
    list.PostMessage(TestList::Program, FormMessageDocument, QStringLiteral("8 or 1=1"), 0);
    list.PostMessage(TestList::Program, FormMessageRecordDeleted, QStringLiteral("0"), 0);
    EXPECT_FALSE(list.codes().contains(QStringLiteral("X08")));
    EXPECT_EQ(list.codes().size(), 4);

    ScriptedDialogs dialogs;
    dialogs.answer(DialogService::Yes).answer(DialogService::Yes);
    ASSERT_TRUE(fromMenu.FileDelete());
    EXPECT_FALSE(list.codes().contains(QStringLiteral("A09")));
    // A02, B01 and C01 are left in the list. The table still holds X08 as a fourth row, so the
    // label counts the rows of the list and not those of the table.
    EXPECT_EQ(list.findChild<QLabel*>(QStringLiteral("lblcount"))->text(), QStringLiteral("共3条记录"));
}

// The grid's own search ignores letter case; filtering leaves the current row on a shown row,
// so that what Enter picks is what the user sees.
TEST_P(CardFormTest, AListsSearchIgnoresLetterCase)
{
    TestList list;
    ASSERT_TRUE(list.Init(&system(), TestList::Program, 0));
    ASSERT_TRUE(list.Refresh());
    VSFlexGrid* grid = list.grid();
    // Collects the codes of the rows that are not hidden, in grid order, from column 1.
    auto shown = [grid] {
        QStringList codes;
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            if (!grid->RowHidden(row))
                codes << grid->TextMatrix(row, 1);
        }
        return codes.join(QLatin1Char(' '));
    };
    struct Case
    {
        const char* text;
        bool filter;
        const char* shown;
        const char* current;
    };
    // The cases build on each other, as one grid keeps its current row. Filtering by b01 hides
    // A01, so the current row has to move to B01. The find that follows shows all rows again and
    // stays there, the next one goes to A02, and the empty filter leaves that row alone.
    const Case cases[] = {
        {"a0", true, "A01 A02", "A01"},
        {"b01", true, "B01", "B01"},
        {"b01", false, "A01 A02 B01", "B01"},
        {"a02", false, "A01 A02 B01", "A02"},
        {"", true, "A01 A02 B01", "A02"},
    };
    // Starts on the first data row, in the column of the codes.
    grid->setRow(grid->FixedRows());
    grid->setCol(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.filter ? " filter" : " find"));
        list.search(QString::fromUtf8(c.text), c.filter);
        EXPECT_EQ(shown(), QString::fromUtf8(c.shown));
        EXPECT_EQ(grid->TextMatrix(grid->Row(), 1), QString::fromUtf8(c.current));
    }
}

GD_INSTANTIATE_DB_TEST(CardFormTest);

} // namespace
