#pragma once

#include <QString>
#include <QVariant>

// One entry of a ParameterCollection: a name, its value and the number that the caller adds
// with it (a program number, or a code that only the receiving component understands).
class Parameter
{
public:
    Parameter() = default;
    Parameter(const QString& name, const QVariant& value, int attribute)
        : m_name(name), m_value(value), m_attribute(attribute), m_valid(true)
    {
    }

    QString Name() const { return m_name; }
    QVariant Value() const { return m_value; }
    int Attribute() const { return m_attribute; }
    bool isValid() const { return m_valid; }   // false for the answer to a missing name or position

private:
    QString m_name;
    QVariant m_value;
    int m_attribute = 0;
    bool m_valid = false;
};
