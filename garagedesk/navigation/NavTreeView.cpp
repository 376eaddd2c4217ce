/*
 * Keeps a tree whose nodes are found by key: Add enters each new node in a hash by key, in a list
 * in order of adding, and in the widget, which owns the item. Remove and ClearNodes take nodes out
 * of all three, so a node deleted past them would leave dead pointers in the hash and the list.
 * Key and picture numbers lie in the item's data roles, where the selection handler finds the icon
 * to show. Accepted drops and right-button releases go out as signals.
 */
#include "NavTreeView.h"

#include "ControlMimeData.h"
#include "NavHelpers.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QStyle>

namespace {
constexpr int KeyRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int SelectedImageRole = Qt::UserRole + 2;
}

NavTreeView::NavTreeView(QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvTreeView"));
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::currentItemChanged, this, &NavTreeView::onCurrentChanged);
}

QIcon NavTreeView::image(int number)
{
    // Seven pictures of the tree's image list; only their roles are fixed.
    using NavHelpers::StyleIcon;
    switch (number) {
    case 1: return StyleIcon(QStyle::SP_FileIcon);
    case 2: return StyleIcon(QStyle::SP_DirIcon);
    case GroupImage: return StyleIcon(QStyle::SP_DirClosedIcon);
    case GroupSelectedImage: return StyleIcon(QStyle::SP_DirOpenIcon);
    case RootImage: return StyleIcon(QStyle::SP_DirHomeIcon);
    case BookImage: return StyleIcon(QStyle::SP_FileDialogDetailedView);
    case 7: return StyleIcon(QStyle::SP_DialogHelpButton);
    default: return QIcon();
    }
}

QTreeWidgetItem* NavTreeView::Add(const QString& parentKey, const QString& key, const QString& text, int image,
                                  int selectedImage, QString* error)
{
    // Both checks come before the item is created, so a refused Add leaves tree, hash and list as
    // they were.
    if (m_byKey.contains(key)) {
        if (error)
            *error = QStringLiteral("关键字不唯一：%1").arg(key);
        return nullptr;
    }
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = m_byKey.value(parentKey);
        if (!parent) {
            if (error)
                *error = QStringLiteral("找不到父节点：%1").arg(parentKey);
            return nullptr;
        }
    }
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, KeyRole, key);
    item->setData(0, ImageRole, image);
    item->setData(0, SelectedImageRole, selectedImage);
    item->setIcon(0, NavTreeView::image(image));
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    m_byKey.insert(key, item);
    m_order << item;
    return item;
}

QString NavTreeView::keyOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, KeyRole).toString() : QString();
}

QString NavTreeView::parentKeyOf(const QTreeWidgetItem* item) const
{
    return item && item->parent() ? keyOf(item->parent()) : QString();
}

// Reads each key from the item itself, so it has to run before the item is deleted. The children
// go first, through the whole subtree.
void NavTreeView::forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        forget(item->child(i));
    m_byKey.remove(keyOf(item));
    m_order.removeOne(item);
}

void NavTreeView::Remove(QTreeWidgetItem* item)
{
    if (!item)
        return;
    forget(item);
    // The destructor takes the item out of the widget and deletes its children with it.
    delete item;
}

void NavTreeView::ClearNodes()
{
    // Emptied before the widget, so that a selection change raised by clear() finds no previous
    // node in m_order and sets no icon on it.
    m_byKey.clear();
    m_order.clear();
    clear();
}

void NavTreeView::onCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // A group node shows its own picture while it is selected.
    if (previous && m_order.contains(previous))
        previous->setIcon(0, image(previous->data(0, ImageRole).toInt()));
    // A selected image of 0 means the node keeps its normal picture. A node added with images 3
    // and 4 shows 4 while current and goes back to 3 when it is left.
    if (current) {
        const int selected = current->data(0, SelectedImageRole).toInt();
        if (selected > 0)
            current->setIcon(0, image(selected));
    }
}

void NavTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (ControlMimeData::sourceOf(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base class is not asked, since its answer depends on the item model's own drag formats, not
// on a dragged control.
void NavTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    if (ControlMimeData::sourceOf(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void NavTreeView::dropEvent(QDropEvent* event)
{
    QWidget* source = ControlMimeData::sourceOf(event->mimeData());
    if (!source) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // No node is added here; the receiver of the signal decides what the drop does.
    emit ControlDropped(source);
}

void NavTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit RightButtonUp(event->position().toPoint());
}

#include "moc_NavTreeView.cpp"
