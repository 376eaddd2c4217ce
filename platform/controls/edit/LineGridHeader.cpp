/*
 * Hands a cell change on to Qt's header only when some section takes its width from the contents.
 */
#include "LineGridHeader.h"

// A header built directly starts with sections neither clickable nor highlighted, so these
// settings are copied from the one it replaces.
LineGridHeader::LineGridHeader(const QHeaderView* standard, QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(standard->objectName());
    setSectionsClickable(standard->sectionsClickable());
    setHighlightSections(standard->highlightSections());
}

void LineGridHeader::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (sizedByContents())
        QHeaderView::dataChanged(topLeft, bottomRight, roles);
}

bool LineGridHeader::sizedByContents() const
{
    if (stretchLastSection())
        return true;
    for (int section = 0; section < count(); ++section) {
        const ResizeMode mode = sectionResizeMode(section);
        if (mode == ResizeToContents || mode == Stretch)
            return true;
    }
    return false;
}
