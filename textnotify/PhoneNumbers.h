#pragma once

#include <QString>

class QObject;
class QVariant;
class ToolParameters;
class VSFlexGrid;
class jqGrid;

// The phone numbers a form shows, gathered for a text message: from the column whose title holds
// "手机" of the grids handed to a tool, else from a parameter named with "手机". Cell texts are
// taken as they stand and in the order met; a number shown twice is gathered twice.
namespace PhoneNumbers {

// The first column whose title (the last fixed row) holds "手机"; -1 when there is none, or no
// fixed row to hold a title.
int phoneColumn(const VSFlexGrid& grid);
int phoneColumn(const jqGrid& grid);

// Appends the non-empty phone cells of the selected rows, or of every data row when none is
// selected, to the numbers text, each after a "," unless it is the first. False when the grid
// has no phone column.
bool collect(VSFlexGrid& grid, QString& numbers);
bool collect(const jqGrid& grid, QString& numbers);

// The grid an item's value holds (a list grid or a line grid, told by their type names); null
// for any other value.
QObject* gridOf(const QVariant& value);

// The numbers text of a tool's parameters: the numbers of every grid in item order (or of the
// first grid alone with firstGridOnly), joined by ","; when the grids give none, the value of the
// first item whose name holds "手机".
QString fromParameters(const ToolParameters* parameters, bool firstGridOnly);

} // namespace PhoneNumbers
