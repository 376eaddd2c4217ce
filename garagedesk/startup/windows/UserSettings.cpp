/*
 * Maps application name, section and key to string values under the current user's registry
 * branch. The methods build their path with keyPath, and GetSetting and GetNumber both read
 * through find, so they agree on what counts as missing.
 */
#include "UserSettings.h"

#include "AppSettings.h"
#include "Registry.h"
#include "SystemObject.h"
#include "ValueConverter.h"

// Application "app" and section "main" give HKEY_CURRENT_USER\Software\app\main.
QString UserSettings::keyPath(const QString& appName, const QString& section)
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\") + appName + u'\\' + section;
}

std::optional<QString> UserSettings::find(const QString& appName, const QString& section, const QString& key)
{
    const auto value = Registry::value(keyPath(appName, section), key);
    // A value of another type counts as missing, so callers get their default.
    if (!value || value->type != RegistryValue::String)
        return std::nullopt;
    return value->text;
}

QString UserSettings::GetSetting(const QString& appName, const QString& section, const QString& key,
                                 const QString& defaultValue)
{
    return find(appName, section, key).value_or(defaultValue);
}

bool UserSettings::SaveSetting(const QString& appName, const QString& section, const QString& key,
                               const QString& value)
{
    return Registry::writeString(keyPath(appName, section), key, value);
}

bool UserSettings::DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    return Registry::deleteValue(keyPath(appName, section), key);
}

QStringList UserSettings::Keys(const QString& appName, const QString& section)
{
    QStringList keys;
    // A section that cannot be listed gives an empty list, the same as one without values.
    for (const RegistryValue& value : Registry::values(keyPath(appName, section)).value_or(QList<RegistryValue>()))
        keys << value.name;
    return keys;
}

double UserSettings::GetNumber(const QString& appName, const QString& section, const QString& key,
                               double defaultValue)
{
    const auto text = find(appName, section, key);
    // The default applies only when find returns nothing; stored text is converted whatever it
    // holds.
    return text ? ValueConverter::leadingNumber(*text) : defaultValue;
}

QString UserSettings::applicationName(const SystemObject* system)
{
    if (!system || !system->AppSettings())
        return QString();
    return system->AppSettings()->Item(QStringLiteral("application.appname")).toString();
}
