#pragma once

#include "DocumentPrint.h"

#include <QHash>

class SystemObject;
namespace QxLines {
struct Family;
}

// The print layouts of the repair documents. Every repair document prints the vehicle and its
// owner and the same three line tables "jqGrid_0" (repair items), "jqGrid_1" (parts) and "jqGrid_2"
// (other fees), each with the subtotals of 数量, 金额 and 实际金额; the settlement builds its page
// from these pieces too.
namespace RepairPrint {

// The header fields of a repair order and of a quotation, which carry the same columns: the
// vehicle and its owner, then the document's own columns of the header table `table`.
QList<DocumentPrintLayout::HeaderField> documentFields(const QString& table);
// The header fields the built-in page shows, in its order; a field named in `captions` is shown
// under that caption.
QStringList shownFields(const QHash<QString, QString>& captions);

// The header fields of the vehicle and its owner, read through the header's joins below.
QList<DocumentPrintLayout::HeaderField> vehicleFields();
// " LEFT JOIN …" from the header table to the vehicle and the owner.
QString headerJoins(const QString& headerTable);
// " LEFT JOIN …" from the line table to the products.
QString lineJoins(const QString& lineTable);
const QList<DocumentPrintLayout::LineTable>& lineTables();
const QStringList& summedColumns();
const QStringList& signatures();
// The order of the lines of a document of the family, as its form shows them.
QString lineOrder(const QxLines::Family& family);

} // namespace RepairPrint

// The repair order qxdj.单据ID = plID with its qxdjmx lines. Results as writeDocumentPrintFile.
bool sfSetToPrintFileQx(SystemObject* pcSystem, int plID, const QString& psFileName);
