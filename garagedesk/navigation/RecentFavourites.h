#pragma once

#include <QObject>
#include <QString>

class NavTreeView;
class NavigationHost;
class SystemObject;
class QPoint;
class QWidget;

// The two roots of the navigation tree that lead back to menu items: "最近常用单据" (TRec), the
// programs opened last from the current side-bar group (the host's recent list, at most five,
// kept per account set in <temp>/mode/<set>/<group>.mod), and "收藏夹" (TFav), the favourites of
// the installation (<temp>/mode/Fav.fav). An entry's key is its root's key followed by the menu code.
//
// Favourites are added by dropping a pilot on the tree and removed through the popup on the
// favourites root or an entry; every change is written to the file at once.
class RecentFavourites : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxRecent = 5;

    RecentFavourites(NavigationHost& host, SystemObject& system, NavTreeView& tree, QObject* parent = nullptr);

    // Saves the previous group's list, builds the recent root and loads the group's file. Throws
    // NavFailure when the root cannot be added (a node of the tree already has its key).
    void LoadRecentNode(const QString& group);
    // Refills the recent root from the host's recent list, newest first.
    void ResetRecent();
    void LoadFavourites();
    void AddFavourite(const QString& menuCode, const QString& caption);
    bool SaveFavourites();
    // The popup of the favourites: delete the selected entry (not on the root) or clear them all.
    void sfShowMenuFav(const QPoint& position, bool isRoot);

    // <temp>/mode/<set>/<group>.mod (SetMemory::recentFolder): the documents opened in one set are
    // not another's, and the group caption is reduced to a plain file name. A list an older build
    // kept in <temp>/mode itself is carried to its set at the start, not read from there.
    static QString recentFile(const SystemObject& system, const QString& group);
    QString currentRecentFile() const { return m_currentFile; }

private:
    void rightButtonUp(const QPoint& position);
    void controlDropped(QWidget* source);
    QString modeFolder() const;

    NavigationHost& m_host;
    SystemObject& m_system;
    NavTreeView& m_tree;
    QString m_currentFile;
};
