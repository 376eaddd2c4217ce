/*
 * Owns the side bar's groups and announces their coming and going. A group is created as a child
 * of the list, appended, and only then announced; on removal the announcement comes first and the
 * deletion last. Listeners thus get a live, listed group in both signals, but must drop their
 * pointers to it while handling the removal.
 */
#include "NavGroups.h"

#include "KeyedItems.h"
#include "NavGroup.h"

NavGroups::NavGroups(QObject* parent)
    : QObject(parent)
{
}

NavGroup* NavGroups::Add(const QString& Caption, const QString& Key, const QPixmap& Picture, QWidget* Container,
                         bool Visible)
{
    if (!Key.isEmpty() && Item(Key))
        return nullptr;
    auto* group = new NavGroup(Caption, Key, Picture, Container, Visible, this);
    m_groups.append(group);
    emit added(group);
    return group;
}

NavGroup* NavGroups::Item(const QVariant& IndexOrKey) const
{
    // Only a numeric type counts as a position; the text "3" is looked up as a key.
    switch (IndexOrKey.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return Item(IndexOrKey.toInt());
    default:
        return Item(IndexOrKey.toString());
    }
}

NavGroup* NavGroups::Item(int Index) const
{
    return Index >= 1 && Index <= m_groups.size() ? m_groups.at(Index - 1) : nullptr;
}

NavGroup* NavGroups::Item(const QString& Key) const
{
    return KeyedItems::find(m_groups, Key);
}

bool NavGroups::Remove(const QVariant& IndexOrKey)
{
    NavGroup* group = Item(IndexOrKey);
    if (!group)
        return false;
    emit removing(group);
    m_groups.removeOne(group);
    delete group;
    return true;
}

void NavGroups::Clear()
{
    // Going through Remove announces each group before it is deleted.
    while (!m_groups.isEmpty())
        Remove(1);
}

int NavGroups::indexOf(const NavGroup* group) const
{
    for (qsizetype i = 0; i < m_groups.size(); ++i) {
        if (m_groups.at(i) == group)
            return int(i) + 1;
    }
    return 0;
}

#include "moc_NavGroups.cpp"
