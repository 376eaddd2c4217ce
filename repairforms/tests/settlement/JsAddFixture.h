#pragma once

#include "EntryFormFixture.h"
#include "Js_Add.h"

// The demonstration account set (its audited repair order 2, WX202503010002, 李娜's 浙A67890, is not
// settled), the product pickers served by TestPicker, the work date 2025-03-10, and the settlement
// form opened as the repair-order list opens it (lProgID, and QXID for 结算).
class JsAddFixture : public EntryFormFixture<Js_Add>
{
protected:
    static constexpr int Program = 500013;
    static constexpr int ListProgram = 500004;
    static constexpr qint64 AuditedOrder = 2;
    static QString firstNumber() { return QStringLiteral("JS202503100001"); }

    JsAddFixture() : EntryFormFixture({Program}) {}

    Js_Add& open(qint64 id = 0, qint64 order = 0, int program = Program, bool into = false)
    {
        Parameters parameters{{QStringLiteral("lProgID"), ListProgram}};
        if (order > 0)
            parameters.append({QStringLiteral("QXID"), order});
        if (into)
            parameters.append({QStringLiteral("lInto"), 1});
        return openForm(id, parameters, program);
    }

    void show() { showAt(1200, 760); }

    // A settlement written as another session left it.
    void settlement(qint64 id, const char* mark, qint64 sign, qint64 customer = 2, const char* number = nullptr)
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjs (单据ID, progid, smark, sign, 结算单号, 结算日期, 汽修ID, 维修单号, 车牌ID, 客户ID,"
                                        " 制单日期) VALUES (%1, %2, '%3', %4, '%5', '2025-03-10 00:00:00', 2, 'WX202503010002', 2,"
                                        " %6, '2025-03-10 00:00:00')")
                             .arg(id)
                             .arg(Program)
                             .arg(QLatin1String(mark))
                             .arg(sign)
                             .arg(number ? QString::fromLatin1(number) : QStringLiteral("JST%1").arg(id))
                             .arg(customer)));
    }
    void line(qint64 lineId, qint64 id, int kind, qint64 product, const char* price)
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjsmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额)"
                                        " VALUES (%1, %2, %3, %4, 1, %5, %5, 100, %5)")
                             .arg(lineId)
                             .arg(id)
                             .arg(kind)
                             .arg(product)
                             .arg(QLatin1String(price))));
    }
};
