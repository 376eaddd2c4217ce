#pragma once

#include "MenuExec.h"

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QStringList>

// Answers pop-up menus without showing them: chooses the visible, enabled action whose text is
// the queued choice (anywhere in the menu tree; none chosen when empty or missing), and keeps a
// picture of the menu as it would have been shown.
class ScriptedMenu
{
public:
    explicit ScriptedMenu(const QString& choice = QString()) : m_choice(choice)
    {
        MenuExec::setHook([this](QMenu& menu, const QPoint& at) {
            ++shownCount;
            position = at;
            shown = describe(menu);
            return find(menu, m_choice);
        });
    }
    ~ScriptedMenu() { MenuExec::setHook({}); }
    ScriptedMenu(const ScriptedMenu&) = delete;
    ScriptedMenu& operator=(const ScriptedMenu&) = delete;

    void choose(const QString& text) { m_choice = text; }

    // One line per visible action: sub-menu entries indented, "-" for a separator, "[x] " in
    // front of a checked entry, " (off)" after a disabled one.
    static QStringList describe(const QMenu& menu, const QString& indent = QString())
    {
        QStringList lines;
        for (QAction* action : menu.actions()) {
            if (!action->isVisible())
                continue;
            if (action->isSeparator()) {
                lines << indent + QStringLiteral("-");
                continue;
            }
            lines << indent + (action->isChecked() ? QStringLiteral("[x] ") : QString()) + action->text()
                         + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
            if (action->menu())
                lines << describe(*action->menu(), indent + QStringLiteral("  "));
        }
        return lines;
    }

    QStringList shown;
    QPoint position;
    int shownCount = 0;

private:
    static QAction* find(const QMenu& menu, const QString& text)
    {
        if (text.isEmpty())
            return nullptr;
        for (QAction* action : menu.actions()) {
            if (!action->isVisible() || !action->isEnabled())
                continue;
            if (action->menu()) {
                if (QAction* inner = find(*action->menu(), text))
                    return inner;
            } else if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }

    QString m_choice;
};
