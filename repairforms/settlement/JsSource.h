#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "Money.h"
#include "Quantity.h"
#include "QxLines.h"

class Database;
class jqGrid;

// What a settlement takes from the repair order it settles: the order's repair items and fees as
// they stand, its parts as far as the warehouse gave them (setting PJLy of the program: 1 settles
// only what was drawn), and the parts drawn on the order's requisitions without a line of their own.
namespace JsSource {

struct Line
{
    int kind = QxLines::Items;
    qint64 product = 0;
    QString code;
    QString name;
    QString variant;
    QString unit;
    Quantity quantity;
    Money price;
    Money amount;
    bool hasAmount = true;  // a requisitioned part of unknown value leaves its amount empty
    Quantity percent;
    Money payable;
    QString nature;
    QString remark;
    qint64 sourceLine = 0;  // the repair-order line; 0 for a part drawn without one
    Quantity drawn;         // 出库数量
    bool store = false;     // 是否仓库
};

// One part line of the repair order as the settlement takes it (its quantity, amounts and the
// warehouse's marks), by the program's PJLy: with 1 a part drawn in part is settled at the drawn
// quantity, its amounts worked out again at the line's price and percentage.
void takePart(Line& line, bool drawnOnly, Quantity drawn);

// A requisitioned part without a repair-order line, from the requisitions' sums: the quantity net
// of what was planned, its share of the drawn amount, at 100 percent, nature 维修.
Line requisitioned(qint64 product, Quantity drawn, Quantity planned, Money amount);

// The lines of the repair order, kind by kind; false with the reason when any read failed (then
// nothing is to be shown).
bool read(Database& db, int progId, qint64 orderId, QList<Line>* lines, QString* error);

// The lines into the grids (each grid holding exactly its lines; the line keys empty).
void fill(jqGrid* const grids[QxLines::KindCount], const QList<Line>& lines);

// LoadPG: the employees dispatched to a repair-order line, "张三;李四".
bool dispatched(Database& db, qint64 sourceLine, QString* names, QString* error);

// Which repair-order lines a document's grid shows, as a select of their ids by the document's
// id: the settlement's own lines, or the lines of the repair order it is made from.
enum class SourceLinesOf { Settlement, RepairOrder };
// The employees dispatched to each of those lines at once, by line, each as dispatched() gives
// them (a line without any is not in *names).
bool dispatchedByLine(Database& db, SourceLinesOf source, qint64 documentId, QHash<qint64, QString>* names,
                      QString* error);

}
