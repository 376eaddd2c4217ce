#pragma once

#include "AccountSetFixture.h"
#include "BJ_S.h"
#include "ClassRegistry.h"
#include "ParameterCollection.h"
#include "VSFlexGrid.h"

#include <QObject>
#include <QStringList>

#include <algorithm>
#include <memory>

// Quotations of the quotation program 500052, newest first in the list as 204, 203, 202, 201, and
// one of another program (205) that the list never shows:
//   201 填单 (smark 01), 粤A1001 轿车 of 张三, with lines of the three kinds and one whose product
//       is gone;
//   202 已审核 (02), 粤B2002 货车 of 李四;
//   203 audited and converted (02, sign 8, 转委托单);
//   204 a state code of its own ('09'), which the list shows as audited.
// A repair order shares the id 201 with the first quotation. The quotation and repair-order
// programs open forms that the class registry serves.
class QuotationListFixture : public AccountSetFixture
{
protected:
    static constexpr int ListProgram = 500051;
    static constexpr int QuotationProgram = 500052;
    static constexpr int OrderProgram = 500005;

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        ClassRegistry::instance().add(QStringLiteral("bjlisttest.Form"), [](QObject* parent) { return new QObject(parent); });
        const QStringList statements{
            "INSERT INTO xt_objects (ProgID, ProgType, progName, progClsID) SELECT 500052, 100, '预约报价单', ''"
            " WHERE NOT EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 500052)",
            "UPDATE xt_objects SET progClsID = 'bjlisttest.Form' WHERE ProgID IN (500052, 500005)",
            "INSERT INTO pdmwldw (往来ID, 公司编号, 公司名称) VALUES (10, 'K10', '张三')",
            "INSERT INTO pdmwldw (往来ID, 公司编号, 公司名称) VALUES (11, 'K11', '李四')",
            "INSERT INTO pdmcar (ID, 车牌号, 车名, 车型, 车架号, 往来ID) VALUES (1, '粤A1001', '轿车', 'A型', 'VIN1', 10)",
            "INSERT INTO pdmcar (ID, 车牌号, 车名, 车型, 车架号, 往来ID) VALUES (2, '粤B2002', '货车', 'B型', 'VIN2', 11)",
            quotation(201, "01", "填单", 0, "2024-04-01 09:00:00", 1, 10),
            quotation(202, "02", "已审核", 0, "2024-04-03 09:00:00", 2, 11),
            quotation(203, "02", "转委托单", 8, "2024-04-05 09:00:00", 1, 10),
            quotation(204, "09", "填单", 0, "2024-04-07 09:00:00", 2, 11),
            "INSERT INTO qxbj (单据ID, progid, 维修单号, smark, status) VALUES (205, 500099, 'QT205', '01', '填单')",
            "INSERT INTO qxdj (单据ID, progid, 维修单号, smark, status, 车牌ID, 客户ID, 费用合计) VALUES (201, 500005,"
            " 'WX-SAME-ID', '01', '填单', 2, 11, 999)",
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) VALUES (1, 'XM01', '更换机油', '全合成', '次')",
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) VALUES (2, 'PJ01', '机油滤芯', 'L-1', '个')",
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称) VALUES (5, 'QT01', '拖车费')",
            line(2001, 201, 0, 1, 1, 80),
            line(2002, 201, 1, 2, 5, 10),
            line(2003, 201, 2, 5, 1, 50),
            line(2004, 201, 1, 99, 1, 1),  // its product is gone: shown as deleted
        };
        for (const QString& sql : statements)
            ASSERT_TRUE(exec(sql)) << sql.toStdString();
    }

    void TearDown() override
    {
        m_list.reset();
        AccountSetFixture::TearDown();
    }

    static QString quotation(int id, const char* mark, const char* status, int sign, const char* date, int car,
                             int owner)
    {
        return QStringLiteral("INSERT INTO qxbj (单据ID, progid, 维修单号, smark, status, sign, 送修日期, 车牌ID, 客户ID, 维修类型,"
                              " 送修人, 联系电话, 公里数, 制单人, 费用合计) VALUES (%1, 500052, 'BJ%1', '%2', '%3', %4, '%5',"
                              " %6, %7, '保养', '王五', '13800000000', '12000', 'admin', 180)")
            .arg(id)
            .arg(QLatin1String(mark), QString::fromUtf8(status))
            .arg(sign)
            .arg(QLatin1String(date))
            .arg(car)
            .arg(owner);
    }

    static QString line(int id, int quotationId, int kind, int product, int quantity, int price)
    {
        return QStringLiteral("INSERT INTO qxbjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额)"
                              " VALUES (%1, %2, %3, %4, %5, %6, %7, 100, %7)")
            .arg(id)
            .arg(quotationId)
            .arg(kind)
            .arg(product)
            .arg(quantity)
            .arg(price)
            .arg(quantity * price);
    }

    // Opened and loaded as the editor does it: Init, the first Refresh, then the form state.
    BJ_S& loadedList()
    {
        m_list = std::make_unique<BJ_S>();
        m_list->resize(1000, 700);
        m_list->show();
        EXPECT_TRUE(m_list->Init(&system(), ListProgram, 0));
        m_list->Refresh();
        m_list->DoGetFormStatus();
        return *m_list;
    }

    BJ_S& list() { return *m_list; }
    VSFlexGrid* grid() { return m_list->grid(); }

    // "id:系统:单据状态" of every row in the list's order.
    QStringList rows()
    {
        QStringList shown;
        VSFlexGrid* g = grid();
        for (int row = g->FixedRows(); row < g->Rows(); ++row)
            shown << g->TextMatrix(row, BJ_S::ColId) + QLatin1Char(':') + g->TextMatrix(row, BJ_S::ColState)
                         + QLatin1Char(':') + g->TextMatrix(row, BJ_S::ColStatus);
        return shown;
    }

    int rowOf(const QString& id)
    {
        for (int row = grid()->FixedRows(); row < grid()->Rows(); ++row) {
            if (grid()->TextMatrix(row, BJ_S::ColId) == id)
                return row;
        }
        return -1;
    }

    void selectRow(const QString& id)
    {
        const int row = rowOf(id);
        ASSERT_GE(row, 0) << id.toStdString();
        grid()->setRow(row);
    }

    // "name=value" of a collection, sorted; "none" for no collection.
    static QString describe(ParameterCollection* parameters)
    {
        if (!parameters)
            return QStringLiteral("none");
        QStringList items;
        for (int i = 1; i <= parameters->Count(); ++i) {
            const Parameter p = parameters->Item(i);
            items << p.Name() + QLatin1Char('=') + p.Value().toString();
        }
        std::sort(items.begin(), items.end());
        return items.join(QLatin1Char(','));
    }

    // What the list raised for the host and the editor, as text.
    QStringList follow()
    {
        m_raised.clear();
        QObject::connect(m_list.get(), &BJ_S::filenew, m_list.get(), [this](int program, ParameterCollection* p) {
            m_raised << QStringLiteral("filenew %1 %2").arg(program).arg(describe(p));
        });
        QObject::connect(m_list.get(), &BJ_S::Detaile, m_list.get(), [this](int program, int id, ParameterCollection* p) {
            m_raised << QStringLiteral("Detaile %1 %2 %3").arg(program).arg(id).arg(describe(p));
        });
        QObject::connect(m_list.get(), &BJ_S::Command, m_list.get(),
                         [this](const QString& name, const QVariant& parameter, int program, bool* cancel) {
                             m_raised << QStringLiteral("Command %1 %2 %3 %4")
                                             .arg(name, parameter.toString())
                                             .arg(program)
                                             .arg(*cancel ? QStringLiteral("true") : QStringLiteral("false"));
                         });
        return {};
    }

    QStringList raised() const { return m_raised; }

private:
    std::unique_ptr<BJ_S> m_list;
    QStringList m_raised;
};
