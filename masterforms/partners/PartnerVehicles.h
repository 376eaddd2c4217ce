#pragma once

#include <QHash>
#include <QStringList>

#include "FieldWriteBack.h"

class Database;
class Recordset;
class jqGrid;

// The stored vehicles of a partner's card as the card read them into its grid, in the grid's
// columns from `firstColumn` on (车牌号, 车名, 车型, 颜色, 车架号, 发动机号, 行驶里程). The card's save
// writes a vehicle only where its clerk changed a cell of it, and then only those fields, each
// where the row still holds what the card read: what an order stored meanwhile (a reading) or a
// vehicle card changed stays, and a vehicle the clerk left is neither written nor waited on.
class PartnerVehicles
{
public:
    explicit PartnerVehicles(int firstColumn) : m_firstColumn(firstColumn) {}

    // The vehicle columns in the order of the grid's, the id after them.
    static QStringList columns();

    // The rows the grid was filled from, each kept as read.
    void keep(Recordset& rs);
    void clear() { m_read.clear(); }

    // The captions of the fields the clerk changed of the vehicle in the grid's row ("车型", …).
    QStringList changedFields(const jqGrid* grid, int row, qint64 id) const;
    // The plate the vehicle had when the card read it.
    QString plateRead(qint64 id) const;
    // Whether the clerk typed the plate of the grid's row: a vehicle the card did not read (a new
    // row), or one whose plate cell the clerk changed from what the card read. A plate retyped as
    // it was is left alone.
    bool plateTyped(const jqGrid* grid, int row, qint64 id) const;

    // The vehicle of the grid's row takes what the clerk changed of it (FieldWriteBack::write),
    // while it is still the partner's: nothing for a vehicle the card did not read. Inside the
    // caller's transaction.
    bool writeBack(Database& db, const jqGrid* grid, int row, qint64 id, qint64 partnerId,
                   FieldWriteBack::Conflict* conflict, QString* error) const;

    // The vehicle read again, after a write refused for another workstation's change: a cell the
    // clerk left takes the row as it stands now, one the clerk changed keeps the typing, which the
    // next save writes against the row as it stands now. A vehicle gone is left as it shows.
    bool reread(Database& db, jqGrid* grid, int row, qint64 id, QString* error);

private:
    QString cell(const jqGrid* grid, int row, int field) const;

    int m_firstColumn;
    QHash<qint64, QStringList> m_read;  // by id: the columns as stored when read
};
