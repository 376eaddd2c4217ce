#include "SettlementListFixture.h"

#include "Button2.h"
#include "DialogService.h"
#include "DocumentLinesPane.h"
#include "FormMessage.h"
#include "FrmChgJz.h"
#include "FullDisk.h"
#include "LostAtStatement.h"
#include "PaintedTexts.h"
#include "ScriptedDialogs.h"
#include "clsJS.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"

#include <QApplication>

namespace {

class Js_STest : public SettlementListFixture
{
protected:
    // What the list raised for the editor, as text.
    void follow()
    {
        m_raised.clear();
        QObject::connect(&list(), &Js_S::Command, &list(),
                         [this](const QString& name, const QVariant& parameter, int program, bool* cancel) {
                             m_raised << QStringLiteral("Command %1 %2 %3 %4")
                                             .arg(name, parameter.toString())
                                             .arg(program)
                                             .arg(*cancel ? QStringLiteral("true") : QStringLiteral("false"));
                         });
        QObject::connect(&list(), &Js_S::filenew, &list(), [this](int program, ParameterCollection* p) {
            m_raised << QStringLiteral("filenew %1 %2").arg(program).arg(p->Item(1).Value().toString());
        });
    }
    QStringList m_raised;
};

// The list shows the settlements of its program newest first with their amounts: 折后金额 with the
// voucher, what is owed worked out as a plain number; under them the current settlement's
// receipts in a grid of their own, without tabs.
TEST_P(Js_STest, RowsShowTheAmountsAndTheReceiptsOfTheCurrentSettlement)
{
    loadedList();
    EXPECT_EQ(rows(), (QStringList{"304:已收款", "303:已结算", "302:已审核", "301:填单"}));
    const int row = rowOf(QStringLiteral("303"));
    EXPECT_EQ(cells(row, 1, 7), QStringLiteral("JS303|2024-12-10|WX303|2024-12-09|粤A1001|张三|轿车"));
    // 应收 300, 折后 100 + 代金券 10, 实收 60, 优惠 5: 35 owed.
    EXPECT_EQ(cells(row, 12, 17), QStringLiteral("300|110|10|60|5|35"));
    EXPECT_EQ(grid()->TextMatrix(rowOf(QStringLiteral("304")), Js_S::ColOwing), QStringLiteral("0"));
    for (int col = 0; col < grid()->Cols(); ++col)
        EXPECT_EQ(grid()->ColHidden(col), col == 8 || col == 10 || col == Js_S::ColId || col == Js_S::ColMark) << col;

    DocumentLinesPane* lines = list().lines();
    ASSERT_EQ(lines->count(), 1);
    VSFlexGrid* receipts = lines->grid(0);
    EXPECT_EQ(receipts->objectName(), QStringLiteral("Vs(1)"));
    EXPECT_EQ(receipts->Cols(), 13);
    EXPECT_TRUE(receipts->isVisible());
    EXPECT_FALSE(lines->tabs()->isVisible()) << "one kind of line needs no tab strip";
    EXPECT_TRUE(receipts->ColHidden(12));
    EXPECT_EQ(receipts->ColAlignment(5), int(VSFlexGrid::AlignRightCenter));

    selectRow(QStringLiteral("303"));
    ASSERT_EQ(receipts->Rows(), 3);
    EXPECT_EQ(receipts->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(receipts->TextMatrix(1, 1), QStringLiteral("2024-12-10"));
    EXPECT_EQ(receipts->TextMatrix(1, 4), QStringLiteral("现金"));
    EXPECT_EQ(receipts->TextMatrix(2, 5) + QLatin1Char('/') + receipts->TextMatrix(2, 6), QStringLiteral("40/5"));
    selectRow(QStringLiteral("302"));
    EXPECT_EQ(receipts->Rows(), 1);

    // Nothing to show: the receipts are emptied too.
    selectRow(QStringLiteral("303"));
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxjs")));
    list().LoadData();
    EXPECT_EQ(grid()->Rows(), grid()->FixedRows());
    EXPECT_EQ(receipts->Rows(), 1);
}

// A receipt's dates stand whole in their columns, time and all, where the titles' widths cut them
// to "2026-12-1" and then to "2026-0…".
TEST_P(Js_STest, TheReceiptsDatesStandWholeInTheirColumns)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjssk SET 收款日期 = '2026-12-17 10:30:00', 制单日期 = '2026-12-17 10:31:00',"
                                    " 审核日期 = '2026-12-17 10:32:00'")));
    loadedList();
    selectRow(QStringLiteral("303"));
    VSFlexGrid* receipts = list().lines()->grid(0);
    receipts->resize(1200, 200);
    ASSERT_GE(receipts->Rows(), 2);
    PaintedTexts painted;
    receipts->render(&painted);
    const QStringList texts = painted.texts();
    for (int col : {1, 8, 11}) {
        const QString date = receipts->TextMatrix(1, col);
        EXPECT_TRUE(date.contains(QStringLiteral("2026-12-17 10:3"))) << col << ": " << date.toStdString();
        EXPECT_TRUE(texts.contains(date)) << col << ": " << texts.join(QLatin1Char('|')).toStdString();
    }
}

// 收款 and 取消收款 go through the payment window and its cancellation; afterwards the row shows
// the state and the amounts as stored, the receipts under it what is left of them, without a
// refresh. An empty list does nothing, the title row stands for the first settlement.
TEST_P(Js_STest, CollectionsReadTheRowsStateAmountsAndReceiptsAgain)
{
    loadedList();
    VSFlexGrid* receipts = list().lines()->grid(0);
    selectRow(QStringLiteral("302"));
    {
        ScriptedDialogs dialogs;
        bool shown = false;
        dialogs.onModal([&](QWidget* window) {
            auto* payment = qobject_cast<FrmChgJz*>(window);
            ASSERT_NE(payment, nullptr);
            shown = true;
            payment->textBox(1)->setText(QStringLiteral("120"));
            payment->button(0)->click();
        });
        click("sk");
        EXPECT_TRUE(shown);
    }
    const int row = rowOf(QStringLiteral("302"));
    EXPECT_EQ(ValueConverter::ToLong(field(302, "sign")), 5);
    EXPECT_EQ(cells(row, 13, 17), QStringLiteral("300|0|120|0|180"));
    EXPECT_EQ(grid()->TextMatrix(row, Js_S::ColStatus), QStringLiteral("已结算"));
    ASSERT_EQ(receipts->Rows(), 2);
    EXPECT_EQ(receipts->TextMatrix(1, 5), QStringLiteral("120"));

    // Cancelled, the settlement is audited and owes its whole amount again, and its receipts are gone.
    selectRow(QStringLiteral("303"));
    ASSERT_EQ(receipts->Rows(), 3);
    {
        ScriptedDialogs dialogs;
        dialogs.answer(DialogService::Yes);
        click("unsk");
        EXPECT_EQ(dialogs.texts(), (QStringList{"是否取消所有的收款记账？", "取消收款记账成功！"}));
    }
    EXPECT_EQ(grid()->TextMatrix(rowOf(QStringLiteral("303")), Js_S::ColStatus), QStringLiteral("已审核"));
    EXPECT_EQ(cells(rowOf(QStringLiteral("303")), 13, 17), QStringLiteral("300|0|0|0|300"));
    EXPECT_EQ(receipts->Rows(), 1);

    // The title row current: the first settlement, 304, has its collections cancelled.
    grid()->setRow(0);
    {
        ScriptedDialogs dialogs;
        dialogs.answer(DialogService::Yes);
        click("unsk");
        EXPECT_EQ(dialogs.texts(), (QStringList{"是否取消所有的收款记账？", "取消收款记账成功！"}));
    }
    EXPECT_EQ(grid()->Row(), grid()->FixedRows());
    EXPECT_EQ(cells(grid()->FixedRows(), 13, 17), QStringLiteral("300|0|0|0|300")) << "owed in full again";
    EXPECT_EQ(grid()->TextMatrix(grid()->FixedRows(), Js_S::ColStatus), QStringLiteral("已审核"));
    EXPECT_EQ(ValueConverter::ToLong(field(304, "sign")), 1);

    // A refusal of the cancellation changes nothing in the row.
    selectRow(QStringLiteral("301"));
    {
        ScriptedDialogs dialogs;
        click("unsk");
        EXPECT_EQ(dialogs.texts(), QStringList{"当前结算单未审核，不能取消收款记账！"});
    }
    EXPECT_EQ(cells(rowOf(QStringLiteral("301")), 13, 17), QStringLiteral("300|0|0|0|300"));

    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxjs")));
    list().LoadData();
    ScriptedDialogs none;
    click("sk");
    click("unsk");
    EXPECT_TRUE(none.shown().isEmpty());
}

// What a settlement owes is its whole amount until its first collection: before its audit, and
// from its audit on, which writes it as the discounted amount (cancelling the audit takes it
// back). A due a copy was given by hand before its audit stays its own; a copy given only what
// was received owes the rest of the whole amount, before its audit and after it.
TEST_P(Js_STest, AnAuditedSettlementOwesItsWholeAmountBeforeItsFirstCollection)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET 折后费用 = 0 WHERE 单据ID = 301")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjs (单据ID, progid, 结算单号, smark, status, 费用合计, 折后费用, 收款合计)"
                                    " VALUES (306, 500013, 'JS306', '01', '填单', 300, 250, 100)")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjs (单据ID, progid, 结算单号, smark, status, 费用合计, 折后费用, 收款合计)"
                                    " VALUES (307, 500013, 'JS307', '01', '填单', 300, 0, 100)")));
    clsJS auditor;
    auditor.Init(&system(), nullptr);
    const struct
    {
        int action;
        const char* owed301;
        const char* owed306;
        const char* owed307;
    } steps[] = {
        {-1, "300|0|0|0|0|300", "300|250|0|100|0|150", "300|0|0|100|0|200"},
        {0, "300|300|0|0|0|300", "300|250|0|100|0|150", "300|300|0|100|0|200"},
        {1, "300|0|0|0|0|300", "300|250|0|100|0|150", "300|0|0|100|0|200"},
        {0, "300|300|0|0|0|300", "300|250|0|100|0|150", "300|300|0|100|0|200"},
    };
    loadedList();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        for (int id : {301, 306, 307}) {
            ASSERT_TRUE(step.action < 0 || auditor.FHDj(id, SettlementProgram, adminName(), step.action));
        }
        list().LoadData();
        EXPECT_EQ(cells(rowOf(QStringLiteral("301")), 12, 17), QString::fromLatin1(step.owed301));
        EXPECT_EQ(cells(rowOf(QStringLiteral("306")), 12, 17), QString::fromLatin1(step.owed306));
        EXPECT_EQ(cells(rowOf(QStringLiteral("307")), 12, 17), QString::fromLatin1(step.owed307));
    }
}

// The list follows the settlement program: a new settlement comes in at the top, marked; a save,
// a collection (6) and 7 read the row again, with what it owes and, for the current settlement, its
// receipts; a delete removes it; the audit runs set its state.
// Other programs and the list's own number change nothing.
TEST_P(Js_STest, FollowsTheMessagesOfTheSettlementProgram)
{
    struct Case
    {
        const char* name;
        int sender;
        int wMsg;
        int action;
        const char* id;
        QStringList rows;
    };
    const QStringList loaded{"304:已收款", "303:已结算", "302:已审核", "301:填单"};
    const QStringList rewritten{"304:已收款", "303:改过", "302:已审核", "301:填单"};
    const Case cases[] = {
        {"new", 500013, FormMessageDocument, DocumentActionNew, "306", {"306:填单", "304:已收款", "303:已结算", "302:已审核", "301:填单"}},
        {"saved", 500013, FormMessageDocument, DocumentActionSaved, "303", rewritten},
        {"collected (513)", 500013, FormMessageDocumentCompat, DocumentActionChangedByTool, "303", rewritten},
        {"7", 500013, FormMessageDocument, DocumentActionUnvoided, "303", rewritten},
        {"deleted", 500013, FormMessageDocument, DocumentActionDeleted, "302", {"304:已收款", "303:已结算", "301:填单"}},
        {"audited", 500013, FormMessageDocument, DocumentActionAudited, "301", {"304:已收款", "303:已结算", "302:已审核", "301:已审核"}},
        {"audit cancelled", 500013, FormMessageDocument, DocumentActionAuditCancelled, "302",
         {"304:已收款", "303:已结算", "302:填单", "301:填单"}},
        {"another program", 500005, FormMessageDocument, DocumentActionSaved, "303", loaded},
        {"list's own number", 500014, FormMessageDocument, DocumentActionDeleted, "302", loaded},
        {"another message", 500013, 1024, DocumentActionDeleted, "302", loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadedList();
        const bool rewrites = c.rows == rewritten;
        if (rewrites)
            selectRow(QStringLiteral("303"));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjs (单据ID, progid, 结算单号, smark, status) VALUES (306, 500013, 'JS306', '01', '填单')")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET status = '改过', 收款合计 = 90 WHERE 单据ID = 303")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjssk (单据明细ID, 单据ID, status, 收款金额, 扣款金额) VALUES (3, 303, '已审核', 30, 0)")));
        list().PostMessage(c.sender, c.wMsg, QString::fromLatin1(c.id), c.action);
        EXPECT_EQ(rows(), c.rows);
        const int changed = rowOf(QString::fromLatin1(c.id));
        if (rewrites) {
            EXPECT_EQ(grid()->TextMatrix(changed, 0), QStringLiteral("*"));
            EXPECT_EQ(grid()->TextMatrix(changed, Js_S::ColReceived), QStringLiteral("90"));
            // What it owes now, and the receipt a collection from its form added.
            EXPECT_EQ(grid()->TextMatrix(changed, Js_S::ColOwing), QStringLiteral("5"));
            EXPECT_EQ(list().lines()->grid(0)->Rows(), 4);
        }
        if (c.action == DocumentActionNew && c.sender == 500013) {
            EXPECT_EQ(grid()->TextMatrix(grid()->FixedRows(), 0), QStringLiteral("*"));
        }
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxjs WHERE 单据ID = 306")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxjssk WHERE 单据明细ID = 3")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET status = '已结算', 收款合计 = 60 WHERE 单据ID = 303")));
    }
}

// 审核 goes by the stored state code: a collected settlement reads 已收款 but is audited, so the
// editor is asked to cancel the audit (where the auditor refuses it); the options name the
// settlement program that 审核 and 新建 work on.
TEST_P(Js_STest, AuditGoesByTheStateCodeOfTheProgramFromTheOptions)
{
    loadedList();
    follow();
    for (const char* id : {"301", "304", "302"}) {
        selectRow(QString::fromLatin1(id));
        click("check");
    }
    const int filled = rowOf(QStringLiteral("301"));
    const int collected = rowOf(QStringLiteral("304"));
    const int audited = rowOf(QStringLiteral("302"));
    EXPECT_EQ(m_raised, (QStringList{QStringLiteral("Command check %1 500013 false").arg(filled),
                                     QStringLiteral("Command uncheck %1 500013 false").arg(collected),
                                     QStringLiteral("Command uncheck %1 500013 false").arg(audited)}));

    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progClsID) VALUES"
                                    " (500077, 100, '外出结算单', 'jslisttest.Form')")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET progid = 500077 WHERE 单据ID = 302")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET progCommandLine = 'mxprogid=500077' WHERE ProgID = 500014")));
    loadedList();
    follow();
    EXPECT_EQ(rows(), QStringList{"302:已审核"});
    click("check");
    click("new");
    EXPECT_EQ(m_raised, (QStringList{QStringLiteral("Command uncheck %1 500077 false").arg(grid()->FixedRows()),
                                     QStringLiteral("filenew 500077 500014")}));
}

GD_INSTANTIATE_DB_TEST(Js_STest);

// The settlement list when the database goes away under it: on the server its session ends, on the
// file database the disk under the file fails a read.
class Js_SLostDatabaseTest : public OverFullDisk<SettlementListFixture>
{
};

// A 取消收款 stored whose reading back fails, at the row's state, its amounts or its receipts: the
// cashier reads once that the list could not read the settlement again, where the state was
// emptied without a word or the amounts' failure was told besides; the row keeps what it showed,
// and the next try shows it cancelled.
TEST_P(Js_SLostDatabaseTest, ACancellationWhoseRowCannotBeReadAgainIsToldOnceAndShownAtTheNextTry)
{
    loadedList();
    QStringList told;
    QObject::connect(&list(), &Js_S::ErrMessage, &list(),
                     [&](const QString& text, int level, const QString&) { told << QStringLiteral("%1|%2").arg(text).arg(level); });
    const QString notReadAgain = QStringLiteral("重新读取当前单据时出错，列表中显示的可能不是它现在的内容：请稍后刷新。|4");
    VSFlexGrid* receipts = list().lines()->grid(0);
    const struct
    {
        const char* read;  // the statement that fails
        const char* state;  // what the row's state shows after it: a failed read leaves it as it was
    } cases[] = {{"SELECT status FROM qxjs", "已结算"}, {"select 收款合计", "已审核"}, {"FROM qxjssk LEFT JOIN", "已审核"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        // 303 collected in part again, with its two receipts.
        for (const char* sql : {"UPDATE qxjs SET sign = 5, status = '已结算', 收款合计 = 60, 扣款合计 = 5 WHERE 单据ID = 303",
                                "DELETE FROM qxjssk WHERE 单据ID = 303",
                                "INSERT INTO qxjssk (单据明细ID, 单据ID, status, 收款金额, 扣款金额) VALUES (1, 303, '已审核', 20, 0),"
                                " (2, 303, '已审核', 40, 5)"})
            ASSERT_TRUE(exec(QString::fromUtf8(sql)));
        list().LoadData();
        selectRow(QStringLiteral("303"));
        const int row = rowOf(QStringLiteral("303"));
        ASSERT_EQ(receipts->Rows(), 3);
        told.clear();
        {
            ScriptedDialogs dialogs;
            dialogs.answer(DialogService::Yes);
            LostAtStatement lost(db(), testDb().settings(), m_disk.get(), QString::fromUtf8(c.read));
            click("unsk");
            EXPECT_EQ(lost.problem(), QString());
            EXPECT_EQ(dialogs.texts(), (QStringList{"是否取消所有的收款记账？", "取消收款记账成功！"}));
        }
        EXPECT_EQ(told, QStringList{notReadAgain});
        EXPECT_EQ(ValueConverter::ToLong(field(303, "sign")), 1) << "the cancellation is stored";
        EXPECT_EQ(grid()->TextMatrix(row, Js_S::ColStatus), QString::fromUtf8(c.state));
        told.clear();
        {
            ScriptedDialogs dialogs;
            click("unsk");
            EXPECT_EQ(dialogs.texts(), QStringList{"当前结算单还未收款，不能取消收款记账！"});
        }
        EXPECT_EQ(told, QStringList());
        EXPECT_EQ(grid()->TextMatrix(row, Js_S::ColStatus), QStringLiteral("已审核"));
        EXPECT_EQ(cells(row, 13, 17), QStringLiteral("300|0|0|0|300"));
        EXPECT_EQ(receipts->Rows(), 1);
    }
}

GD_INSTANTIATE_DB_TEST(Js_SLostDatabaseTest);

} // namespace
