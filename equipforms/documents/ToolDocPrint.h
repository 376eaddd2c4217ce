#pragma once

#include <QString>

class SystemObject;
class ToolDocForm;

// The print data of a tool document as the form shows it: the totals ("金额大写", "金额小写",
// "数量合计"), one field per header box under its caption, and the table "jqGrid" of every grid
// column from the title row (row 0) down to the first line without a tool. Without the amount
// right the amount totals are "***", prices and amounts are left empty. The page carries the
// layout a clerk is handed: the shop, the document's title, its header, the columns the grid shows
// of what a line holds, the totals and the lines to sign on.
bool writeToolPrintFile(const SystemObject& system, const ToolDocForm& form, const QString& path);
