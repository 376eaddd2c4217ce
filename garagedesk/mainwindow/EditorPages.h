#pragma once

#include "SystemObject.h"
#include "EditorComponents.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class ParameterCollection;
class VsTab;
class jqVSTabCtl;
class QWidget;

// The pages of the main window: one per program opened in a tab, each a holder with the program's
// editor and a tab keyed "<menu code>-<page number>". The first tab is the start page, which shows
// the navigation page. Page numbers count up from 1 and are never used twice.
class EditorPages : public QObject
{
    Q_OBJECT

public:
    EditorPages(QWidget* panel, jqVSTabCtl* tabs, QWidget* picTable, QWidget* holderTemplate, SystemObject* system,
                QObject* parent = nullptr);

    // Every event of every editor goes here, with the editor that raised it.
    void setEventHandler(EditorComponents::EventHandler handler) { m_events = std::move(handler); }
    // Told whenever the active holder changes, so that the layout can fit it.
    void setHolderChanged(std::function<void()> handler) { m_holderChanged = std::move(handler); }
    // Told whenever another page comes to the front (0: the start page), a new one included.
    void setFrontChanged(std::function<void(int page)> handler) { m_frontChanged = std::move(handler); }

    // What the main window shows for a page while it is in front (page 0: the start page): where
    // it was opened from, and the last status text of its editor.
    void setLocation(int page, const QString& text);
    QString location(int page) const;
    void setStatusText(int page, const QString& text);
    QString statusText(int page) const;

    // A new page in front for the menu item; its number.
    int newPage(const QString& menuCode, const QString& caption);
    // Creates and starts the editor of the program on the active page. False when the type has no
    // editor, the editor could not be created or started, or it asked to go while starting;
    // *reason then holds what the caller still has to tell the user (empty when told already).
    bool CreateEditor(int ProgID, int ProgType, const QString& MenuName, ParameterCollection* parameters,
                      QString* reason);
    // Removes a page with its editor, holder and tab (a page that is gone is left alone).
    void removePage(int page);
    // Brings the first open tab of the menu code forward; false when it has none.
    bool bringForward(const QString& menuCode);
    // Shows the start page in front.
    void showStartPage();
    // Clears and removes every editor; the holders and tabs stay for the closing window.
    bool ClearControl();
    // Before the window closes: each page with unsaved changes comes to the front and settles
    // them with the user, in the order of the tabs. False at the first page that has to stay,
    // which is left in front.
    bool queryClose();
    // Brings the page's tab forward.
    void showPage(int page);

    void jqVSTab_Activated(VsTab* Tab);
    void jqVSTab_Deactivated(VsTab* Tab);

    int activeHolderIndex() const { return m_active; }
    QWidget* activeHolder() const;
    QWidget* holder(int page) const;
    QWidget* editor(int page) const;
    QWidget* moControl() const { return m_moControl; }
    int pageOf(const QObject* editor) const;
    bool isStarting(int page) const { return page != 0 && m_starting == page; }
    bool EditorUnloaded(int page) const { return m_pages.value(page).unloaded; }
    void setEditorUnloaded(int page, bool unloaded);
    int pageCount() const { return int(m_pages.size()); }
    QList<int> pages() const { return m_pages.keys(); }
    // The business forms inside the editors, in the order of the pages.
    QList<QObject*> forms() const;
    jqVSTabCtl* tabs() const { return m_tabs; }

private:
    struct Page
    {
        QString menuCode;
        QPointer<QWidget> holder;
        QPointer<QWidget> editor;
        bool unloaded = false;
        QString location;
        QString statusText;
    };
    int pageAt(int position) const;
    // Hides every page but `page` (0: the start page); shows and raises that one when asked.
    void showOnly(int page, bool showIt);
    void setActive(int page);
    void frontChanged(int page);

    QWidget* m_panel;
    jqVSTabCtl* m_tabs;
    QWidget* m_picTable;
    QWidget* m_template;
    QPointer<SystemObject> m_system;
    QMap<int, Page> m_pages;
    int m_counter = 0;
    int m_active = 0;
    int m_starting = 0;      // the page whose editor is in its Ux_Init
    QList<QVariantList> m_startReports;  // the errmessage events of that editor while starting
    QPointer<QWidget> m_moControl;
    EditorComponents::EventHandler m_events;
    std::function<void()> m_holderChanged;
    std::function<void(int)> m_frontChanged;
    QString m_startLocation;
};
