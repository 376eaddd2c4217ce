#pragma once

#include <QString>

#include "ConnectionSettings.h"

// Reads the database connection from the configuration file: the element
// /configuration/system/database (see CONNECTION.md for its attributes).
class ConnectionConfigFile
{
public:
    static bool read(const QString& configFile, ConnectionSettings* settings, QString* error);
};
