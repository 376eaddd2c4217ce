#pragma once

#include <QString>

// What stands in the way of a file the account-set tool reads, writes or makes, in the tool's own
// words and naming the file or folder in the way. The system's and the drivers' texts are English
// and say "unable to open database file" of a missing folder, a folder given as the file and a
// folder the user may not write alike.
class FileTrouble
{
public:
    // Why `file` cannot be opened to read and write (beside it the database keeps its journal, the
    // configuration its new copy), or, when it is missing, made there (`mayBeMade`); empty when
    // nothing is found.
    static QString ofWritable(const QString& file, bool mayBeMade);
    // As ofWritable, and a file that is there must be a database file.
    static QString ofDatabase(const QString& file, bool mayBeMade);
    // Makes the folders missing above `file`; false with the words in *trouble.
    static bool makeFolderOf(const QString& file, QString* trouble);
};
