/*
 * Fills and maintains two roots of the navigation tree, one for recent documents and one for
 * favourites, and keeps each in a file. The recent root is a view of the host's recent list:
 * LoadRecentNode swaps that list when the group changes, and ResetRecent redraws it. The
 * favourites have no list of their own, so the tree nodes are the data: LoadFavourites puts them
 * there, adding and removing change them there, and SaveFavourites writes whatever nodes it finds.
 * Both roots must exist before entries are added below them, since an entry names its root as the
 * parent key.
 */
#include "RecentFavourites.h"

#include "AtomicFile.h"
#include "DialogService.h"
#include "FileUtilities.h"
#include "LegacyText.h"
#include "NavFailure.h"
#include "Logging.h"
#include "NavTreeView.h"
#include "NavigationHost.h"
#include "Pilot_S.h"
#include "PopupMenu.h"
#include "SetMemory.h"
#include "SystemObject.h"
#include "TempFiles.h"
#include "clsRecent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Root keys double as prefixes of the entry keys, so one menu code can stand under both roots and
// in the menu groups without a clash: 100101 becomes TRec100101 and TFav100101.
const QString RecentRootKey = QStringLiteral("TRec");
const QString FavRootKey = QStringLiteral("TFav");

// A caption with a line break in it would split its line of the file.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}
}  // namespace

// The tree's signals drive the favourites: a right click leads to the popup, a dropped control to
// a new entry. The references are kept without ownership, so host, system and tree must outlive
// this object.
RecentFavourites::RecentFavourites(NavigationHost& host, SystemObject& system, NavTreeView& tree, QObject* parent)
    : QObject(parent), m_host(host), m_system(system), m_tree(tree)
{
    connect(&m_tree, &NavTreeView::RightButtonUp, this, &RecentFavourites::rightButtonUp);
    connect(&m_tree, &NavTreeView::ControlDropped, this, &RecentFavourites::controlDropped);
}

QString RecentFavourites::modeFolder() const
{
    return SetMemory::modeFolder(m_system);
}

// The extension is joined on before the name is reduced, so the caption and its ending pass
// through PlainFileName as one name.
QString RecentFavourites::recentFile(const SystemObject& system, const QString& group)
{
    return QDir(SetMemory::recentFolder(system)).filePath(TempFiles::PlainFileName(group + QStringLiteral(".mod")));
}

// The order matters: the outgoing list is saved under the old path before m_currentFile and the
// host's list are replaced. The host's list is changed in place through the reference, so its
// other users see the new group too.
void RecentFavourites::LoadRecentNode(const QString& group)
{
    const QString file = recentFile(m_system, group);
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo::exists(file) && !QFileInfo(folder).isDir())
        MakeDirs(folder);
    clsRecent& recent = m_host.recentList();
    // Nothing is saved on the first load, when no path is known yet, nor when the group stays the
    // same. An empty list is not written either, which leaves the old group's file as it was.
    if (!m_currentFile.isEmpty() && m_currentFile != file && recent.ItemsCount() > 0)
        recent.SaveData(m_currentFile);
    m_currentFile = file;
    // Starting from a fresh list keeps the previous group's entries out when the new group has no
    // file; the limit has to be set again because the assignment replaces the whole object.
    recent = clsRecent();
    recent.setMaxCount(MaxRecent);
    QString error;
    QTreeWidgetItem* root =
        m_tree.Add(QString(), RecentRootKey, QStringLiteral("最近常用单据"), NavTreeView::RootImage, 0, &error);
    // The tree build reports it and leaves the favourites out.
    if (!root)
        navFail(error);
    if (QFileInfo::exists(file)) {
        recent.LoadFile(file);
        ResetRecent();
    }
    root->setExpanded(true);
}

// Needs the root made by LoadRecentNode; without it the call is logged and the list itself stays
// untouched.
void RecentFavourites::ResetRecent()
{
    QTreeWidgetItem* root = m_tree.node(RecentRootKey);
    if (!root) {
        Log(QStringLiteral("运行时发生错误，原因：没有最近常用单据节点"), LogLevelInformation);
        return;
    }
    // Old entries go first because the tree refuses a key it already holds, and a program that
    // stays on the list comes back under the same key.
    while (root->childCount() > 0)
        m_tree.Remove(root->child(0));
    const clsRecent& recent = m_host.recentList();
    for (qint16 i = 0; i < recent.ItemsCount(); ++i) {
        QString error;
        // The first refused entry ends the refill; those added before it stay in the tree.
        if (!m_tree.Add(RecentRootKey, RecentRootKey + recent.Data(i), recent.Name(i), NavTreeView::BookImage, 0, &error)) {
            Log(QStringLiteral("运行时发生错误，原因：") + error, LogLevelInformation);
            return;
        }
    }
}

// Reads pairs of lines, nam= with the caption and then dat= with the node's full key, prefix
// included. Trouble is logged rather than thrown, so a bad favourites file does not stop the
// caller.
void RecentFavourites::LoadFavourites()
{
    const QString failed = QStringLiteral("加载时出错:");
    const QString title = QStringLiteral("调试:");
    QString error;
    QTreeWidgetItem* root = m_tree.Add(QString(), FavRootKey, QStringLiteral("收藏夹"), NavTreeView::RootImage, 0, &error);
    if (!root) {
        Log(failed + error, LogLevelInformation, title);
        return;
    }
    QFile file(QDir(modeFolder()).filePath(QStringLiteral("Fav.fav")));
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        Log(failed + file.errorString(), LogLevelInformation, title);
        return;
    }
    const QString text = LegacyText::decode(file.readAll());
    file.close();
    // SaveFavourites ends its last line with a break, so the split leaves one empty part at the
    // end: "nam=A\r\ndat=TFav10\r\n" gives three parts. It is dropped here because an empty line
    // would end the reading below.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    QString caption;
    for (QString line : lines) {
        // The split was at the line feed alone, so the carriage return is still attached and would
        // become part of the caption or key.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The caption is only held until a dat= line makes the node, which is why nam= has to come
        // first in a pair.
        if (line.startsWith(QLatin1String("nam="))) {
            caption = line.mid(4);
        } else if (line.startsWith(QLatin1String("dat="))) {
            // A key that is already in the tree makes this fail, and the rest of the file is not
            // read.
            if (!m_tree.Add(FavRootKey, line.mid(4), caption, NavTreeView::BookImage, 0, &error)) {
                Log(failed + error, LogLevelInformation, title);
                return;
            }
        } else if (!line.startsWith(QLatin1String("//"))) {
            return;
        }
    }
    root->setExpanded(true);
}

// Does nothing for an empty code, for a code that is already a favourite, or while the tree has no
// favourites root. The new node must be in the tree before the save, which collects its lines from
// there.
void RecentFavourites::AddFavourite(const QString& menuCode, const QString& caption)
{
    if (menuCode.isEmpty() || m_tree.node(FavRootKey + menuCode) || !m_tree.node(FavRootKey))
        return;
    m_tree.Add(FavRootKey, FavRootKey + menuCode, caption, NavTreeView::BookImage);
    SaveFavourites();
    m_tree.node(FavRootKey)->setExpanded(true);
}

// Writes the file anew from the tree, so it must not run while the favourites are only partly
// loaded: entries not in the tree would drop out of the file. A failed write is shown to the user
// and returns false, with the tree left as it is.
bool RecentFavourites::SaveFavourites()
{
    const QString folder = modeFolder();
    const QString path = QDir(folder).filePath(QStringLiteral("Fav.fav"));
    if (!QFileInfo::exists(path) && !QFileInfo(folder).isDir())
        MakeDirs(folder);
    QString text;
    // Going by the parent key leaves out the root itself and the nodes of the other branches.
    for (QTreeWidgetItem* node : m_tree.nodes()) {
        if (m_tree.parentKeyOf(node) == FavRootKey)
            text += QLatin1String("nam=") + oneLine(node->text(0)) + QLatin1String("\r\ndat=")
                    + oneLine(NavTreeView::keyOf(node)) + QLatin1String("\r\n");
    }
    QString error;
    if (!AtomicFile::write(path, text.toUtf8(), &error)) {
        DialogService::MsgBox(QStringLiteral("保存时发生错误!") + error, DialogService::Exclamation,
                              QStringLiteral("错误:"));
        return false;
    }
    return true;
}

// Works on the tree's current item and not on the clicked position, which only places the popup.
// Items outside the favourites get no popup.
void RecentFavourites::rightButtonUp(const QPoint& position)
{
    QTreeWidgetItem* selected = m_tree.currentItem();
    if (!selected)
        return;
    if (NavTreeView::keyOf(selected) == FavRootKey)
        sfShowMenuFav(position, true);
    else if (m_tree.parentKeyOf(selected) == FavRootKey)
        sfShowMenuFav(position, false);
}

// Shows the popup and waits for the choice, then changes the tree and saves once at the end,
// however many entries went.
void RecentFavourites::sfShowMenuFav(const QPoint& position, bool isRoot)
{
    PopupMenu menu;
    menu.setOwnerWindow(m_tree.viewport());
    menu.AddItem(QStringLiteral("删除收藏"), QString(), 0, 0, -1, false, true, QStringLiteral("mnuDelete"));
    menu.AddItem(QStringLiteral("清空收藏夹"), QString(), 0, 0, -1, false, true, QStringLiteral("mnuClear"));
    menu.setEnabled(menu.KeyIndex(QStringLiteral("mnuDelete")), !isRoot);
    // The position is scaled by 15 units to the pixel, so (10, 20) is passed as (150, 300).
    const int chosen = menu.ShowAt(position.x() * 15, position.y() * 15);
    bool changed = false;
    // Zero counts as no choice. Testing it first keeps a closed popup from matching an item whose
    // key lookup gave 0.
    if (chosen != 0 && chosen == menu.KeyIndex(QStringLiteral("mnuDelete"))) {
        // The selection is read again after the popup has closed, and the parent is tested again,
        // so a root or a menu group is not removed here.
        QTreeWidgetItem* selected = m_tree.currentItem();
        if (selected && m_tree.parentKeyOf(selected) == FavRootKey) {
            m_tree.Remove(selected);
            changed = true;
        }
    } else if (chosen != 0 && chosen == menu.KeyIndex(QStringLiteral("mnuClear"))) {
        // The first child is removed until none is left; the root stays and can take new
        // favourites.
        QTreeWidgetItem* root = m_tree.node(FavRootKey);
        while (root && root->childCount() > 0) {
            m_tree.Remove(root->child(0));
            changed = true;
        }
    }
    // A removal is kept, so that the entry does not come back with the next build of the tree.
    if (changed)
        SaveFavourites();
    menu.Clear();
}

// Accepts just pilots of the pilot page, told by class and object name; a null or foreign source
// fails the cast and is ignored. The pilot's Tag becomes the menu code.
void RecentFavourites::controlDropped(QWidget* source)
{
    auto* pilot = qobject_cast<Pilot_S*>(source);
    if (!pilot || !pilot->objectName().startsWith(QLatin1String("jqPilot(")))
        return;
    AddFavourite(pilot->Tag(), pilot->Caption());
}

#include "moc_RecentFavourites.cpp"
