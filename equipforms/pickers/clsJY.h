#pragma once

#include <QList>
#include <QString>

#include "Quantity.h"

// One row of an employee's tool holding picked in FrmJY: the tool, the employee, the batch the
// ledger row keeps it under and the quantity held.
class clsJY
{
public:
    QString s物品编码;
    QString s物品名称;
    QString s规格;
    QString s单位;
    qint64 l产品ID = 0;
    QString s员工;
    qint64 l员工ID = 0;
    QString s批次;
    Quantity d工具存量;
};

// What the tool picker hands back, in the order its grid showed the marked rows. A list, not a
// keyed collection: two ledger rows of one tool and employee (two batches) are two picks.
using PickedJY = QList<clsJY>;

// The library's one collection.
PickedJY& PickedItems();
// A new, empty collection, as a caller makes it before it opens the picker.
void ResetPickedItems();
