#pragma once

#include <QObject>
#include <QString>

#include "Money.h"
#include "Quantity.h"

// One repair-item line of a repair order as the repair-item picker hands it out. The dispatch
// entry reads it by member name (it does not link this library), so every field is a property of
// its own name; amounts are Money and quantities and rates Quantity, so that a line's amounts reach
// the dispatch exactly. A new record holds empty texts and zeros.
class clsQxXM : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString i项目编号 MEMBER i项目编号)
    Q_PROPERTY(QString i项目名称 MEMBER i项目名称)
    Q_PROPERTY(QString i工艺 MEMBER i工艺)
    Q_PROPERTY(Quantity i数量 MEMBER i数量)
    Q_PROPERTY(Money i单价 MEMBER i单价)
    Q_PROPERTY(Quantity i折扣率 MEMBER i折扣率)
    Q_PROPERTY(Money i金额 MEMBER i金额)
    Q_PROPERTY(QString i性质 MEMBER i性质)
    Q_PROPERTY(Quantity i提成比例 MEMBER i提成比例)
    Q_PROPERTY(int i产品ID MEMBER i产品ID)
    Q_PROPERTY(int i单据明细ID MEMBER i单据明细ID)

public:
    explicit clsQxXM(QObject* parent = nullptr) : QObject(parent) {}

    // Back to the values of a new record.
    void reset();

    QString i项目编号;   // the item's code (pdmcpml.物品编码)
    QString i项目名称;
    QString i工艺;       // kept in the product's 规格
    Quantity i数量;
    Money i单价;
    Quantity i折扣率;
    Money i金额;         // the line's amount after discount (qxdjmx.实际金额)
    QString i性质;
    Quantity i提成比例;  // commission in percent, kept in the product's 参考税额
    int i产品ID = 0;
    int i单据明细ID = 0;  // the repair-order line
};
