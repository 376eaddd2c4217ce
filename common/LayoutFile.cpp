/*
 * Builds the path of a layout file under the program folder and gives access to single INI values,
 * opening the file anew for each read or write.
 */
#include "LayoutFile.h"

#include <QDir>

#include "AppInfo.h"
#include "IniFile.h"
#include "SystemObject.h"
#include "TempFiles.h"

QString GetLayoutFileName(const QString& name, const SystemObject* system)
{
    QString programFolder;
    if (system && system->AppInfo())
        programFolder = system->AppInfo()->AppPath();
    // Trailing separators go first, so "C:/app/" and "C:/app" both lead to "C:/app/selfbb".
    while (programFolder.endsWith(QLatin1Char('/')) || programFolder.endsWith(QLatin1Char('\\')))
        programFolder.chop(1);
    const QString folder = programFolder + QStringLiteral("/selfbb");
    // One level only: the program folder itself is the installation's and exists.
    if (!programFolder.isEmpty() && QDir(programFolder).exists() && !QDir(folder).exists())
        QDir(programFolder).mkdir(QStringLiteral("selfbb"));
    return folder + QLatin1Char('/') + TempFiles::PlainFileName(name + QStringLiteral(".txt"));
}

QString ReadSetting(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    const IniFile ini(file);
    return ini.ReadValue(section, key, defaultValue);
}

bool WriteSetting(const QString& file, const QString& section, const QString& key, const QString& value)
{
    IniFile ini(file);
    // The file is saved only if the value was accepted, so false covers either failure.
    return ini.WriteValue(section, key, value) && ini.save();
}
