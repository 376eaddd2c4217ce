/*
 * Holds one tab's own data and leaves its order and selection to the strip. Setters that alter the
 * tab's look store the value before calling tabChanged, so the strip can already read it.
 */
#include "VsTab.h"

#include "jqVSTabCtl.h"

VsTab::VsTab(jqVSTabCtl* strip, const QString& caption, const QString& key)
    : QObject(strip)
    , m_strip(strip)
    , m_caption(caption)
    , m_key(key)
{
}

void VsTab::setCaption(const QString& caption)
{
    m_caption = caption;
    if (m_strip)
        m_strip->tabChanged(this);
}

int VsTab::Index() const
{
    return m_strip ? m_strip->indexOf(this) + 1 : 0;
}

void VsTab::setIndex(int index)
{
    if (m_strip)
        m_strip->moveTab(this, index);
}

bool VsTab::Selected() const
{
    return m_strip && m_strip->SelectedTab() == this;
}

void VsTab::setSelected(bool selected)
{
    // False does nothing; to deselect this tab, select another.
    if (selected && m_strip)
        m_strip->selectTab(this);
}

void VsTab::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_strip)
        m_strip->tabChanged(this);
}

void VsTab::setToolTipText(const QString& text)
{
    m_toolTip = text;
    if (m_strip)
        m_strip->tabChanged(this);
}

#include "moc_VsTab.cpp"
