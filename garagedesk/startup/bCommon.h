#pragma once

#include <QString>
#include <QVariant>

// Path and text helpers shared by the start-up and the windows of the program.
//
// Configured paths may be written with "\" as the separator (files written for the old platform);
// here "\" is read as "/" and a path keeps its own letter case, since the file system tells
// cases apart. The macros %app.path%, %year% and %shortyear% are recognised in any case.

// The program folder, set once at start-up; the folder of the running program until then.
void SetProgramFolder(const QString& folder);
QString ProgramFolder();

// Path macros; without KeepRelative a relative result is made absolute to the program folder.
QString ExpandPath(const QString& text, bool keepRelative = false);
// A relative path made absolute to the program folder; no macros.
QString FullPath(const QString& path);
// Creates every missing level of a folder path; true when the folder exists afterwards.
bool MakeDirs(const QString& path);
// "", "0" and "false" (trimmed, any case) and Null are off; every other text is on.
bool ToBoolean(const QVariant& value);
// The leading decimal number of a text after leading blanks, 0 when there is none. Settings are
// 32-bit numbers: a longer run of digits is clamped to the 32-bit range.
int LeadingNumber(const QVariant& value);
