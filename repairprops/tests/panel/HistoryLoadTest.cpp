#include "PanelFixture.h"

namespace {

// Vehicle 2 with its orders in the states the panel tells apart: 101 audited and not settled (its
// own lines, parts drawn in each degree), 102 settled with an audited settlement (the settlement's
// lines and amounts, not the order's), 103 drawn past settlement with only an unaudited settlement,
// 104 settled and paid in full.
class HistoryLoadTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        if (HasFatalFailure())
            return;
        order(101, 2, QStringLiteral("2025-01-10 09:00:00"), 2, QStringLiteral("已审核"));
        line(false, 1, 101, 0, 1);
        line(false, 2, 101, 1, 4, "3", "0");
        line(false, 3, 101, 1, 5, "3", "3");
        line(false, 4, 101, 1, 6, "3", "1");
        line(false, 5, 101, 1, 7, "0", "0");
        line(false, 6, 101, 2, 9);

        order(102, 2, QStringLiteral("2025-02-10 09:00:00"), 18, QStringLiteral("已结算"));
        line(false, 7, 102, 0, 1);
        line(false, 8, 102, 1, 4);
        settlement(201, 102, QStringLiteral("02"), {"140", "100", "20", "90", "5"});
        line(true, 1, 201, 0, 2);
        line(true, 2, 201, 1, 8, "2", "2");

        order(103, 2, QStringLiteral("2025-03-10 09:00:00"), 146, QStringLiteral("已出厂"));
        line(false, 9, 103, 0, 1);
        settlement(202, 103, QStringLiteral("01"), {"80", "80", "0", "0", "0"});
        line(true, 3, 202, 0, 2);

        order(104, 2, QStringLiteral("2025-04-10 09:00:00"), 18, QStringLiteral("已结算"));
        settlement(203, 104, QStringLiteral("02"), {"120", "120", "0", "120", "0"});
        line(true, 4, 203, 0, 3);
        line(true, 5, 203, 2, 9);
    }
};

struct OrderCase
{
    const char* name;
    qint64 order;
    // History grid: 结算状态, 应收金额, 折后金额, 实收金额, 优惠金额, 欠款金额, 结算人.
    QStringList historyCells;
    QStringList items;       // 项目编号
    QStringList parts;       // 配件编码
    QStringList drawnState;  // 出库情况
    QStringList fees;        // 编码
};

TEST_P(HistoryLoadTest, EachOrderShowsItsAmountsAndTheLinesOfItsState)
{
    const OrderCase cases[] = {
        {"audited, not settled", 101, {"", "", "", "", "", "", ""}, {"XM01"}, {"PJ01", "PJ02", "PJ03", "PJ04"},
         {"未领用", "已领用", "部分领用", "未领用"}, {"QT01"}},
        {"settled, audited settlement", 102, {"已收款", "140", "120", "90", "5", "5", "王会计"}, {"XM02"}, {"PJ05"},
         {"已领用"}, {}},
        {"past settlement, settlement not audited", 103, {"", "", "", "", "", "", ""}, {}, {}, {}, {}},
        {"settled and paid in full", 104, {"已收款", "120", "120", "120", "", "0", "王会计"}, {"XM03"}, {}, {}, {"QT01"}},
    };
    open();
    show(101);
    EXPECT_EQ(title(), QStringLiteral("浙A20002 维修历史记录"));
    EXPECT_EQ(yearCount(), QStringLiteral("一年内维修4次"));
    EXPECT_EQ(column(QXLS::History, QXLS::ColOrderId), (QStringList{"104", "103", "102", "101"}));
    EXPECT_EQ(column(QXLS::History, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(panel->grid(QXLS::History)->Row(), 1);
    // The newest order's lines come with the history.
    EXPECT_EQ(column(QXLS::Items, 1), (QStringList{"XM03"}));

    VSFlexGrid* history = panel->grid(QXLS::History);
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = historyRowOf(c.order);
        ASSERT_GE(row, 1);
        QStringList cells;
        for (int col : {7, 8, 9, 11, 12, 13, 18})
            cells << history->TextMatrix(row, col);
        EXPECT_EQ(cells, c.historyCells);
        // A click on another order's row loads its lines.
        history->setRow(row == 1 ? 2 : 1);
        history->setRow(row);
        EXPECT_EQ(column(QXLS::Items, 1), c.items);
        EXPECT_EQ(column(QXLS::Parts, 1), c.parts);
        EXPECT_EQ(column(QXLS::Parts, QXLS::ColDrawnState), c.drawnState);
        EXPECT_EQ(column(QXLS::Fees, 1), c.fees);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// The 20 orders with the highest ids, newest first and numbered from 1.
TEST_P(HistoryLoadTest, AVehicleWithManyOrdersShowsItsTwentyNewest)
{
    for (int i = 1; i <= 25; ++i)
        order(i, 1, QStringLiteral("2020-01-%1 09:00:00").arg(i, 2, 10, QLatin1Char('0')));
    open();
    show(7);
    QStringList newest, numbers;
    for (int i = 0; i < 20; ++i) {
        newest << QString::number(25 - i);
        numbers << QString::number(i + 1);
    }
    EXPECT_EQ(column(QXLS::History, QXLS::ColOrderId), newest);
    EXPECT_EQ(column(QXLS::History, 0), numbers);
    EXPECT_EQ(column(QXLS::History, 1).first(), QStringLiteral("WX25"));
    EXPECT_EQ(title(), QStringLiteral("浙A10001 维修历史记录"));
    EXPECT_EQ(yearCount(), QStringLiteral("一年内维修0次"));
}

// An id that names no order: no plate, no history, and the lines of the order shown before go.
TEST_P(HistoryLoadTest, AnUnknownOrderShowsNoHistory)
{
    open();
    show(104);
    ASSERT_FALSE(column(QXLS::Items, 1).isEmpty());
    show(9999);
    EXPECT_EQ(title(), QStringLiteral(" 维修历史记录"));
    EXPECT_EQ(yearCount(), QStringLiteral("一年内维修0次"));
    for (int grid : {QXLS::History, QXLS::Items, QXLS::Parts, QXLS::Fees})
        EXPECT_EQ(panel->grid(grid)->Rows(), 1) << grid;
}

// The year runs from the same day a year before the work date to the work date, both days whole.
TEST_P(HistoryLoadTest, TheYearCountsWholeDaysAtBothEnds)
{
    const struct {
        const char* date;
        bool counted;
    } cases[] = {
        {"2024-06-29 23:59:59", false},
        {"2024-06-30 00:00:00", true},
        {"2024-06-30 08:15:00", true},
        {"2025-06-30 00:00:00", true},
        {"2025-06-30 17:30:00", true},
        {"2025-07-01 00:00:00", false},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        run(QStringLiteral("DELETE FROM qxdj WHERE 车牌ID = 3"));
        order(301, 3, QString::fromLatin1(c.date));
        show(301);
        EXPECT_EQ(yearCount(), c.counted ? QStringLiteral("一年内维修1次") : QStringLiteral("一年内维修0次"));
    }
}

// A read that fails is said, and what the panel showed stays: the history when the history cannot
// be read, the later line grids when the first line grid cannot.
TEST_P(HistoryLoadTest, AFailedReadIsReportedAndLeavesWhatWasShown)
{
    open();
    show(101);
    ASSERT_EQ(column(QXLS::History, QXLS::ColOrderId).size(), 4);
    run(QStringLiteral("ALTER TABLE pdmwldw RENAME TO pdmwldw_moved"));
    show(101);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    EXPECT_EQ(column(QXLS::History, QXLS::ColOrderId).size(), 4);
    run(QStringLiteral("ALTER TABLE pdmwldw_moved RENAME TO pdmwldw"));

    VSFlexGrid* history = panel->grid(QXLS::History);
    history->setRow(historyRowOf(104));
    const QStringList fees = column(QXLS::Fees, 1);
    ASSERT_EQ(fees, (QStringList{"QT01"}));
    run(QStringLiteral("ALTER TABLE qxjsmx RENAME TO qxjsmx_moved"));
    history->setRow(historyRowOf(102));
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(column(QXLS::Items, 1), (QStringList{"XM03"}));
    EXPECT_EQ(column(QXLS::Fees, 1), fees);
    run(QStringLiteral("ALTER TABLE qxjsmx_moved RENAME TO qxjsmx"));
}

GD_INSTANTIATE_DB_TEST(HistoryLoadTest);

} // namespace
