#pragma once

#include <QString>

class SystemObject;

// The order a claim's lines are shown in, on its form and on paper: by the repair order they were
// settled under, then as they were added.
inline constexpr const char* ClaimLineOrder = "qxjs.维修单号,qxspmx.单据明细ID";

// The warranty claim qxsp.单据ID = plID for printing: its supplier, number, dates and total, and its
// qxspmx lines under their kind (repair items, parts, other fees), each with the repair order and
// vehicle of the settlement line it claims. Results as writeDocumentPrintFile.
bool sfSetToPrintFileSp(SystemObject* pcSystem, int plID, const QString& psFileName);
