#pragma once

#include <QPointer>
#include <QString>

#include "Money.h"
#include "Quantity.h"

class Database;

// What a stock document line asks about a product: its default warehouse, its stock on hand and
// its cost price. Each member gives true when it found a value and leaves its results alone
// otherwise, so that a line keeps what it shows.
//
// Stock on hand is read from the period totals (jxcgoodszztz) of one accounting period: the sum
// over the product's rows in the line's warehouse (every warehouse when the id is 0 or less) and,
// for a batch-managed line, its batch. The warehouse a line names is its own in line mode and the
// header's in header mode, so perLineWarehouse does not change what is read.
class StockHelper
{
public:
    StockHelper() = default;
    explicit StockHelper(Database* db) : m_db(db) {}

    void Init(Database* db) { m_db = db; }
    Database* database() const { return m_db; }

    // Reads pdmcpml.缺省部门ID of the product, and pdmbm.部门名称 of that id when it is a
    // warehouse (组织类型 2). False for a product without one.
    bool DefaultWarehouse(QString& warehouseName, qint64& warehouseId, qint64 productId);

    // Reads jxcgoodszztz.库存数量 (StockQuantity) or 库存重量 (StockAuxQuantity) summed as above.
    // False when the period holds no row of the product there.
    bool StockQuantity(Quantity& quantity, qint64 productId, bool batchManaged, const QString& batch, int period,
                       bool perLineWarehouse, qint64 warehouseId);
    bool StockAuxQuantity(Quantity& quantity, qint64 productId, bool batchManaged, const QString& batch, int period,
                          bool perLineWarehouse, qint64 warehouseId);

    // Reads the product's pdmcpml.标准成本, or its 参考进价 when the standard cost is 0. False when
    // the product is unknown or has neither. The program, stock position and line table are
    // taken for the caller's sake and do not change the price.
    bool CostPrice(Money& price, int programId, qint64 productId, bool batchManaged, const QString& batch, int period,
                   bool perLineWarehouse, qint64 warehouseId, const QString& lineTable, int flags);

private:
    bool sumStock(const QString& column, Quantity& quantity, qint64 productId, bool batchManaged, const QString& batch,
                  int period, qint64 warehouseId);

    QPointer<Database> m_db;
};
