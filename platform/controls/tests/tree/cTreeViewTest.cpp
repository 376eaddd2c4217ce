/*
 * Checks the tree wrapper against real QTreeWidget objects: adding, finding, moving, copying and
 * deleting nodes, the look-up by key, held drawing, icons, dragging and scrolling. The fixture
 * hooks a wrapper to a tree, fills it with five nodes while drawing is held, and then records the
 * text of each node for which Selected is raised. The tests act through the wrapper or directly on
 * the tree and compare the current node, the parent links and that record. Setting the current
 * item directly on the tree adds nothing to the record, so tests use it to prepare their starting
 * point.
 */
#include "cTreeView.h"

#include <QImage>
#include <QScrollBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "cVBALImageList.h"

namespace {

// The vehicle list's tree: a root, makes below it, a model below one make.
class TreeViewTest : public ::testing::Test
{
protected:
    // Hooking comes first, because the wrapper adds nothing without a tree. The final Redraw(true)
    // ends the hold and selects the last node added, so each test starts with toyota as the
    // current node.
    void SetUp() override
    {
        wrapper.HookCtrl(&tree);
        wrapper.Redraw(false);
        wrapper.ClearTreeView();
        root = wrapper.NodeAdd(QString(), cTreeView::tvwLast, QStringLiteral("k"), QStringLiteral("全部车辆"), {}, {}, {},
                               false, false, false, true);
        audi = child(QStringLiteral("k"), QStringLiteral("k1"), QStringLiteral("Audi"));
        vw = child(QStringLiteral("k"), QStringLiteral("k2"), QStringLiteral("大众"));
        golf = child(QStringLiteral("k2"), QStringLiteral("k21"), QStringLiteral("高尔夫"));
        toyota = child(QStringLiteral("k"), QStringLiteral("k3"), QStringLiteral("丰田"));
        wrapper.Redraw(true);
        // Texts are taken as the event comes: a node may be deleted afterwards.
        QObject::connect(&wrapper, &cTreeView::Selected, [this](QTreeWidgetItem* node) { picked << node->text(0); });
    }

    // Adds an expanded child whose tag is the number after the key's first letter: k21 gets 21.
    // What follows the c in c3.4.2 is no whole number, so toInt() gives such a node the tag 0.
    QTreeWidgetItem* child(const QString& parentKey, const QString& key, const QString& text)
    {
        return wrapper.NodeAdd(parentKey, cTreeView::tvwChild, key, text, {}, {}, key.mid(1).toInt(), false, false,
                               false, true);
    }

    QStringList picked;

    // The order of these two members matters: they are destroyed in reverse, so the wrapper lets
    // go of the tree while the tree still exists.
    QTreeWidget tree;
    cTreeView wrapper;
    QTreeWidgetItem* root = nullptr;
    QTreeWidgetItem* audi = nullptr;
    QTreeWidgetItem* vw = nullptr;
    QTreeWidgetItem* golf = nullptr;
    QTreeWidgetItem* toyota = nullptr;
};

TEST_F(TreeViewTest, AddPlacesNodesAndSelectsTheLastOneSilently)
{
    ASSERT_TRUE(root && audi && vw && golf && toyota);
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(root->childCount(), 3);
    EXPECT_EQ(golf->parent(), vw);
    EXPECT_EQ(tree.currentItem(), toyota);
    EXPECT_EQ(toyota->data(0, cTreeView::TagRole).toInt(), 3);

    // A key already in use and an unknown relative both give null and leave the tree as it was, so
    // the positions below still count from the three makes.
    EXPECT_EQ(wrapper.NodeAdd(QStringLiteral("k"), cTreeView::tvwChild, QStringLiteral("k1"), QStringLiteral("重复")), nullptr);
    EXPECT_EQ(wrapper.NodeAdd(QStringLiteral("无"), cTreeView::tvwChild, QStringLiteral("k9"), QStringLiteral("孤儿")), nullptr);
    // tvwFirst puts k0 at 0 among the siblings of k1, which pushes k1 to 1; tvwNext then puts k15
    // at 1 + 1 = 2.
    QTreeWidgetItem* first = wrapper.NodeAdd(QStringLiteral("k1"), cTreeView::tvwFirst, QStringLiteral("k0"), QStringLiteral("宝马"));
    QTreeWidgetItem* after = wrapper.NodeAdd(QStringLiteral("k1"), cTreeView::tvwNext, QStringLiteral("k15"), QStringLiteral("奔驰"));
    ASSERT_TRUE(first && after);
    EXPECT_EQ(root->indexOfChild(first), 0);
    EXPECT_EQ(root->indexOfChild(after), 2);
    EXPECT_EQ(wrapper.nodeByKey(QStringLiteral("k15")), after);
    EXPECT_TRUE(picked.isEmpty());
}

TEST_F(TreeViewTest, ImagesOfAFullImageListFillTheGaps)
{
    cVBALImageList images;
    images.setIconSizeX(16);
    images.setIconSizeY(16);
    ASSERT_TRUE(images.Create());
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    images.AddFromHandle(picture, cVBALImageList::ImageBitmap, QStringLiteral("closed"));
    images.AddFromHandle(picture, cVBALImageList::ImageBitmap, QStringLiteral("open"));
    QTreeWidget other;
    cTreeView small;
    ScriptedDialogs dialogs;
    small.HookCtrl(&other, &images);  // no DRAGICON: said, and the tree is still in service
    EXPECT_EQ(dialogs.last().title, QStringLiteral("错误："));
    // The list holds two images at this point. Default images are given only when there are more
    // than two, so this node gets none.
    QTreeWidgetItem* bare = small.NodeAdd(QString(), 0, QStringLiteral("a"), QStringLiteral("甲"));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->data(0, cTreeView::ImageRole).isValid());

    // The third image passes that limit: the unset roles become 1 for normal and expanded and 2
    // for selected. It also supplies the key that was asked for, so the second hook shows no
    // further message.
    images.AddFromHandle(picture, cVBALImageList::ImageBitmap, QStringLiteral("DRAGICON"));
    cTreeView full;
    QTreeWidget third;
    full.HookCtrl(&third, &images);
    QTreeWidgetItem* node = full.NodeAdd(QString(), 0, QStringLiteral("a"), QStringLiteral("甲"));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->data(0, cTreeView::ImageRole).toInt(), 1);
    EXPECT_EQ(node->data(0, cTreeView::SelectedImageRole).toInt(), 2);
    EXPECT_EQ(node->data(0, cTreeView::ExpandedImageRole).toInt(), 1);
    EXPECT_FALSE(node->icon(0).isNull());
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(TreeViewTest, FindByTextOrKeyRaisesSelected)
{
    QTreeWidgetItem* found = nullptr;
    // The text search ignores case. Selected is raised whether or not the node is to be selected,
    // which is why 高尔夫 is in the record below although Audi stays current.
    QString text = QStringLiteral("audi");
    EXPECT_TRUE(wrapper.NodeFind(found, text, QString(), true));
    EXPECT_EQ(found, audi);
    EXPECT_EQ(tree.currentItem(), audi);

    text = QStringLiteral("尔");
    EXPECT_TRUE(wrapper.NodeFind(found, text, QString(), false));
    EXPECT_EQ(found, golf);
    EXPECT_EQ(tree.currentItem(), audi);  // found, not selected

    // With a key given the text is not searched for, but it has to hold something, as an empty
    // text opens the input box first.
    QString any = QStringLiteral("x");
    EXPECT_TRUE(wrapper.NodeFind(found, any, QStringLiteral("k3"), true));
    EXPECT_EQ(found, toyota);
    EXPECT_FALSE(wrapper.NodeFind(found, any, QStringLiteral("k99"), true));
    text = QStringLiteral("福特");
    EXPECT_FALSE(wrapper.NodeFind(found, text, QString(), true));
    EXPECT_EQ(picked, QStringList({QStringLiteral("Audi"), QStringLiteral("高尔夫"), QStringLiteral("丰田")}));

    // Only the first root's subtree is searched by text.
    wrapper.NodeAdd(QString(), cTreeView::tvwLast, QStringLiteral("r2"), QStringLiteral("福特"));
    EXPECT_FALSE(wrapper.NodeFind(found, text, QString(), true));

    QTreeWidgetItem* next = nullptr;
    // Without a start node the search begins at the root, and Audi is the first text with an a in
    // it. After Audi no text holds one, and the search does not start again from the top.
    EXPECT_TRUE(wrapper.NodeFindNext(next, QStringLiteral("a"), nullptr, false));
    EXPECT_EQ(next, audi);
    EXPECT_FALSE(wrapper.NodeFindNext(next, QStringLiteral("a"), audi, false));
    QString key;
    // Tags are compared as text, so the number 21 stored by child() matches the string.
    EXPECT_TRUE(wrapper.NodeFindTag(next, QStringLiteral("21"), key));
    EXPECT_EQ(key, QStringLiteral("k21"));
}

TEST_F(TreeViewTest, FindWithoutTextAsksForOne)
{
    ScriptedDialogs dialogs;
    // The answer comes back in the text argument, so the caller learns what was searched for.
    dialogs.answerInput(QStringLiteral("丰"));
    QTreeWidgetItem* found = nullptr;
    QString text;
    EXPECT_TRUE(wrapper.NodeFind(found, text, QString(), true));
    EXPECT_EQ(text, QStringLiteral("丰"));
    EXPECT_EQ(found, toyota);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("输入要查找的节点名称:"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("查找记录"));

    // A cancelled box searches for the empty text, which the first node holds.
    dialogs.cancelInput();
    text.clear();
    EXPECT_TRUE(wrapper.NodeFind(found, text, QString(), true));
    EXPECT_EQ(found, root);
}

TEST_F(TreeViewTest, RecordNavigationMovesAlongSiblingsAndLevels)
{
    // A next sibling goes before a child: from 大众 the step leads to 丰田, and 高尔夫 is passed over.
    tree.setCurrentItem(audi);
    wrapper.MoveNodeNext();
    EXPECT_EQ(tree.currentItem(), vw);
    wrapper.MoveNodeNext();
    EXPECT_EQ(tree.currentItem(), toyota);
    wrapper.MoveNodeNext();  // last sibling, no children: stays, no event
    EXPECT_EQ(tree.currentItem(), toyota);
    wrapper.MoveNodePrevious();
    wrapper.MoveNodePrevious();
    wrapper.MoveNodePrevious();  // first sibling: up to the parent
    EXPECT_EQ(tree.currentItem(), root);
    wrapper.MoveNodeNext();  // a root with no sibling: its first child
    EXPECT_EQ(tree.currentItem(), audi);
    EXPECT_EQ(picked, QStringList({QStringLiteral("大众"), QStringLiteral("丰田"), QStringLiteral("大众"),
                                                 QStringLiteral("Audi"), QStringLiteral("全部车辆"), QStringLiteral("Audi")}));
    EXPECT_TRUE(wrapper.IsSelected());
    // A root does not count as selected, even when it is the current node.
    tree.setCurrentItem(root);
    EXPECT_FALSE(wrapper.IsSelected());
}

TEST_F(TreeViewTest, DeleteKeepsASensibleSelection)
{
    tree.setCurrentItem(audi);
    // The next sibling, 大众, is made current before the node goes; that raises the one Selected
    // recorded in this test before the reselect.
    EXPECT_TRUE(wrapper.NodeDelete(audi, true));
    EXPECT_EQ(tree.currentItem(), vw);
    EXPECT_EQ(root->childCount(), 2);

    // The selected node with children and no next sibling: none of its own children is chosen.
    tree.setCurrentItem(toyota);
    // NodeMove takes the new parent first, so 大众 goes below 丰田. That leaves 丰田 as the only child
    // of the root, with a child of its own and no next sibling.
    wrapper.NodeMove(toyota, vw, false);
    ASSERT_EQ(vw->parent(), toyota);
    tree.setCurrentItem(toyota);
    EXPECT_TRUE(wrapper.NodeDelete(toyota, true));
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(picked, QStringList(QStringLiteral("大众")));
    // Raises Selected for the node that Qt left current after the delete, so the record grows from
    // one entry to two.
    wrapper.ReSelectItem();
    EXPECT_EQ(picked.size(), 2);
}

// A category tree three levels deep: every node is found by its key while the tree is built and
// after it changes under the wrapper (deletes, moves, a key rewritten, the tree cleared by hand).
TEST_F(TreeViewTest, KeysFindTheirNodesAsTheTreeChanges)
{
    // A -1 marks a level that is not used: c3.-1.-1 is a top category, c3.4.2 a node on the third
    // level. The loops make 12 * (1 + 10 * (1 + 5)) = 732 nodes.
    const auto keyOf = [](int a, int b, int c) { return QStringLiteral("c%1.%2.%3").arg(a).arg(b).arg(c); };
    QHash<QString, QTreeWidgetItem*> added;
    for (int a = 0; a < 12; ++a) {
        added.insert(keyOf(a, -1, -1), wrapper.NodeAdd(QStringLiteral("k"), cTreeView::tvwChild, keyOf(a, -1, -1), QString::number(a)));
        for (int b = 0; b < 10; ++b) {
            added.insert(keyOf(a, b, -1), child(keyOf(a, -1, -1), keyOf(a, b, -1), QStringLiteral("%1.%2").arg(a).arg(b)));
            for (int c = 0; c < 5; ++c)
                added.insert(keyOf(a, b, c),
                             child(keyOf(a, b, -1), keyOf(a, b, c), QStringLiteral("%1.%2.%3").arg(a).arg(b).arg(c)));
        }
    }
    for (auto it = added.cbegin(); it != added.cend(); ++it) {
        ASSERT_NE(it.value(), nullptr) << it.key().toStdString();
        EXPECT_EQ(wrapper.nodeByKey(it.key()), it.value()) << it.key().toStdString();
    }

    // A subtree deleted takes its keys along; a moved one keeps them.
    wrapper.NodeDelete(added.value(keyOf(3, -1, -1)), false);
    // From here on the hash still holds pointers to the deleted nodes of category 3. They must not
    // be followed, so these checks use their keys alone.
    EXPECT_EQ(wrapper.nodeByKey(keyOf(3, 4, 2)), nullptr);
    EXPECT_EQ(wrapper.nodeByKey(keyOf(3, -1, -1)), nullptr);
    // c4.1 goes below c5 with its five children, so two steps up from c4.1.3 lead to c5.
    wrapper.NodeMove(added.value(keyOf(5, -1, -1)), added.value(keyOf(4, 1, -1)), false);
    EXPECT_EQ(wrapper.nodeByKey(keyOf(4, 1, 3)), added.value(keyOf(4, 1, 3)));
    EXPECT_EQ(wrapper.nodeByKey(keyOf(4, 1, 3))->parent()->parent(), added.value(keyOf(5, -1, -1)));

    // A key rewritten on the item, and a second node of a key put ahead of the first in tree
    // order: the look-up answers as a walk of the tree would.
    added.value(keyOf(6, 0, 0))->setData(0, cTreeView::KeyRole, QStringLiteral("renamed"));
    EXPECT_EQ(wrapper.nodeByKey(QStringLiteral("renamed")), added.value(keyOf(6, 0, 0)));
    EXPECT_EQ(wrapper.nodeByKey(keyOf(6, 0, 0)), nullptr);
    auto* twin = new QTreeWidgetItem(QStringList(QStringLiteral("twin")));
    // The key is set before the insert, so the wrapper meets it as the row arrives, finds it
    // already indexed and leaves the answer to a rebuild. The twin stands first under the root, so
    // the walk reaches it before the older node.
    twin->setData(0, cTreeView::KeyRole, keyOf(7, 2, 2));
    root->insertChild(0, twin);
    EXPECT_EQ(wrapper.nodeByKey(keyOf(7, 2, 2)), twin);

    // The tree is emptied without the wrapper being told. The old pointers must be forgotten, or
    // the key would still look taken and NodeAdd would refuse it.
    tree.clear();
    EXPECT_EQ(wrapper.nodeByKey(keyOf(0, 0, 0)), nullptr);
    EXPECT_NE(wrapper.NodeAdd(QString(), cTreeView::tvwLast, keyOf(0, 0, 0), QStringLiteral("again")), nullptr);
    EXPECT_EQ(wrapper.nodeByKey(keyOf(0, 0, 0))->text(0), QStringLiteral("again"));
}

TEST_F(TreeViewTest, MoveOntoADescendantLiftsTheChildrenFirst)
{
    EXPECT_FALSE(wrapper.NodeMove(vw, vw, true));
    // 高尔夫 is first lifted to the level of the makes, then 大众 goes below it, which gives 全部车辆, 高尔夫,
    // 大众 from top to bottom.
    EXPECT_TRUE(wrapper.NodeMove(golf, vw, true));  // 大众 under its own 高尔夫
    EXPECT_EQ(golf->parent(), root);
    EXPECT_EQ(vw->parent(), golf);
    EXPECT_EQ(tree.currentItem(), vw);
    EXPECT_TRUE(wrapper.IsParentNode(vw, root));
    // Depth 0 accepts a direct child only; another depth accepts a descendant at any level. 大众 is
    // now two levels below the root, so the same pair fails with 0 and passes with 1.
    EXPECT_TRUE(wrapper.IsChildNode(vw, golf, 0));
    EXPECT_FALSE(wrapper.IsChildNode(vw, root, 0));
    EXPECT_TRUE(wrapper.IsChildNode(vw, root, 1));
    EXPECT_EQ(wrapper.ParentNodeText(vw), QStringLiteral("高尔夫"));
    EXPECT_FALSE(wrapper.NodeMove(audi, root, true)) << "a root cannot go below its descendant";
    EXPECT_TRUE(wrapper.NodeRename(audi, QStringLiteral("奥迪"), true));
    EXPECT_FALSE(wrapper.NodeRename(audi, QString(), true));
    EXPECT_EQ(audi->text(0), QStringLiteral("奥迪"));
}

// Filling a shown tree with its drawing held (emptied first, which keeps the hold) moves it to no node (a scroll per node laid out every
// node again, which made a tree of thousands of categories slow to fill); the release shows the
// current node, the last one added, once.
TEST(TreeViewHoldTest, AHeldTreeScrollsOnceWhenReleased)
{
    QTreeWidget shown;
    // At 120 pixels high the view cannot show 201 nodes, so a scroll to the last one has to move
    // the scroll bar.
    shown.resize(200, 120);
    shown.show();
    cTreeView held;
    held.HookCtrl(&shown);
    held.Redraw(false);
    held.ClearTreeView();
    EXPECT_FALSE(shown.updatesEnabled()) << "the tree's own hold gave the caller's up";
    held.NodeAdd(QString(), cTreeView::tvwLast, QStringLiteral("k"), QStringLiteral("全部"), {}, {}, {}, false, false,
                 false, true);
    QList<int> scrolled;
    QTreeWidgetItem* last = nullptr;
    for (int i = 0; i < 200; ++i) {
        // ensureVisible is true for each node here, and still the hold wins: the 200 recorded
        // scroll positions are all 0.
        last = held.NodeAdd(QStringLiteral("k"), cTreeView::tvwChild, QStringLiteral("k%1").arg(i), QStringLiteral("类别%1").arg(i),
                            {}, {}, {}, false, false, true);
        scrolled << shown.verticalScrollBar()->value();
    }
    EXPECT_EQ(scrolled, QList<int>(200, 0));
    EXPECT_EQ(shown.currentItem(), last);
    held.Redraw(true);
    EXPECT_EQ(shown.selectedItems(), QList<QTreeWidgetItem*>{last}) << "the release selects the current node alone";
    EXPECT_TRUE(shown.hasAutoScroll());
    EXPECT_GT(shown.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(shown.viewport()->rect().intersects(shown.visualItemRect(last)));
}

TEST_F(TreeViewTest, RedrawHoldsDrawingAndUnhookReleasesTheTree)
{
    wrapper.Redraw(false);
    EXPECT_FALSE(tree.updatesEnabled());
    wrapper.Redraw(true);
    EXPECT_TRUE(tree.updatesEnabled());
    wrapper.CollapseAll();
    EXPECT_FALSE(root->isExpanded());
    // Everything is collapsed at this point, so an expanded 大众 shows that the call reaches the
    // levels below the node it is given.
    wrapper.ExpandChildNodes(root);
    EXPECT_TRUE(vw->isExpanded());
    wrapper.ClearTreeView();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    wrapper.UnHookCtrl();
    EXPECT_EQ(wrapper.ctrl(), nullptr);
    // Without a hooked tree Redraw does nothing, so updates stay enabled, and NodeAdd gives null.
    wrapper.Redraw(false);
    EXPECT_TRUE(tree.updatesEnabled());
    EXPECT_EQ(wrapper.NodeAdd(QString(), 0, QStringLiteral("x"), QStringLiteral("x")), nullptr);
}

}  // namespace

#include <QTest>

namespace {

TEST_F(TreeViewTest, CopyWalksTheSubtreeAndTheListenerCopies)
{
    QStringList asked;
    // The wrapper walks the source and asks; the listener makes each copy. It must become the last
    // child of dest, because that is where the wrapper looks for it before it goes one level down.
    QObject::connect(&wrapper, &cTreeView::CopyNode, [&](QTreeWidgetItem* dest, QTreeWidgetItem* src) {
        asked << dest->text(0) + QStringLiteral("<-") + src->text(0);
        if (src->text(0) == QStringLiteral("禁止"))
            wrapper.setCancelCopy(true);
        else
            new QTreeWidgetItem(dest, QStringList(src->text(0)));
    });
    EXPECT_TRUE(wrapper.NodeCopy(toyota, vw, true));
    EXPECT_EQ(asked, QStringList({QStringLiteral("丰田<-大众"), QStringLiteral("大众<-高尔夫")}));
    ASSERT_EQ(toyota->childCount(), 1);
    EXPECT_EQ(toyota->child(0)->child(0)->text(0), QStringLiteral("高尔夫"));

    // The refusal sets CancelCopy by itself, and the flag stays set until it is reset; without the
    // reset below the next copy would stop at its first node.
    EXPECT_FALSE(wrapper.NodeCopy(golf, vw, true)) << "into its own subtree";
    EXPECT_TRUE(wrapper.CancelCopy());
    wrapper.setCancelCopy(false);
    // Audi itself is copied. Its child makes the listener cancel, and that turns the result of the
    // whole copy to false.
    child(QStringLiteral("k1"), QStringLiteral("k11"), QStringLiteral("禁止"));
    EXPECT_FALSE(wrapper.NodeCopy(toyota, audi, true));
    EXPECT_TRUE(wrapper.CancelCopy());
}

TEST_F(TreeViewTest, DraggingANodeOntoAnotherRaisesTheDragEvents)
{
    // With everything expanded 丰田 is the fifth row, clear of the two top rows in which a drag
    // scrolls the view up.
    tree.resize(300, 400);
    tree.show();
    wrapper.setDragEnabled(true);
    wrapper.ExpandAll();
    QStringList events;
    QObject::connect(&wrapper, &cTreeView::StartDrag, [&](QTreeWidgetItem* n) { events << QStringLiteral("start ") + n->text(0); });
    QObject::connect(&wrapper, &cTreeView::Dropped, [&](QTreeWidgetItem* n, QTreeWidgetItem* target) {
        events << QStringLiteral("drop ") + n->text(0) + QStringLiteral(" on ") + target->text(0);
        // Dropped names the dragged node first, NodeMove the new parent first, hence the swapped
        // arguments.
        wrapper.NodeMove(target, n, true);
    });
    QWidget* view = tree.viewport();
    const QPoint from = tree.visualItemRect(golf).center();
    const QPoint to = tree.visualItemRect(toyota).center();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    // Built by hand so that buttons() reports the left button as held; the wrapper takes a move
    // for a drag only then. The first move, still on 高尔夫, starts the drag, and the second puts the
    // highlight on 丰田.
    QMouseEvent start(QEvent::MouseMove, QPointF(from + QPoint(0, 2)), view->mapToGlobal(QPointF(from)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &start);
    QMouseEvent over(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &over);
    EXPECT_EQ(wrapper.DropHighlight(), toyota);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(events, QStringList({QStringLiteral("start 高尔夫"), QStringLiteral("drop 高尔夫 on 丰田")}));
    EXPECT_EQ(golf->parent(), toyota);
    EXPECT_EQ(wrapper.DropHighlight(), nullptr);
}

TEST_F(TreeViewTest, ScrollViewAndCutStateLeaveTheTreeUsable)
{
    tree.resize(200, 60);
    tree.show();
    wrapper.ExpandAll();
    // 5 goes to the last node reachable through expanded ones and 0 to the first root. The 6 and
    // -1 further down are out of range and must leave the view where it is.
    wrapper.ScrollView(5);
    EXPECT_EQ(wrapper.NodeLastViewable(), toyota);
    wrapper.ScrollView(0);
    EXPECT_EQ(wrapper.NodeFirstViewable(), root);
    wrapper.ScrollView(6);
    wrapper.ScrollView(-1);
    EXPECT_EQ(wrapper.NodeFirstViewable(), root);
    // CutIconState works on the current node, so 大众 is made current first.
    tree.setCurrentItem(vw);
    wrapper.CutIconState(true);
    EXPECT_TRUE(vw->data(0, cTreeView::CutRole).toBool());
    wrapper.CutIconState(false);
    EXPECT_FALSE(vw->data(0, cTreeView::CutRole).toBool());
}

}  // namespace
