#pragma once

#include <QList>

class Recordset;
class VSFlexGrid;

// The grids of the maintenance dialogs: records loaded under the title row as their texts, dates
// as their day and nothing for no date (1900-01-01).
namespace MaintenanceGrid {

// Every record from the column firstCol on, the field numbers in dateFields as dates. With titles
// the field names become the titles (the grid widened when it is narrower), centred in a title row
// 500 twips high.
void load(VSFlexGrid* grid, Recordset& rows, int firstCol, const QList<int>& dateFields, bool titles);

} // namespace MaintenanceGrid
