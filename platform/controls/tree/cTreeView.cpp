/*
 * Drives a QTreeWidget that belongs to someone else: it adds, finds, moves, copies and deletes
 * nodes, which carry their key, tag and image choices in item data roles. HookCtrl has to come
 * first, since the tree it is given is what the other methods work on. Look-ups by key go through
 * an index that the tree's model signals extend or mark stale, so changes made directly on the
 * tree are noticed too. Redraw(false) holds drawing, scrolling and selection while many nodes are
 * added, and Redraw(true) settles what is owed. Mouse events reach the wrapper through an event
 * filter, which turns them into drag and context menu signals.
 */
#include "cTreeView.h"

#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <stdexcept>

#include "ControlCodes.h"
#include "DialogService.h"
#include "cVBALImageList.h"

namespace {

// At 96 dots per inch a pixel is 1440 / 96 = 15 twips. With whole numbers 100 twips become 100 /
// 15 = 6 pixels, the step used for the indentation and for probing a row.
constexpr int kTwipsPerPixel = 15;

// Items hold no link to their siblings, so the node's index is looked up in its parent, or in the
// tree for a top-level node. The last of three stands at 2, and 2 + 1 < 3 fails, so it has no next
// one. A node without parent and tree gives null.
QTreeWidgetItem* nextSibling(const QTreeWidgetItem* node)
{
    if (QTreeWidgetItem* parent = node->parent()) {
        const int at = parent->indexOfChild(const_cast<QTreeWidgetItem*>(node));
        return at + 1 < parent->childCount() ? parent->child(at + 1) : nullptr;
    }
    QTreeWidget* tree = node->treeWidget();
    if (!tree)
        return nullptr;
    const int at = tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(node));
    return at + 1 < tree->topLevelItemCount() ? tree->topLevelItem(at + 1) : nullptr;
}

// The mirror of nextSibling: a node at index 0 has no previous one.
QTreeWidgetItem* previousSibling(const QTreeWidgetItem* node)
{
    if (QTreeWidgetItem* parent = node->parent()) {
        const int at = parent->indexOfChild(const_cast<QTreeWidgetItem*>(node));
        return at > 0 ? parent->child(at - 1) : nullptr;
    }
    QTreeWidget* tree = node->treeWidget();
    if (!tree)
        return nullptr;
    const int at = tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(node));
    return at > 0 ? tree->topLevelItem(at - 1) : nullptr;
}

// Takes the node out of the tree with its subtree, wherever it stands.
void detach(QTreeWidgetItem* node)
{
    // Both calls only unlink the node and delete nothing, so the caller owns it until it is added
    // somewhere again.
    if (QTreeWidgetItem* parent = node->parent())
        parent->removeChild(node);
    else if (QTreeWidget* tree = node->treeWidget())
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(node));
}

// Walks up from the node itself, so a node counts as lying within itself; NodeCopy and NodeDelete
// rely on that.
bool isWithin(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor)
{
    for (const QTreeWidgetItem* n = node; n; n = n->parent())
        if (n == ancestor)
            return true;
    return false;
}

// Gives an empty picture for an unset value and for one the list rejects with out_of_range, so
// that a wrong image key costs a node its icon and nothing more.
QPixmap pictureOf(const cVBALImageList* images, const QVariant& keyOrPosition)
{
    if (!images || !keyOrPosition.isValid() || keyOrPosition.isNull())
        return QPixmap();
    try {
        return images->ItemPicture(keyOrPosition);
    } catch (const std::out_of_range&) {
        return QPixmap();
    }
}

}  // namespace

cTreeView::cTreeView(QObject* parent) : QObject(parent) {}

cTreeView::~cTreeView()
{
    // Takes the event filter and the connections off a tree that may outlive the wrapper, and
    // settles a hold that is still open.
    UnHookCtrl();
}

// Releases the tree hooked before, so one wrapper serves one tree at a time; a null control
// amounts to an unhook. The image list is not copied: applyIcon reads it again whenever it
// rebuilds an icon.
void cTreeView::HookCtrl(QTreeWidget* ctrl, const cVBALImageList* imageList)
{
    UnHookCtrl();
    m_tree = ctrl;
    if (!m_tree)
        return;
    m_tree->setIndentation(qMax(1, 100 / kTwipsPerPixel));
    // A press has already noted the node as a possible drag. A plain click ends here, so that note
    // is dropped before Selected is raised.
    m_connections << connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (m_dragEnabled)
            endDrag();
        if (item)
            emit Selected(item);
    });
    // Which picture a node shows depends on whether it is expanded, so its icon is rebuilt each
    // time that changes, whoever changed it.
    m_connections << connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { applyIcon(item); });
    m_connections << connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { applyIcon(item); });
    m_tree->viewport()->installEventFilter(this);
    watchModel();

    m_images = imageList;
    if (m_images) {
        m_tree->setIconSize(QSize(m_images->IconSizeX(), m_images->IconSizeY()));
        // By now the hook is complete and the list is in use; the message only reports the absent
        // key, and the tree works on without it.
        if (!m_images->KeyExists(QStringLiteral("DRAGICON")))
            DialogService::MsgBox(QStringLiteral("cTreeView-->图像列表中没有关键字为 DRAGICON 的图像"),
                                  DialogService::Exclamation, QStringLiteral("错误："));
    }
}

void cTreeView::UnHookCtrl()
{
    // Has to run while the tree is still known: it gives the highlighted node its own background
    // back.
    endDrag();
    // Settles an open hold: the tree gets back the auto-scroll setting it had, and the current
    // node is selected if NodeAdd had only made it current.
    if (m_held && m_tree)
        m_tree->setAutoScroll(m_heldAutoScroll);
    if (m_selectionOwed && m_tree && m_tree->currentItem())
        m_tree->setCurrentItem(m_tree->currentItem());
    m_held = false;
    m_scrollOwed = false;
    m_selectionOwed = false;
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_tree)
        m_tree->viewport()->removeEventFilter(this);
    m_tree = nullptr;
    m_images = nullptr;
    // The index points at items of the tree just released, so it is emptied, and the next hook
    // starts with a rebuild.
    m_keyIndex.clear();
    m_keyIndexStale = true;
}

// Keeps the key index true to the tree. It holds plain item pointers, so the signals sent before a
// removal or reset are used: the index is marked stale before the items go. Moves and sorting
// count too, since for a repeated key the first node in tree order wins. Insertions are indexed as
// they come, so filling a tree does not cost a walk of the whole tree per node.
void cTreeView::watchModel()
{
    QAbstractItemModel* model = m_tree->model();
    const auto stale = [this] { m_keyIndexStale = true; };
    m_connections << connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, stale);
    m_connections << connect(model, &QAbstractItemModel::modelAboutToBeReset, this, stale);
    m_connections << connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, stale);
    m_connections << connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, stale);
    m_connections << connect(model, &QAbstractItemModel::dataChanged, this,
                             [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                                 // An empty list of roles means that anything may have changed. A
                                 // change to other roles, such as an icon or a colour, leaves the
                                 // index valid.
                                 if (roles.isEmpty() || roles.contains(KeyRole))
                                     m_keyIndexStale = true;
                             });
    m_connections << connect(model, &QAbstractItemModel::rowsInserted, this,
                             [this](const QModelIndex& parent, int first, int last) {
                                 // A stale index is rebuilt as a whole at the next look-up, which
                                 // will find these rows as well.
                                 if (m_keyIndexStale)
                                     return;
                                 QTreeWidgetItem* parentItem = parent.isValid() ? m_tree->itemFromIndex(parent) : nullptr;
                                 for (int row = first; row <= last && !m_keyIndexStale; ++row)
                                     indexSubtree(parentItem ? parentItem->child(row) : m_tree->topLevelItem(row));
                             });
    m_keyIndexStale = true;
}

// Adds a node and everything below it to the index, since one inserted row can bring a ready-made
// subtree along. Nodes without a key are passed over, but their children are still visited. The
// walk stops as soon as the index is marked stale.
void cTreeView::indexSubtree(QTreeWidgetItem* node) const
{
    if (!node)
        return;
    const QString key = node->data(0, KeyRole).toString();
    if (!key.isEmpty()) {
        // A second node of a key added ahead of the first one in tree order would change which
        // one a walk finds: let the rebuild decide.
        if (m_keyIndex.contains(key)) {
            m_keyIndexStale = true;
            return;
        }
        m_keyIndex.insert(key, node);
    }
    for (int i = 0; i < node->childCount() && !m_keyIndexStale; ++i)
        indexSubtree(node->child(i));
}

// Turns the relative's key into a node. An empty key means the top level, while a key that no node
// has adds nothing and gives null, so a child never lands at the top level because its parent is
// absent.
QTreeWidgetItem* cTreeView::NodeAdd(const QString& relativeKey, int relationship, const QString& key,
                                    const QString& text, const QVariant& image, const QVariant& selectedImage,
                                    const QVariant& tag, bool bold, bool checked, bool ensureVisible, bool expanded,
                                    bool selected, bool visible, quint32 foreColor, quint32 backColor,
                                    const QVariant& expandedImage)
{
    QTreeWidgetItem* relative = nullptr;
    if (!relativeKey.isEmpty()) {
        relative = nodeByKey(relativeKey);
        if (!relative)
            return nullptr;
    }
    return NodeAdd(relative, relationship, key, text, image, selectedImage, tag, bold, checked, ensureVisible,
                   expanded, selected, visible, foreColor, backColor, expandedImage);
}

// Adds one node and returns it; the tree owns it from then on. It gives null without a tree, for a
// key already in use, or when the relative belongs to another tree. Nodes with an empty key may be
// added any number of times.
QTreeWidgetItem* cTreeView::NodeAdd(QTreeWidgetItem* relative, int relationship, const QString& key,
                                    const QString& text, const QVariant& image, const QVariant& selectedImage,
                                    const QVariant& tag, bool bold, bool checked, bool ensureVisible, bool expanded,
                                    bool selected, bool /*visible*/, quint32 foreColor, quint32 backColor,
                                    const QVariant& expandedImage)
{
    if (!m_tree || (!key.isEmpty() && nodeByKey(key)) || (relative && relative->treeWidget() != m_tree))
        return nullptr;

    // Everything the node carries is set before it joins the tree: a node in the tree reports
    // each change to the view, which costs more than the node itself in a tree of thousands.
    auto* node = new QTreeWidgetItem(QStringList(text));
    node->setData(0, KeyRole, key);
    // With a full image list a node without images of its own shows the list's first two.
    QVariant normal = image, chosen = selectedImage, open = expandedImage;
    // Only unset values are filled in, and only if the list holds at least three images: normal
    // and expanded become 1, selected becomes 2. With two images the roles stay unset.
    if (m_images && m_images->ImageCount() > 2) {
        if (!normal.isValid())
            normal = 1;
        if (!open.isValid())
            open = 1;
        if (!chosen.isValid())
            chosen = 2;
    }
    node->setData(0, ImageRole, normal);
    node->setData(0, SelectedImageRole, chosen);
    node->setData(0, ExpandedImageRole, open);
    node->setData(0, TagRole, tag);
    if (bold) {
        QFont font = node->font(0);
        font.setBold(true);
        node->setFont(0, font);
    }
    if (checked)
        node->setCheckState(0, Qt::Checked);
    // Zero and system colours leave the node in the view's own colours, so a plain 0 is no request
    // for black.
    if (foreColor != 0 && !ControlCodes::isSystemColor(foreColor))
        node->setForeground(0, ControlCodes::rgbColor(foreColor));
    if (backColor != 0 && !ControlCodes::isSystemColor(backColor))
        node->setBackground(0, ControlCodes::rgbColor(backColor));
    applyIcon(node);

    // Without a relative only tvwFirst goes to the front; any other relationship appends the node
    // as the last root.
    if (!relative) {
        if (relationship == tvwFirst)
            m_tree->insertTopLevelItem(0, node);
        else
            m_tree->addTopLevelItem(node);
    } else if (relationship == tvwChild) {
        relative->addChild(node);
    } else {
        // The other relationships place the node among the relative's siblings. For a relative at
        // index 1 of 4, tvwFirst gives 0, tvwNext 2, tvwPrevious 1, which pushes the relative to
        // 2, and anything else 4, the end.
        QTreeWidgetItem* parent = relative->parent();
        const int at = parent ? parent->indexOfChild(relative) : m_tree->indexOfTopLevelItem(relative);
        const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
        const int position = relationship == tvwFirst  ? 0
                             : relationship == tvwNext ? at + 1
                             : relationship == tvwPrevious ? at
                                                           : count;
        if (parent)
            parent->insertChild(position, node);
        else
            m_tree->insertTopLevelItem(position, node);
    }

    // Skipped during a hold, as each scroll makes the view lay out its rows; the release scrolls
    // once, to the current node.
    if (ensureVisible && !m_held)
        m_tree->scrollToItem(node);
    // A new node is collapsed and not selected already.
    if (expanded) {
        // A node can be expanded only once it is in a tree. Its icon was chosen before that, so it
        // is chosen again in case the expanded image now applies.
        node->setExpanded(true);
        applyIcon(node);
    }
    if (selected)
        node->setSelected(true);

    // The form selects the node it wants once it has filled the tree; until then the last node
    // added is the current one. Selected is not raised for it. While the drawing is held only the
    // current node moves and the release selects it: selecting each node in turn made the view
    // work out the region of every selection change, most of the cost of filling a large tree.
    if (m_held) {
        if (QItemSelectionModel* selection = m_tree->selectionModel()) {
            // NoUpdate moves the current node and leaves the selection as it is. The two owed
            // flags make Redraw(true) or, for the selection, UnHookCtrl do the rest.
            selection->setCurrentIndex(m_tree->indexFromItem(node), QItemSelectionModel::NoUpdate);
            m_selectionOwed = true;
        } else {
            m_tree->setCurrentItem(node);
        }
        m_scrollOwed = true;
    } else {
        m_tree->setCurrentItem(node);
        m_tree->scrollToItem(node);
    }
    return node;
}

// Rebuilds the icon from the node's image roles. An expanded node uses its expanded image if it
// has one and its normal image otherwise.
void cTreeView::applyIcon(QTreeWidgetItem* node) const
{
    if (!m_images || !node)
        return;
    const QVariant normalKey = node->isExpanded() && node->data(0, ExpandedImageRole).isValid()
                                   ? node->data(0, ExpandedImageRole)
                                   : node->data(0, ImageRole);
    const QPixmap normal = pictureOf(m_images, normalKey);
    const QPixmap chosen = pictureOf(m_images, node->data(0, SelectedImageRole));
    QIcon icon;
    // A cut node gets the greyed form of its picture stored as the normal one, so it looks
    // disabled while the node itself stays enabled.
    if (!normal.isNull()) {
        if (node->data(0, CutRole).toBool())
            icon.addPixmap(QIcon(normal).pixmap(normal.size(), QIcon::Disabled), QIcon::Normal);
        else
            icon.addPixmap(normal, QIcon::Normal);
    }
    if (!chosen.isNull())
        icon.addPixmap(chosen, QIcon::Selected);
    node->setIcon(0, icon);
}

void cTreeView::ClearTreeView()
{
    if (!m_tree)
        return;
    // The dragged and the highlighted node are about to be deleted, so the drag has to let go of
    // both first.
    endDrag();
    // A hold of the caller stays in force.
    const bool held = m_held;
    Redraw(false);
    m_tree->clear();
    // Ends the hold only if this method began it. If the caller held the tree before, this is a
    // second Redraw(false), which changes nothing.
    Redraw(!held);
}

// Holds are not counted: one Redraw(true) ends the hold, however many Redraw(false) calls came
// before. The auto-scroll setting is saved only by the first of them; a second save would store
// the value already switched off and lose the tree's own.
void cTreeView::Redraw(bool enabled)
{
    if (!m_tree)
        return;
    m_tree->setUpdatesEnabled(enabled);
    if (!enabled && !m_held) {
        // A visible view scrolls to every new current item by itself as well.
        m_heldAutoScroll = m_tree->hasAutoScroll();
        m_tree->setAutoScroll(false);
        m_held = true;
    } else if (enabled && m_held) {
        m_tree->setAutoScroll(m_heldAutoScroll);
        m_held = false;
        // There may be no current node, for example after the tree was cleared during the hold;
        // then the debts are simply dropped. Otherwise setting the current item once more selects
        // it, and the scroll follows.
        QTreeWidgetItem* current = m_tree->currentItem();
        if (m_selectionOwed && current)
            m_tree->setCurrentItem(current);
        m_selectionOwed = false;
        if (m_scrollOwed && current)
            m_tree->scrollToItem(current);
        m_scrollOwed = false;
    }
}

// Sets the state of the node and of each node below it, leaves included. The callers hold the
// drawing around it, as one call can change many nodes.
void cTreeView::setExpandedDeep(QTreeWidgetItem* node, bool expanded)
{
    node->setExpanded(expanded);
    for (int i = 0; i < node->childCount(); ++i)
        setExpandedDeep(node->child(i), expanded);
}

// Goes through all roots and changes only nodes that have children. A hold of the caller survives,
// because the last call passes on the state found at the start.
void cTreeView::CollapseAll()
{
    if (!m_tree)
        return;
    const bool held = m_held;
    Redraw(false);
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->childCount() > 0)
            (*it)->setExpanded(false);
    Redraw(!held);
}

void cTreeView::ExpandAll()
{
    if (!m_tree)
        return;
    const bool held = m_held;
    Redraw(false);
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->childCount() > 0)
            (*it)->setExpanded(true);
    Redraw(!held);
}

void cTreeView::CollapseChildNodes(QTreeWidgetItem* node)
{
    if (!m_tree || !node)
        return;
    const bool held = m_held;
    Redraw(false);
    setExpandedDeep(node, false);
    Redraw(!held);
}

// Unlike ExpandAll this stays within the given node's subtree, the node itself included.
void cTreeView::ExpandChildNodes(QTreeWidgetItem* node)
{
    if (!m_tree || !node)
        return;
    const bool held = m_held;
    Redraw(false);
    setExpandedDeep(node, true);
    Redraw(!held);
}

QString cTreeView::ParentNodeText(const QTreeWidgetItem* node) const
{
    return node && node->parent() ? node->parent()->text(0) : QString();
}

bool cTreeView::IsRootNode(const QTreeWidgetItem* node) const
{
    return node && !node->parent();
}

// Depth 0 asks whether the parent is the direct one and compares texts, not pointers. Any other
// depth is handed to IsParentNode, which compares pointers and accepts a descendant at any level:
// with A over B over C, the pair C and A fails with 0 and passes with 1.
bool cTreeView::IsChildNode(const QTreeWidgetItem* testNode, const QTreeWidgetItem* parentNode, int nodeDepth) const
{
    if (!testNode || !parentNode)
        return false;
    if (nodeDepth != 0)
        return IsParentNode(testNode, parentNode);
    if (parentNode->childCount() == 0 || IsRootNode(testNode))
        return false;
    return testNode->parent()->text(0) == parentNode->text(0);
}

// Searches downwards through all levels below parentNode. A node is not its own parent, so the
// same node given twice yields false.
bool cTreeView::IsParentNode(const QTreeWidgetItem* childNode, const QTreeWidgetItem* parentNode) const
{
    if (!childNode || !parentNode || parentNode->childCount() == 0)
        return false;
    for (int i = 0; i < parentNode->childCount(); ++i) {
        const QTreeWidgetItem* child = parentNode->child(i);
        if (child == childNode || IsParentNode(childNode, child))
            return true;
    }
    return false;
}

bool cTreeView::IsSelected() const
{
    const QTreeWidgetItem* current = m_tree ? m_tree->currentItem() : nullptr;
    // A current root counts as nothing selected.
    return current && !IsRootNode(current);
}

// Rebuilds the index only when a change has made it stale, so a run of look-ups costs one walk.
// The walk is in tree order and keeps the first node of a repeated key. Empty keys are never
// indexed, so they find nothing.
QTreeWidgetItem* cTreeView::nodeByKey(const QString& key) const
{
    if (!m_tree || key.isEmpty())
        return nullptr;
    if (m_keyIndexStale) {
        m_keyIndex.clear();
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
            const QString nodeKey = (*it)->data(0, KeyRole).toString();
            if (!nodeKey.isEmpty() && !m_keyIndex.contains(nodeKey))
                m_keyIndex.insert(nodeKey, *it);
        }
        m_keyIndexStale = false;
    }
    return m_keyIndex.value(key, nullptr);
}

QString cTreeView::nodeKey(const QTreeWidgetItem* node) const
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

// Tests neither the tree nor the node, so callers must have checked both. It raises no Selected;
// callers decide on that.
void cTreeView::selectNode(QTreeWidgetItem* node, bool scroll)
{
    m_tree->setCurrentItem(node);
    node->setSelected(true);
    if (scroll)
        m_tree->scrollToItem(node);
}

void cTreeView::focusTree()
{
    if (m_tree)
        m_tree->setFocus();
}

// Pre-order below the first root; with `after`, a match counts only once that node is passed.
QTreeWidgetItem* cTreeView::searchText(const QString& text, const QTreeWidgetItem* after, bool& passed) const
{
    if (!m_tree || m_tree->topLevelItemCount() == 0)
        return nullptr;
    QList<QTreeWidgetItem*> stack{m_tree->topLevelItem(0)};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* node = stack.takeLast();
        // The match is tested before the start node is recognised, so the start node itself is
        // never the result and a repeated search moves on.
        if (passed && node->text(0).contains(text, Qt::CaseInsensitive))
            return node;
        if (node == after)
            passed = true;
        // Children go onto the stack in reverse, so the first is taken next: for A, B, C the stack
        // receives C, B, A and A is visited first, with its whole subtree before B.
        for (int i = node->childCount() - 1; i >= 0; --i)
            stack.append(node->child(i));
    }
    return nullptr;
}

// A key takes precedence over the text, but an empty text opens the input box first even when a
// key is given. The text entered is handed back in nodeText. Selected is raised for a node found
// even if select is false; when nothing is found, resultNode keeps its old value and no signal is
// raised.
bool cTreeView::NodeFind(QTreeWidgetItem*& resultNode, QString& nodeText, const QString& nodeKey, bool select)
{
    if (!m_tree)
        return false;
    if (nodeText.isEmpty())
        nodeText = DialogService::InputBox(QStringLiteral("输入要查找的节点名称:"), QStringLiteral("查找记录"));
    QTreeWidgetItem* found = nullptr;
    if (!nodeKey.isEmpty()) {
        found = nodeByKey(nodeKey);
    } else {
        // No start node has to be passed here, so the first root itself may match.
        bool passed = true;
        found = searchText(nodeText, nullptr, passed);
    }
    if (!found)
        return false;
    if (select)
        selectNode(found, true);
    resultNode = found;
    emit Selected(found);
    focusTree();
    return true;
}

// Continues in tree order behind fromNode, or starts at the first root if that is null. It does
// not wrap round: behind the last match the answer is false. The same holds for a start node
// outside the first root's subtree, which the walk never passes.
bool cTreeView::NodeFindNext(QTreeWidgetItem*& resultNode, const QString& nodeText, const QTreeWidgetItem* fromNode,
                             bool select)
{
    if (!m_tree || nodeText.isEmpty() || m_tree->topLevelItemCount() == 0)
        return false;
    bool passed = fromNode == nullptr;
    QTreeWidgetItem* found = searchText(nodeText, fromNode, passed);
    if (!found)
        return false;
    if (select)
        selectNode(found, true);
    resultNode = found;
    emit Selected(found);
    focusTree();
    return true;
}

bool cTreeView::NodeFindTag(QTreeWidgetItem*& resultNode, const QString& nodeTag, QString& nodeKey) const
{
    if (!m_tree)
        return false;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        // Tags are compared as text without regard to case, so a stored number 21 matches "21".
        // Unlike the search by text, this walk covers all roots.
        if ((*it)->data(0, TagRole).toString().compare(nodeTag, Qt::CaseInsensitive) == 0) {
            nodeKey = (*it)->data(0, KeyRole).toString();
            resultNode = *it;
            return true;
        }
    }
    return false;
}

bool cTreeView::NodeRename(QTreeWidgetItem* node, const QString& newNodeText, bool select)
{
    if (!m_tree || !node || newNodeText.isEmpty())
        return false;
    node->setText(0, newNodeText);
    // A root is renamed as well, but neither scrolled to nor selected. For other nodes a false
    // select takes the selection off.
    if (!IsRootNode(node)) {
        m_tree->scrollToItem(node);
        node->setSelected(select);
    }
    return true;
}

// Puts childNode with its subtree below parentNode, as the last child. Nodes with equal texts are
// refused, which also covers a node moved onto itself.
bool cTreeView::NodeMove(QTreeWidgetItem* parentNode, QTreeWidgetItem* childNode, bool select)
{
    if (!m_tree || !parentNode || !childNode || parentNode->text(0) == childNode->text(0))
        return false;
    if (IsParentNode(parentNode, childNode)) {
        // Onto its own descendant: the node's children stay where they are, one level up.
        if (IsRootNode(childNode))
            return false;
        // With B below A below R, moving A onto B first appends B to R. After that B no longer
        // lies inside A, so A can be taken out and put below B without forming a ring.
        QTreeWidgetItem* grandParent = childNode->parent();
        while (childNode->childCount() > 0)
            grandParent->addChild(childNode->takeChild(0));
    }
    // Read before the node is taken out, because the tree picks another current node as soon as it
    // goes.
    const bool wasCurrent = m_tree->currentItem() == childNode;
    parentNode->setExpanded(true);
    detach(childNode);
    parentNode->addChild(childNode);
    if (select || wasCurrent) {
        m_tree->scrollToItem(childNode);
        selectNode(childNode, true);
    }
    return true;
}

// Chooses the next current node first: the next sibling, else the first child of the current node
// if it lies outside the doomed subtree, else the node itself, which leaves the choice to Qt. With
// no tree or no node there is nothing to delete, and that counts as success.
bool cTreeView::NodeDelete(QTreeWidgetItem* node, bool /*select*/)
{
    if (!m_tree || !node)
        return true;
    QTreeWidgetItem* next = nextSibling(node);
    if (!next) {
        QTreeWidgetItem* current = m_tree->currentItem();
        // A child of the node itself goes with it: it can be no next selection.
        if (current && current->childCount() > 0 && !isWithin(current->child(0), node))
            next = current->child(0);
    }
    if (!next)
        next = node;
    // The selection moves while the node still exists, so the texts can be compared and Selected
    // is raised before the delete. Equal texts raise nothing, which includes the case where the
    // node stood in for a next one.
    m_tree->setCurrentItem(next);
    if (next->text(0) != node->text(0))
        emit Selected(next);
    m_tree->scrollToItem(m_tree->currentItem());
    // A drag that points into the subtree ends before the delete, because endDrag still writes to
    // the highlighted node.
    if ((m_dragNode && isWithin(m_dragNode, node)) || (m_dropHighlight && isWithin(m_dropHighlight, node)))
        endDrag();
    delete node;
    focusTree();
    return true;
}

void cTreeView::moveSelection(QTreeWidgetItem* target)
{
    QTreeWidgetItem* current = m_tree->currentItem();
    // Taken before the move: Selected is raised only if the new node's text differs from the old
    // one's.
    const QString before = current ? current->text(0) : QString();
    selectNode(target, true);
    focusTree();
    if (target->text(0) != before)
        emit Selected(target);
}

void cTreeView::MoveNodeNext()
{
    QTreeWidgetItem* current = m_tree ? m_tree->currentItem() : nullptr;
    if (!current)
        return;
    // The sibling goes first and a child only if there is none, so children of a node with a next
    // sibling are passed over. If there is neither, the selection stays and no signal is raised.
    QTreeWidgetItem* target = nextSibling(current);
    if (!target && current->childCount() > 0)
        target = current->child(0);
    if (target)
        moveSelection(target);
}

void cTreeView::MoveNodePrevious()
{
    QTreeWidgetItem* current = m_tree ? m_tree->currentItem() : nullptr;
    if (!current)
        return;
    // The first sibling leads up to its parent; the first root has neither and stays.
    QTreeWidgetItem* target = previousSibling(current);
    if (!target)
        target = current->parent();
    if (target)
        moveSelection(target);
}

bool cTreeView::ReSelectItem(QTreeWidgetItem* node)
{
    if (!m_tree)
        return false;
    // Raises Selected again without changing the selection, for the given node or else for the
    // current one.
    QTreeWidgetItem* target = node ? node : m_tree->currentItem();
    if (target)
        emit Selected(target);
    focusTree();
    return false;
}

// The node under the pointer becomes current first, so the listener acts on the node that was
// clicked. Over empty space the old current node is passed on, which may be null. The position is
// sent in twips: 20 pixels become 300.
void cTreeView::contextMenuAt(const QPoint& pos)
{
    if (QTreeWidgetItem* under = m_tree->itemAt(pos))
        m_tree->setCurrentItem(under);
    emit ContextMenu(m_tree->currentItem(), float(pos.x() * kTwipsPerPixel), float(pos.y() * kTwipsPerPixel));
}

bool cTreeView::eventFilter(QObject* watched, QEvent* event)
{
    // Item views receive their mouse events on the viewport, so the filter sits there. Returning
    // true keeps the event from the tree.
    if (m_tree && watched == m_tree->viewport() && mouseEvent(event))
        return true;
    return QObject::eventFilter(watched, event);
}

// True when the event is the wrapper's alone (a drag in progress).
bool cTreeView::mouseEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    // A press only remembers the node and then goes on to the tree, so the usual selection still
    // takes place. Over empty space the node is null and no drag can start from there.
    if (type == QEvent::MouseButtonPress) {
        if (m_dragEnabled && mouse->button() == Qt::LeftButton)
            m_dragNode = m_tree->itemAt(pos);
        // Mode 0 opens the menu on the press and mode 1 on the release; with any other value
        // neither branch raises it.
        if (mouse->button() == Qt::RightButton && m_contextMenuMode == 0)
            contextMenuAt(pos);
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (mouse->button() == Qt::RightButton && m_contextMenuMode == 1)
            contextMenuAt(pos);
        // A release without a drag is left to the tree, which then reports an ordinary click.
        if (mouse->button() != Qt::LeftButton || !m_dragging)
            return false;
        // The drop: onto another node, whose text differs from the dragged one's.
        if (m_dragEnabled && m_dragNode && m_dropHighlight && m_dropHighlight->text(0) != m_dragNode->text(0))
            emit Dropped(m_dragNode, m_dropHighlight);
        endDrag();
        return true;
    }
    // A move has no button of its own in button(); those held down are in buttons().
    if (!m_dragEnabled || !(mouse->buttons() & Qt::LeftButton))
        return false;
    // The first move over a node with the button held starts the drag, without a minimum distance.
    // It only announces the start; highlighting begins with the next move.
    if (!m_dragging) {
        if (!m_dragNode || !m_tree->itemAt(pos))
            return false;
        m_dragging = true;
        m_dragStarted = true;
        emit StartDrag(m_dragNode);
        return true;
    }
    dragOver(pos);
    return true;
}

void cTreeView::dragOver(const QPoint& pos)
{
    if (!m_dragNode || !m_dragStarted)
        return;
    setDropHighlight(m_tree->itemAt(pos));
    // Near the edges the view scrolls, elsewhere Dragging is raised. With 10 visible rows of 20
    // pixels, a position below (10 - 2) * 20 = 160 scrolls down one row, one above 40 scrolls up
    // one row, and anything from 40 to 160 is reported if a node is there.
    const int row = rowHeight();
    if (pos.y() > (visibleRows() - 2) * row)
        ScrollView(3);
    else if (pos.y() < 2 * row)
        ScrollView(2);
    else if (m_dropHighlight)
        emit Dragging(m_dragNode, m_dropHighlight);
}

// Moves the highlight to the node, or removes it for null. The old node gets its background back
// from the spare role, and that role is emptied, before the new node is saved and coloured. The
// pointer is written to later, so it must be cleared before its node is deleted.
void cTreeView::setDropHighlight(QTreeWidgetItem* node)
{
    if (node == m_dropHighlight)
        return;
    if (m_dropHighlight) {
        m_dropHighlight->setData(0, Qt::BackgroundRole, m_dropHighlight->data(0, Qt::UserRole + 99));
        m_dropHighlight->setData(0, Qt::UserRole + 99, QVariant());
    }
    m_dropHighlight = node;
    if (m_dropHighlight) {
        // The node's own back colour comes back when the highlight moves on.
        m_dropHighlight->setData(0, Qt::UserRole + 99, m_dropHighlight->data(0, Qt::BackgroundRole));
        m_dropHighlight->setBackground(0, m_tree->palette().highlight());
    }
}

// Forgets the drag in whatever state it is; calling it with no drag in progress changes nothing.
void cTreeView::endDrag()
{
    setDropHighlight(nullptr);
    m_dragNode = nullptr;
    m_dragStarted = false;
    m_dragging = false;
}

// Takes the first root's row as the measure for all rows. If that row has no height, the font
// height is used, and the result is at least 1 because visibleRows divides by it.
int cTreeView::rowHeight() const
{
    if (!m_tree)
        return 1;
    const QTreeWidgetItem* first = m_tree->topLevelItemCount() ? m_tree->topLevelItem(0) : nullptr;
    const int height = first ? m_tree->visualItemRect(first).height() : 0;
    return height > 0 ? height : qMax(1, m_tree->fontMetrics().height());
}

// Counts whole rows: a view 100 pixels high with rows of 18 gives 5. A hooked tree gives at least
// 1.
int cTreeView::visibleRows() const
{
    return m_tree ? qMax(1, m_tree->viewport()->height() / rowHeight()) : 0;
}

QTreeWidgetItem* cTreeView::NodeFirstViewable() const
{
    if (!m_tree)
        return nullptr;
    // Probe along the first row shown, as a node may begin right of the indentation.
    for (int x = 100 / kTwipsPerPixel; x < m_tree->viewport()->width(); x += 100 / kTwipsPerPixel)
        if (QTreeWidgetItem* node = m_tree->itemAt(QPoint(x, 1)))
            return node;
    return nullptr;
}

QTreeWidgetItem* cTreeView::NodeLastViewable() const
{
    QTreeWidgetItem* node = NodeFirstViewable();
    // The first row is row 1 already, so with 5 visible rows this goes down 4 steps, or fewer if
    // the tree ends before that.
    for (int row = 1; node && row < visibleRows(); ++row) {
        QTreeWidgetItem* below = m_tree->itemBelow(node);
        if (!below)
            break;
        node = below;
    }
    return node;
}

// 0 goes to the first root and 5 to the last node shown; 1 and 2 go up by a page and by a row, 3
// and 4 down by a row and by a page. Other values are ignored. A page is one row less than the
// view holds, so with 5 visible rows it is 4 steps and one row stays in sight.
void cTreeView::ScrollView(int n)
{
    if (!m_tree || m_tree->topLevelItemCount() == 0 || n < 0 || n > 5)
        return;
    QTreeWidgetItem* target = nullptr;
    if (n == 0) {
        target = m_tree->topLevelItem(0);
    } else if (n == 5) {
        target = m_tree->topLevelItem(m_tree->topLevelItemCount() - 1);
        // Goes down through last children only while they are expanded, since a node inside a
        // collapsed one has no row to scroll to.
        while (target->isExpanded() && target->childCount() > 0)
            target = target->child(target->childCount() - 1);
    } else if (n <= 2) {
        target = NodeFirstViewable();
        for (int step = 0, steps = n == 1 ? visibleRows() - 1 : 1; target && step < steps; ++step) {
            QTreeWidgetItem* above = m_tree->itemAbove(target);
            if (!above)
                break;
            target = above;
        }
    } else {
        target = NodeLastViewable();
        for (int step = 0, steps = n == 4 ? visibleRows() - 1 : 1; target && step < steps; ++step) {
            QTreeWidgetItem* below = m_tree->itemBelow(target);
            if (!below)
                break;
            target = below;
        }
    }
    if (target)
        m_tree->scrollToItem(target);
}

void cTreeView::CutIconState(bool setState)
{
    QTreeWidgetItem* node = m_tree ? m_tree->currentItem() : nullptr;
    if (!node)
        return;
    // The state is kept on the node, so a later rebuild of the icon, such as on expanding, still
    // shows it as cut.
    node->setData(0, CutRole, setState);
    applyIcon(node);
}

// Creates no nodes itself: it raises CopyNode for the source node and then, if asked, for each
// level below, and the listener has to append the copy as the last child of the destination. A set
// cancel flag ends the walk with false after the next signal, and it stays set until the caller
// resets it.
bool cTreeView::NodeCopy(QTreeWidgetItem* destNode, QTreeWidgetItem* srcNode, bool includeChildren)
{
    if (!m_tree || !destNode || !srcNode)
        return false;
    // A copy into the node's own subtree would go on copying its own copies.
    if (destNode->text(0) == srcNode->text(0) || isWithin(destNode, srcNode)) {
        m_cancelCopy = true;
        return false;
    }
    destNode->setExpanded(true);
    srcNode->setExpanded(true);
    emit CopyNode(destNode, srcNode);
    if (m_cancelCopy)
        return false;
    if (includeChildren && srcNode->childCount() > 0) {
        const QString lastText = srcNode->child(srcNode->childCount() - 1)->text(0);
        for (int i = 0; i < srcNode->childCount(); ++i) {
            QTreeWidgetItem* child = srcNode->child(i);
            // The copy just made is the destination's last child, and it is the destination for
            // the next level. If there is none, the null makes the nested call return false and
            // the whole copy ends.
            QTreeWidgetItem* copy = destNode->childCount() > 0 ? destNode->child(destNode->childCount() - 1) : nullptr;
            if (!NodeCopy(copy, child, includeChildren))
                return false;
            if (child->text(0) == lastText)
                break;
        }
    }
    return true;
}

#include "moc_cTreeView.cpp"
