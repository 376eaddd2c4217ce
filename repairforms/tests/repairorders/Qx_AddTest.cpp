/*
 * Exercises the repair order entry form as a user would, by typing, clicking and calling its
 * commands, and then compares what the form shows with what the tables qxdj and qxdjmx hold. A
 * test opens an order by key (0 for an empty form), starts a new order or an edit, types, and
 * saves or deletes. Answers to questions are queued in dialogs before the call that asks them, and
 * host is cleared before a step whose events are compared as a whole. Changes by another user,
 * planted duplicates and database refusals are made with direct SQL, which the open form is not
 * told about.
 */
#include "QxAddFixture.h"

#include <QCheckBox>
#include <QFile>

#include <functional>

#include "DialogService.h"
#include "FormMessage.h"
#include "LayoutFile.h"
#include "Money.h"
#include "PrintData.h"
#include "QxLines.h"

namespace {

// Adds to the fixture what these tests share: the expected record label worked out by SQL, a
// standard new order worth 240, and the key of the order just saved.
class Qx_AddTest : public QxAddFixture
{
protected:
    // The position of the order shown as a count of the program's orders gives it.
    QString countedPosition()
    {
        // The position is the number of the program's orders with a key up to the one shown. With
        // keys 1, 2 and 5 and order 5 shown, that is 3 of 3, so gaps left by deletes do not
        // matter.
        const qint64 id = form->GetID();
        if (id <= 0)
            return QStringLiteral("记录：0/0");
        // Both counts start from this one statement, so the position and the total are filtered by
        // the same program and the first can't exceed the second.
        const QString orders = QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE progid=%1").arg(Program);
        return QStringLiteral("记录：%1/%2").arg(count(orders + QStringLiteral(" AND 单据ID<=%1").arg(id))).arg(count(orders));
    }

protected:
    // A new order for the demo vehicle 浙A67890 (李娜) with one line of each kind.
    void writeNewOrder()
    {
        show();
        // A failed ASSERT leaves only this helper, not the test that called it, so a test would
        // run on with an order that was never started.
        ASSERT_TRUE(form->FileNew());
        // The plate has to be one on file: the owner and engine boxes are filled from it, and a
        // plate that isn't on file makes the save ask whether to create it.
        type(QxBox::Plate, QStringLiteral("浙A67890"));
        typeCell(QxLines::Items, 1, 1, QStringLiteral("JX001"));
        typeCell(QxLines::Parts, 1, 1, QStringLiteral("FD001"));
        // Column 5 of the parts grid is the quantity. Two FD001 at 45 make 90, which with the
        // item's 120 and the fee's 30 gives the 240 the tests expect.
        typeCell(QxLines::Parts, 1, 5, QStringLiteral("2"));
        typeCell(QxLines::Fees, 1, 1, QStringLiteral("ZX002"));
    }

    // Looks over the whole table, whatever the program, so it gives the saved order only as long
    // as no row with a higher key has been planted. On an empty table MAX is NULL, which ends up
    // as 0.
    qint64 newestOrder() { return scalar(QStringLiteral("SELECT MAX(单据ID) FROM qxdj")).toLongLong(); }
};

// --- the state machine ----------------------------------------------------------------------------

enum class OrderWork { Edit, Delete, Check, UnCheck };

// One row of the table below: the work tried on an order, whether it must succeed, and the single
// dialog it must bring up, if any.
struct StateCase
{
    int order;       // 1 filled, 2 audited, 3 settled, 4 voided, 5 filled but settled (sign 16)
    OrderWork work;
    bool allowed;
    const char* message;  // the refusal shown; empty: none
};

// Names the work in the trace of a failing row, where the bare enum value would say little.
const char* workName(OrderWork w)
{
    switch (w) {
    case OrderWork::Edit: return "edit";
    case OrderWork::Delete: return "delete";
    case OrderWork::Check: return "check";
    case OrderWork::UnCheck: return "uncheck";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new enumerator is not handled.
    return "";
}

// What each state of an order allows, read from the database when the work is asked for: the
// marks on the form are not trusted, a settled order is refused even where smark says filled.
TEST_P(Qx_AddTest, EachStateAllowsOrRefusesEachWork)
{
    // The smark '01' is what a newly saved order carries, so a test of smark alone would let order
    // 600 be edited and deleted. The refusals expected of it must come from its sign or status.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, progid, sign, status, smark, 维修单号, 车牌ID, 客户ID)"
                                    " VALUES (600, 500005, 16, '已结算', '01', 'WX209903070001', 1, 1)")));
    const char* auditedEdit = "车辆维修单处于审核状态，不能进行修改";
    const char* auditedDelete = "车辆维修单处于审核状态，不能进行删除";
    // The rows run in this order on one database. A permitted Check must leave order 1 unaudited,
    // as UnCheck is refused on it three rows later, and a permitted UnCheck must leave order 2
    // audited for the delete rows. The successful delete of order 1 comes last because no row
    // after it could use that order.
    const StateCase table[] = {
        {1, OrderWork::Edit, true, ""},
        {2, OrderWork::Edit, false, auditedEdit},
        {3, OrderWork::Edit, false, auditedEdit},
        {4, OrderWork::Edit, false, "已作废的单据不能修改!"},
        {600, OrderWork::Edit, false, "车辆维修单已经结算，不能进行修改"},
        {1, OrderWork::Check, true, ""},
        {2, OrderWork::Check, false, "该单据已经被审核，不能再次审核！请刷新单据"},
        {4, OrderWork::Check, false, "已作废的单据不能审核!"},
        {1, OrderWork::UnCheck, false, "该单据已经被取消审核，不能再次取消！请刷新单据"},
        {2, OrderWork::UnCheck, true, ""},
        {4, OrderWork::UnCheck, false, "已作废的单据不能取消审核!"},
        {2, OrderWork::Delete, false, auditedDelete},
        {3, OrderWork::Delete, false, auditedDelete},
        {4, OrderWork::Delete, false, "已作废的单据不能删除!"},
        {600, OrderWork::Delete, false, "车辆维修单已经结算，不能进行删除"},
        {1, OrderWork::Delete, true, "是否删除当前记录"},
    };
    for (const StateCase& row : table) {
        SCOPED_TRACE(std::to_string(row.order) + " " + workName(row.work));
        open(row.order);
        ASSERT_EQ(form->GetID(), row.order);
        // The list of dialogs grows over all rows, so its length is noted here and only what this
        // row adds is compared.
        const qsizetype shownBefore = dialogs.shown().size();
        // Only the permitted delete asks a question. Its answer has to be waiting before
        // FileDelete is called, since the dialog comes up inside that call.
        if (row.work == OrderWork::Delete && row.allowed)
            dialogs.answer(DialogService::Yes);
        bool result = false;
        switch (row.work) {
        case OrderWork::Edit: result = form->FileEdit(); break;
        case OrderWork::Delete: result = form->FileDelete(); break;
        case OrderWork::Check: result = form->Check(nullptr); break;
        case OrderWork::UnCheck: result = form->UnCheck(nullptr); break;
        }
        EXPECT_EQ(result, row.allowed);
        const QList<ShownDialog> shown = dialogs.shown().mid(shownBefore);
        // A message doesn't always mean a refusal: the permitted delete has one too, its question,
        // and the title tells the two apart. Exactly one dialog is accepted, so a second message
        // after a refusal also fails the row.
        if (*row.message) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown.first().text, QString::fromUtf8(row.message));
            EXPECT_EQ(shown.first().title, row.allowed ? QStringLiteral("提示:") : QStringLiteral("操作提示"));
        } else {
            EXPECT_TRUE(shown.isEmpty());
        }
        // Compares two truths: the form must be editing after a permitted edit, and must not be
        // after anything else, a refused edit or a permitted check included.
        EXPECT_EQ(form->state() == CardForm::State::Editing, row.work == OrderWork::Edit && row.allowed);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE 单据ID=%1").arg(row.order)),
                  row.work == OrderWork::Delete && row.allowed ? 0 : 1);
    }
}

// With key 0 there is no stored state to judge by, so edit and delete each refuse with their own
// text, and the form must not slip into editing.
TEST_P(Qx_AddTest, AnEmptyFormHasNothingToEditOrDelete)
{
    open(0);
    EXPECT_EQ(form->GetID(), 0);
    EXPECT_EQ(label("lblRecord"), QStringLiteral("记录：0/0"));
    EXPECT_FALSE(form->FileEdit());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有具体的单据可以修改!"));
    EXPECT_FALSE(form->FileDelete());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有可删除的记录!"));
    EXPECT_EQ(form->state(), CardForm::State::Viewing);
}

// Another user audits the order while it is being edited: the save reads the state again inside
// its transaction and refuses, writing nothing; a stored line can no longer be removed.
TEST_P(Qx_AddTest, AnOrderAuditedWhileEditedIsNeitherSavedNorStrippedOfLines)
{
    open(1);
    show();
    ASSERT_TRUE(form->FileEdit());
    type(QxBox::Remark, QStringLiteral("改过"));
    // Written behind the form's back after FileEdit has already let the edit begin, so only a
    // fresh read during the save can notice the audit.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET smark='02', sign=2 WHERE 单据ID=1")));

    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("车辆维修单处于审核状态，不能进行修改"));
    // The stored remark was empty to begin with. Comparing with QString() accepts both a null and
    // an empty text, so the two databases need not agree on which they return.
    EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1")), QString());
    EXPECT_EQ(form->state(), CardForm::State::Editing);
    EXPECT_EQ(box(QxBox::Remark)->Text(), QStringLiteral("改过"));

    jqGrid* parts = grid(QxLines::Parts);
    const int lines = parts->Rows();
    // Row 1 is a line already stored for order 1, so removing it would change an audited order;
    // that is why the key press is refused with the same text as the save.
    parts->setRow(1);
    QTest::keyClick(parts->Grid(), Qt::Key_Delete);
    EXPECT_EQ(parts->Rows(), lines);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("车辆维修单处于审核状态，不能进行修改"));
}

// --- new, save, edit, delete ----------------------------------------------------------------------

TEST_P(Qx_AddTest, ANewOrderIsWrittenSavedEditedAndDeleted)
{
    open(0);
    writeNewOrder();
    EXPECT_EQ(box(QxBox::Number)->Text(), firstNumber()) << "the number is previewed";
    EXPECT_EQ(counter(), 0) << "and not taken";
    EXPECT_EQ(box(QxBox::Date)->Text(), QStringLiteral("2025-03-10"));
    EXPECT_EQ(box(QxBox::MakeDate)->Text(), QStringLiteral("2025-03-10"));
    EXPECT_EQ(box(QxBox::Maker)->Text(), adminName());
    EXPECT_EQ(label("lblRecord"), QStringLiteral("新建记录..."));
    EXPECT_EQ(box(QxBox::Owner)->Text(), QStringLiteral("李娜"));
    EXPECT_EQ(box(QxBox::Engine)->Text(), QStringLiteral("2ZR-2002"));
    // JX001 at its list price 120, two FD001 at 45, the fee ZX002 at 30.
    EXPECT_EQ(cell(QxLines::Items, 1, 5), QStringLiteral("120"));
    EXPECT_EQ(cell(QxLines::Parts, 1, 7), QStringLiteral("90"));
    EXPECT_EQ(cell(QxLines::Parts, 1, 10), QStringLiteral("维修"));
    // The total adds the three kinds of lines: 120 + 90 + 30 = 240.
    EXPECT_EQ(box(QxBox::Total)->Text(), QStringLiteral("240"));

    // Drops the events raised while the order was being filled in, so that the exact SendMessage
    // list below holds only what the save sent.
    host.clear();
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = newestOrder();
    EXPECT_GT(id, 4);
    EXPECT_EQ(form->GetID(), id);
    EXPECT_EQ(form->state(), CardForm::State::Viewing);
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT 维修单号 FROM qxdj WHERE 单据ID=%1").arg(id)), firstNumber());
    EXPECT_EQ(text(QStringLiteral("SELECT smark FROM qxdj WHERE 单据ID=%1").arg(id)), QStringLiteral("01"));
    EXPECT_EQ(text(QStringLiteral("SELECT status FROM qxdj WHERE 单据ID=%1").arg(id)), QStringLiteral("填单"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT 费用合计 FROM qxdj WHERE 单据ID=%1").arg(id)).toDouble(), 240.0);
    EXPECT_EQ(count(QStringLiteral("SELECT 客户ID FROM qxdj WHERE 单据ID=%1").arg(id)), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=%1").arg(id)), 3);
    // Three lines with distinct keys whose highest and lowest differ by 2 must be consecutive, for
    // example 21, 22 and 23. A larger spread would mean that keys were taken one at a time with
    // others in between.
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(单据明细ID) - MIN(单据明细ID) FROM qxdjmx WHERE 单据ID=%1").arg(id)), 2)
        << "the new lines take one block of keys";
    EXPECT_EQ(scalar(QStringLiteral("SELECT 金额 FROM qxdjmx WHERE 单据ID=%1 AND 类型=1").arg(id)).toDouble(), 90.0);
    // The third field is the order's key and the last the action: 1 for a new order here, 2 after
    // the edit and 3 after the delete below.
    EXPECT_EQ(events("SendMessage"), QStringList{QStringLiteral("500005|1025|%1|1").arg(id)});
    EXPECT_TRUE(events("Message").contains(QStringLiteral("保存数据成功!")));

    host.clear();
    ASSERT_TRUE(form->FileEdit());
    type(QxBox::Remark, QStringLiteral("客户自带机油"));
    // Column 8 is a percentage of the line's amount: 90 at 90 percent leaves 81, and the order's
    // total falls to 120 + 81 + 30 = 231.
    typeCell(QxLines::Parts, 1, 8, QStringLiteral("90"));
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=%1").arg(id)), QStringLiteral("客户自带机油"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT 实际金额 FROM qxdjmx WHERE 单据ID=%1 AND 类型=1").arg(id)).toDouble(), 81.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT 费用合计 FROM qxdj WHERE 单据ID=%1").arg(id)).toDouble(), 231.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=%1").arg(id)), 3)
        << "the lines read back after the first save are updated, not written again";
    EXPECT_EQ(counter(), 1) << "a saved order keeps its number";
    EXPECT_EQ(events("SendMessage"), QStringList{QStringLiteral("500005|1025|%1|2").arg(id)});

    host.clear();
    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(form->FileDelete());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("是否删除当前记录"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE 单据ID=%1").arg(id)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=%1").arg(id)), 0);
    EXPECT_EQ(counter(), 0) << "the last number is given back";
    EXPECT_EQ(events("SendMessage"), QStringList{QStringLiteral("500005|1025|%1|3").arg(id)});
    EXPECT_TRUE(events("ErrMessage").contains(QStringLiteral("成功删除数据,单据ID号=%1 记录数=1|1|提示:").arg(id)));
    EXPECT_EQ(form->GetID(), lastDemoOrder()) << "the new last order is shown";
    EXPECT_EQ(label("lblRecord"), countedPosition());
}

// An order dated later than the day it was written gives its number back under the day the
// number was taken with (制单日期), not under its own date.
TEST_P(Qx_AddTest, ADeletedOrderDatedLaterGivesItsNumberBackUnderTheDayItWasTaken)
{
    open(0);
    writeNewOrder();
    // Moves only the order's own date a week ahead; the number was previewed for, and is taken
    // under, the working day 2025-03-10.
    type(QxBox::Date, QStringLiteral("2025-03-17"));
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = form->GetID();
    EXPECT_EQ(text(QStringLiteral("SELECT 送修日期 FROM qxdj WHERE 单据ID=%1").arg(id)).left(10), QStringLiteral("2025-03-17"));
    // The number must have been taken for the 0 after the delete to prove anything; a counter that
    // never moved would read 0 as well.
    ASSERT_EQ(counter(), 1);
    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(form->FileDelete());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE 单据ID=%1").arg(id)), 0);
    EXPECT_EQ(counter(), 0) << "the number is free again";
}

// Moving past either end is not a failure: the call still returns true and the same order stays on
// the form.
TEST_P(Qx_AddTest, NavigationMovesByKeyAndStaysAtTheEnds)
{
    // This order has a high key but belongs to another program. If navigation or the label forgot
    // the program, the last order or the total would be wrong.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, progid, 维修单号) VALUES (3000, 500099, 'X')")));
    const qint64 last = lastDemoOrder();
    open(2);
    EXPECT_EQ(form->GetID(), 2);
    // Each step starts where the one before it ended. From order 2 the path is 3, last, last
    // again, 1, 1 again, 2, so changing one row changes what the following rows must expect.
    const struct {
        bool (Qx_Add::*move)();
        qint64 expected;
    } steps[] = {
        {&Qx_Add::RecordNext, 3},     {&Qx_Add::RecordBottom, last}, {&Qx_Add::RecordNext, last},
        {&Qx_Add::RecordTop, 1},      {&Qx_Add::RecordPrevious, 1}, {&Qx_Add::RecordNext, 2},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE((form.get()->*step.move)());
        EXPECT_EQ(form->GetID(), step.expected);
        EXPECT_EQ(label("lblRecord"), countedPosition());
    }
    // Checks the label against a fixed position as well, so that a mistake shared with
    // countedPosition can't hide.
    EXPECT_EQ(label("lblRecord"), QStringLiteral("记录：2/%1").arg(demoOrders()));

    // From an empty form the next order is the first.
    ASSERT_TRUE(form->FileNew());
    ASSERT_TRUE(form->FileCancel());
    EXPECT_EQ(form->GetID(), 2) << "cancel goes back to the order shown before";
    open(0);
    EXPECT_TRUE(form->RecordNext());
    EXPECT_EQ(form->GetID(), 1);

    // An order that is gone leaves the form as it was.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdj WHERE 单据ID=1")));
    // The form is started on a key whose row has just been deleted. It must end up with no order,
    // key 0, and not hold on to the 1 it was asked for.
    open(1);
    EXPECT_EQ(form->GetID(), 0);
    EXPECT_FALSE(form->Refresh());
}

// The form shows one order at a time and has no list to search. The attribute values say so to
// whoever asks, and the calls themselves must also return false and leave the order where it is.
TEST_P(Qx_AddTest, TheEntryFormOffersNoFindOrFilter)
{
    open(2);
    EXPECT_EQ(form->Attributes(QStringLiteral("97")), QStringLiteral("nofind"));
    EXPECT_EQ(form->Attributes(QStringLiteral("98")), QStringLiteral("check"));
    EXPECT_EQ(form->Attributes(QStringLiteral("99")), QString());
    // Shaped like a real condition, a value paired with a column and operator, and one that
    // existing numbers would meet, so a false result isn't owed to a search that found nothing.
    const QVariant criteria = QVariantList{QVariantList{}, QVariantList{QVariantList{QStringLiteral("WX"), QStringLiteral("维修单号 like")}}};
    EXPECT_FALSE(form->Find(criteria));
    EXPECT_FALSE(form->FindNext());
    EXPECT_FALSE(form->Filter(criteria));
    EXPECT_EQ(form->GetID(), 2);
}

// --- one transaction --------------------------------------------------------------------------------

// A line the database refuses: nothing of the save stays, not the new vehicle and owner, not
// the header, not the first line, and the number is given back with the rest. The form keeps
// what was typed, the new plate still new, so that a second save writes it all.
TEST_P(Qx_AddTest, AFailingLineLeavesNothingOfTheSaveAndGivesTheNumberBack)
{
    // With this index two FD001 lines can't stand on one order. The first is accepted and the
    // second fails, which is as late in the save as the test can make it: vehicle, owner, header
    // and one line are already written.
    ASSERT_TRUE(exec(QStringLiteral("CREATE UNIQUE INDEX gd_one_product ON qxdjmx (单据ID, 产品ID)")));
    const int vehicles = count(QStringLiteral("SELECT COUNT(*) FROM pdmcar"));
    const int partners = count(QStringLiteral("SELECT COUNT(*) FROM pdmwldw"));
    const int orders = demoOrders();
    const qint64 last = lastDemoOrder();
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Plate, QStringLiteral("浙B00001"));
    type(QxBox::Owner, QStringLiteral("新客户"));
    typeCell(QxLines::Parts, 1, 1, QStringLiteral("FD001"));
    typeCell(QxLines::Parts, 2, 1, QStringLiteral("FD001"));
    // The plate isn't on file, so the save first asks whether to create it. Without a Yes the test
    // would not get as far as the failing line.
    dialogs.answer(DialogService::Yes);
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.shown().first().text, QStringLiteral("车牌号码不存在于基础库，新建入基础库？"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj")), orders);
    // No order key above the last demo order was in use before, so any line found there would be
    // left over from the failed save.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID>%1").arg(last)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcar")), vehicles);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmwldw")), partners);
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(form->state(), CardForm::State::Adding);
    // Had the box kept the key of the vehicle inserted in the failed save, the next save would
    // point the order at a row that no longer exists. The typed plate here means the vehicle is
    // still to be created.
    EXPECT_EQ(box(QxBox::Plate)->Value().toString(), QStringLiteral("浙B00001")) << "no key of a rolled-back row";

    ASSERT_TRUE(exec(QStringLiteral("DROP INDEX gd_one_product")));
    // The question comes again because the plate is still new, so it needs a second answer.
    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(form->FileSave());
    const qint64 id = newestOrder();
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT 维修单号 FROM qxdj WHERE 单据ID=%1").arg(id)), firstNumber());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=%1").arg(id)), 2);
    // Follows the keys from the order to its vehicle and from there to the owner, which shows that
    // the second save wrote all three and linked them.
    const qint64 car = scalar(QStringLiteral("SELECT 车牌ID FROM qxdj WHERE 单据ID=%1").arg(id)).toLongLong();
    EXPECT_EQ(text(QStringLiteral("SELECT 车牌号 FROM pdmcar WHERE ID=%1").arg(car)), QStringLiteral("浙B00001"));
    EXPECT_EQ(text(QStringLiteral("SELECT B.公司名称 FROM pdmcar A JOIN pdmwldw B ON A.往来ID=B.往来ID WHERE A.ID=%1").arg(car)),
              QStringLiteral("新客户"));
}

// The record label after a save, also of an order made from a quotation, the title of a line the
// database refused and the text of a failed delete of the lines, each as the form gives them.
TEST_P(Qx_AddTest, TheFormsOwnTextsAfterSavesConversionsAndFailures)
{
    // Makes the database refuse every INSERT or DELETE on the lines. PostgreSQL triggers can only
    // call a function, so one is created first; SQLite takes the RAISE in the trigger's own body.
    // A failed ASSERT inside leaves just this lambda.
    auto refuse = [this](const char* kind) {
        if (isPg()) {
            ASSERT_TRUE(exec(QStringLiteral("CREATE FUNCTION gd_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused';"
                                            " END $$ LANGUAGE plpgsql")));
            ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER gd_refuse BEFORE %1 ON qxdjmx FOR EACH ROW EXECUTE FUNCTION"
                                            " gd_refuse()").arg(QLatin1String(kind))));
        } else {
            ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER gd_refuse BEFORE %1 ON qxdjmx BEGIN SELECT RAISE(ABORT, 'refused');"
                                            " END").arg(QLatin1String(kind))));
        }
    };
    auto allow = [this] {
        // PostgreSQL wants the table named when a trigger is dropped, and SQLite doesn't accept
        // it. The trigger goes before the function, because PostgreSQL won't drop a function that
        // a trigger still uses.
        ASSERT_TRUE(exec(isPg() ? QStringLiteral("DROP TRIGGER gd_refuse ON qxdjmx") : QStringLiteral("DROP TRIGGER gd_refuse")));
        if (isPg()) {
            ASSERT_TRUE(exec(QStringLiteral("DROP FUNCTION gd_refuse()")));
        }
    };
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxbj (单据ID, progid, sign, 维修单号, 车牌ID, 客户ID) VALUES (50, 500052, 1,"
                                    " 'BJ202503080001', 1, 1)")));
    // The actions are stored as functions so that each runs in the loop, under its own trace. They
    // share one database in this order, so a row that sets up a refusal must lift it before it
    // returns. They use EXPECT because ASSERT can't stand in a function that returns a value.
    const struct {
        const char* what;
        std::function<QString()> shown;
        QString expected;
    } rows[] = {
        {"a new order saved",
         [&] {
             open(0);
             writeNewOrder();
             EXPECT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
             // After the save of a new order the label reads 1/1 and not the counted position,
             // although the demo orders are still in the table.
             return label("lblRecord");
         },
         QStringLiteral("记录：1/1")},
        // A new order is "新建记录..." once its start is done, the quotation's conversion included.
        {"an order made from a quotation",
         [&] {
             // The two parameters are the key and the program number of the quotation inserted
             // above; FileNew then starts the order from it.
             open(0, {{QStringLiteral("BJID"), 50}, {QStringLiteral("BJCZID"), 500052}});
             EXPECT_TRUE(form->FileNew());
             const QString started = label("lblRecord");
             EXPECT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
             return started + u'|' + label("lblRecord");
         },
         QStringLiteral("新建记录...|记录：1/1")},
        {"a line the database refused",
         [&] {
             refuse("INSERT");
             open(0);
             writeNewOrder();
             host.clear();
             EXPECT_FALSE(form->FileSave());
             allow();
             const QVariantList raised = host.last("ErrMessage");
             // If nothing was raised the list is empty; the size test then yields an empty text,
             // and the row fails on the comparison without reading past the end.
             return raised.size() == 3 ? raised.at(2).toString() : QString();
         },
         QStringLiteral("错误:")},
        {"a failed delete of the lines",
         [&] {
             refuse("DELETE");
             open(1);
             host.clear();
             dialogs.answer(DialogService::Yes);
             EXPECT_FALSE(form->FileDelete());
             allow();
             // The database's own words follow the text.
             const QVariantList raised = host.last("ErrMessage");
             const QString text = raised.value(0).toString();
             // Keeps the text up to and including the full-width colon, since what follows differs
             // between databases. Without a colon indexOf gives -1, so left(0) is empty and the
             // row fails.
             return text.left(text.indexOf(QStringLiteral("：")) + 1) + u'|' + raised.value(2).toString();
         },
         QStringLiteral("删除数据时出错：|Qx_Add")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.shown(), row.expected);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE 单据ID=1")), 1) << "the failed delete took nothing";
}

// The number is tested as given by the numbering service, inside the transaction: another order
// of the program with that number refuses the save and the number goes back.
TEST_P(Qx_AddTest, ADuplicateNumberIsRefusedAfterItWasTaken)
{
    const int orders = demoOrders();
    // Plants the very number the service will hand out next, under the same program, so the clash
    // can only be seen once the number has been taken.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, progid, 维修单号) VALUES (7000, 500005, '%1')").arg(firstNumber())));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, progid, 维修单号) VALUES (7001, 500052, 'WX202503100002')")));
    open(0);
    writeNewOrder();
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("维修单号重复,请检查后重试!"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("提示："));
    EXPECT_EQ(counter(), 0);
    // The one extra order is the planted 7000; the refused save added none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE progid=%1").arg(Program)), orders + 1);

    // Numbers of another program are no duplicates.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_numbercounter (progid, numberdate, lastserial) VALUES (500005, '20250310', 1)")));
    // With the last serial set to 1 the next number is WX202503100002. It exists only under
    // program 500052, so the same form, still holding what was typed, now saves.
    EXPECT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(box(QxBox::Number)->Text(), QStringLiteral("WX202503100002"));
}

// An existing order may have its number edited, but neither to nothing nor to that of another
// order; the second number typed below is order 2's.
TEST_P(Qx_AddTest, ASavedOrderKeepsANumber)
{
    open(1);
    show();
    ASSERT_TRUE(form->FileEdit());
    type(QxBox::Number, QString());
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("维修单号不能为空,请在输入后重试!"));
    // This title ends in an ASCII colon, while that of the duplicate number ends in a full-width
    // one. The comparison is exact, so the two are not interchangeable.
    EXPECT_EQ(dialogs.last().title, QStringLiteral("提示:"));
    type(QxBox::Number, QStringLiteral("WX202503010002"));
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("维修单号重复,请检查后重试!"));
    EXPECT_EQ(text(QStringLiteral("SELECT 维修单号 FROM qxdj WHERE 单据ID=1")), QStringLiteral("WX202503010001"));
}

// Removed stored lines go with the save that follows, in its transaction; a save that fails keeps
// them for the next one, and neither a new order nor another order inherits them.
TEST_P(Qx_AddTest, RemovedLinesGoWithTheNextSuccessfulSave)
{
    open(1);
    show();
    ASSERT_TRUE(form->FileEdit());
    jqGrid* parts = grid(QxLines::Parts);
    QTabBar* bar = form->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(QxLines::Parts).center());
    // Three stored parts and the blank row at the end in which a new line is typed.
    ASSERT_EQ(parts->Rows(), 4);
    // Row 1 is deleted twice because the rows below move up. FD001 and FD002 go, leaving YP001 in
    // row 1 and the blank row in row 2, where FD003 is typed next.
    for (int i = 0; i < 2; ++i) {
        parts->setRow(1);
        QTest::keyClick(parts->Grid(), Qt::Key_Delete);
    }
    ASSERT_EQ(parts->Rows(), 2);
    typeCell(QxLines::Parts, 2, 1, QStringLiteral("FD003"));

    // The voided order 4 has FD003 as a repair line already: a second one fails.
    ASSERT_TRUE(exec(QStringLiteral("CREATE UNIQUE INDEX gd_one_fd003 ON qxdjmx (产品ID, 性质) WHERE 产品ID=13")));
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=1 AND 类型=1")), 3) << "rolled back";

    ASSERT_TRUE(exec(QStringLiteral("DROP INDEX gd_one_fd003")));
    // The two removals must be remembered from the failed save, as the user doesn't repeat them.
    // Three stored parts less two removed plus FD003 make two.
    ASSERT_TRUE(form->FileSave());
    // Of the parts FD001 (2), FD002 (4) and YP001 (3), the first two rows in code order went.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=1 AND 类型=1")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据明细ID IN (2, 4)")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据明细ID=3")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=1 AND 产品ID=13")), 1);
}

// A line whose product has been deleted (as deletes once allowed) stays a line: shown under a code
// that says so with its figures, counted in the total and the print's subtotal as stored, and
// written again by a save, a change of its quantity included.
TEST_P(Qx_AddTest, ALineWhoseProductIsGoneIsShownPrintedAndKept)
{
    // Takes the product away but leaves the line that refers to it, so a query that simply joined
    // lines to products would lose the line and its 380.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmcpml WHERE 产品ID=16")));  // YP001, 380 on order 1
    open(1);
    show();
    EXPECT_EQ(column(QxLines::Parts, 1), (QStringList{QStringLiteral("FD001"), QStringLiteral("FD002"), QStringLiteral("（已删除）")}));
    EXPECT_EQ(cell(QxLines::Parts, 3, QxLines::columnsOf(QxLines::Parts).payable), QStringLiteral("380"));
    EXPECT_EQ(box(QxBox::Total)->Text(), QStringLiteral("505"));

    // DoPrint returns false here even though the print file is written, so the test reads the file
    // and does not rely on the result.
    EXPECT_FALSE(form->DoPrint(false));
    PrintData data;
    ASSERT_TRUE(data.LoadFromFile(form->ReturnPrintName()));
    ASSERT_NE(data.page(1), nullptr);
    // The parts come to 425, of which 380 is the line without a product; a subtotal of 45 would
    // mean that it had been left out.
    EXPECT_EQ(data.page(1)->field(QStringLiteral("jqGrid_1实际金额小计")), QStringLiteral("425"));

    ASSERT_TRUE(form->FileEdit());
    // There is no product left to take a price from, so the line's own has to serve: 2 x 380 =
    // 760, and the order's total rises by 380 from 505 to 885.
    typeCell(QxLines::Parts, 3, QxLines::columnsOf(QxLines::Parts).quantity, QStringLiteral("2"));
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=1")), 5);
    // Both sides are compared as Money, so it doesn't matter in what form a database returns the
    // amount.
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT 实际金额 FROM qxdjmx WHERE 单据明细ID=3"))), Money::parse(u"760").value());
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT 费用合计 FROM qxdj WHERE 单据ID=1"))), Money::parse(u"885").value());
}

// --- messages ---------------------------------------------------------------------------------------

TEST_P(Qx_AddTest, OnlyAVoidOfTheOrderShownMarksIt)
{
    // The first row is the one message that must mark the form. Each row after it differs in a
    // single field, so a failure points at the field that was not checked. The "2x" row catches a
    // lenient conversion of the key, and 66 a loose match of action 6.
    const struct {
        int sender;
        int message;
        const char* id;
        int action;
        bool voidShown;
    } table[] = {
        {500005, 1025, "2", 6, true},
        {500005, 1025, "3", 6, false},  // another order of the program
        {500004, 1025, "2", 6, false},  // another program
        {500005, 513, "2", 6, false},
        {500005, 1025, "2x", 6, false},
        {500005, 1025, "2", 2, false},
        {500005, 1025, "2", 66, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::to_string(row.sender) + " " + row.id + " " + std::to_string(row.action));
        // Opened afresh for each row, because a mark set by the row before would otherwise still
        // be showing.
        open(2);
        EXPECT_EQ(form->PostMessage(row.sender, row.message, QString::fromLatin1(row.id), row.action), 0);
        EXPECT_EQ(markShown("Lab_Zf"), row.voidShown);
        EXPECT_EQ(form->voidMarkShown(), row.voidShown);
    }
    open(1);
    // Only the message is sent; the stored order 1 is still a filled one. The refusal that follows
    // therefore rests on the mark the message set, and the unvoid message must clear it before an
    // edit is allowed.
    form->PostMessage(Program, FormMessageDocument, QStringLiteral("1"), DocumentActionChangedByTool);
    EXPECT_FALSE(form->FileEdit());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("已作废的单据不能修改!"));
    form->PostMessage(Program, FormMessageDocument, QStringLiteral("1"), DocumentActionUnvoided);
    EXPECT_FALSE(markShown("Lab_Zf"));
    EXPECT_TRUE(form->FileEdit());
}

// The settled order 3 shows the audit mark and an audit date just as the audited order 2 does,
// while the voided order 4 shows only the void mark.
TEST_P(Qx_AddTest, TheMarksFollowTheStateOfTheOrderShown)
{
    const struct {
        int order;
        bool audited;
        bool voided;
        const char* auditDate;
    } table[] = {{1, false, false, ""}, {2, true, false, "2025-03-02"}, {3, true, false, "2025-03-05"}, {4, false, true, ""}};
    for (const auto& row : table) {
        open(row.order);
        EXPECT_EQ(markShown("Lab_Succeed"), row.audited) << row.order;
        EXPECT_EQ(form->CheckStatus(QStringLiteral("any")), row.audited);
        EXPECT_EQ(markShown("Lab_Zf"), row.voided) << row.order;
        EXPECT_EQ(box(QxBox::AuditDate)->Text(), QString::fromLatin1(row.auditDate)) << row.order;
    }
    // After an audit run the form goes on to the next order; the last one stays.
    const qint64 last = lastDemoOrder();
    open(last);
    EXPECT_TRUE(form->DoSetStatus(QStringLiteral("check"), true));
    EXPECT_EQ(form->GetID(), last);
    EXPECT_EQ(events("Message"), (QStringList{QStringLiteral("数据正在切换状态"), QString()}));
    open(1);
    EXPECT_TRUE(form->DoSetStatus(QStringLiteral("check"), true));
    EXPECT_EQ(form->GetID(), 2);
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET 备注='x' WHERE 单据ID=2")));
    // With "change" the form stays on its order and reads it again, which is how the remark
    // written by SQL a line earlier reaches the box.
    EXPECT_TRUE(form->DoSetStatus(QStringLiteral("change"), false));
    EXPECT_EQ(box(QxBox::Remark)->Text(), QStringLiteral("x"));
}

// --- print and layout -------------------------------------------------------------------------------

TEST_P(Qx_AddTest, PrintWritesTheOrderShownIntoTheProgramsPrintFile)
{
    open(2);
    // The name is empty until something has been printed, so a caller must print before asking for
    // it.
    EXPECT_EQ(form->ReturnPrintName(), QString());
    EXPECT_FALSE(form->DoPrint(false));
    const QString file = programFolder().path() + QStringLiteral("/temp/selfPrint/n500005.txt");
    EXPECT_EQ(form->ReturnPrintName(), file);
    QFile printed(file);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(printed.readAll());
    EXPECT_TRUE(contents.contains(QStringLiteral("WX202503010002")));
    EXPECT_TRUE(contents.contains(QStringLiteral("李娜")));
}

// Widths are stored under the form's name joined with the program number, so two programs that use
// the same form don't share them.
TEST_P(Qx_AddTest, ColumnWidthsAreKeptPerProgram)
{
    open(1);
    grid(QxLines::Parts)->setColWidth(3, 2400);
    form->DoSaveFormStatus();
    const QString file = GetLayoutFileName(QStringLiteral("Qx_Add500005"), &system());
    EXPECT_EQ(ReadSetting(file, QStringLiteral("Form"), QStringLiteral("JQGRID_jqGrid_1_Col3")), QStringLiteral("2400"));
    open(1);
    // Opening the form doesn't restore the widths by itself. This check also makes sure that 2400
    // isn't simply the default, so the 2400 after DoGetFormStatus must come from the file.
    EXPECT_NE(grid(QxLines::Parts)->ColWidth(3), 2400);
    form->DoGetFormStatus();
    EXPECT_EQ(grid(QxLines::Parts)->ColWidth(3), 2400);
}

// The tests above are parameterized and get their databases from this line; without an
// instantiation GoogleTest has no parameter to run them with.
GD_INSTANTIATE_DB_TEST(Qx_AddTest);

} // namespace
