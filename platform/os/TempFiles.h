#pragma once

#include <QString>

// Temporary files and names that come from data.
class TempFiles
{
public:
    // Creates a new empty file with a unique name, prefix + random part + extension, in the folder
    // (the system's temporary folder when empty) and returns its full path; empty text on
    // failure. The prefix and the extension must be plain names themselves.
    static QString TempFileName(const QString& folder, const QString& prefix, const QString& extension = {});

    // Creates the folder with any missing parents; true when it exists afterwards.
    static bool MakeDirs(const QString& path);

    // Reduces a name that comes from data (a row, an archive member, a menu code) to a plain file
    // name: the last part after any separator, without a drive letter. Empty text when nothing
    // usable is left (empty, "." or "..").
    static QString PlainFileName(const QString& name);
};
