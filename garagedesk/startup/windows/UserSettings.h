#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class SystemObject;

// What the program remembers for one user of this computer: text values by application name,
// section and key, kept in the user's own registry hive (a file only that user may read). Every
// call reads or writes the hive afresh, so there is no cache to flush.
class UserSettings
{
public:
    // The stored text, or the default when the value is missing.
    static QString GetSetting(const QString& appName, const QString& section, const QString& key,
                              const QString& defaultValue = QString());
    // The stored text, or nothing when the value is missing.
    static std::optional<QString> find(const QString& appName, const QString& section, const QString& key);
    static bool SaveSetting(const QString& appName, const QString& section, const QString& key,
                            const QString& value);
    static bool DeleteSetting(const QString& appName, const QString& section, const QString& key);
    // The names of the values a section holds (not those of its subsections).
    static QStringList Keys(const QString& appName, const QString& section);

    // Numbers are kept as text and read back by their leading number; missing or no number is 0.
    static double GetNumber(const QString& appName, const QString& section, const QString& key,
                            double defaultValue = 0);

    // The registry key that holds one section of an application's values.
    static QString keyPath(const QString& appName, const QString& section);

    // The application name the values are kept under: the configuration's application.appname,
    // read anew at each call so that a changed configuration takes effect at once.
    static QString applicationName(const SystemObject* system);
};
