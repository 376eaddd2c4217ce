// The maintenance reminder report refreshed over 50 000 open due items of 20 000 vehicles to its
// first screen (the rows counted, the first block read), against the same two statements run bare
// with a QSqlQuery into a plain item model, in the same run. SQLite always; PostgreSQL as well when GARAGEDESK_PG names a server.

#include "Database.h"
#include "DemoBenchAccountSet.h"
#include "ListGridFetcher.h"
#include "VSFlexGrid.h"
#include "vqAlert_By.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>

#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int AlertProgram = 500033;
constexpr int Vehicles = 20000;
constexpr int DueItems = 50000;
// Vehicles take ids 1000000 to 1019999 and due items 1000000 to 1049999. The ranges may overlap
// because the ids belong to different tables.
constexpr qint64 FirstVehicle = 1000000;

// The vehicles and their open items, due over the year before the work date, written bare in one
// transaction before any timing.
void addDueItems(Database& database)
{
    QSqlDatabase db = database.connection();
    // A single transaction spares a commit for each of the 70000 inserts.
    db.transaction();
    QSqlQuery vehicle(db);
    vehicle.prepare(QStringLiteral("insert into pdmcar (ID,车牌号,往来ID) values (?,?,1)"));
    for (int i = 0; i < Vehicles; ++i) {
        vehicle.addBindValue(FirstVehicle + i);
        vehicle.addBindValue(QStringLiteral("浙B%1").arg(i, 5, 10, QLatin1Char('0')));
        if (!vehicle.exec())
            qFatal("vehicles: %s", qPrintable(vehicle.lastError().text()));
    }
    QSqlQuery due(db);
    due.prepare(QStringLiteral("insert into pdmcar_by (id,车牌ID,保养项目ID,上次保养日期,上次公里数,预计保养日期,sign) "
                               "values (?,?,1,'2024-01-01 00:00:00','10000',?,0)"));
    // The offsets below run from 0 to 364, so the due dates go from 365 days ago to yesterday and
    // none falls on or after today.
    const QDate first = QDate::currentDate().addDays(-365);
    for (int i = 0; i < DueItems; ++i) {
        due.addBindValue(FirstVehicle + i);
        // The remainder spreads 50000 items over 20000 vehicles: the first 10000 vehicles get
        // three items each, the others two. Item 20000, for example, belongs to the first vehicle
        // again.
        due.addBindValue(FirstVehicle + i % Vehicles);
        due.addBindValue(first.addDays(i % 365).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
        if (!due.exec())
            qFatal("due items: %s", qPrintable(due.lastError().text()));
    }
    db.commit();
}

void BM_DueReportRefresh(benchmark::State& state, const QString& backend)
{
    DemoBenchEnvironment* e = demoBenchEnvironment(backend);
    if (!e) {
        state.SkipWithError("no server (GARAGEDESK_PG)");
        return;
    }
    // One report serves the whole run, so creating and starting it stays outside the timing and
    // only Refresh is measured.
    vqAlert_By report;
    if (!report.Init(e->system.get(), AlertProgram))
        state.SkipWithError("report did not start");
    for (auto _ : state) {
        // The count is a lower bound, so further due items in the account set do not end the run,
        // while a report that lists too few is not taken for a fast one.
        if (!report.Refresh() || report.grid()->MatchedRows() < DueItems) {
            state.SkipWithError("the report did not list the due items");
            break;
        }
    }
    state.counters["rows"] = report.grid()->MatchedRows();
}

void BM_SameQueryBareIntoAModel(benchmark::State& state, const QString& backend)
{
    DemoBenchEnvironment* e = demoBenchEnvironment(backend);
    if (!e) {
        state.SkipWithError("no server (GARAGEDESK_PG)");
        return;
    }
    // The report's own SQL is reused so that both sides run the same query. Its named parameter
    // becomes a positional one, to be filled with addBindValue.
    const QString select = vqAlert_By::dueSelect().replace(QStringLiteral(":after"), QStringLiteral("?"));
    QSqlQuery count(e->database->db().connection());
    count.setForwardOnly(true);
    count.prepare(vqAlert_By::dueCount().replace(QStringLiteral(":after"), QStringLiteral("?")));
    QSqlQuery query(e->database->db().connection());
    query.setForwardOnly(true);
    // Only the first block is fetched, as the report does for its first screen. The full number of
    // matches comes from the separate count statement.
    query.prepare(select + QStringLiteral(" LIMIT %1 OFFSET 0").arg(ListGridFetcher::FirstBlock));
    const QString after = QDate::currentDate().addDays(16).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    qint64 rows = 0;
    for (auto _ : state) {
        // A new model for each pass keeps rows from piling up, and its construction and
        // destruction count as part of the bare cost.
        QStandardItemModel model;
        // Executing a query sets its positional binding back to the start, so the date is bound
        // anew in each pass.
        count.addBindValue(after);
        query.addBindValue(after);
        if (!count.exec() || !count.next() || !query.exec()) {
            // Either statement may have failed, so both error texts are joined.
            state.SkipWithError(qPrintable(count.lastError().text() + query.lastError().text()));
            break;
        }
        rows = count.value(0).toLongLong();
        const int columns = query.record().count();
        model.setColumnCount(columns);
        while (query.next()) {
            QList<QStandardItem*> items;
            for (int col = 0; col < columns; ++col)
                items << new QStandardItem(query.value(col).toString());
            model.appendRow(items);
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
    // This is the count statement's result, not the number of rows put into the model, so it
    // compares with the report's counter.
    state.counters["rows"] = double(rows);
}

} // namespace

int main(int argc, char** argv)
{
    const int result = runWidgetBenchmarks(argc, argv, [] {
        for (const QString& backend : TestDatabase::backends()) {
            prepareDemoBenchEnvironment(backend);
            // The environment must be prepared first, since the lookup finds only backends already
            // in the map.
            addDueItems(demoBenchEnvironment(backend)->database->db());
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("DueReportRefresh/") + backend), BM_DueReportRefresh, backend)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("SameQueryBareIntoAModel/") + backend),
                                         BM_SameQueryBareIntoAModel, backend)
                ->Unit(benchmark::kMillisecond);
        }
    });
    // The map is a function-local static, so without this the databases would be destroyed only
    // after main has returned.
    demoBenchEnvironments().clear();
    return result;
}
