#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include "ConnectionSettings.h"

// A throw-away program folder laid out as an installation: garagedesk.exe.Config and the
// folders temp, selfbb, selfPrint, plugin, themes and Language.
class TempProgramFolder
{
public:
    TempProgramFolder();                                   // configuration with a SQLite database "data.db" in the folder
    explicit TempProgramFolder(const ConnectionSettings& database);

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString configFile() const;                            // path()/garagedesk.exe.Config
    QString filePath(const QString& relative) const;

    // Rewrites the configuration file. Each settings key is a dotted path under
    // /configuration/system: "settings.theme" → <settings><theme>, "attrib" → <attrib>.
    // An empty temporaryPath leaves the element out.
    bool writeConfig(const ConnectionSettings& database,
                     const QMap<QString, QString>& settings = {},
                     const QString& temporaryPath = QString());
    bool writeConfigText(const QByteArray& content);       // raw bytes, for broken files

    static QString configFileName() { return QStringLiteral("garagedesk.exe.Config"); }

private:
    QTemporaryDir m_dir;
};
