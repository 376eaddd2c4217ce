#pragma once

#include <QList>
#include <QString>

// The members of the controls' collections (toolbar buttons, tabs, side-bar groups) are found by
// their Key() without regard to case; the empty key names none of them.
namespace KeyedItems {

template <typename T>
T* find(const QList<T*>& items, const QString& key)
{
    if (key.isEmpty())
        return nullptr;
    for (T* item : items) {
        if (item->Key().compare(key, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

}  // namespace KeyedItems
