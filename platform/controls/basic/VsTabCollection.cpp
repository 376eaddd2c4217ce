/*
 * Reaches the strip's tabs by position or key. It keeps no list of its own: Count and Item by
 * position read the strip's m_tabs, and the other calls are passed on to the strip.
 */
#include "VsTabCollection.h"

#include "jqVSTabCtl.h"

VsTabCollection::VsTabCollection(jqVSTabCtl* strip)
    : QObject(strip)
    , m_strip(strip)
{
}

VsTab* VsTabCollection::Add(const QString& caption, const QString& key, bool select)
{
    return m_strip->addTab(caption, key, select);
}

int VsTabCollection::Count() const
{
    return int(m_strip->m_tabs.size());
}

VsTab* VsTabCollection::Item(int position) const
{
    if (position < 1 || position > m_strip->m_tabs.size())
        return nullptr;
    return m_strip->m_tabs.at(position - 1);
}

VsTab* VsTabCollection::Item(const QString& key) const
{
    return m_strip->findTab(key);
}

bool VsTabCollection::Remove(int position)
{
    return m_strip->removeTab(position - 1);
}

bool VsTabCollection::Remove(const QString& key)
{
    VsTab* tab = m_strip->findTab(key);
    // The index from indexOf already counts from 0, so nothing is subtracted as for a position.
    return tab && m_strip->removeTab(m_strip->indexOf(tab));
}

void VsTabCollection::Clear()
{
    m_strip->clearTabs();
}

#include "moc_VsTabCollection.cpp"
