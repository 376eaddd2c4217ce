#pragma once

#include <QString>
#include <QVariant>

class ListGridModel;

// What the grid's Cell member reads and writes for each of its settings (VSFlexGrid::CellSettings).
class ListGridCellSettings
{
public:
    // The grid's own colours, which a cell without a colour of its own shows.
    struct Defaults
    {
        quint32 back;
        quint32 fore;
        quint32 backFixed;
        quint32 foreFixed;
    };

    // False when the grid keeps no such setting.
    static bool read(const ListGridModel& model, int setting, int row, int col, const Defaults& defaults,
                     QVariant* value);
    // Applies the value to every cell of the range; the reason when refused, else empty. A null
    // value removes a cell's own colour.
    static QString write(ListGridModel& model, int setting, int row1, int col1, int row2, int col2,
                         const QVariant& value);
};
