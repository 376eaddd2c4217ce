// The repair-history panel loading a vehicle's history (its plate, the year's count, its 20 newest
// orders and the three line grids of the newest) among the 100 000 repair orders of the ten-year
// account set at half its size, against bare QtSql running the same statements into a plain model,
// each pass of one right after a pass of the other in the same run; the counters give both and
// their ratio (panel_ms / bare_ms), and apart from them the panel's painting of what it loaded
// (paint_ms), which the unshown model has no counterpart for. The vehicle is the one with the most
// orders.
//   GARAGEDESK_TENYEAR_SCALE                the set's scale (default 0.5: 100 000 repair orders)
//   GARAGEDESK_TENYEAR_STATISTICS=none      the set without the query planner's statistics (TenYearStatistics)
// SQLite always; PostgreSQL as well when GARAGEDESK_PG names a server.

#include "BenchAccountSet.h"
#include "PanelParameter.h"
#include "PanelParameters.h"
#include "QXLS.h"
#include "RepairHistorySql.h"
#include "TenYearAccountSet.h"
#include "TenYearStatistics.h"
#include "VSFlexGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

namespace {

constexpr int EntryProgram = 500005;

double historyScale()
{
    return TenYearAccountSet::scaleFromEnvironment(0.5);
}

struct HistorySet
{
    qint64 order = 0;
    qint64 sign = 0;
};

std::map<QString, HistorySet>& historySets()
{
    static std::map<QString, HistorySet> sets;
    return sets;
}

BenchAccountSet& historyEnvironment(const QString& backend)
{
    BenchAccountSet& set = benchAccountSets()[backend];
    if (set.system)
        return set;
    set.database = TenYearAccountSet::open(backend, historyScale());
    if (!set.database->isReady())
        qFatal("%s: %s", qPrintable(backend), qPrintable(set.database->error()));
    Database& db = set.database->db();
    set.folder = std::make_unique<TempProgramFolder>(set.database->settings());
    set.system = std::make_unique<SystemObject>();
    if (!set.system->Init(&db, set.folder->configFile(), set.folder->path()))
        qFatal("system object did not start");
    set.system->AppInfo()->setUserID(QString::number(UserAccounts::userId(db, benchAdminName())));
    set.system->AppInfo()->setLoginDate(TenYearAccountSet::loginDate());
    const qint64 vehicle = db.Command(QStringLiteral("SELECT 车牌ID FROM qxdj GROUP BY 车牌ID ORDER BY COUNT(*) DESC, 车牌ID")
                                      + db.dialect().limit(1))
                               .Scalar()
                               .toLongLong();
    Recordset newest = db.Command(QStringLiteral("SELECT 单据ID, sign FROM qxdj WHERE 车牌ID = :vehicle ORDER BY 单据ID DESC")
                                  + db.dialect().limit(1))
                           .bind(QStringLiteral("vehicle"), vehicle)
                           .Recordset();
    if (newest.IsEmpty())
        qFatal("the set has no repair order");
    historySets()[backend] = {newest.Fields(0).toLongLong(), newest.Fields(1).toLongLong()};
    return set;
}

// The panel's statements with their values by position, as the bare side runs them.
QString positional(const QString& sql)
{
    static const QRegularExpression names(QStringLiteral(":(id|vehicle|from|to)\\b"));
    return QString(sql).replace(names, QStringLiteral("?"));
}

QString benchDay(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

// The same statements with the same values into plain models; answers the history rows read.
int bareHistory(const QSqlDatabase& connection, const Dialect& dialect, const HistorySet& h, BenchRows* models)
{
    QVariant vehicle;
    benchReadAll(connection, positional(RepairHistorySql::vehicleOfOrder()), {h.order}, &vehicle);
    benchReadAll(connection, positional(RepairHistorySql::plateOfVehicle()), {vehicle});
    const QDate day = TenYearAccountSet::loginDate();
    benchReadAll(connection, positional(RepairHistorySql::yearCount(dialect)),
                 {benchDay(day.addYears(-1)), benchDay(day), vehicle});
    QVariant newestSign;
    const int rows = models[3].load(connection, positional(RepairHistorySql::history(dialect)), {vehicle}, &newestSign);
    for (int kind = 0; kind < 3; ++kind)
        models[kind].load(connection, positional(RepairHistorySql::lines(kind, newestSign.toLongLong() >= 16)), {h.order});
    return rows;
}

void BM_LoadHistory(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = historyEnvironment(backend);
    const HistorySet& h = historySets()[backend];
    Database& db = e.database->db();
    const QSqlDatabase connection = db.connection();
    QXLS panel;
    panel.Init(e.system.get(), EntryProgram, QString());
    panel.resize(900, 600);
    panel.show();
    panel.Parameters()->Item(QStringLiteral("QXID"))->setValue(h.order);
    BenchRows models[4];
    qint64 panelNs = 0;
    qint64 bareNs = 0;
    qint64 paintNs = 0;
    int panelRows = 0;
    int bareRows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        panel.Refresh();
        panelNs += clock.nsecsElapsed();
        clock.restart();
        QCoreApplication::processEvents();
        paintNs += clock.nsecsElapsed();
        clock.restart();
        bareRows = bareHistory(connection, db.dialect(), h, models);
        bareNs += clock.nsecsElapsed();
        panelRows = panel.grid(QXLS::History)->Rows() - 1;
    }
    const double runs = double(qMax<benchmark::IterationCount>(1, state.iterations()));
    state.counters["panel_ms"] = double(panelNs) / 1e6 / runs;
    state.counters["paint_ms"] = double(paintNs) / 1e6 / runs;
    state.counters["bare_ms"] = double(bareNs) / 1e6 / runs;
    state.counters["ratio"] = bareNs > 0 ? double(panelNs) / double(bareNs) : 0.0;
    state.counters["history_rows"] = panelRows;
    if (panelRows == 0 || panelRows != bareRows)
        state.SkipWithError("the panel and the bare statements read different histories");
    panel.Clear();
}

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] {
        for (const QString& backend : TestDatabase::backends()) {
            historyEnvironment(backend);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("LoadHistoryPanelAndBare/") + TenYearStatistics::label(backend)),
                                         BM_LoadHistory, backend)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2);
        }
    });
}
