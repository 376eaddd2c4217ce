#pragma once

#include <QString>

// A document line names its product (pdmcpml) by id and keeps its own figures. A product deleted
// while lines still named it (before such deletes were refused) leaves those lines standing: they
// are read with the product joined from the outside, so that the form, its print and its stored
// totals go on counting them and a save keeps them, and they show a code that says the product is
// gone; the texts a line keeps of its own (the name of a stock or tool line) stay as they are.
namespace LineProduct {

// " LEFT JOIN pdmcpml ON <lineTable>.产品ID = pdmcpml.产品ID"
QString join(const QString& lineTable);

// The code a line shows, as a column of a statement with the join above: the product's, or
// missingCode() when it is gone.
QString codeColumn();
QString missingCode();

}  // namespace LineProduct
