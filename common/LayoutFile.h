#pragma once

#include <QString>

class SystemObject;

// The layout and settings files of the installation: INI-style files in <program folder>/selfbb,
// shared by every user, written as UTF-8 with the keys as given (Chinese ones included).

// <AppInfo.AppPath>/selfbb/<name>.txt. Creates selfbb when it is missing; never fails: without a
// SystemObject or a program folder the path is still built (relative). The name is reduced to a
// plain file name, so that a name taken from data cannot leave the folder.
QString GetLayoutFileName(const QString& name, const SystemObject* system);

// One value of the file; the default when the file, the section or the key is missing.
QString ReadSetting(const QString& file, const QString& section, const QString& key,
                    const QString& defaultValue = QString());
// Writes one value at once; false when the file cannot be written.
bool WriteSetting(const QString& file, const QString& section, const QString& key, const QString& value);
