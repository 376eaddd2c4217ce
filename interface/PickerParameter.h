/*
 * Pairs a name fixed at construction with a value that starts as an invalid QVariant and is
 * replaced through setValue or a write to the Value property.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// One named parameter of a lookup (PickerParameters::Item).
class PickerParameter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)

public:
    explicit PickerParameter(const QString& name, QObject* parent = nullptr)
        : QObject(parent), m_name(name) {}

    QString Name() const { return m_name; }
    QVariant Value() const { return m_value; }
    void setValue(const QVariant& value) { m_value = value; }

private:
    QString m_name;
    QVariant m_value;
};
