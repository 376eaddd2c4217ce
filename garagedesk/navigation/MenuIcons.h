#pragma once

#include <QPixmap>
#include <QString>

class Database;
class Recordset;

// The icons stored for menu codes in xt_menuPilot, cached under <temp>/icon.
class MenuIcons
{
public:
    // The picture of the row of this code and type; a null pixmap when there is no row. Throws
    // NavFailure when the row cannot be read or its file is no picture.
    static QPixmap fetch(Database& db, const QString& tempPath, const QString& menuCode, int rowType);
    // The picture of the current row of a read of xt_menuPilot (filename, iscompress, contents),
    // cached like fetch's. Throws NavFailure when its file cannot be made or is no picture.
    static QPixmap fromRow(const Recordset& row, const QString& tempPath);
};
