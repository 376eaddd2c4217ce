#pragma once

#include "DocumentPrint.h"

class SystemObject;

// The print layouts of the repair documents. Every repair document prints the vehicle and its
// owner and the same three line tables "jqGrid_0" (repair items), "jqGrid_1" (parts) and "jqGrid_2"
// (other fees), each with the subtotals of 数量, 金额 and 实际金额; the settlement builds its page
// from these pieces too.
namespace RepairPrint {

// The header fields of the vehicle and its owner, read through the header's joins below.
QList<DocumentPrintLayout::HeaderField> vehicleFields();
// " LEFT JOIN …" from the header table to the vehicle and the owner.
QString headerJoins(const QString& headerTable);
// " LEFT JOIN …" from the line table to the products.
QString lineJoins(const QString& lineTable);
const QList<DocumentPrintLayout::LineTable>& lineTables();
const QStringList& summedColumns();
const QStringList& signatures();

} // namespace RepairPrint

// The repair order qxdj.单据ID = plID with its qxdjmx lines. Results as writeDocumentPrintFile.
bool sfSetToPrintFileQx(SystemObject* pcSystem, int plID, const QString& psFileName);
