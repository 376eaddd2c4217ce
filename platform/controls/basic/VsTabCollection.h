#pragma once

#include <QObject>
#include <QString>

class VsTab;
class jqVSTabCtl;

// The tabs of a jqVSTabCtl, by position from 1 or by key (case ignored).
class VsTabCollection : public QObject
{
    Q_OBJECT

public:
    explicit VsTabCollection(jqVSTabCtl* strip);

    // A new tab at the end. With select it becomes the selected tab without Activated or
    // Deactivated: the caller sets up its page itself. Null when another tab has the key.
    VsTab* Add(const QString& caption, const QString& key = {}, bool select = false);
    int Count() const;
    VsTab* Item(int position) const;
    VsTab* Item(const QString& key) const;
    // Removing the selected tab brings a neighbour forward and raises Activated for it.
    bool Remove(int position);
    bool Remove(const QString& key);
    void Clear();

private:
    jqVSTabCtl* m_strip;
};
