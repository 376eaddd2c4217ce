/*
 * Keeps one entry's data and creates its nested menu only when SubItems is first called.
 */
#include "ToolMenuItem.h"

#include "ToolMenu.h"

ToolMenuItem::ToolMenuItem(const QString& caption, const QString& key, QObject* parent)
    : QObject(parent), m_caption(caption), m_key(key)
{
}

ToolMenu* ToolMenuItem::SubItems()
{
    if (!m_subItems)
        m_subItems = new ToolMenu(this);
    return m_subItems;
}

// A sub-menu that was created but is still empty counts as none.
bool ToolMenuItem::hasSubItems() const { return m_subItems && m_subItems->Count() > 0; }

#include "moc_ToolMenuItem.cpp"
