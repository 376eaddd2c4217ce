#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVariant>

class NavGroup;
class QWidget;

// The side bar's groups in display order. Groups are addressed by position from 1 or by key;
// keys are unique (compared without regard to case), an empty key may repeat.
class NavGroups : public QObject
{
    Q_OBJECT

public:
    explicit NavGroups(QObject* parent = nullptr);

    // The new group, or nullptr when another group already has the key.
    Q_INVOKABLE NavGroup* Add(const QString& Caption, const QString& Key = QString(),
                              const QPixmap& Picture = QPixmap(), QWidget* Container = nullptr,
                              bool Visible = true);
    // By position (from 1) when given a number, else by key; nullptr when there is no such group.
    Q_INVOKABLE NavGroup* Item(const QVariant& IndexOrKey) const;
    NavGroup* Item(int Index) const;
    NavGroup* Item(const QString& Key) const;
    Q_INVOKABLE int Count() const { return int(m_groups.size()); }
    Q_INVOKABLE bool Remove(const QVariant& IndexOrKey);
    Q_INVOKABLE void Clear();

    int indexOf(const NavGroup* group) const;
    const QList<NavGroup*>& all() const { return m_groups; }

signals:
    void added(NavGroup* group);
    void removing(NavGroup* group);

private:
    QList<NavGroup*> m_groups;
};
