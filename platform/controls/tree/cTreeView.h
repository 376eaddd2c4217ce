#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QTreeWidget>
class cVBALImageList;

// Nodes travel in the wrapper's signals.
Q_DECLARE_METATYPE(QTreeWidgetItem*)

// The list forms' category tree: one object per tree, hooked to a QTreeWidget, that adds nodes
// with all their properties in one call, clears and refills with drawing held, finds nodes by key
// or by part of their text, moves the selection for record navigation, deletes a node keeping a
// sensible selection, and tells the form through Selected which node became current (on a click
// and from the members below; never for a selection set by NodeAdd).
//
// A node is a QTreeWidgetItem; its key, tag and images stand in the item's data of column 0
// (KeyRole, TagRole, ImageRole, SelectedImageRole, ExpandedImageRole). Where nodes are compared
// (selection changes, moves) the texts are compared, so two nodes of equal text count as one.
class cTreeView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int ContextMenuMode READ ContextMenuMode WRITE setContextMenuMode)
    Q_PROPERTY(bool DragEnabled READ DragEnabled WRITE setDragEnabled)
    Q_PROPERTY(bool CancelCopy READ CancelCopy WRITE setCancelCopy)

public:
    enum Relationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };
    enum Roles {
        KeyRole = Qt::UserRole + 1,
        TagRole,
        ImageRole,          // the image's key or 1-based position in the image list
        SelectedImageRole,
        ExpandedImageRole,
        CutRole,            // shown ghosted (CutIconState)
    };

    explicit cTreeView(QObject* parent = nullptr);
    ~cTreeView() override;

    // Takes the tree into service (indentation 100 twips; the image list's "DRAGICON" image as
    // drag icon). Without "DRAGICON" in a given image list it says "cTreeView-->…" in a message
    // box titled "错误：" and keeps what was set before.
    void HookCtrl(QTreeWidget* ctrl, const cVBALImageList* imageList = nullptr);
    void UnHookCtrl();
    QTreeWidget* ctrl() const { return m_tree; }

    // 0: ContextMenu on the right button's press; 1 (the default): on its release.
    int ContextMenuMode() const { return m_contextMenuMode; }
    void setContextMenuMode(int mode) { m_contextMenuMode = mode; }
    // Dragging a node with the left button onto another raises StartDrag, Dragging while it is
    // over a node (scrolling when it nears the top or bottom) and Dropped on release over a node
    // of another text; moving or copying is the listener's business (NodeMove, NodeCopy).
    bool DragEnabled() const { return m_dragEnabled; }
    void setDragEnabled(bool on) { m_dragEnabled = on; }
    // Set by a CopyNode listener to stop a copy; the class never clears it.
    bool CancelCopy() const { return m_cancelCopy; }
    void setCancelCopy(bool cancelled) { m_cancelCopy = cancelled; }
    // The node a drag is over at present; null when none.
    QTreeWidgetItem* DropHighlight() const { return m_dropHighlight; }

    // Adds a node relative to the node of relativeKey (none: a root node; tvwChild: its last
    // child; tvwFirst/tvwLast: first or last among the relative's siblings; tvwNext/tvwPrevious:
    // right after or before it). With an image list of more than two images, left-out images
    // become 1 (normal, expanded) and 2 (selected). Colours are colour numbers, 0 for the
    // system's. The new node becomes the selected node and is scrolled into view, whatever
    // `selected` says. Null, without a message, for a duplicate key or a missing relative.
    QTreeWidgetItem* NodeAdd(const QString& relativeKey, int relationship, const QString& key, const QString& text,
                             const QVariant& image = {}, const QVariant& selectedImage = {}, const QVariant& tag = {},
                             bool bold = false, bool checked = false, bool ensureVisible = false,
                             bool expanded = false, bool selected = false, bool visible = true,
                             quint32 foreColor = 0, quint32 backColor = 0, const QVariant& expandedImage = {});
    QTreeWidgetItem* NodeAdd(QTreeWidgetItem* relative, int relationship, const QString& key, const QString& text,
                             const QVariant& image = {}, const QVariant& selectedImage = {}, const QVariant& tag = {},
                             bool bold = false, bool checked = false, bool ensureVisible = false,
                             bool expanded = false, bool selected = false, bool visible = true,
                             quint32 foreColor = 0, quint32 backColor = 0, const QVariant& expandedImage = {});

    void ClearTreeView();
    // Holds (false) or releases (true) the tree's drawing; nothing when no tree is hooked. While
    // it is held, nodes added do not scroll the tree to themselves (each scroll lays out every
    // node, which made filling a tree of thousands of nodes quadratic): the release scrolls to
    // the current node once when nodes were added.
    void Redraw(bool enabled);

    void CollapseAll();
    void ExpandAll();
    void CollapseChildNodes(QTreeWidgetItem* node);
    void ExpandChildNodes(QTreeWidgetItem* node);

    QString ParentNodeText(const QTreeWidgetItem* node) const;  // "" for a root node
    bool IsRootNode(const QTreeWidgetItem* node) const;
    // nodeDepth 0: testNode's parent has parentNode's text; otherwise at any depth below it.
    bool IsChildNode(const QTreeWidgetItem* testNode, const QTreeWidgetItem* parentNode, int nodeDepth) const;
    bool IsParentNode(const QTreeWidgetItem* childNode, const QTreeWidgetItem* parentNode) const;
    // A node is selected and it is no root node.
    bool IsSelected() const;

    QTreeWidgetItem* nodeByKey(const QString& key) const;
    QString nodeKey(const QTreeWidgetItem* node) const;

    // By key, or else the first node (pre-order, below the first root) whose text holds
    // nodeText, letters compared case-blind. An empty nodeText is asked for ("输入要查找的节点名称:",
    // "查找记录") and given back. When found: selected and scrolled to (with select), Selected
    // raised, focus to the tree, true.
    bool NodeFind(QTreeWidgetItem*& resultNode, QString& nodeText, const QString& nodeKey, bool select);
    // The same search, counting only nodes after fromNode; no wrap-around.
    bool NodeFindNext(QTreeWidgetItem*& resultNode, const QString& nodeText, const QTreeWidgetItem* fromNode,
                      bool select);
    // The first node whose tag, as text, equals nodeTag (case-blind); its key through nodeKey.
    bool NodeFindTag(QTreeWidgetItem*& resultNode, const QString& nodeTag, QString& nodeKey) const;
    bool NodeRename(QTreeWidgetItem* node, const QString& newNodeText, bool select);
    // Moves childNode (with its subtree) under parentNode. Onto one of its own descendants the
    // children of childNode are first lifted to its parent; a root node cannot go there.
    bool NodeMove(QTreeWidgetItem* parentNode, QTreeWidgetItem* childNode, bool select);
    // Selects the node's next sibling, else the first child of the selected node, else the node
    // itself (Selected when the text changes), then deletes the node. Always true.
    bool NodeDelete(QTreeWidgetItem* node, bool select);

    // Walks srcNode (and with includeChildren its subtree) and raises CopyNode for each node, the
    // listener adding the copy as the last child of destNode or setting CancelCopy. False for
    // nodes of equal text and for a destNode inside srcNode (CancelCopy is then set), and when the
    // listener cancels.
    bool NodeCopy(QTreeWidgetItem* destNode, QTreeWidgetItem* srcNode, bool includeChildren);
    // Shows the selected node ghosted (true) or normal.
    void CutIconState(bool setState);
    // 0 the first root, 1 a page up, 2 a row up, 3 a row down, 4 a page down, 5 the last node
    // shown; other values nothing.
    void ScrollView(int n);
    QTreeWidgetItem* NodeFirstViewable() const;
    QTreeWidgetItem* NodeLastViewable() const;

    // Record navigation: next sibling else first child; previous sibling else parent.
    void MoveNodeNext();
    void MoveNodePrevious();
    // Raises Selected with the node, or with the selected node for null; always false.
    bool ReSelectItem(QTreeWidgetItem* node = nullptr);

signals:
    void StartDrag(QTreeWidgetItem* SourceNode);
    void Dragging(QTreeWidgetItem* SourceNode, QTreeWidgetItem* TargetParent);
    void Dropped(QTreeWidgetItem* SourceNode, QTreeWidgetItem* TargetParent);
    void ContextMenu(QTreeWidgetItem* Node, float X, float Y);
    void Selected(QTreeWidgetItem* Node);
    void CopyNode(QTreeWidgetItem* DestNode, QTreeWidgetItem* SrcNode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyIcon(QTreeWidgetItem* node) const;
    void selectNode(QTreeWidgetItem* node, bool scroll);
    void moveSelection(QTreeWidgetItem* target);
    void focusTree();
    QTreeWidgetItem* searchText(const QString& text, const QTreeWidgetItem* after, bool& passed) const;
    void setExpandedDeep(QTreeWidgetItem* node, bool expanded);
    void contextMenuAt(const QPoint& pos);
    bool mouseEvent(QEvent* event);
    void dragOver(const QPoint& pos);
    void setDropHighlight(QTreeWidgetItem* node);
    void endDrag();
    int visibleRows() const;
    int rowHeight() const;
    void watchModel();
    void indexSubtree(QTreeWidgetItem* node) const;

    // Key → node, so that building a tree of many nodes stays linear. Insertions extend it; any
    // removal, reset or key change marks it stale and the next look-up rebuilds it in tree order,
    // so the first node of a key in pre-order wins, as a walk of the tree would find it.
    mutable QHash<QString, QTreeWidgetItem*> m_keyIndex;
    mutable bool m_keyIndexStale = true;

    QPointer<QTreeWidget> m_tree;
    const cVBALImageList* m_images = nullptr;
    int m_contextMenuMode = 1;
    bool m_dragEnabled = false;
    bool m_held = false;          // Redraw(false) is in force
    bool m_heldAutoScroll = true;  // the tree's own setting, given back on release
    bool m_scrollOwed = false;     // a node was added while held: the release scrolls to the current one
    bool m_selectionOwed = false;  // a node was added while held: the release selects the current one
    bool m_cancelCopy = false;
    QTreeWidgetItem* m_dragNode = nullptr;
    QTreeWidgetItem* m_dropHighlight = nullptr;
    bool m_dragStarted = false;
    bool m_dragging = false;
    QList<QMetaObject::Connection> m_connections;
};
