#pragma once

#include <QString>

// Extracts every member of a zip archive into a folder.
//
// Members are written under the folder only: a member whose name holds "..", a backslash, a drive
// letter, or begins with a separator is refused (logged as a warning, the rest of the archive is
// still extracted). With useFolderNames the folders in member names are recreated under the
// folder, otherwise every member lands directly in it. Without overwrite each existing file is
// asked about (Yes replaces it, No keeps it, Cancel keeps it and every further existing file).
// An empty folder lists the archive and extracts nothing. An empty password opens no encrypted
// member.
//
// The result follows the old unzip library's codes, which callers and the log know: 0 done,
// 1 some members skipped or refused, 3 not a readable archive, 9 no archive there, 50 a file
// could not be written, 81 a compression method that cannot be read, 82 a password that is
// missing or wrong. Results above 9 are also shown to the user, as that library's binding did.
int UnzipFile(const QString& zipFile, const QString& extractDir, const QString& password, bool overwrite,
              bool useFolderNames);
