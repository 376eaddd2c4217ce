/*
 * Routes every menu through one shared hook, built on first use, and falls back to QMenu::exec
 * while it is empty.
 */
#include "MenuExec.h"

#include <QMenu>

namespace {
MenuExec::Hook& hook()
{
    static MenuExec::Hook h;
    return h;
}
}  // namespace

QAction* MenuExec::exec(QMenu& menu, const QPoint& globalPos)
{
    if (hook())
        return hook()(menu, globalPos);
    return menu.exec(globalPos);
}

void MenuExec::setHook(Hook h) { hook() = std::move(h); }

bool MenuExec::hasHook() { return bool(hook()); }
