#pragma once

#include <QString>

class Recordset;

// Keeps the files stored in xt_menuPilot (pilot pages, menu icons) as files under a folder of the
// temporary folder. A cached file is written when it is missing or when the stored bytes changed
// since it was written, a change that keeps the length included: a file kept as stored is
// compared with the stored bytes, and a digest of the stored contents is kept beside every file
// (<file>.sha256) for the extracted ones.
//
// Names that come from the row or from a menu code are reduced to plain file names first. A
// compressed row is extracted into a private folder and only the member the row names is taken,
// so an archive cannot place other files in the cache.
class MenuFileCache
{
public:
    // Makes sure <folder>/<targetName> holds the contents of the current row of `row` (columns
    // filename, iscompress, contents) and answers its path. Throws NavFailure when the file
    // cannot be made. digest, when given, receives the hex digest of the stored contents.
    static QString store(const Recordset& row, const QString& folder, const QString& targetName,
                         QByteArray* digest = nullptr);

    // The path <folder>/<plain name>; throws NavFailure when nothing usable is left of the name.
    static QString pathIn(const QString& folder, const QString& name);
};
