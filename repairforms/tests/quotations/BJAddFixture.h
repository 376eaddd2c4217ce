#pragma once

#include "BJ_Add.h"
#include "EntryFormFixture.h"

// The demonstration account set (vehicles, customers, products of the three kinds; no quotations),
// the vehicle, customer and product pickers served by TestPicker, the work date 2025-03-10, and a
// quotation form opened as the editor opens it from the quotation list (lProgID).
class BJAddFixture : public EntryFormFixture<BJ_Add>
{
protected:
    static constexpr int Program = 500052;
    static constexpr int ListProgram = 500051;
    static QString firstNumber() { return QStringLiteral("BJ202503100001"); }

    BJAddFixture() : EntryFormFixture({Program}) {}

    BJ_Add& open(qint64 id = 0) { return openForm(id, {{QStringLiteral("lProgID"), ListProgram}}); }

    void show() { showAt(1100, 720); }

    // A quotation written as another program or an earlier session left it.
    void quotation(qint64 id, const char* mark, qint64 sign, qint64 customer = 2, qint64 vehicle = 2,
                   const char* number = nullptr)
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxbj (单据ID, progid, smark, sign, 维修单号, 车牌ID, 客户ID, 送修日期, 制单日期)"
                                        " VALUES (%1, %2, '%3', %4, '%5', %6, %7, '2025-03-12 00:00:00', '2025-03-10 00:00:00')")
                             .arg(id)
                             .arg(Program)
                             .arg(QLatin1String(mark))
                             .arg(sign)
                             .arg(number ? QString::fromLatin1(number) : QStringLiteral("BJT%1").arg(id))
                             .arg(vehicle)
                             .arg(customer)));
    }
    void line(qint64 lineId, qint64 id, int kind, qint64 product, const char* price, const char* remark = "")
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxbjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 备注)"
                                        " VALUES (%1, %2, %3, %4, 1, %5, %5, 100, %5, '%6')")
                             .arg(lineId)
                             .arg(id)
                             .arg(kind)
                             .arg(product)
                             .arg(QLatin1String(price))
                             .arg(QString::fromUtf8(remark))));
    }

    qint64 newest() { return scalar(QStringLiteral("SELECT MAX(单据ID) FROM qxbj")).toLongLong(); }
};
