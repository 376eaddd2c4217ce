#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include "Parameter.h"

// The keyed name/value collection handed to editors, forms and plug-ins. Names are compared
// without regard to case and keep the order in which they were first added.
class ParameterCollection : public QObject
{
    Q_OBJECT

public:
    explicit ParameterCollection(QObject* parent = nullptr);

    // A name that is already present takes the new value and attribute in its old place, so a
    // program opened twice does not hand its editor the same key twice.
    Q_INVOKABLE void Add(const QString& name, const QVariant& value, int attribute = 0);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE int Count() const;
    Q_INVOKABLE bool Exists(const QString& name) const;

    Parameter Item(const QString& name) const;  // invalid Parameter when missing
    Parameter Item(int position) const;         // 1-based
    // The value of a name, or `defaultValue` when it is missing.
    Q_INVOKABLE QVariant value(const QString& name, const QVariant& defaultValue = QVariant()) const;

    Q_INVOKABLE bool Remove(const QString& name);
    bool Remove(int position);                  // 1-based

private:
    int indexOf(const QString& name) const;

    QVector<Parameter> m_items;
};
