/*
 * Keeps keys and values in two parallel lists, so a linear search for the key gives the index of
 * its value, and turns values into text.
 */
#include "JsonObject.h"

#include "JsonDecimal.h"

bool JsonObject::add(const QString& key, const QVariant& value)
{
    if (m_keys.contains(key))
        return false;
    m_keys.append(key);
    m_values.append(value);
    return true;
}

QVariant JsonObject::value(const QString& key) const
{
    const qsizetype at = m_keys.indexOf(key);
    return at < 0 ? QVariant() : m_values.at(at);
}

QString JsonObject::text(const QString& key) const
{
    const QVariant v = value(key);
    if (v.metaType() == QMetaType::fromType<JsonDecimal>())
        return v.value<JsonDecimal>().toString();
    // QVariant::toString() would give these words in lower case.
    if (v.metaType() == QMetaType::fromType<bool>())
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}
