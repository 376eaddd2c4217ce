/*
 * Holds the data of one side bar group and signals a change so that its button can be redrawn; a
 * caption, container or visibility set to its present value stays silent.
 */
#include "NavGroup.h"

#include "NavGroups.h"

NavGroup::NavGroup(const QString& caption, const QString& key, const QPixmap& picture, QWidget* container,
                   bool visible, QObject* parent)
    : QObject(parent)
    , m_caption(caption)
    , m_key(key)
    , m_picture(picture)
    , m_container(container)
    , m_visible(visible)
{
}

void NavGroup::setCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    emit changed();
}

void NavGroup::setPicture(const QPixmap& picture)
{
    // Pictures are not compared, so setting the same one again still signals a change.
    m_picture = picture;
    emit changed();
}

void NavGroup::setContainer(QWidget* container)
{
    if (m_container == container)
        return;
    m_container = container;
    emit changed();
}

void NavGroup::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit changed();
}

int NavGroup::Index() const
{
    // The position is looked up in the parent list at each call, so it follows removals; without
    // such a parent it is 0.
    const auto* groups = qobject_cast<const NavGroups*>(parent());
    return groups ? groups->indexOf(this) : 0;
}

#include "moc_NavGroup.cpp"
