#pragma once

#include <QString>

class SystemObject;

// The settlement qxjs.单据ID = plID with its own qxjsmx lines, and its amounts; "欠收金额" is what
// it still owes (settlementOwing), as its form and the lists show it. Results as
// writeDocumentPrintFile.
bool sfSetToPrintFileJs(SystemObject* pcSystem, int plID, const QString& psFileName);
