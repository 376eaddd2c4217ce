#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

// One group of the side bar: a module group of the account set or of the navigation layout file.
// The navigation code knows it under two names, NavGroup and NavPanelItem.
class NavGroup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Key READ Key)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_PROPERTY(int Index READ Index)

public:
    NavGroup(const QString& caption, const QString& key, const QPixmap& picture, QWidget* container,
             bool visible, QObject* parent);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString Key() const { return m_key; }
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    // The widget the side bar shows while this group is selected; several groups may share one.
    QWidget* Container() const { return m_container; }
    void setContainer(QWidget* container);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // Position in the side bar's group list, from 1.
    int Index() const;

signals:
    void changed();

private:
    QString m_caption;
    QString m_key;
    QPixmap m_picture;
    QPointer<QWidget> m_container;
    bool m_visible;
};

using NavPanelItem = NavGroup;
