#pragma once

#include "MainWinControl.h"
#include "NavGroup.h"
#include "NavGroups.h"

#include <QHash>

class QToolButton;

// The side bar of the main window: a title with the selected group's caption, the selected
// group's container, and one button per visible group at the bottom. The first VisibleItems
// groups get full-width buttons; the others share a strip of small picture buttons below them.
//
// Choosing a group, by a click or by the program setting SelectedGroup (ActiveItem), raises
// ActiveItemChanged; the main window builds the group's navigation there, its first one
// included.
class NavPanel : public MainWinControl
{
    Q_OBJECT
    Q_PROPERTY(NavGroup* SelectedGroup READ SelectedGroup WRITE setSelectedGroup)
    Q_PROPERTY(NavGroup* ActiveItem READ SelectedGroup WRITE setSelectedGroup)
    Q_PROPERTY(int VisibleItems READ VisibleItems WRITE setVisibleItems)
    Q_PROPERTY(bool Redraw READ Redraw WRITE setRedraw)

public:
    explicit NavPanel(QWidget* parent = nullptr);

    Q_INVOKABLE NavGroups* Groups() const { return m_groups; }
    NavGroup* SelectedGroup() const { return m_selected; }
    // A group of another side bar, or a hidden one, is not taken.
    void setSelectedGroup(NavGroup* group);
    NavGroup* ActiveItem() const { return m_selected; }
    void setActiveItem(NavGroup* group) { setSelectedGroup(group); }
    int VisibleItems() const { return m_visibleItems; }
    void setVisibleItems(int count);
    // Off while the main window moves many things at once; the bar lays itself out when it is
    // switched back on.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool redraw);

    QToolButton* groupButton(const NavGroup* group) const { return m_buttons.value(group); }
    QRect containerRect() const;

signals:
    void ActiveItemChanged(NavGroup* Item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addButton(NavGroup* group);
    void removeGroup(NavGroup* group);
    void refreshButton(NavGroup* group);
    void layoutChildren();
    void showContainer();
    int headerHeight() const;

    NavGroups* m_groups;
    NavGroup* m_selected = nullptr;
    QHash<const NavGroup*, QToolButton*> m_buttons;
    int m_visibleItems = 3;
    bool m_redraw = true;
};
