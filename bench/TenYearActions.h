#pragma once

// The user's actions on the ten-year account set (TenYearAccountSet; gd_tenyear_make makes it
// once), each against bare Qt/SQL doing the same work in the same run (StatementReplay: the very
// statements the form ran, seen through the connection's statement trace on a first run outside
// every timing). A window the action opened is hidden on the bare side: the plain view is painted
// alone. Each action registers "<action>/form/<backend>" and "<action>/bare/<backend>"; the ratio
// of the two is the figure to read. An action that went wrong (its check says so, or the program
// told the user something the action did not ask for: RunReports) gives no figure: its form row
// fails, and its bare row with it when the run the floor replays went wrong ("ERROR OCCURRED";
// error_occurred in JSON), and the program ends with status 1.
//   GARAGEDESK_TENYEAR_SCALE                the set's scale (default 1, the full size)
//   GARAGEDESK_TENYEAR_STATISTICS=none      the set without the query planner's statistics (rows
//                                           named "<backend>-nostats")
//   GARAGEDESK_TENYEAR_STATISTICS=sessions  the SQLite set with the statistics the program's own
//                                           first day leaves (rows named "sqlite-sessions"; see
//                                           TenYearStatistics)
//   GARAGEDESK_TENYEAR_STATISTICS=upgraded  the set as this build's upgrade leaves a shop's set of
//                                           step 088 (rows named "<backend>-upgraded")
//   GD_BENCH_SHOW_STATEMENTS                each action's statements on standard error
//   GD_BENCH_ITERATIONS=n                   each side run exactly n times (for a profiler)

#include "DocumentListForm.h"
#include "RunReports.h"
#include "StatementReplay.h"
#include "TenYearAccountSet.h"
#include "VSFlexGrid.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class Database;
class SqlCommand;
class SystemObject;
class TempProgramFolder;

const QSize TenYearScreen(1366, 768);

// The set of one backend with a SystemObject signed in as the administrator on its last day, and
// what the benchmark program prepared on it.
struct TenYear
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<SystemObject> system;
    // Ids the program's preparation chose (the orders or documents its actions work on).
    qint64 editOrder = 0;
    qint64 deleteOrder = 0;
    std::vector<qint64> ids;
    Database& db() { return database->db(); }
};

// A statement of the benchmark's own, outside the timings; a failure ends the run.
void must(Database& db, SqlCommand command);
qint64 scalar(Database& db, const QString& sql);

// An action made ready outside the timings: `before` runs untimed before every run of either side
// (closing what the last run opened, putting back what it changed, so that the form and the bare
// side each start from the same rows), `run` is the user's action to its first painted screen.
// `check` says what is wrong after the runs, or nothing.
struct Session
{
    std::function<void()> before;
    std::function<void()> run;
    std::function<QString()> check;
    std::vector<std::shared_ptr<void>> keep;
};
using MakeSession = std::function<Session(TenYear&, QWidget* host)>;

struct Action
{
    const char* name;
    MakeSession make;
    bool write = false;  // run once untimed before its statements are captured, then replayed in a transaction
    BareTree tree{};
};

template <typename Form>
void showForm(Form* form, QWidget* host)
{
    form->resize(host->size());
    form->show();
    replayPaint();
}

// The column of a grid whose heading is the first of the captions found; -1 when none is.
int columnOf(const VSFlexGrid* grid, const QStringList& captions);
// The text of the last message box shown.
QString lastDialog();

// Opens a master-data list (a ListForm) or a document list to its first painted screen.
template <typename List>
std::unique_ptr<List> openList(TenYear& t, QWidget* host, int program)
{
    auto list = std::make_unique<List>(host);
    RunReports::watch(list.get());
    list->setDesignParameters(nullptr);
    list->Init(t.system.get(), program, 0);
    list->Refresh();
    if constexpr (std::is_base_of_v<DocumentListForm, List>)
        list->DoGetFormStatus();
    showForm(list.get(), host);
    return list;
}

template <typename Picker>
std::unique_ptr<Picker> openPicker(TenYear& t, QWidget* host, int program)
{
    auto picker = std::make_unique<Picker>(host);
    RunReports::watch(picker.get());
    picker->setDesignParameters(nullptr);
    picker->Init(t.system.get(), program, QString());
    picker->Refresh();
    showForm(picker.get(), host);
    return picker;
}

// Opening a window each run; the one the last run opened is closed untimed.
template <typename Form, typename Open>
MakeSession opens(Open open)
{
    return [open](TenYear& t, QWidget* host) {
        auto shown = std::make_shared<std::unique_ptr<Form>>();
        Session s;
        s.before = [shown] { shown->reset(); };
        s.run = [shown, open, &t, host] { *shown = open(t, host); };
        s.check = [shown]() -> QString {
            return *shown && (*shown)->grid()->Rows() > 1 ? QString() : QStringLiteral("no rows shown");
        };
        s.keep.push_back(shown);
        return s;
    };
}

// Registers the form and the bare side of every action on every backend and runs the benchmarks.
// `prepare` runs once per backend on the set opened, before the SystemObject starts; `signedIn`
// once the administrator is signed in, before any benchmark.
int runTenYearBenchmarks(int argc, char** argv, const std::vector<Action>& actions,
                         const std::function<void(TenYear&)>& prepare,
                         const std::function<void(TenYear&)>& signedIn = {});
