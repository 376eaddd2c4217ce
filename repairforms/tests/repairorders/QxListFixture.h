#pragma once

#include "AccountSetFixture.h"
#include "ClassRegistry.h"
#include "Qx_S.h"
#include "VSFlexGrid.h"

#include <QObject>
#include <QStringList>

#include <memory>

// Four repair orders of the entry program 500005, newest first in the list as 104, 103, 102, 101,
// and one of another program (105) that the list never shows:
//   101 填单 (smark 01), 2024-03-01, 粤A1001 轿车 of 张三, 保养, with lines of the three kinds;
//   102 已审核 (02), 2024-03-05 10:30, 粤B2002 货车 of 李四, 维修, an audited settlement 800 that
//       leaves 20 owing (折后费用 100, 代金券 20, 收款合计 70, 扣款合计 10), dispatch lines;
//   103 作废 (20), 2024-03-10, 粤A1001;
//   104 已审核 (02) and settled (sign 18), 2024-03-12, 粤B2002, its settlement 801 fully collected.
// The sister programs 500012, 500013 and 500042 have forms that the class registry serves; the
// entry program has none yet.
class QxListFixture : public AccountSetFixture
{
protected:
    static constexpr int ListProgram = 500004;
    static constexpr int EntryProgram = 500005;

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        ClassRegistry::instance().add(QStringLiteral("qxlisttest.Form"), [](QObject* parent) { return new QObject(parent); });
        const QStringList statements{
            "INSERT INTO pdmwldw (往来ID, 公司编号, 公司名称) VALUES (10, 'K10', '张三')",
            "INSERT INTO pdmwldw (往来ID, 公司编号, 公司名称) VALUES (11, 'K11', '李四')",
            "INSERT INTO pdmcar (ID, 车牌号, 车名, 车型, 车架号, 往来ID) VALUES (1, '粤A1001', '轿车', 'A型', 'VIN1', 10)",
            "INSERT INTO pdmcar (ID, 车牌号, 车名, 车型, 车架号, 往来ID) VALUES (2, '粤B2002', '货车', 'B型', 'VIN2', 11)",
            order(101, "01", "填单", 0, "2024-03-01 00:00:00", 1, 10, "保养"),
            order(102, "02", "已审核", 2, "2024-03-05 10:30:00", 2, 11, "维修"),
            order(103, "20", "作废", 0, "2024-03-10 00:00:00", 1, 10, "保养"),
            order(104, "02", "已审核", 18, "2024-03-12 00:00:00", 2, 11, "保养"),
            "INSERT INTO qxdj (单据ID, progid, 维修单号, smark, status) VALUES (105, 500099, 'QT105', '01', '填单')",
            "INSERT INTO qxjs (单据ID, progid, 汽修ID, smark, sign, status, 费用合计, 折后费用, 代金券, 收款合计, 扣款合计,"
            " 制单人) VALUES (800, 500013, 102, '02', 1, '部分收款', 150, 100, 20, 70, 10, '结算员')",
            "INSERT INTO qxjs (单据ID, progid, 汽修ID, smark, sign, status, 费用合计, 折后费用, 代金券, 收款合计, 扣款合计)"
            " VALUES (801, 500013, 104, '02', 9, '已收款', 300, 300, 0, 300, 0)",
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) VALUES (1, 'XM01', '更换机油', '全合成', '次')",
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) VALUES (2, 'PJ01', '机油滤芯', 'L-1', '个')",
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) VALUES (3, 'PJ02', '刹车片', 'B-2', '套')",
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) VALUES (4, 'PJ03', '雨刮', 'W-3', '副')",
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称) VALUES (5, 'QT01', '拖车费')",
            line(1001, 101, 0, 1, 1, 80, 0),
            line(1002, 101, 1, 2, 5, 10, 7),
            line(1003, 101, 1, 3, 2, 100, 0),
            line(1004, 101, 1, 4, 2, 30, 2),
            line(1005, 101, 2, 5, 1, 50, 0),
            line(1006, 101, 1, 99, 1, 1, 0),  // its product is gone: shown as deleted
            "INSERT INTO qxdjmxpg (派工ID, 汽修ID, 汽修明细ID, 产品ID, 员工ID) VALUES (1, 102, 0, 1, 0)",
            // The requisition and settlement programs are standard rows as well.
            "UPDATE xt_objects SET progClsID = 'qxlisttest.Form' WHERE ProgID = 500012",
            "UPDATE xt_objects SET progClsID = 'qxlisttest.Form' WHERE ProgID = 500013",
            // The dispatch program is a standard row: only its class is the test's.
            "UPDATE xt_objects SET progClsID = 'qxlisttest.Form' WHERE ProgID = 500042",
        };
        for (const QString& sql : statements)
            ASSERT_TRUE(exec(sql)) << sql.toStdString();
    }

    void TearDown() override
    {
        m_list.reset();
        AccountSetFixture::TearDown();
    }

    static QString order(int id, const char* mark, const char* status, int sign, const char* date, int car, int owner,
                         const char* kind)
    {
        return QStringLiteral("INSERT INTO qxdj (单据ID, progid, 维修单号, smark, status, sign, 送修日期, 车牌ID, 客户ID, 维修类型,"
                              " 送修人, 联系电话, 公里数, 制单人) VALUES (%1, 500005, 'WX%1', '%2', '%3', %4, '%5', %6, %7,"
                              " '%8', '王五', '13800000000', '12000', 'admin')")
            .arg(id)
            .arg(QLatin1String(mark), QString::fromUtf8(status))
            .arg(sign)
            .arg(QLatin1String(date))
            .arg(car)
            .arg(owner)
            .arg(QString::fromUtf8(kind));
    }

    static QString line(int id, int orderId, int kind, int product, int quantity, int price, int drawn)
    {
        return QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 已领用数)"
                              " VALUES (%1, %2, %3, %4, %5, %6, %7, 100, %7, %8)")
            .arg(id)
            .arg(orderId)
            .arg(kind)
            .arg(product)
            .arg(quantity)
            .arg(price)
            .arg(quantity * price)
            .arg(drawn);
    }

    // A new list, Init as the editor starts it; not loaded.
    Qx_S& openList()
    {
        m_list = std::make_unique<Qx_S>();
        m_list->resize(1000, 700);
        m_list->show();
        EXPECT_TRUE(m_list->Init(&system(), ListProgram, 0));
        return *m_list;
    }

    // Opened and loaded as the editor does it: the first Refresh, then the form state.
    Qx_S& loadedList()
    {
        Qx_S& list = openList();
        list.Refresh();
        list.DoGetFormStatus();
        return list;
    }

    Qx_S& list() { return *m_list; }
    VSFlexGrid* grid() { return m_list->grid(); }

    // The document ids of the data rows in their order; a total row shows as "合计".
    QStringList ids()
    {
        QStringList shown;
        VSFlexGrid* g = grid();
        for (int row = g->FixedRows(); row < g->Rows(); ++row) {
            const QString id = g->TextMatrix(row, Qx_S::ColId);
            shown << (id.isEmpty() ? g->TextMatrix(row, 1) : id);
        }
        return shown;
    }

    int rowOf(const QString& id)
    {
        for (int row = grid()->FixedRows(); row < grid()->Rows(); ++row) {
            if (grid()->TextMatrix(row, Qx_S::ColId) == id)
                return row;
        }
        return -1;
    }

    QString cell(const QString& id, int col)
    {
        const int row = rowOf(id);
        return row < 0 ? QStringLiteral("<no row>") : grid()->TextMatrix(row, col);
    }

    void selectRow(const QString& id)
    {
        const int row = rowOf(id);
        ASSERT_GE(row, 0) << id.toStdString();
        grid()->setRow(row);
    }

private:
    std::unique_ptr<Qx_S> m_list;
};
