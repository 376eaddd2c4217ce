#include "ScheduleFixture.h"

#include "CheckAction.h"
#include "DialogService.h"
#include "Quantity.h"

// The drawn quantities of repair-order lines (已领用数, the fully-drawn mark 16 of sign) and the
// returned quantities of requisition lines (计划数量), as audits and cancellations of requisitions
// and returns leave them.

namespace {

// Repair order 1: line 11 wants 2 parts, line 12 none, line 13 2.5 (sign 1 before any draw: only
// the comparison with 16 counts), line 14 one and is marked fully drawn already.
// Requisition 101 draws 2 for line 11, 2.5 for line 13, nothing for line 12 (a line of 0), and one
// part for no repair-order line (1003). Requisition 102 draws one for line 14. Requisition 103 is of
// another program and audited: it never counts. Return 201 gives back one of line 1001 and one of
// line 1003 (which serves no repair-order line) and has a line that names nothing; return 202 gives
// back one more of line 1001.
class DrawnQuantitiesTest : public ScheduleFixture
{
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        if (HasFatalFailure())
            return;
        execAll({
            "INSERT INTO qxdj (单据ID, progid, sign, smark, 维修单号) VALUES (1, 500005, 2, '02', 'WX1')",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, sign) VALUES (11, 1, 1, 5, 2, 0)",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, sign) VALUES (12, 1, 1, 6, 0, 0)",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, sign) VALUES (13, 1, 1, 7, 2.5, 1)",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, sign) VALUES (14, 1, 1, 8, 1, 16)",
            "INSERT INTO jxcdj (单据ID, progid, 单据编号, smark, 前置单据ID) VALUES (101, 500012, 'LL1', '01', 1)",
            "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 前置单据ID, 数量) VALUES (1001, 101, 11, 2)",
            "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 前置单据ID, 数量) VALUES (1002, 101, 13, 2.5)",
            "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 前置单据ID, 数量) VALUES (1003, 101, 0, 1)",
            "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 前置单据ID, 数量) VALUES (1004, 101, 12, 0)",
            "INSERT INTO jxcdj (单据ID, progid, 单据编号, smark, 前置单据ID) VALUES (102, 500012, 'LL2', '01', 1)",
            "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 前置单据ID, 数量) VALUES (1011, 102, 14, 1)",
            "INSERT INTO jxcdj (单据ID, progid, 单据编号, smark, 前置单据ID) VALUES (103, 500099, 'QT1', '02', 1)",
            "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 前置单据ID, 数量) VALUES (1021, 103, 11, 5)",
            "INSERT INTO jxcdj (单据ID, progid, 单据编号, smark) VALUES (201, 500014, 'TL1', '01')",
            "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 前置单据ID, 数量) VALUES (2001, 201, 1001, 1)",
            "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 前置单据ID, 数量) VALUES (2002, 201, 1003, 1)",
            "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 前置单据ID, 数量) VALUES (2003, 201, 0, 1)",
            "INSERT INTO jxcdj (单据ID, progid, 单据编号, smark) VALUES (202, 500014, 'TL2', '01')",
            "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 前置单据ID, 数量) VALUES (2011, 202, 1001, 1)",
        });
    }

    // The stock auditor's part, then the run of the program's hooks.
    bool step(int progId, qint64 documentId, int action)
    {
        EXPECT_EQ(db().Command(QStringLiteral("UPDATE jxcdj SET smark = :smark WHERE 单据ID = :id"))
                      .bind(QStringLiteral(":smark"), action == CheckActionAudit ? QStringLiteral("02") : QStringLiteral("01"))
                      .bind(QStringLiteral(":id"), documentId)
                      .Execute(),
                  1);
        return run(progId, documentId, action);
    }

    // "已领用数/sign" of the repair-order lines 11 to 14, then 计划数量 of the requisition lines 1001 and 1003.
    QStringList state()
    {
        QStringList result;
        Recordset lines = db().Command(QStringLiteral("SELECT 已领用数, sign FROM qxdjmx ORDER BY 单据明细ID")).Recordset();
        for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext())
            result << Quantity::fromVariant(lines.Fields(0)).text() + QLatin1Char('/')
                          + ValueConverter::ToText(lines.Fields(1));
        Recordset returned = db().Command(QStringLiteral("SELECT 计划数量 FROM jxcdjmx WHERE 单据明细ID IN (1001, 1003)"
                                                         " ORDER BY 单据明细ID"))
                                 .Recordset();
        for (returned.MoveFirst(); !returned.Eof(); returned.MoveNext())
            result << Quantity::fromVariant(returned.Fields(0)).text();
        return result;
    }
};

struct DrawStep
{
    const char* what;
    int progId;
    qint64 documentId;
    int action;
    QStringList expected;  // as state() gives it
};

TEST_P(DrawnQuantitiesTest, RequisitionsAndReturnsKeepTheDrawnQuantities)
{
    constexpr int Req = ScheduleFixture::RequisitionProgram;
    constexpr int Ret = ScheduleFixture::ReturnProgram;
    const DrawStep steps[] = {
        {"audit of the requisition: every line it serves is drawn in full, a line of 0 too", Req, 101, CheckActionAudit,
         {"2/16", "0/16", "2.5/17", "0/16", "0", "0"}},
        {"a line marked fully drawn already is not raised again", Req, 102, CheckActionAudit,
         {"2/16", "0/16", "2.5/17", "1/16", "0", "0"}},
        {"a return of one part lowers the drawn quantity and takes the mark away", Ret, 201, CheckActionAudit,
         {"1/0", "0/16", "2.5/17", "1/16", "1", "1"}},
        {"a second return against the same line adds up in 计划数量", Ret, 202, CheckActionAudit,
         {"0/0", "0/16", "2.5/17", "1/16", "2", "1"}},
        {"cancelling the first return gives its part back to the line", Ret, 201, CheckActionCancel,
         {"1/0", "0/16", "2.5/17", "1/16", "1", "0"}},
        {"cancelling the last return: drawn in full again, and marked", Ret, 202, CheckActionCancel,
         {"2/16", "0/16", "2.5/17", "1/16", "0", "0"}},
        {"cancelling the requisition: nothing drawn, marks taken away but on the line of 0", Req, 101,
         CheckActionCancel, {"0/0", "0/16", "0/1", "1/16", "0", "0"}},
        {"audit again", Req, 101, CheckActionAudit, {"2/16", "0/16", "2.5/17", "1/16", "0", "0"}},
        {"a return audited after the requisition's second audit", Ret, 202, CheckActionAudit,
         {"1/0", "0/16", "2.5/17", "1/16", "1", "0"}},
    };
    for (const DrawStep& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(step(s.progId, s.documentId, s.action)) << dialogs.last().text.toStdString();
        EXPECT_EQ(state(), s.expected);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(DrawnQuantitiesTest, ADocumentWithoutLinesPassesAndWritesNothing)
{
    execAll({"INSERT INTO jxcdj (单据ID, progid, 单据编号, smark) VALUES (104, 500012, 'LL4', '01')",
             "INSERT INTO jxcdj (单据ID, progid, 单据编号, smark) VALUES (204, 500014, 'TL4', '01')"});
    const QStringList before = state();
    EXPECT_TRUE(step(RequisitionProgram, 104, CheckActionAudit));
    EXPECT_TRUE(step(ReturnProgram, 204, CheckActionAudit));
    EXPECT_EQ(state(), before);
}

// A failed read is a caught failure: the frame's critical box, then the run's.
TEST_P(DrawnQuantitiesTest, AFailedReadStopsTheRunWithTheFramesReport)
{
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE jxcdjmx RENAME TO jxcdjmx_gone")));
    EXPECT_FALSE(step(RequisitionProgram, 101, CheckActionAudit));
    ASSERT_GE(dialogs.shown().size(), 2);
    const ShownDialog& report = dialogs.shown().at(dialogs.shown().size() - 2);
    EXPECT_TRUE(report.text.startsWith(QStringLiteral("FHDJ::"))) << report.text.toStdString();
    EXPECT_EQ(report.icon, int(DialogService::Critical));
    EXPECT_EQ(report.title, QStringLiteral("错误:"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据领料单审核修改维修单状态ver:0.0.0.1失败"));
}

// A sum or a due maintenance that a hook can't read is no answer of "nothing": the audit is
// refused with the database's own words, and the drawn and given-back quantities stay as they were.
TEST_P(DrawnQuantitiesTest, AFailedReadOfAHookRefusesTheAuditWithTheDatabasesWords)
{
    ASSERT_TRUE(step(RequisitionProgram, 101, CheckActionAudit)) << dialogs.last().text.toStdString();
    // Order 1 also does an item (line 15) that vehicle 7 has a maintenance due for; the stock
    // auditor's part of requisition 102 and return 201 is done.
    execAll({"UPDATE qxdj SET 车牌ID = 7 WHERE 单据ID = 1",
             "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量) VALUES (15, 1, 0, 9, 1)",
             "INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 预计保养日期, sign) VALUES (1, 7, 9, '2025-04-01 00:00:00', 0)",
             "UPDATE jxcdj SET smark = '02' WHERE 单据ID IN (102, 201)"});
    const struct {
        const char* what;
        int progId;
        qint64 documentId;
        const char* breaks;  // the statement that takes away what the read needs
        const char* mends;
        const char* words;
        const char* failure;
    } cases[] = {
        {"the quantity drawn for an order line", RequisitionProgram, 102, "ALTER TABLE jxcdj RENAME COLUMN progid TO progid_away",
         "ALTER TABLE jxcdj RENAME COLUMN progid_away TO progid", "progid", "审核数据领料单审核修改维修单状态ver:0.0.0.1失败"},
        {"the quantity given back of a requisition line", ReturnProgram, 201, "ALTER TABLE jxcdj RENAME COLUMN progid TO progid_away",
         "ALTER TABLE jxcdj RENAME COLUMN progid_away TO progid", "progid", "审核数据领用退料单审核修改维修单状态ver:0.0.0.1失败"},
        {"the maintenance due for an item of the order", OrderProgram, 1, "ALTER TABLE pdmcar_by RENAME TO pdmcar_by_away",
         "ALTER TABLE pdmcar_by_away RENAME TO pdmcar_by", "pdmcar_by", "审核数据维修单审核修改保养状态ver:0.0.0.1失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = state();
        ASSERT_TRUE(exec(QString::fromUtf8(c.breaks)));
        const int shown = dialogs.shown().size();
        const bool audited = run(c.progId, c.documentId, CheckActionAudit);
        ASSERT_TRUE(exec(QString::fromUtf8(c.mends)));
        EXPECT_FALSE(audited);
        EXPECT_EQ(state(), before);
        // The frame's critical box with the database's words, then the run's.
        const ShownDialog error = dialogs.shown().value(shown);
        EXPECT_TRUE(error.text.startsWith(QStringLiteral("FHDJ::")) && error.text.contains(QString::fromLatin1(c.words)))
            << error.text.toStdString();
        EXPECT_EQ(error.icon, int(DialogService::Critical));
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.failure));
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(DrawnQuantitiesTest);
