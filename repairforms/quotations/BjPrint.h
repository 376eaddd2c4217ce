#pragma once

#include <QString>

class SystemObject;

// The quotation qxbj.单据ID = plID with its qxbjmx lines: the repair order's fields and its three
// line tables, read from the quotation's tables, on a page titled 预约报价单. Results as
// writeDocumentPrintFile.
bool sfSetToPrintFileBj(SystemObject* pcSystem, int plID, const QString& psFileName);
