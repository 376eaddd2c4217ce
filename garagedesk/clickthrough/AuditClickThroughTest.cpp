#include "ClickThroughFixture.h"

#include "ClassRegistry.h"
#include "EditorBase.h"
#include "MenuPrograms.h"
#include "NavToolbarButton.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"
#include "frmMain.h"
#include "oedit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <memory>

#include <gtest/gtest.h>

namespace {

const QString AuditListMenu = QStringLiteral("020101");   // 维修委托单
const QString AuditEntryMenu = QStringLiteral("020102");  // 维修委托单录入

// The repair-order list's 审核 button on the demonstration set, as a clerk uses it: a filled order
// is audited and, with the same button, its audit cancelled again; a dispatched and a settled
// order refuse the cancellation with the reason shown. The orders are chosen by their state in
// the database, so that more demonstration rows do not move the test. Questions an auditor asks
// on the way take their default answer.
class AuditClickThroughTest : public ClickThroughFixture
{
protected:
    void SetUp() override
    {
        ClickThroughFixture::SetUp();
        if (HasFatalFailure())
            return;
        leaveOutAuditorsNotBuilt();
    }

    // A registered auditor whose class no library of this build serves yet would stop every audit
    // of its program; its row is taken out so the paths of the auditors that exist are clicked.
    void leaveOutAuditorsNotBuilt()
    {
        ::Recordset rows = db().Command(QStringLiteral("SELECT DISTINCT progclsid FROM xt_objectsWorkCzID")).Recordset();
        QStringList missing;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            const QString classId = rows.Fields(0).toString();
            std::unique_ptr<QObject> probe(ClassRegistry::instance().create(classId));
            if (!probe)
                missing << classId;
        }
        for (const QString& classId : missing)
            db().Command(QStringLiteral("DELETE FROM xt_objectsWorkCzID WHERE progclsid = :cls"))
                .bind(QStringLiteral(":cls"), classId)
                .Execute();
    }

    QString mark(int id)
    {
        return db().Command(QStringLiteral("SELECT smark FROM qxdj WHERE 单据ID = :id")).bind(QStringLiteral(":id"), id).Scalar().toString();
    }

    bool openList() { return openProgram(AuditListMenu) != nullptr; }

    // Pages to the order with this id unless the form shows it already.
    bool show(oedit* entry, int id) { return shownId(entry, "Qx_Add") == id || pageTo(entry, "Qx_Add", id); }

    // Chooses the order's row in the list and presses 审核.
    Outcome auditFromList(const RepairOrder& order)
    {
        EditorBase* list = currentEditor();
        if (!selectShown(list, order.number).grid)
            return {};
        return press(list, "check");
    }
};

TEST_P(AuditClickThroughTest, AFilledOrderIsAuditedAndCancelledFromTheList)
{
    const RepairOrder filled = repairOrderWhere(QStringLiteral("smark = '01' AND sign = 0"));
    ASSERT_GT(filled.id, 0) << "the demonstration set holds no filled order";
    ASSERT_TRUE(openList());

    const Outcome audited = auditFromList(filled);
    EXPECT_EQ(mark(filled.id), QStringLiteral("02")) << joined(audited);
    for (const QString& box : audited.boxes)
        EXPECT_FALSE(box.startsWith(QStringLiteral("审核数据")) || box.contains(QStringLiteral("不能"))) << box.toStdString();
    EXPECT_EQ(db().Command(QStringLiteral("SELECT status FROM qxdj WHERE 单据ID = %1").arg(filled.id)).Scalar().toString(),
              QStringLiteral("已审核"));

    const Outcome cancelled = auditFromList(filled);
    EXPECT_EQ(mark(filled.id), QStringLiteral("01")) << joined(cancelled);
    EXPECT_EQ(db().Command(QStringLiteral("SELECT status FROM qxdj WHERE 单据ID = %1").arg(filled.id)).Scalar().toString(),
              QStringLiteral("填单"));
}

// A clerk double-clicks 审核 in the settlement list out of habit: the settlement is audited once,
// and the second click of the double click, which would find it audited and cancel that without a
// word, presses nothing. A click of its own afterwards cancels the audit, as the button does.
TEST_P(AuditClickThroughTest, ADoubleClickOnTheListsAuditLeavesTheSettlementAudited)
{
    const auto settlement = [this](const QString& column) {
        return db().Command(QStringLiteral("SELECT %1 FROM qxjs WHERE progid = 500013 AND smark = '01' ORDER BY 单据ID").arg(column))
            .Scalar()
            .toString();
    };
    const QString id = settlement(QStringLiteral("单据ID"));
    const QString number = settlement(QStringLiteral("结算单号"));
    ASSERT_FALSE(id.isEmpty()) << "the demonstration set holds no filled settlement";
    const auto stored = [&] {
        return db().Command(QStringLiteral("SELECT smark FROM qxjs WHERE 单据ID = %1").arg(id)).Scalar().toString();
    };
    ASSERT_TRUE(openProgram(QStringLiteral("020107")));
    EditorBase* list = currentEditor();
    ASSERT_TRUE(selectShown(list, number).grid);
    NavToolbarButton* check = listButton(list, QStringLiteral("check"));
    ASSERT_TRUE(check && check->isEnabled());
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    const QPoint at = check->mapTo(&window(), check->rect().center());

    const Outcome doubled = click(QStringLiteral("双击审核"), [&] {
        QTest::mouseDClick(window().windowHandle(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(stored(), QStringLiteral("02")) << joined(doubled);

    ASSERT_TRUE(selectShown(list, number).grid);
    const Outcome cancelled = press(list, "check");
    EXPECT_EQ(stored(), QStringLiteral("01")) << joined(cancelled);
}

TEST_P(AuditClickThroughTest, DispatchedAndSettledOrdersRefuseTheCancellation)
{
    const struct {
        const char* what;
        QString condition;
        QString box;
    } cases[] = {
        {"dispatched", QStringLiteral("smark = '02' AND EXISTS (SELECT 1 FROM qxdjmxpg WHERE qxdjmxpg.汽修ID = qxdj.单据ID)"),
         QStringLiteral("该维修委托单已经派工，不能直接取消审核!")},
        {"settled",
         QStringLiteral("smark = '02' AND NOT EXISTS (SELECT 1 FROM qxdjmxpg WHERE qxdjmxpg.汽修ID = qxdj.单据ID)"
                        " AND EXISTS (SELECT 1 FROM qxjs WHERE qxjs.汽修ID = qxdj.单据ID AND qxjs.结算单号 <> '')"),
         QString()},
    };
    ASSERT_TRUE(openList());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RepairOrder order = repairOrderWhere(c.condition);
        ASSERT_GT(order.id, 0) << "the demonstration set holds no such order";
        QString expected = c.box;
        if (expected.isEmpty()) {
            const QString number =
                db().Command(QStringLiteral("SELECT 结算单号 FROM qxjs WHERE 汽修ID = %1 AND 结算单号 <> ''").arg(order.id)).Scalar().toString();
            expected = QStringLiteral("该维修委托单存在有结算单[%1]，不能直接取消审核!").arg(number);
        }
        const Outcome refused = auditFromList(order);
        EXPECT_TRUE(refused.boxes.contains(expected)) << joined(refused);
        EXPECT_EQ(mark(order.id), QStringLiteral("02"));
    }
}

TEST_P(AuditClickThroughTest, AFilledOrderIsAuditedAndCancelledInItsEntryForm)
{
    const RepairOrder filled = repairOrderWhere(QStringLiteral("smark = '01' AND sign = 0"));
    ASSERT_GT(filled.id, 0) << "the demonstration set holds no filled order";
    auto* entry = qobject_cast<oedit*>(openProgram(AuditEntryMenu));
    ASSERT_TRUE(entry);
    ASSERT_TRUE(show(entry, filled.id));

    const Outcome audited = command(entry, QStringLiteral("check"));
    EXPECT_EQ(mark(filled.id), QStringLiteral("02")) << joined(audited);
    ASSERT_TRUE(show(entry, filled.id));
    EXPECT_TRUE(entry->action(QStringLiteral("uncheck"))->isEnabled()) << "the form does not show the order audited";

    const Outcome cancelled = command(entry, QStringLiteral("uncheck"));
    EXPECT_EQ(mark(filled.id), QStringLiteral("01")) << joined(cancelled);
    ASSERT_TRUE(show(entry, filled.id));
    EXPECT_TRUE(entry->action(QStringLiteral("check"))->isEnabled()) << "the form does not show the order filled";
}

// 审核 and 弃审 in an entry form leave it on the document that took the new state, shown as it
// now stands (its mark, its place among the documents, the toolbar), where the form went on to
// the next document of its program and showed that one's "已审核". Each case starts from the state
// it names and clicks 审核 or 弃审, then the other one.
TEST_P(AuditClickThroughTest, AnEntryFormStaysOnTheDocumentWhoseStateItChanged)
{
    const struct {
        const char* menu;
        const char* form;
        QString table;
        QString condition;  // the document chosen, the first of its program in that state
        bool audited;       // its state: the first click cancels the audit, else it audits
    } cases[] = {
        {"020102", "Qx_Add", QStringLiteral("qxdj"), QStringLiteral("progid = 500005 AND smark = '01' AND sign = 0"), false},
        {"020108", "Js_Add", QStringLiteral("qxjs"), QStringLiteral("progid = 500013 AND smark = '01'"), false},
        {"020106", "BJ_Add", QStringLiteral("qxbj"), QStringLiteral("progid = 500052 AND smark = '02' AND sign = 0"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const QString chosen = QStringLiteral("SELECT MIN(单据ID) FROM %1 WHERE %2").arg(c.table, c.condition);
        const qint64 id = db().Command(chosen).Scalar().toLongLong();
        ASSERT_GT(id, 0) << "the demonstration set holds no such document";
        ASSERT_GT(db().Command(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE progid = (SELECT progid FROM %1 WHERE 单据ID = %2)"
                                              " AND 单据ID > %2").arg(c.table).arg(id)).Scalar().toInt(), 0)
            << "no document follows it: the form would stay there anyway";
        auto* entry = qobject_cast<oedit*>(openProgram(QString::fromLatin1(c.menu)));
        ASSERT_TRUE(entry);
        ASSERT_TRUE(pageTo(entry, c.form, id));
        auto* form = entry->findChild<QWidget*>(QString::fromLatin1(c.form));
        const QString place = form->findChild<QLabel*>(QStringLiteral("lblRecord"))->text();
        bool audited = c.audited;
        for (int click = 0; click < 2; ++click) {
            const Outcome done = command(entry, audited ? QStringLiteral("uncheck") : QStringLiteral("check"));
            audited = !audited;
            const QString stored = db().Command(QStringLiteral("SELECT smark FROM %1 WHERE 单据ID = %2").arg(c.table).arg(id)).Scalar().toString();
            ASSERT_EQ(stored, audited ? QStringLiteral("02") : QStringLiteral("01")) << joined(done);
            EXPECT_EQ(shownId(entry, c.form), id) << "after " << (audited ? "审核" : "弃审");
            EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), place);
            EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Lab_Succeed"))->isVisibleTo(form), audited);
            EXPECT_EQ(entry->action(QStringLiteral("uncheck"))->isEnabled(), audited);
            EXPECT_EQ(entry->action(QStringLiteral("check"))->isEnabled(), !audited);
        }
    }
}

// A settlement window opened with the list's 结算 on an order that was audited a moment before;
// back in the list the order's audit is cancelled (nothing was saved on it yet). The settlement's
// save is refused with the reason shown, and the order keeps no settlement.
TEST_P(AuditClickThroughTest, ASettlementWindowOpenBeforeTheOrdersCancelRefusesItsSave)
{
    const RepairOrder filled = repairOrderWhere(QStringLiteral("smark = '01' AND sign = 0"));
    ASSERT_GT(filled.id, 0) << "the demonstration set holds no filled order";
    ASSERT_TRUE(openList());
    EditorBase* list = currentEditor();
    const Outcome audited = auditFromList(filled);
    ASSERT_EQ(mark(filled.id), QStringLiteral("02")) << joined(audited);

    ASSERT_TRUE(selectShown(list, filled.number).grid);
    const Outcome opened = press(list, "js");
    oedit* settlement = programEditor(500013);
    ASSERT_TRUE(settlement) << joined(opened);

    const Outcome cancelled = auditFromList(filled);
    ASSERT_EQ(mark(filled.id), QStringLiteral("01")) << joined(cancelled);

    const Outcome refused = command(settlement, QStringLiteral("save"));
    EXPECT_TRUE(refused.boxes.contains(QStringLiteral("维修委托单未审核或已经结算，不能保存结算单!"))) << joined(refused);
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM qxjs WHERE 汽修ID = %1").arg(filled.id)).Scalar().toInt(), 0);
}

GD_INSTANTIATE_CLICKTHROUGH(Orders, AuditClickThroughTest, MenuPrograms::parameters(AuditListMenu));

} // namespace
