/*
 * Builds a menu description out of ToolMenuItem entries and turns it into a real QMenu when it is
 * to be shown. AddItem collects the entries; createMenu and ShowAt both go through fill, which
 * walks them recursively. The entry's key travels as the action's data, and that is how ShowAt
 * learns what was chosen. The QMenu is a snapshot: later changes to the entries do not reach it.
 */
#include "ToolMenu.h"

#include "MenuExec.h"
#include "ToolMenuItem.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <memory>

namespace {
constexpr double kToolTwipsPerPixel = 15.0;
}

ToolMenu::ToolMenu(QObject* parent) : QObject(parent) {}

// The entries are QObject children of this menu, so the base destructor deletes them.
ToolMenu::~ToolMenu() = default;

ToolMenuItem* ToolMenu::AddItem(const QString& caption, const QString& key, int image, bool checked, int position,
                                int style, const QString& tag, int data)
{
    auto* item = new ToolMenuItem(caption, key, this);
    item->setImage(image);
    item->setChecked(checked);
    item->setStyle(style);
    item->setTag(tag);
    item->setData(data);
    // With 3 entries, -1 and 7 both become 3, which appends; insert accepts 0 to Count().
    if (position < 0 || position > Count())
        position = Count();
    m_items.insert(position, item);
    return item;
}

void ToolMenu::Clear()
{
    // Pointers handed out by AddItem, Item or Find dangle after this.
    qDeleteAll(m_items);
    m_items.clear();
}

ToolMenuItem* ToolMenu::Item(int index) const
{
    return index >= 1 && index <= Count() ? m_items[index - 1] : nullptr;
}

ToolMenuItem* ToolMenu::Item(const QString& key) const
{
    for (ToolMenuItem* item : m_items) {
        if (item->Key() == key)
            return item;
    }
    return nullptr;
}

ToolMenuItem* ToolMenu::Find(const QString& key) const
{
    for (ToolMenuItem* item : m_items) {
        if (item->Key() == key)
            return item;
        // Depth first: a sub-menu is searched before the next sibling, so the first match in that
        // order wins. Asking hasSubItems first keeps SubItems from creating an empty menu on each
        // plain entry.
        if (item->hasSubItems()) {
            if (ToolMenuItem* found = item->SubItems()->Find(key))
                return found;
        }
    }
    return nullptr;
}

QMenu* ToolMenu::createMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    fill(menu, m_images);
    return menu;
}

void ToolMenu::fill(QMenu* menu, const QList<QIcon>& images) const
{
    for (ToolMenuItem* item : m_items) {
        if (!item->Visible())
            continue;
        if (item->Caption() == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (item->hasSubItems()) {
            QMenu* sub = menu->addMenu(item->Caption());
            sub->setObjectName(item->Key());
            // Sub-menus draw from the image list of the menu being shown; their own lists are not
            // consulted.
            item->SubItems()->fill(sub, images);
            // The sub-menu's own action gets the key, state and icon below just as a plain entry
            // does.
            action = sub->menuAction();
        } else {
            action = menu->addAction(item->Caption());
        }
        action->setObjectName(item->Key());
        action->setData(item->Key());
        action->setEnabled(item->Enabled());
        if (item->Checked()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (item->Image() >= 0 && item->Image() < images.size())
            action->setIcon(images[item->Image()]);
    }
}

QString ToolMenu::ShowAt(int x, int y, QWidget* owner) const
{
    std::unique_ptr<QMenu> menu(createMenu(owner));
    // Dividing by a double keeps the fraction for rounding: 100 twips give 6.67 and so 7 pixels,
    // where integer division would give 6.
    const QPoint pixels(qRound(x / kToolTwipsPerPixel), qRound(y / kToolTwipsPerPixel));
    QAction* chosen = MenuExec::exec(*menu, owner ? owner->mapToGlobal(pixels) : pixels);
    // The chosen action belongs to the menu, so its key is read while the unique_ptr still holds
    // it.
    return chosen ? chosen->data().toString() : QString();
}

#include "moc_ToolMenu.cpp"
