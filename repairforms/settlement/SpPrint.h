#pragma once

#include <QString>

class SystemObject;

// The warranty claim qxsp.单据ID = plID for printing: its supplier, number, dates and total, and its
// qxspmx lines under their kind (repair items, parts, other fees), each with the repair order and
// vehicle of the settlement line it claims. Results as writeDocumentPrintFile.
bool sfSetToPrintFileSp(SystemObject* pcSystem, int plID, const QString& psFileName);
