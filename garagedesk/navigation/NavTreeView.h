#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QTreeWidget>

class QWidget;

// The navigation tree: nodes addressed by a key (unique, letter case counts) and kept in the order
// they were added (the node collection order that restoring a selection walks). Images come from
// the tree's own list of seven pictures by their number from 1, or by the key "book" (the sixth).
//
// A control dropped on the tree raises ControlDropped; a right-button release raises
// RightButtonUp with the position in the tree's viewport.
class NavTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int RootImage = 5;
    static constexpr int GroupImage = 3;
    static constexpr int GroupSelectedImage = 4;
    static constexpr int BookImage = 6;

    explicit NavTreeView(QWidget* parent = nullptr);

    // Adds a node under the node keyed parentKey (top level for an empty parent key). Null, with
    // *error set, when the key is taken or the parent does not exist.
    QTreeWidgetItem* Add(const QString& parentKey, const QString& key, const QString& text, int image,
                         int selectedImage = 0, QString* error = nullptr);
    QTreeWidgetItem* node(const QString& key) const { return m_byKey.value(key); }
    static QString keyOf(const QTreeWidgetItem* item);
    QString parentKeyOf(const QTreeWidgetItem* item) const;
    // Removes the node with its children.
    void Remove(QTreeWidgetItem* item);
    void ClearNodes();
    // Every node in collection order.
    const QList<QTreeWidgetItem*>& nodes() const { return m_order; }
    int count() const { return int(m_order.size()); }

    static QIcon image(int number);

signals:
    void ControlDropped(QWidget* source);
    void RightButtonUp(const QPoint& position);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void forget(QTreeWidgetItem* item);
    void onCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);

    QHash<QString, QTreeWidgetItem*> m_byKey;
    QList<QTreeWidgetItem*> m_order;
};
