/*
 * Runs the void, un-void and release tools against an account-set database and checks what each
 * leaves behind: the order's row, the message boxes, the messages sent to the lists and the
 * release log. The fixture signs in the administrator and pins the work date and clock; the tests
 * then plant a fixed set of orders, queue the dialog answers and start a tool through ProgramTools
 * by its menu code. Answers have to be queued before the run, because a modal dialog is served
 * while the run is in progress. Further tests break the log table, hold the order's row from a
 * second connection, and match the installed menu rows with the registered classes.
 */
#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "DialogService.h"
#include "IToolUI.h"
#include "OtherWorkstation.h"
#include "ProgramTools.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "frmCC.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Declared by hand with C linkage, which has to match the definition or the test does not link.
extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);

namespace {

// The list the tools are started from, not the orders' own progid, which is 500005 in the planted
// rows. Void and un-void messages carry this number as hWnd; release messages carry 500005.
constexpr int OrderList = 500004;
// The case tables hold these menu codes by reference, and one test recognises the release by
// comparing addresses, so each code has to stay a single named object.
const QString VoidTool = QStringLiteral("0101");
const QString UnvoidTool = QStringLiteral("0102");
const QString ReleaseTool = QStringLiteral("0104");
// The apostrophe would end an SQL literal early if the note were pasted into a statement
// unescaped, and the Chinese text shows up an encoding slip on the way to the column.
const QString Note = QStringLiteral("左前轮已换，客户's 车");
// Expected as the date of a release, so a stamp taken from today's date fails the comparison.
const QDate WorkDate(2025, 3, 4);

// One order of each state, with what makes it so: 103 has a requisition, a settlement not yet
// audited and dispatched work; 102 only a stock document of another program; 105 was voided after
// its settlement was audited; 106 was released once (and has its log row).
const char* const orderRows[] = {
    "INSERT INTO qxdj (单据ID, progid, sign, status, smark, 维修单号, 审核人, 审核日期, 出厂说明) VALUES"
    " (101, 500005, 0, '填单', '01', 'WX101', '', '1900-01-01 00:00:00', ''),"
    " (102, 500005, 2, '已审核', '02', 'WX102', 'admin', '2025-03-01 00:00:00', ''),"
    " (103, 500005, 2, '已审核', '02', 'WX103', 'admin', '2025-03-01 00:00:00', ''),"
    " (104, 500005, 18, '已结算', '02', 'WX104', 'admin', '2025-03-01 00:00:00', ''),"
    " (105, 500005, 18, '作废', '20', 'WX105', 'admin', '2025-03-01 00:00:00', ''),"
    " (106, 500005, 146, '已出厂', '02', 'WX106', 'admin', '2025-03-01 00:00:00', '第一次'),"
    " (107, 500005, 2, '已审核', '02', 'WX107', 'admin', '2025-03-01 00:00:00', '')",
    "INSERT INTO jxcdj (单据ID, progID, 前置单据ID) VALUES (901, 500012, 103), (902, 500016, 102)",
    "INSERT INTO qxjs (单据ID, progid, sign, smark, status, 汽修ID, 结算单号) VALUES"
    " (801, 500013, 0, '01', '填单', 103, 'JS103'), (802, 500013, 1, '02', '已审核', 104, 'JS104'),"
    " (803, 500013, 1, '02', '已审核', 105, 'JS105'), (804, 500013, 9, '02', '已收款', 106, 'JS106')",
    "INSERT INTO qxdjmxpg (派工ID, 汽修ID) VALUES (701, 103), (702, 107)",
    "INSERT INTO SU_Action (actionID, progid, InnerID, acAction, acManipulation) VALUES ('earlier', 500005, 106, 66, '出厂')",
};

// The columns of an order that the tools may change. A default-constructed value also stands for
// "no such order", which is what the cases with id 0 or 999 expect.
struct OrderState
{
    // In the planted rows '01' goes with a filled-in order, '02' with an audited, settled or
    // released one and '20' with a voided one.
    QString smark;
    // A sum of bits: 2 on an audited order, 18 = 2 + 16 on a settled one, 146 = 18 + 128 on a
    // released one.
    qint64 sign = 0;
    QString status;
    QString auditor;
    QString note;
    // Invalid when the order has no release date.
    QDateTime releasedAt;

    // Compares member by member, so a new field joins the comparison by itself; PrintTo has to be
    // extended by hand.
    bool operator==(const OrderState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OrderState. Without it a failed comparison would print raw bytes instead of the columns.
void PrintTo(const OrderState& s, std::ostream* os)
{
    *os << "{" << s.smark.toStdString() << ", " << s.sign << ", " << s.status.toStdString() << ", "
        << s.auditor.toStdString() << ", " << s.note.toStdString() << ", "
        << s.releasedAt.toString(Qt::ISODate).toStdString() << "}";
}

// The void, the un-void and the release as the repair-order list's tools menu runs them: by the
// menu codes of the installed rows, through the editor's tool runner, as the signed-in
// administrator.
class OrderToolsTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function only, so the failure
        // has to be asked for here before the database is used.
        if (HasFatalFailure())
            return;
        // The tools are created by class identifier from this registry, so registration comes
        // before the first run.
        garagedesk_register_classes(&ClassRegistry::instance());
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        system().AppInfo()->setLoginDate(WorkDate);
        // The 41 seconds are there to be dropped: a release at 9:05:41 is expected as 09:05:00 on
        // WorkDate.
        frmCC::setClock([] { return QTime(9, 5, 41); });
    }

    void TearDown() override
    {
        // The clock is static in frmCC and would otherwise stay pinned for tests that run after
        // this one.
        frmCC::setClock({});
        AccountSetFixture::TearDown();
    }

    // Empties the tables before filling them, so a case sees nothing of the case before it and the
    // log starts with just the one row of order 106.
    void plantOrders()
    {
        for (const char* table : {"qxdj", "jxcdj", "qxjs", "qxdjmxpg", "SU_Action"})
            ASSERT_TRUE(exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
        for (const char* sql : orderRows)
            ASSERT_TRUE(exec(QString::fromUtf8(sql)));
    }

    // Reads the order back from the database rather than trusting what the tool reported. A failed
    // query and a missing row both give the default state.
    OrderState state(qint64 id)
    {
        ::Recordset rs = db().Command(QStringLiteral("SELECT smark, sign, status, 审核人, 出厂说明, 出厂日期 FROM qxdj"
                                                     " WHERE 单据ID = :id"))
                             .bind(QStringLiteral(":id"), id)
                             .Recordset();
        if (!rs.isValid() || rs.Eof())
            return {};
        // 1900-01-01 stands for no date.
        QDateTime releasedAt = rs.Fields(5).toDateTime();
        // Only the date is compared, whatever time the column holds. With the placeholder turned
        // into an invalid time, the expected states can write {} for "not released".
        if (releasedAt.date() == QDate(1900, 1, 1))
            releasedAt = QDateTime();
        // Fields are taken by position, so the order here has to follow the SELECT list.
        return {rs.Fields(0).toString(), rs.Fields(1).toLongLong(), rs.Fields(2).toString(), rs.Fields(3).toString(),
                rs.Fields(4).toString(), releasedAt};
    }

    // Counts only rows logged as a release (action 66 under progid 500005). A row written under
    // another action number would not show up here.
    int actionRows(qint64 id)
    {
        return db().Command(QStringLiteral("SELECT COUNT(*) FROM SU_Action WHERE InnerID = :id AND acAction = 66"
                                           " AND progid = 500005 AND acManipulation = '出厂'"))
            .bind(QStringLiteral(":id"), id)
            .Scalar()
            .toInt();
    }
};

// What a person answers in the release dialog.
enum class Release { NoDialog, Confirm, Cancel };

// One table over the order states: each tool on each order, from a fresh set of orders. A box is
// "title|icon|text".
TEST_P(OrderToolsTest, VoidUnvoidAndReleaseOverTheOrderStates)
{
    // Boxes are compared as text with the icon as its number, so the expected strings are built
    // from the enumerators.
    const QString info = QString::number(DialogService::Information);
    const QString warn = QString::number(DialogService::Exclamation);
    const QString voidedOk = QStringLiteral("提示：|") + info + QStringLiteral("|设置作废成功！");
    const QString unvoidedOk = QStringLiteral("提示：|") + info + QStringLiteral("|取消作废成功！");
    const QString notVoided = QStringLiteral("提示：|") + warn + QStringLiteral("|该维修委托单没有作废，不需要取消作废");
    // This title ends in an ASCII colon, the titles above in a full-width one. The comparison is
    // exact, so the difference matters.
    const QString notSelected = QStringLiteral("提示:|") + info + QStringLiteral("|维修委托单不存在,请先选择!");
    const QString unsettled = QStringLiteral("操作提示|") + info + QStringLiteral("|此工单还未进行结算，不能进行出厂设置!");
    const QString confirm = QStringLiteral("操作提示|") + info + QStringLiteral("|确认车辆出厂?");
    const QDateTime releasedAt(WorkDate, QTime(9, 5));

    // The planted states as they read back. A refused tool has to leave exactly one of these.
    const OrderState filled{"01", 0, "填单", "", "", {}};
    const OrderState audited{"02", 2, "已审核", "admin", "", {}};
    const OrderState settled{"02", 18, "已结算", "admin", "", {}};
    const OrderState voided{"20", 18, "作废", "admin", "", {}};
    // No release time although the order is released, because the planted row leaves that column
    // out. A second release that stamped the order again would show up here as a valid time.
    const OrderState released{"02", 146, "已出厂", "admin", "第一次", {}};
    struct Case
    {
        const char* name;
        const QString& tool;
        qint64 order;
        // NoDialog queues neither an answer nor a modal handler, for runs that end before the
        // release dialog.
        Release release;
        // What run() returns. It is true for a cancelled release too, so it does not mean that the
        // order changed.
        bool done;
        QStringList boxes;
        OrderState after;
        // Empty when the lists must not be told anything.
        QString message;  // "hWnd msg id action"
        // The total after the run, including the planted row: order 106 has 1 when left alone and
        // 2 after another release.
        int actionRows;
    };
    // The boxes also pin the order of the checks. Order 103 is requisitioned and dispatched but is
    // refused for the requisition; 105 has an audited settlement but is refused as already voided.
    // With nothing selected, void and release say that the order does not exist, while un-void
    // says that it is not voided. An un-void of 105 returns it to '01' and clears the auditor but
    // keeps sign 18; a release of 104 takes the sign from 18 to 146.
    const Case cases[] = {
        {"void filled", VoidTool, 101, Release::NoDialog, true, {voidedOk}, {"20", 0, "作废", "", "", {}}, "500004 1025 101 6", 0},
        // A return's stock document does not stop the void; the audit columns and sign stay.
        {"void audited", VoidTool, 102, Release::NoDialog, true, {voidedOk}, {"20", 2, "作废", "admin", "", {}},
         "500004 1025 102 6", 0},
        {"void requisitioned, settled and dispatched", VoidTool, 103, Release::NoDialog, false,
         {"提示：|" + warn + "|该维修委托单已领料，不能作废"}, audited, "", 0},
        {"void dispatched", VoidTool, 107, Release::NoDialog, false, {"提示：|" + warn + "|该维修委托单已经派工，不能作废"},
         audited, "", 0},
        {"void settled", VoidTool, 104, Release::NoDialog, false, {"提示：|" + warn + "|该维修委托单已经结算，不能作废"},
         settled, "", 0},
        {"void voided", VoidTool, 105, Release::NoDialog, false, {"提示：|" + warn + "|该维修委托单已经作废，不需要再次作废"},
         voided, "", 0},
        {"void released", VoidTool, 106, Release::NoDialog, false, {"提示：|" + warn + "|该维修委托单已经结算，不能作废"},
         released, "", 1},
        {"void none selected", VoidTool, 0, Release::NoDialog, false, {notSelected}, {}, "", 0},
        {"void an order gone meanwhile", VoidTool, 999, Release::NoDialog, false, {notSelected}, {}, "", 0},

        {"un-void filled", UnvoidTool, 101, Release::NoDialog, false, {notVoided}, filled, "", 0},
        {"un-void audited", UnvoidTool, 102, Release::NoDialog, false, {notVoided}, audited, "", 0},
        {"un-void requisitioned", UnvoidTool, 103, Release::NoDialog, false, {notVoided}, audited, "", 0},
        {"un-void settled", UnvoidTool, 104, Release::NoDialog, false, {notVoided}, settled, "", 0},
        {"un-void voided", UnvoidTool, 105, Release::NoDialog, true, {unvoidedOk}, {"01", 18, "填单", "", "", {}},
         "500004 1025 105 7", 0},
        {"un-void released", UnvoidTool, 106, Release::NoDialog, false, {notVoided}, released, "", 1},
        {"un-void none selected", UnvoidTool, 0, Release::NoDialog, false, {notVoided}, {}, "", 0},

        {"release filled", ReleaseTool, 101, Release::NoDialog, false, {unsettled}, filled, "", 0},
        {"release audited", ReleaseTool, 102, Release::NoDialog, false, {unsettled}, audited, "", 0},
        {"release requisitioned", ReleaseTool, 103, Release::NoDialog, false, {unsettled}, audited, "", 0},
        {"release settled", ReleaseTool, 104, Release::Confirm, true, {confirm},
         {"02", 146, "已出厂", "admin", Note, releasedAt}, "500005 1025 104 66", 1},
        {"release settled, cancelled", ReleaseTool, 104, Release::Cancel, true, {}, settled, "", 0},
        {"release voided", ReleaseTool, 105, Release::NoDialog, false,
         {"操作提示|" + info + "|维修委托单已经作废，不能操作!"}, voided, "", 0},
        // Released before: the order keeps its first release, the log gets another row.
        {"release released", ReleaseTool, 106, Release::Confirm, true, {confirm}, released, "500005 1025 106 66", 2},
        {"release none selected", ReleaseTool, 0, Release::NoDialog, false, {notSelected}, {}, "", 0},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plantOrders();
        // One per case, so shown() holds the boxes of this case alone.
        ScriptedDialogs dialogs;
        if (c.release != Release::NoDialog) {
            // Cancel gets no answer queued, as it is expected to close the dialog without asking
            // anything.
            if (c.release == Release::Confirm)
                dialogs.answer(DialogService::Yes);
            // Set before the run: run() does not return while the release dialog is open, so the
            // typing and the click have to happen from inside it.
            dialogs.onModal([&c](QWidget* window) {
                auto* note = window->findChild<QPlainTextEdit*>(QStringLiteral("txtCC"));
                ASSERT_TRUE(note);
                // Typed for Cancel and for the order released before as well; both are expected to
                // keep the note they had, so a note saved by mistake is caught.
                note->setPlainText(Note);
                const char* button = c.release == Release::Confirm ? "But(1)" : "But(0)";
                auto* press = window->findChild<QPushButton*>(QString::fromLatin1(button));
                ASSERT_TRUE(press);
                QTest::mouseClick(press, Qt::LeftButton);
            });
        }
        ProgramTools tools(&system(), OrderList);
        QStringList messages;
        // Connected before the run, since the message is emitted in the course of it.
        QObject::connect(&tools, &ProgramTools::toolMessage,
                         [&messages](int hWnd, int msg, const QString& wParam, const QVariant& lParam) {
                             messages << QStringLiteral("%1 %2 %3 %4").arg(hWnd).arg(msg).arg(wParam, lParam.toString());
                         });
        EXPECT_EQ(tools.run(c.tool, int(c.order)), c.done) << tools.lastError().toStdString();
        // False from run() with an empty lastError is a refusal the user has already been shown; a
        // text here would mean an error left for the caller to show.
        EXPECT_TRUE(tools.lastError().isEmpty()) << "the tool told the user itself: " << tools.lastError().toStdString();

        // Only message boxes are compared; other windows that were recorded are left out.
        QStringList boxes;
        for (const ShownDialog& shown : dialogs.shown())
            if (shown.kind == ShownDialog::MessageBox)
                boxes << QStringLiteral("%1|%2|%3").arg(shown.title).arg(shown.icon).arg(shown.text);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(state(c.order), c.after);
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(actionRows(c.order), c.actionRows);
    }
}

// The log row and the order's stamp land together: a log that cannot be written leaves the order
// unreleased and the dialog open for another try.
TEST_P(OrderToolsTest, AFailedLogRowLeavesTheOrderUnreleased)
{
    plantOrders();
    // Every statement naming SU_Action now fails while the update of qxdj still works, so a stamp
    // saved outside the log's transaction would remain visible.
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE SU_Action RENAME TO su_action_gone")));
    ScriptedDialogs dialogs;
    dialogs.answer(DialogService::Yes);
    bool stayedOpen = false;
    // The click runs the whole save before it returns, so visibility right afterwards tells
    // whether the failed save closed the dialog.
    dialogs.onModal([&stayedOpen](QWidget* window) {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("But(1)")), Qt::LeftButton);
        stayedOpen = window->isVisible();
    });
    ProgramTools tools(&system(), OrderList);
    // True although nothing was released, as with a cancelled dialog.
    EXPECT_TRUE(tools.run(ReleaseTool, 104));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("出厂时记SU_Action出错!"))) << dialogs.texts().join(u'|').toStdString();
    // 18 and not 146: the added 128 was rolled back with the failed log row.
    EXPECT_EQ(state(104).sign, 18);
    EXPECT_EQ(state(104).status, QStringLiteral("已结算"));
}

// A tool run on an order that another workstation is changing the same way at that moment: the
// tool waits for the other one's commit and then finds the order as it was left, so a void, an
// un-void or a release is never done twice (nor the released bit added twice to the sign).
TEST_P(OrderToolsTest, AToolWaitsForTheSameChangeInFlightElsewhere)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    // Locks the order's row until the other connection's transaction ends.
    const QString lockOrder = QStringLiteral("SELECT sign FROM qxdj WHERE 单据ID = %1 FOR UPDATE");
    const struct
    {
        const char* name;
        const QString& tool;
        qint64 order;
        // The same change the tool is about to make, run by the other connection while it holds
        // the row.
        QString otherChange;
        // Shows which state the tool found. Void and un-void are refused because the work is
        // already done; the release still asks, as it does for a released order.
        QString lastBox;
        // For the release the other side takes the sign from 18 to 146. A tool working from the
        // sign it read before waiting could add 128 again and give 274.
        OrderState after;
    } cases[] = {
        {"void", VoidTool, 102, QStringLiteral("UPDATE qxdj SET smark = '20', status = '作废' WHERE 单据ID = 102"),
         QStringLiteral("该维修委托单已经作废，不需要再次作废"), {"20", 2, "作废", "admin", "", {}}},
        {"un-void", UnvoidTool, 105,
         QStringLiteral("UPDATE qxdj SET smark = '01', status = '填单', 审核人 = '' WHERE 单据ID = 105"),
         QStringLiteral("该维修委托单没有作废，不需要取消作废"), {"01", 18, "填单", "", "", {}}},
        {"release", ReleaseTool, 104,
         QStringLiteral("UPDATE qxdj SET sign = sign + 128, status = '已出厂', 出厂说明 = '先出' WHERE 单据ID = 104"),
         QStringLiteral("确认车辆出厂?"), {"02", 146, "已出厂", "admin", "先出", {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plantOrders();
        ScriptedDialogs dialogs;
        // Compares addresses, not texts: the member refers to the named constant itself.
        if (&c.tool == &ReleaseTool) {
            dialogs.answer(DialogService::Yes);
            dialogs.onModal([](QWidget* window) {
                QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("But(1)")), Qt::LeftButton);
            });
        }
        // An empty text from holding() means that the row is locked. This has to be settled before
        // the run, or the tool could get in first and have nothing to wait for.
        OtherWorkstation other(testDb().settings(), {lockOrder.arg(c.order), c.otherChange});
        const QString held = other.holding();
        ASSERT_TRUE(held.isEmpty()) << held.toStdString();
        ProgramTools tools(&system(), OrderList);
        QStringList messages;
        QObject::connect(&tools, &ProgramTools::toolMessage,
                         [&messages](int, int, const QString& wParam, const QVariant& lParam) {
                             messages << wParam + QLatin1Char(' ') + lParam.toString();
                         });
        // The result is not compared; the last box and the row show what the tool found.
        tools.run(c.tool, int(c.order));
        bool waited = false;
        const QString otherError = other.finish(&waited);
        EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
        // Without this the test would also pass if the tool simply ran after the other commit,
        // which proves nothing about waiting.
        EXPECT_TRUE(waited);

        QStringList boxes;
        for (const ShownDialog& shown : dialogs.shown())
            if (shown.kind == ShownDialog::MessageBox)
                boxes << shown.text;
        // Has to stop the test here, since last() must not be called on an empty list.
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_EQ(boxes.last(), c.lastBox);
        OrderState after = state(c.order);
        // The expected states carry no release time, so it is taken out of the comparison.
        after.releasedAt = {};
        EXPECT_EQ(after, c.after);
        // Only the release still logs and tells the lists, as a release of a released order does.
        EXPECT_EQ(messages, &c.tool == &ReleaseTool ? QStringList{QStringLiteral("104 66")} : QStringList());
    }
}

// The rows an account set is made with offer each tool under its menu code; every class is a tool
// that tells nothing about itself, keeps no parameters, and answers Clear as the list expects.
TEST_P(OrderToolsTest, TheInstalledRowsOfferEveryTool)
{
    const struct
    {
        int list;
        const char* code;
        const char* caption;
        const char* classId;
        bool clears;
        // Whether Error() returns an object; the export tools return null.
        bool errorHolder;
    } rows[] = {
        {OrderList, "0101", "作废", "repairtools.cQx_Zf", false, true},
        {OrderList, "0102", "取消作废", "repairtools.cQx_Zf_Un", false, true},
        {OrderList, "0103", "导出维修委托单", "repairtools.QXwxwtd", true, false},
        {OrderList, "0104", "车辆出厂", "repairtools.cQx_CC", false, true},
        {500014, "0101", "导出维修结算单", "repairtools.QXwxjsd", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.classId);
        ProgramTools tools(&system(), row.list);
        ASSERT_TRUE(tools.load()) << tools.lastError().toStdString();
        // Code, class and caption have to match on one and the same entry; a match spread over two
        // entries does not count.
        bool offered = false;
        for (const ProgramTools::Entry& entry : tools.entries())
            offered = offered || (entry.menuCode == QLatin1String(row.code) && entry.classId == QLatin1String(row.classId)
                                  && entry.menuName == QString::fromUtf8(row.caption));
        EXPECT_TRUE(offered);

        // The created object belongs to the caller, and the unique_ptr also frees it when an
        // ASSERT below returns early.
        std::unique_ptr<QObject> object(ClassRegistry::instance().create(QString::fromLatin1(row.classId)));
        // Null when the class does not implement the interface.
        auto* tool = qobject_cast<IToolUI*>(object.get());
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->Parameters(), nullptr);
        for (const QString& text : {tool->Author(), tool->Version(), tool->FriendlyName(), tool->Description()})
            EXPECT_TRUE(text.isEmpty());
        // Init gets an order id but Action is not called, so this test changes no order.
        EXPECT_TRUE(tool->Init(&system(), row.list, 1));
        EXPECT_EQ(tool->Clear(), row.clears);
        EXPECT_EQ(tool->Error() != nullptr, row.errorHolder);
    }
}

// TEST_P bodies run only for the parameters a suite is instantiated with, so the tests above
// depend on this line.
GD_INSTANTIATE_DB_TEST(OrderToolsTest);

} // namespace
