/*
 * Drives the partner list against a real database and checks what the user would see in its grid,
 * tree, labels and dialogs. The fixture seeds a small set of contact types and partners, and each
 * test opens a list on a program number, acts on it through its menu, search, messages or current
 * row, then compares the visible codes and the stored rows. Signals the list raises are collected
 * in one shared record, and dialog answers must be queued before the call that asks. Several tests
 * change the data while a dialog is open or from a second connection, to prove that the list
 * checks again before it writes.
 */
#include "../FindArray.h"
#include "CardDriver.h"
#include "PartnerFixture.h"

#include "Database.h"
#include "DatabaseError.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "FrmLxlx.h"
#include "ParameterCollection.h"
#include "RecordDelete.h"
#include "SearchBox.h"
#include "ListGridOle.h"
#include "VSFlexGrid.h"
#include "Wldw_S.h"
#include "cTreeView.h"
#include "jqTxt_S.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QTreeWidget>
#include <QWheelEvent>

// The partner list: its options, the type tree and the grid, the cards' messages, delete of
// partners and the contact-type menu.
class Wldw_STest : public PartnerFixture
{
protected:
    // Gives each test the same rows: C01 under type 0101, C02 and C03 under 0102, and S01 under
    // type 2, which the customer list does not show. C03 is stopped, so it stays out of the grid
    // until the check box asks for it. Expected codes throughout the tests rest on these ids and
    // on this order.
    void SetUp() override
    {
        PartnerFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the inserts below would run on a half-prepared database.
        if (HasFatalFailure())
            return;
        addType(11, QStringLiteral("个人客户"), QStringLiteral("0101"), 2);
        addType(12, QStringLiteral("单位客户"), QStringLiteral("0102"), 2);
        // Type 01 now has types below it, so its leaf flag must be 0. The test that deletes the
        // sub-types reads the flag back and expects it to turn to 1 only when the last one is
        // gone.
        exec(QStringLiteral("UPDATE pdmlxlx SET 是否明细=0 WHERE 编码='01'"));
        addPartner(1, 11, QStringLiteral("C01"), QStringLiteral("张伟"));
        addPartner(2, 12, QStringLiteral("C02"), QStringLiteral("城东物流"));
        addPartner(3, 12, QStringLiteral("C03"), QStringLiteral("停用客户"), true);
        addPartner(9, 2, QStringLiteral("S01"), QStringLiteral("华南汽配"));
        // These two programs differ in their command line: an empty one gives a list of all kinds
        // with no card of its own, and k=2 gives the customer list with card 200045.
        exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progCommandLine, progClsID)"
                            " VALUES (200090, 105, '全部往来', '', 'masterforms.Wldw_S')"));
        exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progCommandLine, progClsID)"
                            " VALUES (200091, 105, '客户', 'k=2', 'masterforms.Wldw_S')"));
    }

    // The signals are connected before Init and Refresh, so whatever the list reports while
    // loading is recorded too. The caller owns the list; the lambdas write into the fixture, so
    // the list must not outlive it.
    std::unique_ptr<Wldw_S> openList(int program)
    {
        auto list = std::make_unique<Wldw_S>();
        list->setDesignParameters(nullptr);
        QObject::connect(list.get(), &Wldw_S::ErrMessage, [this](const QString& text, int level, const QString& title) {
            events.errMessages << QStringLiteral("%1|%2|%3").arg(text).arg(level).arg(title);
        });
        QObject::connect(list.get(), &Wldw_S::Message, [this](const QString& text) { events.messages << text; });
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a list.
        EXPECT_TRUE(list->Init(&system(), program, 0));
        EXPECT_TRUE(list->Refresh());
        return list;
    }
    // Reads column 1 of the rows that are not hidden, in grid order. A filter that hides rows and
    // one that loads fewer rows therefore look the same here; a test that must tell them apart has
    // to look at Rows() as well.
    QStringList codes(Wldw_S& list)
    {
        QStringList result;
        for (int row = list.grid()->FixedRows(); row < list.grid()->Rows(); ++row)
            if (!list.grid()->RowHidden(row))
                result << list.grid()->TextMatrix(row, 1);
        return result;
    }
    // Tree keys are the letter k followed by the type code, so an empty code asks for the node
    // keyed k alone. The assertion leaves only this helper: a test whose node is missing goes on
    // with the old selection.
    void select(Wldw_S& list, const QString& code)
    {
        QTreeWidgetItem* node = list.treeView()->nodeByKey(QStringLiteral("k") + code);
        ASSERT_NE(node, nullptr) << code.toStdString();
        list.tree()->setCurrentItem(node);
        list.treeView()->ReSelectItem(node);
    }

    // Shared by all the lists a test opens. Error messages are stored as text|level|title, which
    // is why the expected strings below end in parts such as |1|往来单位.
    RaisedEvents events;
};

TEST_P(Wldw_STest, TheOptionsChooseTheKindAndTheCard)
{
    struct Case
    {
        int program;
        int kind;
        int card;
    };
    // 200091 must give the same kind and card as 200040, purely from its command line. 200090 has
    // no kind, shown as -1, and card 0.
    for (const Case& c : {Case{200040, 2, 200045}, Case{200041, 1, 200046}, Case{200042, 4, 200047}, Case{200091, 2, 200045},
                          Case{200090, -1, 0}}) {
        auto list = openList(c.program);
        EXPECT_EQ(list->kind(), c.kind) << c.program;
        EXPECT_EQ(list->cardProgram(), c.card) << c.program;
        QList<QVariantList> opened;
        QObject::connect(list.get(), &Wldw_S::filenew, [&](int program, ParameterCollection* p) {
            opened << QVariantList{program, p->value(QStringLiteral("lLx")), p->value(QStringLiteral("lLbID")),
                                   p->value(QStringLiteral("lProgID"))};
        });
        // FileNew returns false although it did its part: the list does not open the card itself
        // but raises filenew once, and leaves the opening to the receiver.
        EXPECT_FALSE(list->FileNew());
        ASSERT_EQ(opened.size(), 1);
        // The list hands over its own program number as lProgID, and type 0 because no type has
        // been selected since it opened.
        EXPECT_EQ(opened.first(), (QVariantList{c.card, c.kind, 0, c.program}));
    }
}

TEST_P(Wldw_STest, ATypeShowsItsPartnersAndThoseOfTheTypesBelowIt)
{
    auto list = openList(200040);
    EXPECT_EQ(list->GetID(), 1) << "the root";
    // C03 is missing because it is stopped, and S01 because it belongs to another kind.
    EXPECT_EQ(codes(*list), (QStringList{QStringLiteral("C01"), QStringLiteral("C02")}));
    EXPECT_EQ(list->findChild<QLabel*>(QStringLiteral("lblcount"))->text(), QStringLiteral("共2条记录"));
    // The current column's label never shows a column name such as 联系类型ID; a shown column's caption it does.
    auto* column = list->findChild<QLabel*>(QStringLiteral("lblFind"));
    EXPECT_FALSE(column->text().contains(QStringLiteral("ID"))) << column->text().toStdString();
    // Moving the current column is enough to change the label; no reload is involved.
    list->grid()->setCol(2);
    EXPECT_EQ(column->text(), list->grid()->TextMatrix(0, 2).trimmed());
    EXPECT_FALSE(column->text().isEmpty());
    EXPECT_EQ(list->tree()->topLevelItem(0)->text(0), QStringLiteral("往来单位"));
    EXPECT_EQ(list->treeView()->nodeByKey(QStringLiteral("k0102"))->text(0), QStringLiteral("0102  单位客户"));
    EXPECT_EQ(list->treeView()->nodeByKey(QStringLiteral("k02")), nullptr) << "suppliers are another kind";

    select(*list, QStringLiteral("0102"));
    EXPECT_EQ(list->GetID(), 12);
    EXPECT_EQ(codes(*list), QStringList{QStringLiteral("C02")});
    // The box is ticked before the next selection so that the reload takes it into account. Type
    // 01 has no partners of its own here, so the three rows come from 0101 and 0102.
    list->findChild<QCheckBox*>(QStringLiteral("chk"))->setChecked(true);
    select(*list, QStringLiteral("01"));
    EXPECT_EQ(codes(*list), (QStringList{QStringLiteral("C01"), QStringLiteral("C02"), QStringLiteral("C03")}));

    // The new list starts with its own unticked box, so C03 is left out again while S01 comes in.
    auto all = openList(200090);
    EXPECT_EQ(codes(*all), (QStringList{QStringLiteral("C01"), QStringLiteral("C02"), QStringLiteral("S01")}));
}

TEST_P(Wldw_STest, ATelephoneNumberIsShownWhole)
{
    exec(QStringLiteral("UPDATE pdmwldw SET 电话号码='0571-88000001-8008' WHERE 公司编号='C01'"));
    auto list = openList(200040);
    VSFlexGrid* grid = list->grid();
    int phoneCol = -1;
    // The column is found by its value, so the test does not depend on the column order. The loop
    // ends at the first match, and phoneCol stays -1 if no cell of row 1 holds the number.
    for (int col = 0; col < grid->Cols() && phoneCol < 0; ++col)
        if (grid->TextMatrix(1, col) == QStringLiteral("0571-88000001-8008"))
            phoneCol = col;
    ASSERT_GE(phoneCol, 0);
    // Grid widths are in twips and font metrics in pixels, so the width is converted before the
    // two are compared.
    const int shown = ListGridOle::pixelsFromTwips(grid->ColWidth(phoneCol));
    EXPECT_GE(shown, QFontMetrics(grid->font()).horizontalAdvance(grid->TextMatrix(1, phoneCol)));
}

TEST_P(Wldw_STest, DataRightsKeepPartnersThatNoSalespersonLooksAfter)
{
    // With this setting on, the answer 5 to message 2012 stands for the salesperson whose partners
    // are shown. C01 is assigned to 6 and drops out, C02 is assigned to 5 and stays, and C04 has
    // no row in pdmwlxsy and stays as well.
    setSetting(QStringLiteral("isxsyglkh"), QStringLiteral("1"));
    setMessageText(2012, QStringLiteral("5"));
    exec(QStringLiteral("INSERT INTO pdmwlxsy (往来ID, 销售员ID) VALUES (1, 6)"));
    exec(QStringLiteral("INSERT INTO pdmwlxsy (往来ID, 销售员ID) VALUES (2, 5)"));
    addPartner(4, 11, QStringLiteral("C04"), QStringLiteral("无人负责"));
    auto list = openList(200040);
    EXPECT_EQ(codes(*list), (QStringList{QStringLiteral("C02"), QStringLiteral("C04")}));
}

TEST_P(Wldw_STest, MessagesFromItsCardsKeepTheRowsInStepAndOthersAreIgnored)
{
    auto list = openList(200040);
    select(*list, QStringLiteral("0101"));
    addPartner(5, 11, QStringLiteral("C05"), QStringLiteral("新客户"));
    // 999 is neither the list's program nor its card's, so partner 5 is not added although it
    // exists and fits the selected type.
    EXPECT_EQ(list->PostMessage(999, FormMessageDocument, QStringLiteral("5"), 0), 0);
    EXPECT_EQ(codes(*list), QStringList{QStringLiteral("C01")}) << "a stranger's message changes nothing";
    // The same message signed with the list's own number adds the row, marks it with a star and
    // makes it the current row.
    list->PostMessage(200040, FormMessageDocument, QStringLiteral("5"), 0);
    ASSERT_EQ(codes(*list).size(), 2);
    const int added = list->grid()->Row();
    EXPECT_EQ(list->grid()->TextMatrix(added, 0), QStringLiteral("*"));
    EXPECT_EQ(list->grid()->TextMatrix(added, 3), QStringLiteral("新客户"));

    exec(QStringLiteral("UPDATE pdmwldw SET 公司名称='改名客户' WHERE 往来ID=1"));
    // Here the sender is the card's program 200045, which the list accepts as well as its own. The
    // row is read again from the database, so the new name appears without a reload.
    list->PostMessage(200045, FormMessageRecordChanged, QStringLiteral("1"), 0);
    EXPECT_TRUE(codes(*list).contains(QStringLiteral("C01")));
    bool renamed = false;
    for (int row = 1; row < list->grid()->Rows(); ++row)
        renamed = renamed || list->grid()->TextMatrix(row, 3) == QStringLiteral("改名客户");
    EXPECT_TRUE(renamed);

    list->PostMessage(200040, FormMessageRecordDeleted, QStringLiteral("1 or 1=1"), 0);
    EXPECT_EQ(codes(*list).size(), 2) << "a wParam that is no id is ignored";
    // Partner 1 is still in the database at this point, so the row goes because of the message
    // alone.
    list->PostMessage(200040, FormMessageRecordDeleted, QStringLiteral("1"), 0);
    EXPECT_EQ(codes(*list), QStringList{QStringLiteral("C05")});

    // Partner 6 is of type 12 while 0101, type 11, is selected.
    addPartner(6, 12, QStringLiteral("C06"), QStringLiteral("别的类型"));
    list->PostMessage(200040, FormMessageDocument, QStringLiteral("6"), 0);
    EXPECT_EQ(codes(*list), QStringList{QStringLiteral("C05")}) << "another type's partner waits for the next load";

    select(*list, QString());
    // Counted after the selection has reloaded the grid, so the difference of one below comes from
    // the message alone.
    const int rows = list->grid()->Rows();
    list->PostMessage(200040, FormMessageDocument, QStringLiteral("77"), 0);
    ASSERT_EQ(list->grid()->Rows(), rows + 1);
    EXPECT_EQ(list->grid()->TextMatrix(list->grid()->Row(), 0), QString()) << "no star for a partner the database no longer has";
}

TEST_P(Wldw_STest, AnOpenListFollowsACardOpenedFromTheMenu)
{
    auto list = openList(200040);
    // The empty optional means that the host gave no program number, and the card then signs with
    // its own, 200045. An optional holding 0, as used at the end of this test, is a number that
    // was given.
    CardDriver d(system(), 2, 11, std::nullopt, 0, 200045);
    // The host hands every message a form sends to every open form.
    QObject::connect(d.card.get(), &Wldw::SendMessage, list.get(),
                     [&](int hWnd, int msg, const QString& wParam, const QVariant& lParam) { list->PostMessage(hWnd, msg, wParam, lParam); });
    ASSERT_TRUE(d.card->FileNew());
    d.fill(QStringLiteral("C10"), QStringLiteral("菜单客户"), {QStringLiteral("浙D40001")});
    ASSERT_TRUE(d.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
    const QString id = QString::number(d.card->GetID());
    ASSERT_EQ(d.events.sent.size(), 1);
    EXPECT_EQ(d.events.sent.last(), (QVariantList{200045, int(FormMessageDocument), id})) << "signed with the card's own program";
    // The new partner goes to the top, ahead of the code order, which is why the following checks
    // look at row 1.
    EXPECT_EQ(codes(*list), (QStringList{QStringLiteral("C10"), QStringLiteral("C01"), QStringLiteral("C02")}));
    EXPECT_EQ(list->grid()->TextMatrix(1, 0), QStringLiteral("*"));

    ASSERT_TRUE(d.card->FileEdit());
    d.box(2)->setText(QStringLiteral("菜单客户二"));
    ASSERT_TRUE(d.card->FileSave());
    EXPECT_EQ(list->grid()->TextMatrix(1, 3), QStringLiteral("菜单客户二"));

    // Both answers are queued before FileDelete, since the dialogs take them as they appear.
    dialogs().answer(DialogService::Yes).answer(DialogService::Yes);
    ASSERT_TRUE(d.card->FileDelete());
    EXPECT_EQ(codes(*list), (QStringList{QStringLiteral("C01"), QStringLiteral("C02")}));

    CardDriver given(system(), 2, 11, 0, 0, 200045);
    ASSERT_TRUE(given.card->FileNew());
    given.fill(QStringLiteral("C11"), QStringLiteral("零号客户"), {QStringLiteral("浙D40002")});
    ASSERT_TRUE(given.card->FileSave());
    EXPECT_EQ(given.events.sent.last().first(), 0) << "a number the host gave is kept, even 0";
}

TEST_P(Wldw_STest, DeletingAPartnerFromTheList)
{
    // The repair order puts partner 1 into use. The refusal therefore comes at once, without a
    // question and without a queued answer.
    addRepairOrder(1, 1, 0);
    auto list = openList(200040);
    // FileDelete works on the grid's current row: row 1 is C01, row 2 is C02 and row 0 is the
    // heading.
    list->grid()->setRow(1);
    EXPECT_FALSE(list->FileDelete());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("不能删除已启用的往来单位!"));

    list->grid()->setRow(2);
    dialogs().answer(DialogService::No);
    EXPECT_FALSE(list->FileDelete());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("是否删除当前记录:C02 城东物流"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw where 往来ID=2")), 1);

    dialogs().answer(DialogService::Yes);
    EXPECT_TRUE(list->FileDelete());
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw where 往来ID=2")), 0);
    EXPECT_EQ(codes(*list), QStringList{QStringLiteral("C01")});
    // The partner's price data is reported before the partner itself. The success text also
    // arrives through ErrMessage, with level 1, so an entry in errMessages is not by itself a
    // failure.
    EXPECT_EQ(events.messages.first(), QStringLiteral("成功删除往来单价数据,往来ID号=2"));
    EXPECT_EQ(events.errMessages.last(), QStringLiteral("成功删除数据,往来ID号=2|1|往来单位"));

    // The heading row holds no partner, so there is nothing to delete and nothing is asked.
    list->grid()->setRow(0);
    EXPECT_FALSE(list->FileDelete());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("记录不存在，不能删除！"));
}

TEST_P(Wldw_STest, SearchMovesToOrFiltersTheMatchingRows)
{
    auto all = openList(200090);
    all->grid()->setCol(3);
    // Without the filter flag the search only moves the current row; the others stay visible.
    all->search(QStringLiteral("华南"), false);
    EXPECT_EQ(all->grid()->TextMatrix(all->grid()->Row(), 1), QStringLiteral("S01"));
    // The current column is the name, yet C0 matches codes: a filtering search looks through other
    // fields too. An empty text with the flag set brings all the rows back.
    all->search(QStringLiteral("C0"), true);
    EXPECT_EQ(codes(*all), (QStringList{QStringLiteral("C01"), QStringLiteral("C02")}));
    all->search(QString(), true);
    EXPECT_EQ(codes(*all).size(), 3);
}

// The search fields the list ticks begin with the row number, which no column stores: a
// filtering search reads only the rows the database finds unless the text may lie in a row
// number, as digits alone or, across cells, any digit.
TEST_P(Wldw_STest, AFilteringSearchLeavesTheRowNumberToTheGridOnlyWhenTheTextMayLieInIt)
{
    addPartner(4, 12, QStringLiteral("C12"), QStringLiteral("城西物流"));
    addPartner(5, 11, QStringLiteral("C20"), QStringLiteral("李强"));
    auto all = openList(200090);
    VSFlexGrid* grid = all->grid();
    ASSERT_EQ(codes(*all).size(), 5);
    // Makes sure that column 0 really holds the row numbers, on which the last three steps depend.
    ASSERT_EQ(grid->TextMatrix(grid->FixedRows() + 1, 0), QStringLiteral("2"));
    const struct
    {
        const char* text;
        QStringList shown;
        // Rows in the grid, hidden or not, whereas shown counts only visible ones. If read equals
        // the number shown, the database did the filtering; a read of 5 means all rows were loaded
        // and the grid hid the rest.
        int read;
    } steps[] = {
        {"物流", {QStringLiteral("C02"), QStringLiteral("C12")}, 2},
        {"c2", {QStringLiteral("C20")}, 1},
        {"物流%", {QStringLiteral("C02"), QStringLiteral("C12")}, 2},
        {"2", {QStringLiteral("C02"), QStringLiteral("C12"), QStringLiteral("C20")}, 5},
        {"%c1", {QStringLiteral("C12")}, 5},
        {"流%3", {QStringLiteral("C12")}, 5},
    };
    // The text c2 has a digit but also a letter and no %, so it cannot lie in a row number and one
    // row is read. The text 2 could be a row number, so all five are read and C02, C12 and C20
    // remain. With a %, any digit is enough: 流%3 keeps C12, the third row in code order, but not
    // C02, the second.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        grid->setCol(3);
        all->search(QString::fromUtf8(step.text), true);
        EXPECT_EQ(codes(*all), step.shown);
        EXPECT_EQ(grid->Rows() - grid->FixedRows(), step.read);
    }
}

TEST_P(Wldw_STest, DeletingTheLastSubTypeMakesTheParentALeafAndMovesItsPartners)
{
    // Empties type 0101, since a type with partners cannot be deleted.
    exec(QStringLiteral("DELETE FROM pdmwldw WHERE 联系类型ID=11"));
    auto list = openList(200040);
    select(*list, QStringLiteral("0101"));
    dialogs().answer(DialogService::Yes);
    EXPECT_TRUE(list->runTreeMenu(QStringLiteral("mnuDelete")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmlxlx where 联系类型ID=11")), 0);
    EXPECT_EQ(count(QStringLiteral("select 是否明细 from pdmlxlx where 编码='01'")), 0) << "0102 is still below it";

    // 0102 has partners: refused.
    select(*list, QStringLiteral("0102"));
    // The return value tells that the command was run, not that the type was deleted: a refusal
    // gives true as well. False is what a user without the right gets.
    EXPECT_TRUE(list->runTreeMenu(QStringLiteral("mnuDelete")));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("不能删除已经启用的联系类型!"));

    // Moves C02 and also the stopped C03, so nothing is filed under 0102 any more. The node is
    // still selected, so the delete can simply be repeated.
    exec(QStringLiteral("UPDATE pdmwldw SET 联系类型ID=1 WHERE 联系类型ID=12"));
    dialogs().answer(DialogService::Yes);
    EXPECT_TRUE(list->runTreeMenu(QStringLiteral("mnuDelete")));
    EXPECT_EQ(count(QStringLiteral("select 是否明细 from pdmlxlx where 编码='01'")), 1);
    EXPECT_EQ(list->treeView()->nodeByKey(QStringLiteral("k0102")), nullptr);

    select(*list, QStringLiteral("01"));
    // Type 01 is a leaf by now, so having types below it is no longer the reason for the refusal.
    EXPECT_TRUE(list->runTreeMenu(QStringLiteral("mnuDelete")));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("不能删除系统设定的联系类型!"));
}

TEST_P(Wldw_STest, ALevelOneTypeGoesWithoutTouchingAnyPartner)
{
    addType(20, QStringLiteral("临时客户"), QStringLiteral("05"), 2);
    auto list = openList(200040);
    select(*list, QStringLiteral("05"));
    dialogs().answer(DialogService::Yes);
    EXPECT_TRUE(list->runTreeMenu(QStringLiteral("mnuDelete")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmlxlx where 联系类型ID=20")), 0);
    // Type 05 has no parent type to take over partners, so C01 must still be under type 11.
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw where 联系类型ID=11")), 1);
    for (const QString& e : events.errMessages)
        EXPECT_FALSE(e.contains(QStringLiteral("出错"))) << e.toStdString();
}

// The question whether partners are filed under a type, cancelled by the server (its time bound, an
// administrator): the clerk reads the program's words, the driver's go to the log, the type stays.
TEST_P(Wldw_STest, ATypeDeleteWhoseQuestionTheServerCancelsSaysSoAndKeepsTheType)
{
    if (!isPg())
        GTEST_SKIP() << "the server's cancel";
    addType(20, QStringLiteral("临时客户"), QStringLiteral("05"), 2);
    auto list = openList(200040);
    select(*list, QStringLiteral("05"));
    QStringList logged;
    // The log is set for the whole Database class and the lambda refers to a local list, so it has
    // to be cleared before this test returns.
    Database::setTroubleLog([&logged](const DatabaseError& error) { logged << error.detail(); });
    std::unique_ptr<Database> other = testDb().openAnother();
    ASSERT_TRUE(other->BeginTrans());
    // The second connection holds the table until its transaction ends, so the list's question
    // about partners has to wait. After 300 ms the server cancels that statement, which yields the
    // error wanted here.
    ASSERT_GE(other->Command(QStringLiteral("LOCK TABLE pdmwldw IN ACCESS EXCLUSIVE MODE")).Execute(), 0);
    ASSERT_GE(db().Command(QStringLiteral("SET statement_timeout = 300")).Execute(), 0);
    EXPECT_TRUE(list->runTreeMenu(QStringLiteral("mnuDelete")));
    EXPECT_TRUE(other->RollbackTrans());
    // The timeout belongs to the session, so it is reset before the same connection is used again.
    EXPECT_GE(db().Command(QStringLiteral("SET statement_timeout TO DEFAULT")).Execute(), 0);
    Database::setTroubleLog({});
    ASSERT_FALSE(events.errMessages.isEmpty());
    // Level 8 marks a failure, in contrast to level 1 for a success. The driver's own text must
    // not appear here; it is expected in the log alone.
    EXPECT_EQ(events.errMessages.last(),
              QStringLiteral("iscandelete出错，原因：") + RecordDelete::cancelledText() + QStringLiteral("|8|往来单位"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().contains(QStringLiteral("canceling statement"))) << logged.first().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmlxlx where 联系类型ID=20")), 1);
}

// A type that a partner is filed under while its delete is asked about stays.
TEST_P(Wldw_STest, ATypeThatAPartnerTakesWhileItsDeleteIsAskedStays)
{
    addType(20, QStringLiteral("临时客户"), QStringLiteral("05"), 2);
    auto list = openList(200040);
    select(*list, QStringLiteral("05"));
    // The callback runs while the question is on screen, after the first check has passed and
    // before Yes is taken. The refusal that follows shows that the type is checked again after the
    // answer. Other dialogs are let through by the test on the text.
    dialogs().whileShown([this](const ShownDialog& box) {
        if (box.text.startsWith(QStringLiteral("是否删除当前记录:")))
            exec(QStringLiteral("UPDATE pdmwldw SET 联系类型ID=20 WHERE 往来ID=2"));
    });
    dialogs().answer(DialogService::Yes);
    EXPECT_TRUE(list->runTreeMenu(QStringLiteral("mnuDelete")));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("不能删除已经启用的联系类型!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmlxlx where 联系类型ID=20")), 1);
    EXPECT_NE(list->treeView()->nodeByKey(QStringLiteral("k05")), nullptr);
}

// A type that another workstation adds a type below while its delete is asked about stays, and so
// does the new type's place in the tree.
TEST_P(Wldw_STest, ATypeThatGetsATypeBelowWhileItsDeleteIsAskedStays)
{
    addType(20, QStringLiteral("临时客户"), QStringLiteral("05"), 2);
    auto list = openList(200040);
    select(*list, QStringLiteral("05"));
    dialogs().whileShown([this](const ShownDialog& box) {
        if (!box.text.startsWith(QStringLiteral("是否删除当前记录:")))
            return;
        addType(21, QStringLiteral("短期客户"), QStringLiteral("0501"), 2);
        // Adding a type also clears the parent's leaf flag, so the callback writes both, as the
        // other workstation would.
        exec(QStringLiteral("UPDATE pdmlxlx SET 是否明细=0 WHERE 编码='05'"));
    });
    dialogs().answer(DialogService::Yes);
    EXPECT_TRUE(list->runTreeMenu(QStringLiteral("mnuDelete")));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("该类型有下级类型,不能删除!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmlxlx where 联系类型ID=20")), 1);
    EXPECT_NE(list->treeView()->nodeByKey(QStringLiteral("k05")), nullptr);
    // The refusal after the answer must not leave a transaction open on the shared connection.
    EXPECT_FALSE(db().InTransaction());
}

// Beyond the repair documents, a claim to the partner as supplier and a member card of the
// partner keep it.
TEST_P(Wldw_STest, APartnerThatAClaimOrAMemberCardNamesStays)
{
    auto list = openList(200040);
    for (const char* row : {"INSERT INTO qxsp (单据ID, 供应商ID) VALUES (1, 2)", "INSERT INTO pdmhy (会员ID, 往来ID) VALUES (1, 2)"}) {
        SCOPED_TRACE(row);
        exec(QString::fromUtf8(row));
        list->grid()->setRow(2);
        // No answer is queued: the refusal comes before any question.
        EXPECT_FALSE(list->FileDelete());
        EXPECT_EQ(dialogs().last().text, QStringLiteral("不能删除已启用的往来单位!"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw where 往来ID=2")), 1);
        // Both tables are emptied after each round, so the second round proves that the member
        // card alone is enough.
        exec(QStringLiteral("DELETE FROM qxsp"));
        exec(QStringLiteral("DELETE FROM pdmhy"));
    }
}

TEST_P(Wldw_STest, AddingATypeThroughTheMenuPutsItIntoTheTree)
{
    auto list = openList(200040);
    select(*list, QStringLiteral("0102"));
    // The handler runs while the type window is open, so it has to be set before the menu command.
    // An assertion inside it leaves only the lambda.
    dialogs().onModal([](QWidget* w) {
        auto* window = qobject_cast<FrmLxlx*>(w);
        ASSERT_NE(window, nullptr);
        // Only the type's own part of the code is typed. With 0102 selected, mnuNew adds a
        // sibling, so 03 becomes 0103 below 01.
        window->codeBox()->setText(QStringLiteral("03"));
        window->nameBox()->setText(QStringLiteral("会员客户"));
        window->save();
    });
    EXPECT_TRUE(list->runTreeMenu(QStringLiteral("mnuNew")));
    QTreeWidgetItem* node = list->treeView()->nodeByKey(QStringLiteral("k0103"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), QStringLiteral("0103  会员客户"));
    EXPECT_EQ(node->parent()->text(0), QStringLiteral("01  客户"));
    // The new type takes over kind 2; without it the customer list would not show the type.
    EXPECT_EQ(count(QStringLiteral("select 属性 from pdmlxlx where 编码='0103'")), 2);

    // The new type is the selected node: a new partner goes into it.
    QVariant type;
    QObject::connect(list.get(), &Wldw_S::filenew,
                     [&](int, ParameterCollection* p) { type = p->value(QStringLiteral("lLbID")); });
    list->FileNew();
    EXPECT_EQ(type.toLongLong(), count(QStringLiteral("select 联系类型ID from pdmlxlx where 编码='0103'")));
}

TEST_P(Wldw_STest, TheMenuFollowsTheUsersRights)
{
    // The sign-in comes before the list is opened, so the list works with the clerk's rights from
    // the start.
    ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
    auto list = openList(200040);
    select(*list, QStringLiteral("0101"));
    for (const char* key : {"mnuNew", "mnuNewNext", "mnuEdit", "mnuDelete"})
        EXPECT_FALSE(list->runTreeMenu(QString::fromLatin1(key))) << key;
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmlxlx where 联系类型ID=11")), 1);
}

TEST_P(Wldw_STest, TheWheelMovesTheGridByTheScrollRate)
{
    // Fifty partners together with C01 and C02 make 52 rows, far more than a window 300 pixels
    // high can show, so the grid has room to scroll.
    for (int i = 10; i < 60; ++i)
        addPartner(i, 11, QStringLiteral("D%1").arg(i), QStringLiteral("客户%1").arg(i));
    auto list = openList(200040);
    list->resize(800, 300);
    list->show();
    emit list->grid()->MouseMove(0, 0, 10, 10);
    auto turn = [&](int notches) {
        for (int notch = 0; notch < notches; ++notch) {
            // An angle delta of -120 is one wheel notch towards the user, which scrolls down.
            QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(list->grid(), &event);
        }
    };
    turn(2);
    EXPECT_EQ(list->grid()->TopRow(), 3) << "positions below the scroll rate are rows";
    turn(3);
    // Two notches took the grid from row 1 to 3, one row each. Three more lead from position 3 to
    // position 6, and 6 times 5 is row 30.
    EXPECT_EQ(list->grid()->TopRow(), 30) << "from there on each position is five rows";
}

TEST_P(Wldw_STest, FindMovesToThePartnerThatMeetsTheCriteria)
{
    auto list = openList(200090);
    struct Case
    {
        FilterCriterion criterion;
        QString code;
    };
    // The criterion s01 finds S01, so an equal comparison ignores case. The last case compares the
    // type's name, not its id.
    const Case cases[] = {
        {findCriterion("公司名称", FilterCriterion::Contains, QStringLiteral("物流")), QStringLiteral("C02")},
        {findCriterion("公司代码", FilterCriterion::Equal, QStringLiteral("s01")), QStringLiteral("S01")},
        {findCriterion("联系类型", FilterCriterion::Equal, QStringLiteral("个人客户")), QStringLiteral("C01")},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(list->Find(findArray({c.criterion})));
        EXPECT_EQ(list->grid()->TextMatrix(list->grid()->Row(), 1), c.code);
    }
    EXPECT_TRUE(dialogs().shown().isEmpty()) << "criteria given, nothing is asked";

    // The row is remembered because a search without a result must leave the current row where it
    // was.
    const int row = list->grid()->Row();
    EXPECT_FALSE(list->Find(findArray({findCriterion("公司代码", FilterCriterion::Equal, QStringLiteral("X9"))})));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("没有找到符合条件的记录！"));
    EXPECT_EQ(list->grid()->Row(), row);

    // Without criteria the list asks for a contact type in its tree.
    dialogs().cancelInput();
    list->Find(QVariant());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("输入要查找的节点名称:"));
}

TEST_P(Wldw_STest, TheCountTellsTheRowsShown)
{
    auto list = openList(200040);
    // This local name hides the fixture's count() helper, so the test cannot query the database
    // through it.
    auto* count = list->findChild<QLabel*>(QStringLiteral("lblcount"));
    ASSERT_EQ(codes(*list).size(), 2);
    EXPECT_EQ(count->text(), QStringLiteral("共2条记录"));

    addPartner(5, 11, QStringLiteral("C05"), QStringLiteral("新客户"));
    list->PostMessage(200040, FormMessageDocument, QStringLiteral("5"), 0);
    ASSERT_EQ(codes(*list).size(), 3);
    EXPECT_EQ(count->text(), QStringLiteral("共3条记录"));
    // As a card deletes it: gone from the database, then the message (an emptied search box
    // reads the rows again).
    exec(QStringLiteral("DELETE FROM pdmwldw WHERE 往来ID=1"));
    list->PostMessage(200040, FormMessageRecordDeleted, QStringLiteral("1"), 0);
    ASSERT_EQ(codes(*list).size(), 2);
    EXPECT_EQ(count->text(), QStringLiteral("共2条记录"));

    list->grid()->setCol(3);
    // The label follows the filter: one row is shown although two partners of this kind are left
    // in the database.
    list->search(QStringLiteral("物流"), true);
    ASSERT_EQ(codes(*list), QStringList{QStringLiteral("C02")});
    EXPECT_EQ(count->text(), QStringLiteral("共1条记录"));
    list->search(QString(), true);
    EXPECT_EQ(count->text(), QStringLiteral("共2条记录"));
}

// Parameterised tests run only once their suite is instantiated. The parameter picks the database,
// and the test that needs a server-side cancel skips itself where that is not PostgreSQL.
GD_INSTANTIATE_DB_TEST(Wldw_STest);
