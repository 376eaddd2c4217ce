#pragma once

#include <QString>

class SystemObject;

// The print data of the repair documents. A form's print hook names its file with
// documentPrintFile and fills it with the writer of its document; the editor hands the file to the
// print preview. Each writer puts one page: the header fields and three line tables "jqGrid_0"
// (repair items), "jqGrid_1" (parts) and "jqGrid_2" (other fees), row 0 the titles, each with
// the subtotal fields "jqGrid_<kind>数量小计", "…金额小计" and "…实际金额小计"; before them the shop
// ("单位名称", "单位地址", "单位电话" from the system settings). Values are the stored values as
// plain text, amounts without trailing zeros: the shops' templates read them so. The page carries
// the layout the preview shows it in when the shop keeps no template: a title, the shop, the header
// under captions, the lines, totals and signatures, with which values are amounts and dates.

// <program folder>/temp/selfPrint/n<program>.txt, one file per program that every print of it
// replaces. The selfPrint folder is made when missing; false (why in *error, and no path) when it
// cannot be.
bool documentPrintFile(const SystemObject* system, int progId, QString* path, QString* error = nullptr);

// The repair order qxdj.单据ID = plID with its qxdjmx lines. True once the file is saved, with an
// empty page when there is no such order; false after a failure, which has been shown and leaves
// an earlier file of that name as it was.
bool sfSetToPrintFileQx(SystemObject* pcSystem, int plID, const QString& psFileName);

// The settlement qxjs.单据ID = plID with its own qxjsmx lines, and its amounts; "欠收金额" is
// 费用合计 − 收款合计 − 扣款合计 to two decimals. Results as sfSetToPrintFileQx.
bool sfSetToPrintFileJs(SystemObject* pcSystem, int plID, const QString& psFileName);
