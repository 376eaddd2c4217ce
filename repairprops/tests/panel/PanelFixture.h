/*
 * Seeds a small repair database and drives a QXLS panel against it, so a test can state its rows
 * and read back what the grids and labels show. SetUp signs in and inserts the master data; a test
 * then adds orders, lines and settlements, calls open() once the rows it needs at that point
 * exist, and show() to load an order. The reading helpers go through the panel pointer, which is
 * null until open().
 */
#pragma once

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "Database.h"
#include "PanelParameter.h"
#include "PanelParameters.h"
#include "QXLS.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"

#include <QDate>
#include <QLabel>
#include <QStringList>

#include <memory>

#include <gtest/gtest.h>

// order() writes the same number as a literal into progid, so the two change together.
constexpr int PanelProgram = 500005;

// An account set with vehicles, owners and a few catalogue entries, the administrator signed in on
// a fixed work date, and a panel initialised for the repair-order entry program. Rows go in bound.
class PanelFixture : public AccountSetFixture
{
protected:
    // Fixed so that the one-year count does not depend on the day the tests run: the year reaches
    // from 2024-06-30 to 2025-06-30.
    static QDate workDate() { return QDate(2025, 6, 30); }

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be checked here before the account set is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        system().AppInfo()->setLoginDate(workDate());
        system().AppInfo()->setAppPath(programFolder().path());
        // Owner and vehicle share the id v, which order() relies on. Vehicle 2 gets the plate
        // 浙A20002 (2 * 10000 + 2).
        for (int v = 1; v <= 3; ++v) {
            run(QStringLiteral("INSERT INTO pdmwldw (往来ID, 公司编号, 公司名称) VALUES (:id, :code, :name)"),
                {{"id", v}, {"code", QStringLiteral("C%1").arg(v)}, {"name", QStringLiteral("车主%1").arg(v)}});
            run(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号) VALUES (:id, :plate)"),
                {{"id", v}, {"plate", QStringLiteral("浙A") + QString::number(v * 10000 + v)}});
        }
        // Product ids follow the list's position: XM01 to XM03 are 1 to 3, PJ01 to PJ05 are 4 to 8
        // and QT01 is 9. Tests pass these numbers to line(), so a new code belongs at the end.
        int id = 1;
        for (const char* code : {"XM01", "XM02", "XM03", "PJ01", "PJ02", "PJ03", "PJ04", "PJ05", "QT01"})
            run(QStringLiteral("INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) VALUES (:id, :code, :name, '', '个')"),
                {{"id", id++}, {"code", QLatin1String(code)}, {"name", QStringLiteral("品名") + QLatin1String(code)}});
    }

    void TearDown() override
    {
        // The panel goes before the base teardown, since it was initialised with the system that
        // the base fixture provides.
        panel.reset();
        AccountSetFixture::TearDown();
    }

    // Binds by name without the colon. A negative result from Execute() fails the test, but the
    // ASSERT leaves only this function, so the caller carries on with its next statement.
    void run(const QString& sql, const QList<QPair<const char*, QVariant>>& values = {})
    {
        SqlCommand command = db().Command(sql);
        for (const auto& value : values)
            command.bind(QLatin1String(value.first), value.second);
        ASSERT_GE(command.Execute(), 0) << sql.toStdString() << ": " << db().Errors().Description().toStdString();
    }

    void order(qint64 id, int vehicle, const QString& date, int sign = 0, const QString& status = QStringLiteral("填单"))
    {
        // :vehicle fills both 车牌ID and 客户ID, so an order's customer is the owner with the
        // vehicle's id.
        run(QStringLiteral("INSERT INTO qxdj (单据ID, progid, sign, status, 维修单号, 车牌ID, 客户ID, 送修日期, 制单人)"
                           " VALUES (:id, 500005, :sign, :status, :number, :vehicle, :vehicle, :date, '接车员')"),
            {{"id", id}, {"sign", sign}, {"status", status}, {"number", QStringLiteral("WX%1").arg(id)},
             {"vehicle", vehicle}, {"date", date}});
    }

    // A line of an order (qxdjmx) or of a settlement (qxjsmx); `drawn` is 已领用数 or 出库数量.
    void line(bool settlement, qint64 lineId, qint64 document, int kind, int product, const char* quantity = "1",
              const char* drawn = "0")
    {
        const QString table = settlement ? QStringLiteral("qxjsmx") : QStringLiteral("qxdjmx");
        const QString drawnColumn = settlement ? QStringLiteral("出库数量") : QStringLiteral("已领用数");
        // Price and amounts stay 10 whatever the quantity, so tests cannot expect 金额 to follow 数量.
        run(QStringLiteral("INSERT INTO %1 (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 实际金额, %2)"
                           " VALUES (:line, :doc, :kind, :product, :qty, 10, 10, 10, :drawn)")
                .arg(table, drawnColumn),
            {{"line", lineId}, {"doc", document}, {"kind", kind}, {"product", product},
             {"qty", QString::fromLatin1(quantity)}, {"drawn", QString::fromLatin1(drawn)}});
    }

    // Members are filled by position: {"140", "100", "20", "90", "5"} is shown as 折后金额 120, the
    // net 100 plus the voucher 20.
    struct Amounts
    {
        const char* due;
        const char* net;
        const char* voucher;
        const char* collected;
        const char* deducted;
    };

    // Only smark "02" makes the panel show the settlement; another value, such as "01", leaves the
    // order's settlement cells empty.
    void settlement(qint64 id, qint64 orderId, const QString& smark, const Amounts& a)
    {
        run(QStringLiteral("INSERT INTO qxjs (单据ID, progid, smark, status, 汽修ID, 费用合计, 折后费用, 代金券, 收款合计,"
                           " 扣款合计, 制单人) VALUES (:id, 500013, :smark, '已收款', :order, :due, :net, :voucher,"
                           " :collected, :deducted, '王会计')"),
            {{"id", id}, {"smark", smark}, {"order", orderId}, {"due", QLatin1String(a.due)},
             {"net", QLatin1String(a.net)}, {"voucher", QLatin1String(a.voucher)},
             {"collected", QLatin1String(a.collected)}, {"deducted", QLatin1String(a.deducted)}});
    }

    // A failed Init is recorded without stopping the test, and the panel is returned all the same.
    // A second call replaces the earlier panel.
    QXLS& open()
    {
        panel = std::make_unique<QXLS>();
        EXPECT_TRUE(panel->Init(&system(), PanelProgram, QString()));
        return *panel;
    }

    // As the editor hands an order over: the value of QXID, then Refresh.
    void show(const QVariant& qxid)
    {
        panel->Parameters()->Item(QStringLiteral("QXID"))->setValue(qxid);
        panel->Refresh();
    }

    // Labels are found by object name, so renaming them in the panel breaks these two readers.
    QString title() const { return panel->findChild<QLabel*>(QStringLiteral("lbl"))->text(); }
    QString yearCount() const { return panel->findChild<QLabel*>(QStringLiteral("lblYear"))->text(); }

    // One column of a grid's data rows, top to bottom.
    QStringList column(int grid, int col) const
    {
        const VSFlexGrid* g = panel->grid(grid);
        QStringList texts;
        // Starting at FixedRows() skips the heading, so a grid with only its heading row gives an
        // empty list.
        for (int row = g->FixedRows(); row < g->Rows(); ++row)
            texts << g->TextMatrix(row, col);
        return texts;
    }

    // Gives -1 when the order is not listed, as for one older than the vehicle's 20 newest; check
    // it before using it as a row.
    int historyRowOf(qint64 orderId) const
    {
        const VSFlexGrid* g = panel->grid(QXLS::History);
        for (int row = g->FixedRows(); row < g->Rows(); ++row) {
            if (g->TextMatrix(row, QXLS::ColOrderId) == QString::number(orderId))
                return row;
        }
        return -1;
    }

    std::unique_ptr<QXLS> panel;
    ScriptedDialogs dialogs;
};
