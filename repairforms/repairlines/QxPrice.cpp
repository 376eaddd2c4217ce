/*
 * Finds a unit price for a product and customer, first from the family's own audited documents and
 * then from the product's reference retail price. The mode chooses how earlier prices are
 * condensed into one; a result of 0 means none was found and leads on to the second statement. The
 * caller has to look at the error text before using the price.
 */
#include "QxPrice.h"

#include "AmountText.h"
#include "Database.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

namespace {

// The family's tables are named in the code; the rest is bound.
QString linesOf(const QxLines::Family& family)
{
    return QStringLiteral(" FROM %1 a INNER JOIN %2 b ON a.单据ID=b.单据ID"
                          " WHERE a.smark='02' AND a.progid=:prog AND a.客户ID=:customer AND b.产品ID=:product")
        .arg(QString::fromUtf8(family.headerTable), QString::fromUtf8(family.lineTable));
}

qint64 units(const QVariant& value)
{
    return AmountText::unitsOf(ValueConverter::ToText(value));
}

} // namespace

namespace QxPrice {

qint64 fetchCpPrice(Database& db, const QxLines::Family& family, int mode, int progId, qint64 customer, qint64 product,
                    QString* error)
{
    error->clear();
    const QString Lines = linesOf(family);
    QString sql;
    switch (mode) {
    case 1: sql = QStringLiteral("SELECT MIN(b.单价)") + Lines; break;
    case 2: sql = QStringLiteral("SELECT MAX(b.单价)") + Lines; break;
    case 3: sql = QStringLiteral("SELECT AVG(b.单价)") + Lines; break;
    // The highest line key stands for the latest line; the row limit is worded by the database's
    // dialect.
    case 4: sql = QStringLiteral("SELECT b.单价") + Lines + QStringLiteral(" ORDER BY b.单据明细ID DESC") + db.dialect().limit(1); break;
    // Any other mode leaves the statement empty and goes straight to the reference price.
    default: break;
    }
    qint64 price = 0;
    if (!sql.isEmpty()) {
        price = units(db.Command(sql)
                          .bind(QStringLiteral("prog"), progId)
                          .bind(QStringLiteral("customer"), customer)
                          .bind(QStringLiteral("product"), product)
                          .Scalar());
        if (!db.Errors().isEmpty()) {
            *error = db.Errors().Description();
            return price;
        }
    }
    // MIN, MAX and AVG over no rows give NULL, not an error, so a customer's first purchase
    // reaches the fallback.
    if (price != 0)
        return price;
    price = units(db.Command(QStringLiteral("SELECT 参考零售价 FROM pdmcpml WHERE 产品ID=:product"))
                      .bind(QStringLiteral("product"), product)
                      .Scalar());
    if (!db.Errors().isEmpty())
        *error = db.Errors().Description();
    return price;
}

}
