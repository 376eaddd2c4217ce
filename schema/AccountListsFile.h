#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The file form of a set's lists (AccountLists): comma-separated, UTF-8 with a byte-order mark,
// the header 类型,名称,编号,部门,电话,停用 and one entry a row, as a spreadsheet saves it.
class AccountListsFile
{
public:
    enum Column { KindColumn, NameColumn, CodeColumn, DepartmentColumn, PhoneColumn, StoppedColumn, ColumnCount };

    // The largest file the import reads. A shop's export of 10 010 entries with an everyday name,
    // number, department and telephone each takes about 0.6 MB, and with every text at the longest
    // the import takes about 3 MB; a file five times that is no list of a shop's entries.
    static constexpr qint64 LargestFile = 16 * 1024 * 1024;

    static const QStringList& header();

    // The records of the file, the header's first, each field trimmed and a spreadsheet's guard
    // (CsvText::guarded) taken off. False with the reason in *error and the system's own words, if
    // any, in *detail; a quoted field left open gives its row (as a spreadsheet numbers it) in
    // *openRow and nothing in *error. A file that is no plain file or larger than LargestFile is
    // refused before it is read.
    static bool read(const QString& path, QList<QStringList>* records, int* openRow, QString* error, QString* detail);

    // The header and `rows`, each cell guarded so that a spreadsheet shows it as text, the 编号 and
    // 电话 columns quoted so that a spreadsheet told to take quoted fields as text keeps their
    // leading zeros. A path that exists and is no plain file (a folder, a FIFO, a device) is refused:
    // the file would take its place.
    static bool write(const QString& path, const QList<QStringList>& rows, QString* error, QString* detail);
};
