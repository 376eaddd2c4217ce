/*
 * Collects what a picker returns in one collection that lives as long as the program. Each record
 * derives a text key from its ids, and Add compares that key with those kept beside the items, so
 * the order of adding is kept and a repeated choice is dropped.
 */
#include "PickedItems.h"

QString clsQxJs::key() const
{
    return QStringLiteral("k%1%2").arg(iProgID).arg(i单据ID);
}

QString clsQxLl::key() const
{
    if (iProgID == 0)
        return QStringLiteral("k%1").arg(i单据明细ID);
    return QStringLiteral("k%1%2").arg(iProgID).arg(i单据明细ID);
}

const clsQxJs* PickedCollection::QxJs(int position) const
{
    if (position < 1 || position > m_items.size())
        return nullptr;
    // The pointer leads into the list itself, so do not hold it across an Add or a reset.
    return std::get_if<clsQxJs>(&m_items.at(position - 1));
}

const clsQxLl* PickedCollection::QxLl(int position) const
{
    if (position < 1 || position > m_items.size())
        return nullptr;
    return std::get_if<clsQxLl>(&m_items.at(position - 1));
}

bool PickedCollection::Add(const Item& item)
{
    const QString key = std::visit([](const auto& record) { return record.key(); }, item);
    if (m_keys.contains(key))
        return false;
    m_keys.append(key);
    m_items.append(item);
    return true;
}

PickedCollection& PickedItems()
{
    static PickedCollection collection;
    return collection;
}

void ResetPickedItems()
{
    PickedItems() = PickedCollection();
}
