#include "PopupMenu.h"

#include "MenuExec.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QWidget>

#include <algorithm>

namespace {
constexpr double kTwipsPerPixel = 15.0;

// Keys of plain ASCII letters compare without regard to case exactly as their lower-case forms
// do; others are compared one by one.
bool isAscii(const QString& key)
{
    return std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c.unicode() < 128; });
}
const QString kSeparator = QStringLiteral("-");

// A flat, light look with a pale highlight.
const char* const kOfficeXPSheet =
    "QMenu { background: #fcfcf9; border: 1px solid #8a867a; }"
    "QMenu::item { padding: 3px 24px 3px 28px; }"
    "QMenu::item:selected { background: #c1d2ee; color: black; }"
    "QMenu::item:disabled { color: #a0a0a0; }"
    "QMenu::separator { height: 1px; background: #c5c2b8; margin: 2px 4px 2px 28px; }";
}  // namespace

PopupMenu::PopupMenu(QObject* parent) : QObject(parent), m_root(std::make_unique<QMenu>())
{
    m_root->setObjectName(QStringLiteral("PopupMenu"));
}

PopupMenu::~PopupMenu()
{
    // The sub-menus first, then the top-level menu with every action it owns: an action deleted
    // while a menu still lists it sends that menu an event, one for each action.
    for (const Item& item : std::as_const(m_items))
        delete item.subMenu;
    m_items.clear();
    m_root.reset();
}

void PopupMenu::setOfficeXPStyle(bool on)
{
    m_officeXP = on;
    // Setting a sheet again re-styles every menu and item even when it is the same sheet.
    const QString sheet = on ? QString::fromLatin1(kOfficeXPSheet) : QString();
    if (m_root->styleSheet() != sheet)
        m_root->setStyleSheet(sheet);
}

void PopupMenu::setHideInfrequentlyUsed(bool on)
{
    m_hideInfrequent = on;
    for (const Item& item : m_items)
        syncAction(item);
}

void PopupMenu::setImageList(const QList<QIcon>& icons)
{
    m_images = icons;
    for (const Item& item : m_items)
        syncAction(item);
}

int PopupMenu::AddItem(const QString& caption, const QString& tag, int itemData, int parent, int icon, bool checked,
                       bool enabled, const QString& key, const QString& info1, const QString& info2,
                       const QString& info3, bool visible, int infrequent)
{
    Item item = makeItem(caption, tag, itemData, icon, checked, enabled, key, info1, info2, info3, visible, infrequent);
    if (parent != 0) {
        if (const Item* p = itemAt(parent))
            item.parentId = p->id;
        else
            qWarning("PopupMenu.AddItem: no item %d to add \"%s\" under; added at the top level", parent,
                     qPrintable(caption));
    }
    return insertItem(Count(), std::move(item));
}

int PopupMenu::InsertItem(const QString& caption, const QString& beforeKey, const QString& tag, int itemData,
                          int icon, bool checked, bool enabled, const QString& key, const QString& info1,
                          const QString& info2, const QString& info3, bool visible, int infrequent)
{
    Item item = makeItem(caption, tag, itemData, icon, checked, enabled, key, info1, info2, info3, visible, infrequent);
    const int before = IndexForKey(beforeKey);
    if (before == 0)
        return insertItem(Count(), std::move(item));
    item.parentId = m_items[before - 1].parentId;
    return insertItem(before - 1, std::move(item));
}

PopupMenu::Item PopupMenu::makeItem(const QString& caption, const QString& tag, int itemData, int icon, bool checked,
                                    bool enabled, const QString& key, const QString& info1, const QString& info2,
                                    const QString& info3, bool visible, int infrequent)
{
    return Item{.caption = caption,
                .tag = tag,
                .itemData = itemData,
                .icon = icon,
                .checked = checked,
                .enabled = enabled,
                .key = key,
                .info1 = info1,
                .info2 = info2,
                .info3 = info3,
                .visible = visible,
                .infrequent = infrequent};
}

int PopupMenu::addItem(const QString& caption, const QString& key, int parent)
{
    return AddItem(caption, QString(), 0, parent, -1, false, true, key);
}

int PopupMenu::insertItem(int position, Item item)
{
    item.id = m_nextId++;
    item.action = new QAction(m_root.get());
    QAction* action = item.action;
    connect(action, &QAction::triggered, this, [this, id = item.id] { onTriggered(id); });

    // Set up before it joins a menu, so that no change event reaches the menu for each field.
    syncAction(item);
    if (QMenu* menu = menuFor(item.parentId)) {
        // In front of the next sibling in item order, so that the menu shows the items in their
        // index order.
        QAction* nextSibling = nullptr;
        for (int i = position; i < Count(); ++i) {
            if (m_items[i].parentId == item.parentId) {
                nextSibling = m_items[i].action;
                break;
            }
        }
        menu->insertAction(nextSibling, action);
    }

    if (!item.key.isEmpty()) {
        if (isAscii(item.key))
            m_byKey[item.key.toLower()].append(item.id);
        else
            m_otherKeys = true;
    }
    m_items.insert(position, std::move(item));
    for (int i = position; i < Count(); ++i)
        m_positions.insert(m_items[i].id, i);
    return position + 1;
}

QMenu* PopupMenu::menuFor(quint64 parentId)
{
    if (parentId == 0)
        return m_root.get();
    Item& parent = m_items[indexOfId(parentId)];
    if (!parent.subMenu) {
        // A top-level item's sub-menu is made with its first child: a menu bar drops it down
        // directly. Deeper ones are made when the menu that holds their item is about to show
        // (or now, while it shows), since most of them are never opened.
        const QMenu* holder = parent.parentId == 0 ? m_root.get() : m_items[indexOfId(parent.parentId)].subMenu;
        if (parent.parentId == 0 || (holder && holder->isVisible()))
            makeSubMenu(parent);
    }
    return parent.subMenu;
}

void PopupMenu::makeSubMenu(Item& parent)
{
    auto* menu = new QMenu(m_root.get());
    menu->setObjectName(parent.key);
    for (const Item& child : std::as_const(m_items)) {
        if (child.parentId == parent.id)
            menu->addAction(child.action);
    }
    connect(menu, &QMenu::aboutToShow, this, [this, id = parent.id] { makeSubMenus(id); });
    parent.subMenu = menu;
    parent.action->setMenu(menu);
    syncAction(parent);
}

void PopupMenu::makeSubMenus(std::optional<quint64> parentId)
{
    QSet<quint64> parents;
    for (const Item& item : std::as_const(m_items))
        parents.insert(item.parentId);
    for (Item& item : m_items) {
        if (!item.subMenu && parents.contains(item.id) && (!parentId || item.parentId == *parentId))
            makeSubMenu(item);
    }
}

void PopupMenu::syncAction(const Item& item)
{
    QAction* action = item.action;
    const bool separator = item.caption == kSeparator;
    action->setSeparator(separator);
    action->setText(separator ? QString() : item.caption);
    action->setObjectName(item.key);
    action->setEnabled(item.enabled);
    action->setVisible(item.visible && !(m_hideInfrequent && item.infrequent != 0));
    // Checkable only while checked, so that unchecked items draw no empty box.
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    // An icon is never compared, so setting one always tells the action's widgets of a change:
    // most items have none and keep none.
    const bool hasIcon = item.icon >= 0 && item.icon < m_images.size();
    if (hasIcon || !action->icon().isNull())
        action->setIcon(hasIcon ? m_images[item.icon] : QIcon());
    if (item.subMenu)
        item.subMenu->setTitle(action->text());
}

void PopupMenu::Clear()
{
    // The sub-menus before the actions, so that only the top-level menu hears of each removal.
    for (const Item& item : std::as_const(m_items))
        delete item.subMenu;
    for (const Item& item : std::as_const(m_items))
        delete item.action;
    m_items.clear();
    m_positions.clear();
    m_byKey.clear();
    m_otherKeys = false;
    m_root->clear();
}

int PopupMenu::IndexForKey(const QString& key) const
{
    if (key.isEmpty())
        return 0;
    if (m_otherKeys || !isAscii(key)) {
        for (int i = 0; i < Count(); ++i) {
            if (m_items[i].key.compare(key, Qt::CaseInsensitive) == 0)
                return i + 1;
        }
        return 0;
    }
    // The first in index order of the items with the key (keys are nearly always unique).
    const auto it = m_byKey.constFind(key.toLower());
    if (it == m_byKey.cend())
        return 0;
    int first = -1;
    for (quint64 id : *it) {
        const int position = indexOfId(id);
        if (first < 0 || position < first)
            first = position;
    }
    return first + 1;
}

int PopupMenu::IndexOf(const QString& keyOrIndex) const
{
    // Only the plain decimal form counts as an index: menu codes such as "0101" are keys.
    bool isNumber = false;
    const QString text = keyOrIndex.trimmed();
    const int index = text.toInt(&isNumber);
    if (isNumber && index >= 1 && index <= Count() && QString::number(index) == text)
        return index;
    return IndexForKey(keyOrIndex);
}

int PopupMenu::ChildCount(int index) const
{
    quint64 id = 0;
    if (index != 0) {
        const Item* item = itemAt(index);
        if (!item)
            return 0;
        id = item->id;
    }
    int count = 0;
    for (const Item& item : m_items)
        count += item.parentId == id ? 1 : 0;
    return count;
}

int PopupMenu::ItemParent(int index) const
{
    const Item* item = itemAt(index);
    return item && item->parentId ? indexOfId(item->parentId) + 1 : 0;
}

template <typename T>
T PopupMenu::field(int index, T Item::*member, const T& none) const
{
    const Item* item = itemAt(index);
    return item ? item->*member : none;
}

template <typename T>
void PopupMenu::setField(int index, T Item::*member, const T& value, const char* name)
{
    if (Item* item = itemAt(index, name)) {
        item->*member = value;
        syncAction(*item);
    }
}

QString PopupMenu::ItemCaption(int index) const
{
    return field(index, &Item::caption, QString());
}

void PopupMenu::setItemCaption(int index, const QString& caption)
{
    setField(index, &Item::caption, caption, "ItemCaption");
}

QString PopupMenu::ItemKey(int index) const
{
    return field(index, &Item::key, QString());
}

QString PopupMenu::ItemTag(int index) const
{
    return field(index, &Item::tag, QString());
}

int PopupMenu::ItemData(int index) const
{
    return field(index, &Item::itemData, 0);
}

int PopupMenu::ItemIcon(int index) const
{
    return field(index, &Item::icon, -1);
}

QString PopupMenu::ItemInfo1(int index) const
{
    return field(index, &Item::info1, QString());
}

QString PopupMenu::ItemInfo2(int index) const
{
    return field(index, &Item::info2, QString());
}

QString PopupMenu::ItemInfo3(int index) const
{
    return field(index, &Item::info3, QString());
}

bool PopupMenu::ItemVisible(int index) const
{
    return field(index, &Item::visible, false);
}

void PopupMenu::setItemVisible(int index, bool visible)
{
    setField(index, &Item::visible, visible, "ItemVisible");
}

bool PopupMenu::ItemChecked(int index) const
{
    return field(index, &Item::checked, false);
}

void PopupMenu::setItemChecked(int index, bool checked)
{
    setField(index, &Item::checked, checked, "ItemChecked");
}

bool PopupMenu::Enabled(int index) const
{
    return field(index, &Item::enabled, false);
}

void PopupMenu::setEnabled(int index, bool enabled)
{
    setField(index, &Item::enabled, enabled, "Enabled");
}

int PopupMenu::ShowAt(int x, int y)
{
    const QPoint pixels(qRound(x / kTwipsPerPixel), qRound(y / kTwipsPerPixel));
    const QPoint global = m_owner ? m_owner->mapToGlobal(pixels) : pixels;
    // The triggered signal of the chosen action fires inside exec; Click is raised once, below.
    makeSubMenus(std::nullopt);
    m_showing = true;
    QAction* chosen = MenuExec::exec(*m_root, global);
    m_showing = false;
    return chosen ? raiseClick(chosen) : 0;
}

void PopupMenu::onTriggered(quint64 id)
{
    if (!m_showing)
        raiseClick(id);
}

int PopupMenu::raiseClick(QAction* action)
{
    // The chosen action is looked up among the items: an id stored on every new action
    // (QAction::setData) cost a change notice each while the menu was built.
    for (const Item& item : std::as_const(m_items)) {
        if (item.action == action)
            return raiseClick(item.id);
    }
    return 0;
}

int PopupMenu::raiseClick(quint64 id)
{
    const int index = indexOfId(id) + 1;
    if (index == 0)
        return 0;
    syncAction(m_items[index - 1]);  // a checkable action toggles itself; the item says what it shows
    emit Click(index);
    return index;
}

const PopupMenu::Item* PopupMenu::itemAt(int index) const
{
    return index >= 1 && index <= Count() ? &m_items[index - 1] : nullptr;
}

PopupMenu::Item* PopupMenu::itemAt(int index, const char* member)
{
    if (index >= 1 && index <= Count())
        return &m_items[index - 1];
    qWarning("PopupMenu.%s: no item %d (the menu holds %d)", member, index, Count());
    return nullptr;
}

int PopupMenu::indexOfId(quint64 id) const
{
    return m_positions.value(id, -1);
}

#include "moc_PopupMenu.cpp"
