#pragma once

#include <QString>

class QObject;
class QWidget;
class SystemObject;

// What the editor event relay needs of the window that hosts editors: the main window with its
// tabs, or a separate host window with its one editor.
class EditorEventHost
{
public:
    virtual ~EditorEventHost() = default;

    virtual SystemObject* hostSystem() = 0;
    virtual bool isMainHost() const = 0;
    // The window that separate host windows opened from here belong to.
    virtual QWidget* ownerWindow() = 0;

    // "message": a status text of the editor that raised it.
    virtual void showStatusText(QObject* sender, const QString& text) = 0;
    // "unload": the editor that raised it asks to be removed (flag true) or withdraws (false).
    virtual void editorUnload(QObject* sender, bool flag) = 0;
    // The wait notice while a program opens in another window; a separate host window has none.
    virtual void showWait(const QString&) {}
    virtual void hideWait() {}
    // After a new record was opened from here ("filenew").
    virtual void afterFileNew() {}
};
