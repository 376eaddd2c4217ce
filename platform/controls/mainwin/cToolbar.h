#pragma once

#include "MainWinControl.h"

#include <QList>
#include <QPixmap>
#include <QPointer>

class QAbstractButton;
class QAction;
class QMenu;

// A row of buttons, in two uses. As a button toolbar it shows the buttons added with AddButton,
// pictures taken by number from its image list. As a menu bar (CreateFromMenu) it shows one
// button per top-level entry of a menu and drops that entry's sub-menu down under it; it follows
// the menu when entries are hidden, disabled or renamed later.
//
// Buttons are numbered from 0 in the order they were added. A click raises ButtonClick with the
// number. Buttons that the toolbar's width cuts off are offered by ShowHiddenItems.
class cToolbar : public MainWinControl
{
    Q_OBJECT
    Q_PROPERTY(int DrawStyle READ DrawStyle WRITE setDrawStyle)

public:
    enum ButtonKind { ButtonNormal = 0, ButtonSeparator = 1, ButtonCheck = 2 };
    enum Style { StyleFlat = 1, StyleRaised = 2 };

    explicit cToolbar(QWidget* parent = nullptr);
    ~cToolbar() override;

    // Picture size in pixels; captions shown, beside (else under) the pictures; tooltips shown.
    Q_INVOKABLE void CreateToolbar(int IconSize = 16, bool ShowCaptions = true, bool CaptionsBesideIcons = true,
                                   bool ToolTips = true);
    // 1 flat buttons that show a frame under the mouse only, 2 framed buttons.
    int DrawStyle() const { return m_drawStyle; }
    void setDrawStyle(int style);
    // The pictures that AddButton's Image numbers (from 0) pick.
    void SetImageList(const QList<QPixmap>& Images);
    int ImageCount() const { return int(m_images.size()); }

    // The new button's number, or -1 when another button has the key (keys compare without
    // regard to case; several buttons may have no key). Image -1 shows no picture.
    Q_INVOKABLE int AddButton(const QString& Key, const QString& ToolTip = QString(), int Image = -1,
                              const QString& Caption = QString(), int Kind = ButtonNormal);
    // Replaces the buttons by the top-level entries of Menu, each keyed by its action's
    // objectName. The menu stays its owner's.
    Q_INVOKABLE void CreateFromMenu(QMenu* Menu);
    // Removes every button and lets go of the menu.
    Q_INVOKABLE void DestroyToolbar();

    Q_INVOKABLE int ButtonCount() const { return int(m_entries.size()); }
    Q_INVOKABLE QString ButtonKey(int Index) const;
    Q_INVOKABLE int ButtonIndex(const QString& Key) const;
    Q_INVOKABLE QString ButtonCaption(int Index) const;
    Q_INVOKABLE void SetButtonCaption(int Index, const QString& Caption);
    Q_INVOKABLE bool ButtonVisible(int Index) const;
    Q_INVOKABLE void SetButtonVisible(int Index, bool Visible);
    Q_INVOKABLE bool ButtonEnabled(int Index) const;
    Q_INVOKABLE void SetButtonEnabled(int Index, bool Enabled);
    Q_INVOKABLE bool ButtonChecked(int Index) const;
    Q_INVOKABLE void SetButtonChecked(int Index, bool Checked);

    // Drops down the buttons that do not fit, at a point of the screen in pixels.
    Q_INVOKABLE void ShowHiddenItems(int X, int Y);

    // Pixels the toolbar needs to show all its visible buttons.
    Q_INVOKABLE int ToolbarWidth() const;
    Q_INVOKABLE int ToolbarHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAbstractButton* button(int index) const;
    // Numbers of the visible buttons that the current width cuts off.
    QList<int> hiddenButtons() const;
    // The list of the cut-off buttons; made on first use.
    QMenu* hiddenItemsMenu() const;

signals:
    void ButtonClick(int Index);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Entry
    {
        QString key;
        QString caption;
        QString toolTip;
        int image = -1;
        int kind = ButtonNormal;
        bool visible = true;
        bool cut = false;
        QWidget* widget = nullptr;
        QPointer<QAction> action;
    };

    const Entry* entry(int index) const;
    QAbstractButton* entryButton(int index) const;
    void addEntry(Entry entry);
    void styleButton(Entry& entry);
    void clicked(int index);
    void syncFromMenu();
    void rebuildFromMenu();
    int spacing() const { return 1; }
    void layoutButtons();
    void requestLayout();
    void flushLayout() const;

    QList<Entry> m_entries;
    QList<QPixmap> m_images;
    QPointer<QMenu> m_menu;
    mutable QMenu* m_overflow = nullptr;
    int m_iconSize = 16;
    bool m_showCaptions = true;
    bool m_captionsBeside = true;
    bool m_toolTips = true;
    int m_drawStyle = StyleFlat;
    bool m_layoutPending = false;
};
