#pragma once

#include <QString>

#include "QxLines.h"

class Database;

// FetchCpPrice: the unit price a product is offered at to a customer on a repair document of a
// program, by the program's price-fetch mode (fetchPrice) over the customer's audited documents
// of that program, in the family's own tables (repair orders from repair orders, quotations from
// quotations): 1 the lowest, 2 the highest, 3 the average, 4 the most recent line's price;
// any other mode none. When that gives 0 (no mode, no earlier line, an earlier price of 0) the
// product's list price (参考零售价). In ten-thousandths; on a failure the price reached so far
// and the reason in *error.
namespace QxPrice {

qint64 fetchCpPrice(Database& db, const QxLines::Family& family, int mode, int progId, qint64 customer, qint64 product,
                    QString* error);

}
