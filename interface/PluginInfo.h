#pragma once

#include <QObject>
#include <QString>

// What a run-point plug-in says about itself (_IPlugUI::Info): its kind name and its run point.
// A style of 0 keeps the plug-in off the plug-in manager's list.
class PluginInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(int Style READ Style WRITE setStyle)

public:
    explicit PluginInfo(QObject* parent = nullptr) : QObject(parent) {}
    PluginInfo(const QString& name, int style, QObject* parent = nullptr)
        : QObject(parent), m_name(name), m_style(style) {}

    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    int Style() const { return m_style; }
    void setStyle(int value) { m_style = value; }

private:
    QString m_name;
    int m_style = 0;
};
