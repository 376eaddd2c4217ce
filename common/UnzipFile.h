#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The most one call unpacks, in bytes: one member, and all members together; and the most members
// (folders included) an archive may list. Menu icons and pilot pages are far smaller; the ceilings
// keep a hostile archive off the disk and out of memory, and an archive of countless empty members
// from making countless files.
struct UnzipLimits
{
    static constexpr qint64 defaultMemberBytes = qint64(32) << 20;
    static constexpr qint64 defaultArchiveBytes = qint64(128) << 20;
    static constexpr qint64 defaultMembers = 4096;

    qint64 memberBytes = defaultMemberBytes;
    qint64 archiveBytes = defaultArchiveBytes;
    qint64 members = defaultMembers;
};

// Extracts every member of a zip archive into a folder.
//
// Members are written under the folder only: a member whose name holds "..", a backslash, a drive
// letter, or begins with a separator is refused, and so is a symbolic link (logged as a warning,
// the rest of the archive is still extracted). With useFolderNames the folders in member names are
// recreated under the folder, otherwise every member lands directly in it. Without overwrite each
// existing file is asked about (Yes replaces it, No keeps it, Cancel keeps it and every further
// existing file). An empty folder lists the archive and extracts nothing. An empty password opens
// no encrypted member.
//
// What one call unpacks is capped, whatever sizes the archive declares: an archive that lists more
// members than the limit is refused before anything is written, and extraction stops at the first
// member that would pass the member ceiling or take the archive past its ceiling. That member is
// not kept; the members written before it stay.
//
// The result follows the old unzip library's codes, which callers and the log know: 0 done,
// 1 some members skipped or refused, 3 not a readable archive, 9 no archive there, 11 no member
// of that name, 12 a ceiling reached, 50 a file could not be written, 81 a compression method that
// cannot be read, 82 a password that is missing or wrong.
// Results above 9 are shown to the user, as the old library's binding did.
int UnzipFile(const QString& zipFile, const QString& extractDir, const QString& password, bool overwrite,
              bool useFolderNames);

// For a caller that reports failures through its own channel: nothing is shown, and `problem`
// receives what went wrong (the failure behind the result; empty when the result is 0).
int UnzipFile(const QString& zipFile, const QString& extractDir, const QString& password, bool overwrite,
              bool useFolderNames, QString* problem, const UnzipLimits& limits = {});

// The one file that a stored attachment's archive holds, read into *contents without touching the
// disk: the member whose plain name is storedName's, or the archive's only member when none has
// that name. No other member is unpacked. A link or a member whose name could leave a folder is
// refused (1), as UnzipFile refuses it; `problem` says why whenever the result is not 0.
int UnzipStoredFile(const QByteArray& archive, const QString& storedName, QByteArray* contents, QString* problem,
                    const UnzipLimits& limits = {});

// What UnzipFile would refuse of a stored archive's members (a symbolic link, a name that could
// leave the folder), each as the text it refuses it with, in the archive's order: a caller that
// unpacks one member alone tells the clerk of the rest this way. Empty for an archive that cannot
// be read or lists more members than the limit.
QStringList RefusedMembers(const QByteArray& archive, const UnzipLimits& limits = {});
