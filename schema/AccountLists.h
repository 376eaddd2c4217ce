#pragma once

#include <QString>
#include <QStringList>

class Database;

// The lists that a set's documents and cards pick from and that no window of the program
// writes: departments and warehouses (pdmbm, 组织类型 1 and 2), employees (pdmgy), units
// (pdmjldw), document natures (xt_billattribute rows '单据性质' of every document program whose
// form offers them) and the kinds of the dictionary that the forms read (pdmsjzd). The
// account-set tool reads and writes them as a comma-separated file that a spreadsheet opens:
// UTF-8 (a byte-order mark written, and accepted), the header 类型,名称,编号,部门,电话,停用, then
// one entry a row.
class AccountLists
{
public:
    struct Counts
    {
        int added = 0;
        int changed = 0;
        int unchanged = 0;
        // Entries found by kind and name whose stored 编号 or 电话 the file gave without its
        // leading zeros, as a spreadsheet drops them: the stored ones stayed (these are among the
        // unchanged and changed ones).
        int keptZeros = 0;
        // A line for each entry added or changed (its kind and name) and for each that kept its
        // zeros: the entries other than employees in the order of the file, then the employees.
        QStringList lines;
    };

    // How long an import waits for another one of the same set, or for another user's save or
    // delete that writes to its tables, before it is refused: an import of ten thousand entries
    // takes a few seconds.
    static constexpr int ListsLockWaitMs = 30000;

    // What a row's 类型 may be, in the order an export writes the kinds.
    static QStringList kinds();

    // Adds the file's new entries to the set in `db`; an entry already there (the same kind and
    // name; an employee by 编号 where the row gives one) keeps its row and takes what the row
    // gives, but for a 编号 or 电话 that differs from its own only by the leading zeros a
    // spreadsheet drops. All in one transaction, which first keeps every other import of the set
    // out (waiting at most `waitMs` for what holds its tables), or nothing when any row cannot be
    // taken; nothing is deleted. False with the reasons in *error, a row's named as a spreadsheet
    // numbers it (the header is row 1), and a trouble of the database in its own words where it
    // has them; the driver's or the system's own text, if any, in *detail, for a log.
    static bool importFile(Database& db, const QString& path, Counts* counts, QString* error, QString* detail,
                           int waitMs = ListsLockWaitMs);
    // Writes what the set holds, in the same form, every cell as a spreadsheet shows text
    // (AccountListsFile::write); *entries counts the rows under the header. *error and *detail as
    // for importFile.
    static bool exportFile(Database& db, const QString& path, int* entries, QString* error, QString* detail);
};
