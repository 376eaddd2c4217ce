#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

// The query planner's statistics of one SQLite file, gathered in full where the file has none.
//
// A table of a new file, or of a file never analysed, has no statistics, and the planner then
// guesses alike for every index. An analysis that reads only a sample of each index misleads it
// worse on a skewed column: the first few hundred entries of the index on (program, key) all belong
// to one program, so the sample counts 401 orders per program where there are 200 000, and the
// order list walks every order of the program instead of one vehicle's few. So what is missing is
// analysed reading every row, which takes seconds on a file of years: on a connection of its own,
// in the background, one table per transaction, so that the program's connection goes on reading
// meanwhile and a write of the program waits at most for one table's analysis.
class SqliteStatistics
{
public:
    // The tables of the file open on `connection` that hold rows but have no statistics, or
    // statistics an analysis of a sample left: the indexes of such a table each estimate the rows
    // for themselves, where a full analysis counts the same rows for each.
    static QStringList tablesToAnalyse(const QSqlDatabase& connection);

    // Starts analysing `tables` of `file` in the background, unless a connection of this program
    // analyses the file already.
    SqliteStatistics(const QString& file, const QStringList& tables);
    // Whether the analysis has ended (another connection's analysis of the file never tells).
    bool finished() const;
    // Lets the table under analysis finish and leaves the others for the next connection to the
    // file: letting the file go never waits for more than one table.
    ~SqliteStatistics();
    SqliteStatistics(const SqliteStatistics&) = delete;
    SqliteStatistics& operator=(const SqliteStatistics&) = delete;

private:
    QString m_file;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::unique_ptr<QThread> m_worker;
};
