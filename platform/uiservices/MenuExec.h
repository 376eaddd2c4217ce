#pragma once

#include <QPoint>

#include <functional>

class QAction;
class QMenu;

// Runs the pop-up menus of the platform (PopupMenu, ToolMenu). QMenu::exec blocks until the user
// chooses, so tests install a hook that receives the menu as it would be shown and answers the
// action it "chose" (nullptr for none) without any event loop.
class MenuExec
{
public:
    using Hook = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;

    // The chosen action, or nullptr when the menu was dismissed.
    static QAction* exec(QMenu& menu, const QPoint& globalPos);

    // An empty hook restores the real menu.
    static void setHook(Hook hook);
    static bool hasHook();
};
