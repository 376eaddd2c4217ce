#include "Navigation.h"

#include "NavigationHost.h"

#include "NavContainer.h"

#include <QTreeWidget>

struct Navigation::Impl
{
    Impl(NavigationHost& h, SystemObject& s) : host(h), system(s) {}
    NavigationHost& host;
    SystemObject& system;
    QPointer<QTreeWidget> tree;
};

Navigation::Navigation(NavigationHost& host, SystemObject& system, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>(host, system))
{
}

Navigation::~Navigation() = default;

bool Navigation::BuildMenuBar(const QString&, bool) { return true; }
PopupMenu* Navigation::menu() { return nullptr; }
cReBar* Navigation::reBar() { return nullptr; }
cToolbar* Navigation::toolbar() { return nullptr; }
void Navigation::picMenuHolder_Resize() {}
void Navigation::ReleaseMenuBar() {}
QPixmap Navigation::FetchMenuIcon(const QString&, int) { return {}; }
void Navigation::ActiveItemChanged(const QString&) {}
QTreeWidget* Navigation::tvTreeView()
{
    if (!d->tree) {
        d->tree = new QTreeWidget(d->host.navContainer());
        d->tree->setObjectName(QStringLiteral("tvTreeView"));
        d->tree->hide();
    }
    return d->tree;
}
void Navigation::ResetRecent() {}
bool Navigation::LoadPilotPage(const QString&) { return false; }
bool Navigation::FillReportPane(const QString&) { return false; }
QStringList Navigation::moduleGroups() { return {}; }
