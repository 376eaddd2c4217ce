#include "TenYearActions.h"

#include "AppInfo.h"
#include "Database.h"
#include "DialogScript.h"
#include "DialogService.h"
#include "ListFilterBoxes.h"
#include "Qx_S.h"
#include "SqlCommand.h"
#include "RunReports.h"
#include "SqliteStatistics.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"
#include "TenYearStatistics.h"
#include "UserAccounts.h"
#include "WidgetBenchMain.h"
#include "jqTxt_S.h"

#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<QString, TenYear>& sets()
{
    static std::map<QString, TenYear>* all = [] {
        qAddPostRoutine([] { sets().clear(); });
        return new std::map<QString, TenYear>;
    }();
    return *all;
}

std::function<void(TenYear&)>& preparation()
{
    static std::function<void(TenYear&)> prepare;
    return prepare;
}

std::function<void(TenYear&)>& signedIn()
{
    static std::function<void(TenYear&)> hook;
    return hook;
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The sessions state: the program's connection opens the set as it opens a shop's file, the clerk
// lists the repair orders and filters them by a plate and by a month, and the connection closes.
// A shop's day lasts longer than the analysis its open started in the background, so the day ends
// once that is done, with the month filtered once more; meanwhile a write of the program runs now
// and then, to see how long the analysis keeps it waiting. What the day took is told on standard
// error.
void firstDay(TenYear& t)
{
    constexpr int QxListProgram = 500004;
    Database& db = t.db();
    ConnectionSettings program = db.settings();
    program.gathersStatistics = true;
    QElapsedTimer day;
    day.start();
    QElapsedTimer timer;
    timer.start();
    if (!db.openWith(program))
        qFatal("sqlite: the first day did not open: %s", qPrintable(db.Errors().Description()));
    const double opened = msSince(timer);
    QWidget host;
    host.resize(TenYearScreen);
    host.show();
    timer.restart();
    std::unique_ptr<Qx_S> list = openList<Qx_S>(t, &host, QxListProgram);
    const double listed = msSince(timer);
    const auto filter = [&list, &timer](const std::vector<std::pair<int, QString>>& boxes) {
        timer.restart();
        for (const auto& [box, text] : boxes)
            list->filters()->box(box)->setText(text);
        list->LoadData();
        replayPaint();
        if (list->grid()->Rows() <= list->grid()->FixedRows())
            qFatal("sqlite: the first day's filter found nothing");
        return msSince(timer);
    };
    const std::vector<std::pair<int, QString>> month{
        {4, QString()}, {1, QStringLiteral("2019-03-01")}, {2, QStringLiteral("2019-03-31")}};
    const double plate = filter({{4, QStringLiteral("浙A00007")}});
    const double dates = filter(month);
    double longestWrite = 0;
    while (!SqliteStatistics::tablesToAnalyse(db.connection()).isEmpty()) {
        if (day.elapsed() > 600000)
            qFatal("sqlite: the first day's analysis did not end in ten minutes");
        QElapsedTimer write;
        write.start();
        must(db, db.Command(QStringLiteral("UPDATE xt_ids SET lastid = lastid WHERE tablename = 'qxdj'")));
        longestWrite = std::max(longestWrite, msSince(write));
        QThread::msleep(20);
    }
    const double analysed = msSince(day) / 1e3;
    // The day goes on while the analysis lets its own connection go.
    QThread::msleep(100);
    const double datesAgain = filter(month);
    list.reset();
    timer.restart();
    db.Close();
    const double closed = msSince(timer);
    // The benchmarks' own connection plans with what the day left.
    if (!db.openWith(program))
        qFatal("sqlite: the set did not open again: %s", qPrintable(db.Errors().Description()));
    fprintf(stderr,
            "sqlite first day: open %.1f ms, list %.1f ms, plate filter %.1f ms, date filter %.1f ms; statistics"
            " gathered %.1f s after the open (a write waited %.1f ms at most meanwhile); date filter again %.1f ms;"
            " close %.1f ms\n",
            opened, listed, plate, dates, analysed, longestWrite, datesAgain, closed);
}

TenYear& tenYear(const QString& backend)
{
    TenYear& t = sets()[backend];
    if (t.system)
        return t;
    t.database = TenYearAccountSet::open(backend, TenYearAccountSet::scaleFromEnvironment(), true);
    if (!t.database->isReady())
        qFatal("%s: %s", qPrintable(backend), qPrintable(t.database->error()));
    const TenYearStatistics::State statistics = TenYearStatistics::fromEnvironment();
    if ((statistics == TenYearStatistics::None || statistics == TenYearStatistics::Sessions) && backend == QLatin1String("sqlite")
        && scalar(t.db(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")) > 0)
        qFatal("sqlite: the set still has statistics");
    if (preparation())
        preparation()(t);
    t.folder = std::make_unique<TempProgramFolder>(t.database->settings());
    t.system = std::make_unique<SystemObject>();
    if (!t.system->Init(&t.db(), t.folder->configFile(), t.folder->path()))
        qFatal("system object did not start");
    t.system->AppInfo()->setUserID(QString::number(UserAccounts::userId(t.db(), QStringLiteral("admin"))));
    t.system->AppInfo()->setUserName(QStringLiteral("admin"));
    t.system->AppInfo()->setLoginDate(TenYearAccountSet::loginDate());
    if (TenYearStatistics::firstDay(backend))
        firstDay(t);
    if (signedIn())
        signedIn()(t);
    return t;
}

// What the program ran for an action, and what went wrong in it: the form's own run was refused,
// failed, or told the user something it did not ask for. A floor replaying such a run measures
// nothing the user's action does, so neither side of the row is timed then.
struct Captured
{
    CapturedRun run;
    QString problem;
};

std::map<std::string, Captured>& captured()
{
    static std::map<std::string, Captured> all;
    return all;
}

// A run of the action, watched: what the program told the user meanwhile unasked, or nothing.
QString watched(const std::function<void()>& run)
{
    RunReports& reports = RunReports::instance();
    reports.begin();
    run();
    return reports.end();
}

// One run of the action with the trace on, outside the timings: what the bare side runs. A write
// runs once before, so that what is captured is what every later run does (a counter row made by
// the first save of a day, say, is there from then on).
const Captured& capture(const Action& a, const QString& backend, TenYear& t, Session& s)
{
    Captured& slot = captured()[std::string(a.name) + "/" + backend.toStdString()];
    if (!slot.run.statements.isEmpty() || !slot.problem.isEmpty())
        return slot;
    QString told;
    if (a.write) {
        if (s.before)
            s.before();
        told = watched(s.run);
    }
    if (s.before)
        s.before();
    const QString toldCapturing = watched([&] { captureRun(t.db(), &slot.run, s.run); });
    const QString checked = s.check ? s.check() : QString();
    slot.problem = !checked.isEmpty() ? checked : !told.isEmpty() ? told : toldCapturing;
    if (qEnvironmentVariableIsSet("GD_BENCH_SHOW_STATEMENTS"))
        showCapturedRun(a.name, slot.run);
    return slot;
}

// The timed work of each side under a name of its own, for a profiler to count just that
// (valgrind --tool=callgrind --toggle-collect='*timedForm*' or '*timedBare*').
[[gnu::noinline]] void timedForm(const Session& s)
{
    s.run();
}

[[gnu::noinline]] int timedBare(BareReplay& replay)
{
    return replay.run();
}

void runForm(benchmark::State& state, const Action& a, const QString& backend)
{
    TenYear& t = tenYear(backend);
    RunReports& reports = RunReports::instance();
    reports.reset();
    QWidget host;
    host.resize(TenYearScreen);
    host.show();
    Session s = a.make(t, &host);
    const Captured& first = capture(a, backend, t, s);
    state.counters["statements"] = double(first.run.statements.size());
    if (!first.problem.isEmpty()) {
        state.SkipWithError(first.problem.toStdString().c_str());
        if (s.before)
            s.before();
        return;
    }
    QString told;
    for (auto _ : state) {
        if (s.before) {
            state.PauseTiming();
            s.before();
            state.ResumeTiming();
        }
        reports.begin();
        timedForm(s);
        if (const QString now = reports.end(); told.isEmpty())
            told = now;
    }
    const QString problem = s.check ? s.check() : QString();
    if (!problem.isEmpty() || !told.isEmpty())
        state.SkipWithError((problem.isEmpty() ? told : problem).toStdString().c_str());
    if (s.before)
        s.before();
}

// The bare side paints its own view alone: a window the action's session opened on the host (the
// order moved through, the list searched) is hidden, untimed, so that the floor's paints do not
// draw that window's controls wherever the plain view lets them show through.
void hideSessionWindows(QWidget& host, const BareReplay& replay)
{
    bool hidden = false;
    for (QWidget* child : host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!replay.shows(child) && child->isVisible()) {
            child->hide();
            hidden = true;
        }
    }
    if (hidden)
        replayPaint();
}

void runBare(benchmark::State& state, const Action& a, const QString& backend)
{
    TenYear& t = tenYear(backend);
    QWidget host;
    host.resize(TenYearScreen);
    host.show();
    RunReports::instance().reset();
    Session s = a.make(t, &host);
    const Captured& made = capture(a, backend, t, s);
    const CapturedRun& form = made.run;
    if (s.before)
        s.before();
    if (!made.problem.isEmpty()) {
        state.SkipWithError(("the form's run failed: " + made.problem).toStdString().c_str());
        return;
    }
    BareReplay replay(t.db().connection(), form, a.write, &host, a.tree);
    if (a.tree.statement && !replay.fillsTree())
        state.SkipWithError("the window's tree statement was not run");
    hideSessionWindows(host, replay);
    int failed = 0;
    // The form's statements are prepared by its first runs (the one before the capture and the
    // capture itself); a write's bare statements are prepared by a run of their own, untimed, as a
    // read's are by the replay's look for the rows of its screens.
    if (a.write) {
        failed += replay.run();
        if (s.before)
            s.before();
        hideSessionWindows(host, replay);
    }
    for (auto _ : state) {
        if (s.before) {
            state.PauseTiming();
            s.before();
            hideSessionWindows(host, replay);
            state.ResumeTiming();
        }
        failed += timedBare(replay);
    }
    state.counters["statements"] = double(form.statements.size());
    if (replay.slowestMs() >= 5.0)
        fprintf(stderr, "%s/%s slowest statement %.1f ms, %s\n", a.name, qPrintable(backend), replay.slowestMs(),
                qPrintable(replay.slowest()));
    if (failed > 0)
        state.SkipWithError(("bare statements failed: " + replay.firstFailure()).toStdString().c_str());
    if (s.before)
        s.before();
}

void pace(benchmark::internal::Benchmark* b)
{
    paceRuns(b, benchmark::kMillisecond, 1);
}

void registerFor(const std::vector<Action>& actions, const QString& backend)
{
    const std::string suffix = "/" + TenYearStatistics::label(backend).toStdString();
    for (const Action& a : actions) {
        pace(benchmark::RegisterBenchmark((std::string(a.name) + "/form" + suffix).c_str(),
                                          [&a, backend](benchmark::State& st) { runForm(st, a, backend); }));
        pace(benchmark::RegisterBenchmark((std::string(a.name) + "/bare" + suffix).c_str(),
                                          [&a, backend](benchmark::State& st) { runBare(st, a, backend); }));
    }
}

} // namespace

void must(Database& db, SqlCommand command)
{
    command.Execute();
    if (!db.Errors().isEmpty())
        qFatal("%s: %s", qPrintable(command.sql()), qPrintable(db.Errors().Description()));
}

qint64 scalar(Database& db, const QString& sql)
{
    return db.Command(sql).Scalar().toLongLong();
}

int columnOf(const VSFlexGrid* grid, const QStringList& captions)
{
    for (const QString& caption : captions) {
        for (int col = 0; col < grid->Cols(); ++col) {
            if (grid->TextMatrix(0, col).trimmed() == caption)
                return col;
        }
    }
    return -1;
}

QString lastDialog()
{
    return DialogService::script().lastShown().text;
}

int runTenYearBenchmarks(int argc, char** argv, const std::vector<Action>& actions,
                         const std::function<void(TenYear&)>& prepare, const std::function<void(TenYear&)>& whenSignedIn)
{
    preparation() = prepare;
    signedIn() = whenSignedIn;
    return runWidgetBenchmarks(
        argc, argv,
        [&actions] {
            // No dialog blocks a run: message boxes take their queued answer or their default button.
            DialogService::script().setEnabled(true);
            for (const QString& backend : TestDatabase::backends()) {
                tenYear(backend);
                registerFor(actions, backend);
            }
        },
        TenYearScreen);
}
