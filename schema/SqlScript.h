#pragma once

#include <QString>
#include <QStringList>

// Splits a schema file into its statements at the semicolons that end them. Semicolons inside
// quoted texts and identifiers, comments and dollar-quoted bodies (function bodies on the server)
// do not split; comments between statements are dropped.
class SqlScript
{
public:
    static QStringList split(const QString& text);
};
