#pragma once

#include <QString>

// Taking paths apart. Stored paths come from installations that wrote "\" and from this one, which
// writes "/": both separate folders everywhere below, and each result keeps the characters of the
// path it came from.

// The system's temporary folder, ending in a separator.
QString TempFolder();
// The path up to and including its last separator; empty when it has none.
QString FolderWithBackslash(const QString& path);
// The text after the last separator; the whole text when there is none.
QString FileNameFromPath(const QString& path);
// The text before the last separator; the whole text when there is none.
QString FolderPart(const QString& path);
// False for an empty path. With attributes 16 a folder counts as well as a file, otherwise only a
// file does.
bool PathExists(const QString& path, int attributes);
// The drive ("c:\" or, without the separator, "c:") in lower case: the first three or two
// characters.
QString DriveOf(const QString& path, bool withBackslash);
// The text after the last separator (empty when the path ends in one); the whole text when there is
// none.
QString LastPathPart(const QString& path);
// The text before the last "." that stands before the final character; the whole text when there
// is none.
QString PathWithoutExtension(const QString& path);
// The text after that ".", in lower case when asked; the whole text when there is none.
QString ExtensionOf(const QString& path, bool lowerCase);
// Without keepDrive the first three characters go first; then the text before the last separator
// that stands before the final character, or the whole text when there is none.
QString FolderOfPath(const QString& path, bool keepDrive);
// An absolute path with every folder and file name as the file system spells it, each step found
// whatever its letter case; empty as soon as one step does not exist.
QString LongPathName(const QString& path);
// The file name as it is shown for an existing file; empty when there is no such file.
QString SystemFileTitle(const QString& path);
// A relative path taken from the folder of the library's own file, trimmed, doubled separators
// made single. The current folder of the process is never used or changed.
QString AppFullPath(const QString& path);
// The path with the folder of the library's own file taken off its front, then one leading
// separator, then doubled separators made single.
QString AppRelativePath(const QString& path);
// The folder of the library's own file.
QString LibraryFolder();
// One part of a path by number: 1 name with extension, 2 name without it, 3 extension, 4 folder,
// 5 drive, 6 innermost folder name, 7 first folder name, 8 innermost folder and name, 9 drive and
// first folder, 10 the path unchanged; any other number gives the empty text.
QString PathPart(const QString& path, int part);
