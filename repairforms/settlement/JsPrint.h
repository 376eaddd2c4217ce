#pragma once

#include <QString>

class SystemObject;

// The settlement qxjs.单据ID = plID with its own qxjsmx lines, and its amounts; "欠收金额" is
// 费用合计 − 收款合计 − 扣款合计 to two decimals. Results as writeDocumentPrintFile.
bool sfSetToPrintFileJs(SystemObject* pcSystem, int plID, const QString& psFileName);
