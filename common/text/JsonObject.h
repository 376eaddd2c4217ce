#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

// An object of a settings text: members in the order of the text, each key held once (keys
// compare exactly). A key it does not hold reads as the empty value (an invalid QVariant), which
// is an empty text when read as text.
class JsonObject
{
public:
    // False, and nothing changed, when the key is already held.
    bool add(const QString& key, const QVariant& value);

    bool contains(const QString& key) const { return m_keys.contains(key); }
    QVariant value(const QString& key) const;
    // The value as text: numbers in plain decimals, an empty text for a missing key and for null.
    QString text(const QString& key) const;

    const QStringList& keys() const { return m_keys; }
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }

private:
    QStringList m_keys;
    QList<QVariant> m_values;
};

Q_DECLARE_METATYPE(JsonObject)
