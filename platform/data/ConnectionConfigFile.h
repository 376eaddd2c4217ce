#pragma once

#include <QString>

#include "ConnectionSettings.h"

// Reads the database connection from the configuration file: the element
// /configuration/system/database (see CONNECTION.md for its attributes).
class ConnectionConfigFile
{
public:
    static bool read(const QString& configFile, ConnectionSettings* settings, QString* error);
    // A path of the file as the program reads it: %app.path% is the program folder, "\" separators of
    // files written on Windows become "/", and a relative path is taken from `configFolder`.
    static QString resolvePath(QString path, const QString& configFolder);
    // The form in which the file keeps a path given on a command line (`given`, which is `path`
    // there): %app.path% and an absolute path as given, a relative one from `configFolder`, so that
    // the program folder and its configuration can move together.
    static QString keptPath(const QString& given, const QString& path, const QString& configFolder);
};
