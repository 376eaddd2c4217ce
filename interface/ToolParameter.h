#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// One item of ToolParameters. Value may hold an object (a list's grid) as QObject*.
class ToolParameter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)

public:
    ToolParameter(const QString& name, const QVariant& value, QObject* parent = nullptr)
        : QObject(parent), m_name(name), m_value(value) {}

    QString Name() const { return m_name; }
    QVariant Value() const { return m_value; }
    void setValue(const QVariant& value) { m_value = value; }

private:
    QString m_name;
    QVariant m_value;
};
