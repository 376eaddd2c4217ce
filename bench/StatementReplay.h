#pragma once

// The floor of a comparison made from what the program ran: a user's action is run once with the
// connection's statement trace on (outside every timing), and the bare side then runs the very
// statements the program ran, with the same values, through plain QSqlQuery objects prepared once
// (a write's statements in one transaction, or in one transaction per unit of work the action
// marked), and shows the rows of the statement with the most rows in a plain QTableView of the
// host's size, read as far as a QSqlQueryModel reads for its first screen (one block of 256 rows);
// every other result is read to its end, each cell as text. A window with a tree beside its rows
// gets a plain QTreeWidget of the same nodes from the same statement (BareTree), never shown in
// the table instead. An action that shows the user more than one screen on the way is painted on
// the bare side as often and at the same points among its statements, each screen from its own
// statements; a dialog it opens on the way for the user to fill in is built on the bare side as a
// plain dialog of the same visible controls (replayWindow), so that the floor does all the work the
// user's action does, and no more: a write paints only where its action painted (an audit run
// paints nothing; a collection shows its payment window alone).

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace benchmark {
class State;
}

class Database;
class QDialog;
class QSqlQuery;
class QTableView;
class QTreeWidget;
class QWidget;

struct ReplayStatement
{
    QString text;
    QVariantList values;
};

// A window the action opens on the way (a dialog the user fills in): the plain controls it shows,
// each where it stands in the window.
struct WindowShape
{
    enum Kind { Entry, Caption, Button, Check, Option, Frame, Choice };
    struct Control
    {
        Kind kind;
        QRect rect;
        QString text;
    };
    int at = 0;  // after how many statements it was shown
    QSize size;
    QString title;
    QList<Control> controls;
};

// What the program ran for one action: its statements in order, after how many of them it
// painted (each screen the user sees on the way), after how many of them a unit of work that
// commits on its own ended, and the windows it opened on the way.
struct CapturedRun
{
    QList<ReplayStatement> statements;
    QList<int> paints;
    QList<int> transactionEnds;
    QList<WindowShape> windows;
};

// Paints what the action shows; while an action is captured, the point among its statements is
// noted as one of its screens.
void replayPaint();
// Marks the end of a unit of the action's work that commits on its own (one order of a run of
// audits): the bare side commits there too.
void replayTransactionEnd();
// Notes the window the action has just shown: while an action is captured, the bare side shows a
// plain window of the same visible controls at the same point among its statements, and closes
// it as the action's run ends.
void replayWindow(const QWidget* window);

// Runs the action once with the statements of `db` traced into `into`.
void captureRun(Database& db, CapturedRun* into, const std::function<void()>& action);
// The statements of a capture on standard error, with its screens and commits, for a reader who
// wants to see what a floor runs (set GD_BENCH_SHOW_STATEMENTS).
void showCapturedRun(const char* name, const CapturedRun& run);

// The shape of the tree a window shows beside its rows: the rows of the statement whose text
// begins with `statement`, each under the node of the longest code its code begins with (no
// code: every row under the root), its text the code and the name, as the window shows them.
struct BareTree
{
    const char* statement = nullptr;
    const char* code = nullptr;
    const char* name = nullptr;
};

// The rows a plain view shows: the texts of the first block of a result.
class ScreenRows : public QAbstractTableModel
{
public:
    void load(QSqlQuery& query, int rows);
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<QString> m_cells;
    int m_rows = 0;
    int m_cols = 0;
};

class BareReplay;

// The timed loop of a read's floor: the statements run bare into a plain view (and tree) in a
// window of `size`; a failed statement fails the benchmark.
void replayBare(benchmark::State& state, const QSqlDatabase& connection, const CapturedRun& run, const BareTree& tree,
                const QSize& size);

class BareReplay
{
public:
    // A read's statements are each run once here to find the one with the most rows of each
    // screen; a write's are not (they change rows): its first run() finds them, untimed.
    BareReplay(const QSqlDatabase& connection, const CapturedRun& run, bool write, QWidget* host,
               const BareTree& tree = {});
    ~BareReplay();
    BareReplay(const BareReplay&) = delete;
    BareReplay& operator=(const BareReplay&) = delete;

    // The statements run once as the program ran them; answers the failed ones (none expected).
    int run();
    QString firstFailure() const { return m_firstFailure; }
    bool shows(const QWidget* widget) const;
    bool fillsTree() const { return m_treeStatement >= 0; }
    // A read's slowest statement, run once to its end (for the note on what a floor spends).
    double slowestMs() const { return double(m_slowestNs) / 1e6; }
    QString slowest() const { return m_slowest; }

private:
    QSqlQuery& bind(int i);
    static bool unprepared(const ReplayStatement& st);
    bool exec(QSqlQuery& q, int i);
    bool execRaw(const QString& sql);
    void chooseScreens(const QList<int>& rows);
    std::unique_ptr<QDialog> showPlainWindow(const WindowShape& shape);

    QSqlDatabase m_connection;
    QList<ReplayStatement> m_statements;
    bool m_write;
    BareTree m_treeSpec;
    QList<WindowShape> m_windows;
    int m_treeStatement = -1;
    QTreeWidget* m_tree = nullptr;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_queries;
    std::unique_ptr<QSqlQuery> m_transaction;
    QList<int> m_paintAt;  // after how many statements each screen is painted
    QSet<int> m_commitAt;  // before which statements a unit of work commits and the next begins
    QSet<int> m_screens;   // the statements whose rows fill the screens
    bool m_screensChosen = false;
    ScreenRows m_rows;
    QTableView* m_view = nullptr;
    QString m_firstFailure;
    qint64 m_slowestNs = 0;
    QString m_slowest;
};
