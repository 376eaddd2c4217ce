/*
 * Shows the menu groups of one side-bar group as a tree and opens the chosen menu in the host.
 * BuildNavTree either hands the group to the buttons or has buildTree read the rows, add them
 * under a root node keyed by the group, restore the last selection and load the recent and
 * favourite entries. Clicks and the restored selection both end in openNode, which also stores the
 * node's text for the next build. The other methods use m_tree directly, so tree() must have run
 * before them; the constructor sees to that.
 */
#include "NavTree.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "Database.h"
#include "GroupButtons.h"
#include "Logging.h"
#include "MenuRows.h"
#include "NavContainer.h"
#include "NavFailure.h"
#include "NavGroup.h"
#include "NavHelpers.h"
#include "NavPanel.h"
#include "NavTreeView.h"
#include "NavigationHost.h"
#include "RecentFavourites.h"
#include "SystemObject.h"
#include "UserSettings.h"

namespace {
// Nodes with these keys are headings: a single click on them or their children opens nothing, and
// a double click opens the children only.
const QString RecentKey = QStringLiteral("TRec");
const QString FavKey = QStringLiteral("TFav");

QString fieldText(const Recordset& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).toString().trimmed();
}
}  // namespace

NavTree::NavTree(NavigationHost& host, SystemObject& system, GroupButtons& buttons, QObject* parent)
    : QObject(parent), m_host(host), m_system(system), m_buttons(buttons)
{
    tree();
}

NavTree::~NavTree() = default;

NavTreeView* NavTree::tree()
{
    if (m_tree)
        return m_tree;
    NavContainer* pane = m_host.navContainer();
    m_tree = new NavTreeView(pane);
    m_tree->hide();
    m_recent = new RecentFavourites(m_host, m_system, *m_tree, this);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { NodeClick(item); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { DblClick(); });
    // Resize is connected only when there is a pane, which is why containerResized uses the pane
    // without a check.
    if (pane) {
        connect(pane, &NavContainer::Resize, this, &NavTree::containerResized);
        m_tree->setGeometry(pane->contentsRect());
    }
    return m_tree;
}

QString NavTree::activeGroup() const
{
    NavPanel* panel = m_host.navPanel();
    return panel && panel->ActiveItem() ? panel->ActiveItem()->Caption() : QString();
}

void NavTree::containerResized()
{
    NavContainer* pane = m_host.navContainer();
    const int w = pane->width() - m_tree->x();
    const int h = pane->height() - m_tree->y();
    // While the pane has no room to the right of or below the tree's corner, the tree keeps its
    // last size.
    if (w > 0 && h > 0)
        m_tree->setGeometry(m_tree->x(), m_tree->y(), w, h);
}

void NavTree::BuildNavTree(const QString& group)
{
    // Cleared before the choice, so that neither the tree nor the buttons start with the previous
    // pilot page.
    m_buttons.ClearPilot();
    const AppSettings* settings = m_system.AppSettings();
    const QString container =
        settings ? settings->Item(QStringLiteral("settings.navcontainer")).toString() : QString();
    if (container == QLatin1String("button")) {
        tree()->hide();
        m_buttons.BuildFromMenuTable(group);
        return;
    }
    tree()->show();
    buildTree(group);
}

void NavTree::buildTree(const QString& group)
{
    Database* db = m_system.Database();
    if (!db)
        return;
    const QString userId = m_system.AppInfo() ? m_system.AppInfo()->UserID() : QString();
    MenuRows menus(*db, userId);
    // The rows are read before ClearNodes, so a failed read leaves the tree as it was.
    Recordset rows = menus.navTreeRows(group);
    if (!rows.isValid()) {
        Log(db->Errors().Description(), LogLevelError);
        db->ReleaseConnection();
        return;
    }
    NavTreeView& t = *m_tree;
    try {
        t.ClearNodes();
        QString error;
        QTreeWidgetItem* root = t.Add(QString(), group, QStringLiteral("业务操作"), NavTreeView::RootImage);
        if (!root)
            navFail(QStringLiteral("关键字不唯一：%1").arg(group));
        // A row without a parent hangs from the root, whose key is the group. Any failed add
        // throws and ends the build at the catch below.
        auto add = [&](const QString& parentKey, const QString& key, const QString& text) {
            if (!t.Add(parentKey.isEmpty() ? group : parentKey, key, text, NavTreeView::GroupImage,
                       NavTreeView::GroupSelectedImage, &error))
                navFail(error);
        };
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            const QString parent = fieldText(rows, "parent");
            if (!parent.isEmpty() && !NavHelpers::NodeExists(t, parent)) {
                // A parent that the rights left out is fetched, one level only.
                Recordset above = menus.menuRow(parent);
                if (!above.isValid())
                    navFail(db->Errors().Description());
                if (!above.IsEmpty()) {
                    above.MoveFirst();
                    add(fieldText(above, "parent"), fieldText(above, "menucode"), fieldText(above, "menuname"));
                }
            }
            add(parent, fieldText(rows, "menucode"), fieldText(rows, "menuname"));
        }
        root->setExpanded(true);
        // At this point the tree holds only the root and the menu nodes, so the stored text cannot
        // match a recent or favourite entry loaded afterwards.
        restoreSelection(group);
        m_recent->LoadRecentNode(group);
        m_recent->LoadFavourites();
    } catch (const NavFailure& failure) {
        // Nodes added before the failure stay in the tree; the steps after it are skipped.
        Log(QStringLiteral("加载菜单树时出错，原因：") + failure.description, LogLevelError);
    }
}

void NavTree::restoreSelection(const QString& group)
{
    NavTreeView& t = *m_tree;
    const QString stored = UserSettings::GetSetting(UserSettings::applicationName(&m_system), QStringLiteral("frmMain"),
                                                    group + QStringLiteral("_TvNode"));
    QTreeWidgetItem* chosen = nullptr;
    if (!stored.isEmpty()) {
        // The setting holds the node's text, not its key. Letter case is ignored, and the first
        // match wins when several nodes share a text.
        const QString wanted = stored.toUpper();
        for (QTreeWidgetItem* node : t.nodes()) {
            if (node->text(0).toUpper() == wanted) {
                chosen = node;
                break;
            }
        }
        // A stored text that no node carries any more selects and opens nothing; the first child
        // is chosen only when nothing was stored.
        if (!chosen)
            return;
    } else {
        QTreeWidgetItem* root = t.node(group);
        chosen = root && root->childCount() > 0 ? root->child(0) : root;
    }
    // Setting the current item does not emit itemClicked, so the node has to be opened explicitly
    // below.
    t.setCurrentItem(chosen);
    chosen->setSelected(true);
    t.scrollToItem(chosen);
    // The node found by the stored text is stored already: no settings file is rewritten with
    // the same value on every start.
    openNode(chosen, chosen->text(0) != stored || activeGroup() != group);
}

void NavTree::NodeClick(QTreeWidgetItem* node)
{
    openNode(node, true);
}

void NavTree::openNode(QTreeWidgetItem* node, bool remember)
{
    // The root has no parent and stands for the group itself, so it opens no menu.
    if (!node || !node->parent())
        return;
    const QString key = NavTreeView::keyOf(node);
    const QString parentKey = NavTreeView::keyOf(node->parent());
    if (key == RecentKey || key == FavKey || parentKey == RecentKey || parentKey == FavKey)
        return;
    bool inWindow = false;
    m_host.OpenMenu(key, inWindow, true);
    // The text is stored under the group active after the menu opened, which can differ from the
    // group the tree was built for.
    const QString group = activeGroup();
    if (remember && !group.isEmpty()) {
        UserSettings::SaveSetting(UserSettings::applicationName(&m_system), QStringLiteral("frmMain"),
                                  group + QStringLiteral("_TvNode"), node->text(0));
    }
}

void NavTree::DblClick()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!node || !node->parent())
        return;
    const QString parentKey = NavTreeView::keyOf(node->parent());
    if (parentKey != RecentKey && parentKey != FavKey)
        return;
    bool inWindow = false;
    // Drops the four characters that "TRec" and "TFav" take up and opens the rest as the menu
    // code: "TRec0102" opens "0102".
    m_host.OpenMenu(NavTreeView::keyOf(node).mid(4), inWindow, false);
}

#include "moc_NavTree.cpp"
