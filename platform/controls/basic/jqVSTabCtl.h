#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QTabBar;
class VsTab;
class VsTabCollection;

// A strip of tabs over pages that its owner shows and hides. When the user picks a tab (mouse or
// keys) the strip raises Deactivated for the tab that goes back, Activated for the one that comes
// forward, then TabClick; a click on the selected tab raises TabClick only. Tabs added by the
// program raise nothing. Keys while the strip has the focus: Left and Right, Home and End,
// Ctrl+Tab and Ctrl+Shift+Tab (wrapping), Ctrl+PgDown and Ctrl+PgUp.
class jqVSTabCtl : public QWidget
{
    Q_OBJECT

public:
    explicit jqVSTabCtl(QWidget* parent = nullptr);
    ~jqVSTabCtl() override;

    VsTabCollection* Tabs() const { return m_collection; }
    VsTab* SelectedTab() const;

    // Paints the strip at once.
    Q_INVOKABLE void Refresh();
    Q_INVOKABLE QString typeName() const { return QStringLiteral("JQVSTABCTL"); }

    QTabBar* tabBar() const { return m_bar; }

signals:
    void Activated(VsTab* Tab);
    void Deactivated(VsTab* Tab);
    void TabClick(VsTab* Tab);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class VsTab;
    friend class VsTabCollection;

    VsTab* addTab(const QString& caption, const QString& key, bool select);
    VsTab* findTab(const QString& key) const;
    bool removeTab(int index);
    void clearTabs();
    int indexOf(const VsTab* tab) const { return int(m_tabs.indexOf(const_cast<VsTab*>(tab))); }
    void moveTab(VsTab* tab, int index);
    void selectTab(VsTab* tab);
    void tabChanged(VsTab* tab);
    void userPicked(int index);
    void pickByKey(int index);

    QTabBar* m_bar;
    VsTabCollection* m_collection;
    QList<VsTab*> m_tabs;
    VsTab* m_current = nullptr;
    int m_programmatic = 0;
};
