#pragma once

#include "Database.h"
#include "SqlCommand.h"

// Repair items added to a demonstration order, as a clerk adds them to fill its sheets: lines
// [from, to) with ids from 9000 on, a repair of 80 each, the demonstration's items in turn.
inline bool addRepairItems(Database& db, qint64 orderId, int from, int to)
{
    for (int line = from; line < to; ++line) {
        if (db.Command(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率,"
                                      " 实际金额, 性质, 备注) VALUES (:id, :order, 0, :product, 1, 80, 80, 100, 80, '维修', '')"))
                .bind(QStringLiteral(":id"), 9000 + line)
                .bind(QStringLiteral(":order"), orderId)
                .bind(QStringLiteral(":product"), 1 + line % 4)
                .Execute()
            != 1)
            return false;
    }
    return true;
}
