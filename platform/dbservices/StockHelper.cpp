/*
 * Looks up warehouse, stock and cost for a product with one parameterised SELECT per call, keeping
 * no results between calls. The two stock lookups differ just in the column they pass to sumStock,
 * which builds the statement and then binds it under the same conditions. Output arguments are
 * assigned after the last check that can fail.
 */
#include "StockHelper.h"

#include "Database.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

bool StockHelper::DefaultWarehouse(QString& warehouseName, qint64& warehouseId, qint64 productId)
{
    // m_db is a QPointer, so this test also catches a Database destroyed since Init, not just one
    // never set.
    if (!m_db || productId <= 0)
        return false;
    // The inner join drops a product whose 缺省部门ID is null or points to a row of another 组织类型, so
    // those cases arrive below as an empty recordset.
    Recordset rs = m_db->Command(QStringLiteral("SELECT B.部门ID, B.部门名称 FROM pdmcpml A"
                                                " INNER JOIN pdmbm B ON A.缺省部门ID = B.部门ID"
                                                " WHERE A.产品ID = :p AND B.组织类型 = 2"))
                       .bind(QStringLiteral("p"), productId)
                       .Recordset();
    if (!rs.isValid() || rs.Eof())
        return false;
    warehouseId = ValueConverter::ToId(rs.Fields(0));
    warehouseName = ValueConverter::ToText(rs.Fields(1));
    return true;
}

bool StockHelper::StockQuantity(Quantity& quantity, qint64 productId, bool batchManaged, const QString& batch,
                                int period, bool /*perLineWarehouse*/, qint64 warehouseId)
{
    return sumStock(QStringLiteral("库存数量"), quantity, productId, batchManaged, batch, period, warehouseId);
}

bool StockHelper::StockAuxQuantity(Quantity& quantity, qint64 productId, bool batchManaged, const QString& batch,
                                   int period, bool /*perLineWarehouse*/, qint64 warehouseId)
{
    return sumStock(QStringLiteral("库存重量"), quantity, productId, batchManaged, batch, period, warehouseId);
}

bool StockHelper::sumStock(const QString& column, Quantity& quantity, qint64 productId, bool batchManaged,
                           const QString& batch, int period, qint64 warehouseId)
{
    if (!m_db || productId <= 0)
        return false;
    // A column name cannot be bound, so it is spliced in; the callers pass fixed literals. An
    // aggregate without GROUP BY gives one row even when nothing matches, hence the COUNT beside
    // the SUM.
    QString sql = QStringLiteral("SELECT COUNT(*), SUM(%1) FROM jxcgoodszztz WHERE 产品ID = :p AND 会计期间 = :k").arg(column);
    if (warehouseId > 0)
        sql += QStringLiteral(" AND 仓库ID = :w");
    if (batchManaged)
        sql += QStringLiteral(" AND 产品批次 = :b");
    SqlCommand cmd = m_db->Command(sql);
    cmd.bind(QStringLiteral("p"), productId).bind(QStringLiteral("k"), period);
    // These conditions must mirror the ones that added :w and :b to the text, or placeholders and
    // bound values no longer match.
    if (warehouseId > 0)
        cmd.bind(QStringLiteral("w"), warehouseId);
    if (batchManaged)
        cmd.bind(QStringLiteral("b"), batch.trimmed());
    Recordset rs = cmd.Recordset();
    // Rows of 5 and -5 give count 2 and sum 0, a real zero stock and true; no rows give count 0
    // and false.
    if (!rs.isValid() || rs.Eof() || ValueConverter::ToId(rs.Fields(0)) == 0)
        return false;
    quantity = Quantity::fromVariant(rs.Fields(1));
    return true;
}

bool StockHelper::CostPrice(Money& price, int /*programId*/, qint64 productId, bool /*batchManaged*/,
                            const QString& /*batch*/, int /*period*/, bool /*perLineWarehouse*/, qint64 /*warehouseId*/,
                            const QString& /*lineTable*/, int /*flags*/)
{
    if (!m_db || productId <= 0)
        return false;
    Recordset rs = m_db->Command(QStringLiteral("SELECT 标准成本, 参考进价 FROM pdmcpml WHERE 产品ID = :p"))
                       .bind(QStringLiteral("p"), productId)
                       .Recordset();
    if (!rs.isValid() || rs.Eof())
        return false;
    Money found = Money::fromVariant(rs.Fields(0));
    // A 标准成本 of 0 with a 参考进价 of 12.5 yields 12.5.
    if (found.isZero())
        found = Money::fromVariant(rs.Fields(1));
    if (found.isZero())
        return false;
    price = found;
    return true;
}
