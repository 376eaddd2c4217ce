#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class jqVSTabCtl;

// One tab of a jqVSTabCtl. Index is its position from 1; setting it moves the tab (held within
// the strip). Setting Selected to true brings the tab forward as a user's pick would, without
// TabClick. A removed tab answers 0 for its Index and ignores changes.
class VsTab : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Key READ Key)
    Q_PROPERTY(int Index READ Index WRITE setIndex)
    Q_PROPERTY(bool Selected READ Selected WRITE setSelected)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(QVariant Tag READ Tag WRITE setTag)

public:
    VsTab(jqVSTabCtl* strip, const QString& caption, const QString& key);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString Key() const { return m_key; }
    int Index() const;
    void setIndex(int index);
    bool Selected() const;
    void setSelected(bool selected);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QString ToolTipText() const { return m_toolTip; }
    void setToolTipText(const QString& text);
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant& tag) { m_tag = tag; }

private:
    friend class jqVSTabCtl;
    void detach() { m_strip = nullptr; }

    QPointer<jqVSTabCtl> m_strip;
    QString m_caption;
    QString m_key;
    QString m_toolTip;
    QVariant m_tag;
    bool m_enabled = true;
};
