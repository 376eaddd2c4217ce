#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

class QMenu;
class QWidget;
class ToolMenuItem;

// A form's tools menu (IFormToolUI::Tools): entries with keys, check marks and sub-menus. The
// form builds a new one on every call; the editor shows it and hands the chosen key to the form's
// Action.
class ToolMenu : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    explicit ToolMenu(QObject* parent = nullptr);
    ~ToolMenu() override;

    // Adds an entry and answers it (owned by the menu). `position` is the 0-based place among
    // the entries (-1 or past the end: last). A caption of "-" makes a separator. The numbers,
    // the tag and the image are kept on the entry (ToolMenuItem).
    ToolMenuItem* AddItem(const QString& caption, const QString& key, int image = -1, bool checked = false,
                          int position = -1, int style = 0, const QString& tag = QString(), int data = -1);
    void Clear();

    int Count() const { return int(m_items.size()); }
    // 1-based, as the forms count; nullptr past the end.
    ToolMenuItem* Item(int index) const;
    // By key, compared exactly, on this level only; nullptr when none.
    ToolMenuItem* Item(const QString& key) const;
    // By key, on this level and in every sub-menu below it.
    ToolMenuItem* Find(const QString& key) const;

    QList<QIcon> ImageList() const { return m_images; }
    void setImageList(const QList<QIcon>& icons) { m_images = icons; }

    // A menu of the visible entries as they are now; each action's objectName and data are its
    // entry's key. The caller owns it.
    QMenu* createMenu(QWidget* parent = nullptr) const;
    // Shows the menu at (x, y), twips in the owner's coordinates (the screen's without one), and
    // answers the key of the chosen entry; empty when the menu was dismissed.
    QString ShowAt(int x, int y, QWidget* owner = nullptr) const;

private:
    void fill(QMenu* menu, const QList<QIcon>& images) const;

    QList<ToolMenuItem*> m_items;
    QList<QIcon> m_images;
};
