#pragma once

#include "AppInfo.h"
#include "Database.h"
#include "NavContainer.h"
#include "NavPanel.h"
#include "Navigation.h"
#include "NavigationHost.h"
#include "SystemObject.h"
#include "clsRecent.h"

#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

// A small main window for the navigation's tests: the side bar with its pane, the menu holder,
// the pilot area and the report pane, a recent list, and an OpenMenu that does what the main
// window's does as far as the navigation sees it (recent list for programs opened from the tree,
// pilot page and report pane for menu groups). Every call is recorded.
class TestNavigationHost : public NavigationHost
{
public:
    struct Opened
    {
        QString code;
        bool refreshRecent;
    };

    explicit TestNavigationHost(SystemObject& system) : m_system(system)
    {
        window.resize(900, 600);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        menuHolder = new QWidget(&window);
        menuHolder->setObjectName(QStringLiteral("picMenuHolder"));
        layout->addWidget(menuHolder);
        auto* body = new QWidget(&window);
        layout->addWidget(body, 1);
        panel = new NavPanel(body);
        panel->setObjectName(QStringLiteral("NavPanel"));
        panel->setGeometry(0, 0, 220, 560);
        container = new NavContainer(panel);
        container->setObjectName(QStringLiteral("NavContainer"));
        pilot = new QWidget(body);
        pilot->setObjectName(QStringLiteral("pilotHolder"));
        pilot->setGeometry(230, 0, 500, 560);
        report = new QWidget(body);
        report->setObjectName(QStringLiteral("PicRpt"));
        report->setGeometry(740, 0, 160, 560);
        nav = std::make_unique<Navigation>(*this, system);
    }

    // Adds side-bar groups (each showing the pane) and makes the first active without building.
    void addGroups(const QStringList& captions)
    {
        for (const QString& caption : captions)
            panel->Groups()->Add(caption, caption, QPixmap(), container);
    }
    void activate(const QString& caption)
    {
        panel->setSelectedGroup(panel->Groups()->Item(caption));
        nav->ActiveItemChanged(caption);
    }

    bool OpenMenu(const QString& menuCode, bool& inWindow, bool refreshRecent) override
    {
        opened.push_back({menuCode, refreshRecent});
        if (opening)
            opening(menuCode);
        Recordset row = m_system.Database()
                            ->Command(QStringLiteral("SELECT menuname, menuIsmx FROM xt_menu WHERE menucode = :c"))
                            .bind(QStringLiteral(":c"), menuCode)
                            .Recordset();
        if (!row.isValid() || row.IsEmpty())
            return false;
        row.MoveFirst();
        if (row.Fields(QStringLiteral("menuIsmx")).toInt() == 1) {
            inWindow = opensInWindow;
            if (nav->tvTreeView()->isVisible() && refreshRecent) {
                recent.AddItem(row.Fields(QStringLiteral("menuname")).toString(), menuCode);
                nav->ResetRecent();
            }
            return true;
        }
        nav->LoadPilotPage(menuCode);
        nav->FillReportPane(menuCode);
        return true;
    }
    QWidget* hostWindow() override { return &window; }
    NavPanel* navPanel() override { return panel; }
    NavContainer* navContainer() override { return container; }
    QWidget* picMenuHolder() override { return menuHolder; }
    QWidget* pilotHolder() override { return pilot; }
    QWidget* reportHolder() override { return report; }
    clsRecent& recentList() override { return recent; }
    int buttonSep() const override { return 150; }
    int buttonLineSep() const override { return 120; }
    QRect buttonTemplate() const override { return templateRect; }
    void menuItemClicked(int itemNumber) override { menuClicks << itemNumber; }
    void toolbarButtonClicked(int index) override { toolbarClicks << index; }

    QStringList openedCodes() const
    {
        QStringList codes;
        for (const Opened& o : opened)
            codes << o.code;
        return codes;
    }

    QWidget window;
    QWidget* menuHolder;
    NavPanel* panel;
    NavContainer* container;
    QWidget* pilot;
    QWidget* report;
    clsRecent recent;
    bool opensInWindow = false;
    QRect templateRect{60, 60, 2700, 450};  // twips
    std::vector<Opened> opened;
    // What the main window shows for a code being opened (a list over the start page), when given.
    std::function<void(const QString&)> opening;
    QList<int> menuClicks;
    QList<int> toolbarClicks;
    std::unique_ptr<Navigation> nav;

private:
    SystemObject& m_system;
};
