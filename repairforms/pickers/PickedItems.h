#pragma once

#include <QList>
#include <QString>

#include <variant>

#include "Money.h"
#include "Quantity.h"

// What the repair-order pickers hand back. A caller starts a pick with ResetPickedItems(), opens
// one of the pickers (frmSelQxJs, frmSelQxLl, frmSelQxLlT) and, once it returns, reads the items
// by position, 1 to Count(), in the order the picker's grid showed them. Nothing but the next
// ResetPickedItems() empties the collection.

// One repair order (frmSelQxJs).
class clsQxJs
{
public:
    QString i维修单号;
    QString i车牌号码;
    QString i车主;
    int iProgID = 0;
    qint64 i单据ID = 0;

    QString key() const;
};

// One part line of a repair order (frmSelQxLl) or one line of a requisition (frmSelQxLlT).
class clsQxLl
{
public:
    QString i维修单号;
    QString i车牌号码;
    QString i车主;
    QString i配件编码;
    QString i配件名称;
    QString i配件规格;
    QString i单位;
    Quantity i未领用数;
    Money i单价;
    QString i说明;
    qint64 i产品ID = 0;
    qint64 i单据明细ID = 0;
    int iProgID = 0;
    qint64 i单据ID = 0;
    QString i领料单号;

    // A line of a requisition carries no repair order's program: its key is the line alone.
    QString key() const;
};

class PickedCollection
{
public:
    using Item = std::variant<clsQxJs, clsQxLl>;

    int Count() const { return int(m_items.size()); }
    // By position from 1; null for a position out of range or an item of the other kind.
    const clsQxJs* QxJs(int position) const;
    const clsQxLl* QxLl(int position) const;
    // False, adding nothing, when an item of that key is there already.
    bool Add(const Item& item);

private:
    QList<QString> m_keys;
    QList<Item> m_items;
};

// The library's one collection.
PickedCollection& PickedItems();
// A new, empty collection, as a caller makes it before it opens a picker.
void ResetPickedItems();
