#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

// A pop-up menu of items addressed by their 1-based index or by their key. Items form a tree by
// their parent index (0 = top level); an item with children drops down its sub-menu. Every item
// keeps the texts and numbers its owner gave it (tag, item data, three info texts) for the click
// handler to read back.
//
// The menu is also a live QMenu (menu()) that a menu bar can present: it follows later changes of
// captions, check marks, visibility and enabled states. A choice made there or through ShowAt
// raises Click with the item's index. The sub-menus below the top-level items' own are made when
// the menu that holds them is about to show (ShowAt makes them all first).
class PopupMenu : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(bool OfficeXPStyle READ OfficeXPStyle WRITE setOfficeXPStyle)
    Q_PROPERTY(bool HideInfrequentlyUsed READ HideInfrequentlyUsed WRITE setHideInfrequentlyUsed)

public:
    explicit PopupMenu(QObject* parent = nullptr);
    ~PopupMenu() override;

    // The window the menu belongs to: ShowAt positions are in its coordinates.
    QWidget* OwnerWindow() const { return m_owner; }
    void setOwnerWindow(QWidget* owner) { m_owner = owner; }
    bool OfficeXPStyle() const { return m_officeXP; }
    void setOfficeXPStyle(bool on);
    // While on, items added with a non-zero `infrequent` field are not shown.
    bool HideInfrequentlyUsed() const { return m_hideInfrequent; }
    void setHideInfrequentlyUsed(bool on);
    // Icons by the 0-based number that AddItem's `icon` names; -1 or a number past the end: none.
    QList<QIcon> ImageList() const { return m_images; }
    void setImageList(const QList<QIcon>& icons);

    // Adds an item as the last child of `parent` and answers its index. A caption of "-" makes
    // a separator. A parent index that names no item puts the item at the top level.
    int AddItem(const QString& caption, const QString& tag = QString(), int itemData = 0, int parent = 0,
                int icon = -1, bool checked = false, bool enabled = true, const QString& key = QString(),
                const QString& info1 = QString(), const QString& info2 = QString(),
                const QString& info3 = QString(), bool visible = true, int infrequent = 0);
    // Adds an item in front of the item keyed `beforeKey`, under the same parent; the items from
    // there on move up one index. Without such an item it is added at the end of the top level.
    int InsertItem(const QString& caption, const QString& beforeKey, const QString& tag = QString(),
                   int itemData = 0, int icon = -1, bool checked = false, bool enabled = true,
                   const QString& key = QString(), const QString& info1 = QString(),
                   const QString& info2 = QString(), const QString& info3 = QString(), bool visible = true,
                   int infrequent = 0);
    // Shorthand for the many menus that give only a caption and a key.
    int addItem(const QString& caption, const QString& key, int parent = 0);
    void Clear();

    int Count() const { return int(m_items.size()); }
    // Keys compare without regard to case; 0 when no item has the key (or the key is empty).
    int IndexForKey(const QString& key) const;
    int KeyIndex(const QString& key) const { return IndexForKey(key); }
    // A text holding an item's index in plain decimal ("3") answers that index; any other text
    // ("0101", "mnuHelp") is taken as a key.
    int IndexOf(const QString& keyOrIndex) const;
    int ChildCount(int index) const;
    int ChildCount(const QString& key) const { return ChildCount(IndexForKey(key)); }

    // Item fields by index. Reading an index that names no item gives an empty value; writing
    // one changes nothing.
    int ItemParent(int index) const;
    QString ItemCaption(int index) const;
    void setItemCaption(int index, const QString& caption);
    QString ItemKey(int index) const;
    QString ItemTag(int index) const;
    int ItemData(int index) const;
    int ItemIcon(int index) const;
    QString ItemInfo1(int index) const;
    QString ItemInfo(int index) const { return ItemInfo1(index); }
    QString ItemInfo2(int index) const;
    QString ItemInfo3(int index) const;
    bool ItemVisible(int index) const;
    void setItemVisible(int index, bool visible);
    bool ItemChecked(int index) const;
    void setItemChecked(int index, bool checked);
    bool Checked(int index) const { return ItemChecked(index); }
    void setChecked(int index, bool checked) { setItemChecked(index, checked); }
    bool Enabled(int index) const;
    void setEnabled(int index, bool enabled);

    // Shows the top-level items as a pop-up at (x, y), twips in the owner window's coordinates
    // (the screen's without an owner), and answers the index of the chosen item; 0 when the menu
    // was dismissed. A choice also raises Click.
    int ShowAt(int x, int y);

    // The live menu of the top-level items; it stays the pop-up menu's.
    QMenu* menu() const { return m_root.get(); }

signals:
    void Click(int ItemNumber);

private:
    struct Item
    {
        quint64 id = 0;
        quint64 parentId = 0;
        QString caption;
        QString tag;
        int itemData = 0;
        int icon = -1;
        bool checked = false;
        bool enabled = true;
        QString key;
        QString info1;
        QString info2;
        QString info3;
        bool visible = true;
        int infrequent = 0;
        QAction* action = nullptr;
        QMenu* subMenu = nullptr;
    };

    static Item makeItem(const QString& caption, const QString& tag, int itemData, int icon, bool checked,
                         bool enabled, const QString& key, const QString& info1, const QString& info2,
                         const QString& info3, bool visible, int infrequent);
    const Item* itemAt(int index) const;
    Item* itemAt(int index, const char* member);
    template <typename T>
    T field(int index, T Item::*member, const T& none) const;
    template <typename T>
    void setField(int index, T Item::*member, const T& value, const char* name);
    int raiseClick(QAction* action);
    int raiseClick(quint64 id);
    int indexOfId(quint64 id) const;
    int insertItem(int position, Item item);
    QMenu* menuFor(quint64 parentId);
    void makeSubMenu(Item& parent);
    // The sub-menus not made yet of the items under parentId (of every item: nullopt).
    void makeSubMenus(std::optional<quint64> parentId);
    void syncAction(const Item& item);
    void onTriggered(quint64 id);

    std::unique_ptr<QMenu> m_root;
    QList<Item> m_items;
    QHash<quint64, int> m_positions;  // id → 0-based position, kept up to date on insert
    QHash<QString, QList<quint64>> m_byKey;  // lower-case ASCII key → ids of the items with it
    bool m_otherKeys = false;                 // an item has a key beyond ASCII: keys are searched
    quint64 m_nextId = 1;
    QPointer<QWidget> m_owner;
    QList<QIcon> m_images;
    bool m_officeXP = false;
    bool m_hideInfrequent = false;
    bool m_showing = false;
};
