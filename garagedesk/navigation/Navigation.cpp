/*
 * Passes the main window's calls on to the parts held in Impl, which share one host and one system
 * object. The choice between tree and group buttons is made here, and menu pictures and module
 * groups are read here from the database. In these reads a missing connection gives null pictures
 * or an empty list, and a failed query gives the same after its error is logged.
 */
#include "Navigation.h"

#include "AppInfo.h"
#include "Database.h"
#include "GroupButtons.h"
#include "Logging.h"
#include "MenuBar.h"
#include "MenuIcons.h"
#include "MenuRows.h"
#include "NavFailure.h"
#include "NavHelpers.h"
#include "NavTree.h"
#include "NavTreeView.h"
#include "NavigationHost.h"
#include "PilotPage.h"
#include "RecentFavourites.h"
#include "ReportPane.h"
#include "SystemObject.h"

#include <QHash>

struct Navigation::Impl
{
    // Members are built in the order they are declared, and tree takes a reference to buttons, so
    // buttons has to stay before it. A part with owner as its QObject parent, such as PilotPage,
    // is destroyed with d before Navigation's QObject base deletes its children, so it is not
    // deleted twice.
    Impl(NavigationHost& h, SystemObject& s, Navigation* owner)
        : host(h), system(s), buttons(h, s, owner), tree(h, s, buttons, owner), pilot(h, s, owner),
          reports(h, s, owner), menuBar(h, s, owner)
    {
    }
    NavigationHost& host;
    SystemObject& system;
    GroupButtons buttons;
    NavTree tree;
    PilotPage pilot;
    ReportPane reports;
    MenuBar menuBar;
};

Navigation::Navigation(NavigationHost& host, SystemObject& system, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>(host, system, this))
{
    // The returned controls are not needed here; pageWidget, for one, creates the pilot page on
    // its first call, so it exists before a page is loaded.
    d->buttons.templateButton();
    d->pilot.pageWidget();
    d->reports.heading();
}

// Defined here because unique_ptr can delete Impl only where the type is complete.
Navigation::~Navigation() = default;

bool Navigation::BuildMenuBar(const QString& moduleCode, bool flag)
{
    return d->menuBar.BuildMenuBar(moduleCode, flag);
}

PopupMenu* Navigation::menu()
{
    return d->menuBar.menu();
}

cReBar* Navigation::reBar()
{
    return d->menuBar.reBar();
}

cToolbar* Navigation::toolbar()
{
    return d->menuBar.toolbar();
}

void Navigation::picMenuHolder_Resize()
{
    d->menuBar.picMenuHolder_Resize();
}

void Navigation::ReleaseMenuBar()
{
    d->menuBar.ReleaseMenuBar();
}

QPixmap Navigation::FetchMenuIcon(const QString& menuCode, int iconType)
{
    Database* db = d->system.Database();
    if (!db)
        return {};
    try {
        return MenuIcons::fetch(*db, d->system.AppInfo() ? d->system.AppInfo()->TempPath() : QString(), menuCode,
                                iconType);
    } catch (const NavFailure& failure) {
        Log(failure.description, LogLevelError);
        return {};
    }
}

QList<QPixmap> Navigation::FetchMenuIcons(const QStringList& menuCodes, int iconType)
{
    // Filled with null pictures from the start, so every return gives one entry per code and
    // callers can index by the code's position.
    QList<QPixmap> pictures(menuCodes.size());
    Database* db = d->system.Database();
    if (!db || menuCodes.isEmpty())
        return pictures;
    const QString tempPath = d->system.AppInfo() ? d->system.AppInfo()->TempPath() : QString();
    Recordset rows = MenuRows(*db, QString()).pilotRows(menuCodes, iconType);
    if (!rows.isValid()) {
        Log(db->Errors().Description(), LogLevelError);
        return pictures;
    }
    // A code's first row counts, as for a single code; one that cannot be shown stays empty.
    QHash<QString, QPixmap> byCode;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QString code = rows.Fields(QStringLiteral("menuCode")).toString();
        if (byCode.contains(code))
            continue;
        QPixmap picture;
        try {
            picture = MenuIcons::fromRow(rows, tempPath);
        } catch (const NavFailure& failure) {
            Log(failure.description, LogLevelError);
        }
        // Entered after a failure too, so that a later row of the same code does not replace the
        // first.
        byCode.insert(code, picture);
    }
    // Back to the caller's order: a code asked for twice gets its picture twice, and a code
    // without a row gets a null one.
    for (qsizetype i = 0; i < menuCodes.size(); ++i)
        pictures[i] = byCode.value(menuCodes.at(i));
    return pictures;
}

void Navigation::ActiveItemChanged(const QString& groupCaption)
{
    // Asked again at every group change; a non-empty layout file name selects the buttons.
    if (!GroupButtons::layoutFile(d->system).isEmpty()) {
        d->tree.tree()->hide();
        d->buttons.BuildGroupButtons(groupCaption);
    } else {
        d->tree.BuildNavTree(groupCaption);
    }
}

QTreeWidget* Navigation::tvTreeView()
{
    return d->tree.tree();
}

void Navigation::ResetRecent()
{
    d->tree.recent().ResetRecent();
}

bool Navigation::LoadPilotPage(const QString& menuCode)
{
    return d->pilot.LoadPilotPage(menuCode);
}

bool Navigation::FillReportPane(const QString& menuCode)
{
    return d->reports.FillReportPane(menuCode);
}

QList<Navigation::ModuleGroup> Navigation::moduleGroupList()
{
    QList<ModuleGroup> groups;
    Database* db = d->system.Database();
    if (!db)
        return groups;
    // Just the first character of the setting is used: when it is empty, "22222" steps in and "2"
    // goes to NumberValue.
    QString scheme = d->system.Setting(QStringLiteral("menubm"), QStringLiteral("system")).Value();
    if (scheme.isEmpty())
        scheme = QStringLiteral("22222");
    Recordset rows = MenuRows(*db, QString()).moduleGroupRows(NavHelpers::NumberValue(scheme.left(1)));
    if (!rows.isValid()) {
        Log(db->Errors().Description(), LogLevelError);
        // Released only after the error text has been read for the log.
        db->ReleaseConnection();
        return groups;
    }
    QStringList seen;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        // Trimmed before the comparison, so rows with "A" and "A " make one group, with the key
        // and menu code of the first row.
        const QString caption = rows.Fields(QStringLiteral("systemcatalog")).toString().trimmed();
        if (seen.contains(caption))
            continue;
        seen << caption;
        groups << ModuleGroup{caption, rows.Fields(QStringLiteral("systemcode")).toString().trimmed(),
                              rows.Fields(QStringLiteral("menucode")).toString().trimmed()};
    }
    return groups;
}

QStringList Navigation::moduleGroups()
{
    QStringList pairs;
    for (const ModuleGroup& group : moduleGroupList())
        pairs << group.caption << group.menuCode;
    return pairs;
}

QString Navigation::RecentFileName(const QString& groupCaption) const
{
    return RecentFavourites::recentFile(d->system, groupCaption);
}

#include "moc_Navigation.cpp"
