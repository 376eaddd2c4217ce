#pragma once

#include <QString>

class ToolDocForm;

// The print data of a tool document as the form shows it: one field per header box under its
// caption, and the table "jqGrid" of the lines with a tool, row 0 the titles. Without the amount
// right the price and amount columns and the amount total are left out.
bool writeToolPrintFile(const ToolDocForm& form, const QString& path);
