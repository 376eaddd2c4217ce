#pragma once

#include <QString>
#include <QVariant>

// File helpers of the program and the control libraries. Each reports failure only through its
// result and never shows anything.

// A new empty file <prefix><unique part>.tmp in the user's temporary folder; its full path, or
// empty text when none can be made (a prefix that is not a plain name makes none).
QString TempFileName(const QString& prefix);

// Writes a binary field value (a blob read from the database) to the file. Without overwrite an
// existing file makes the call fail and stays as it was. False for Null, for a value that is not
// binary data, and for any file error.
bool SaveFieldToFile(const QString& path, const QVariant& field, bool overwrite);

// The file name of a path ('\' and '/' both separate; a leading drive letter and colon go). With
// withoutExtension the name is cut before its first '.'.
QString FileTitle(const QString& path, bool withoutExtension);

// Creates the folder and every missing level above it ('\' reads as a separator); true when it
// exists afterwards.
bool MakeDirs(const QString& path);
