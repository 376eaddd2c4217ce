// Loading a large result through Recordset against the plainest QtSql loop over the same rows.
// Run: gd_bench [--benchmark_filter=…]; the PostgreSQL cases run when GARAGEDESK_PG names a server.

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

#include "Database.h"
#include "IsoDateText.h"
#include "TestDatabase.h"

namespace {

constexpr int rowCount = 100000;
const QString selectAll = QStringLiteral("SELECT id, name, amount, posted FROM bench_rows");

// One filled database per backend, shared by every benchmark of the run; dropped before the
// application object goes.
std::map<QString, std::unique_ptr<TestDatabase>> databases;

// Every row of the table through a forward-only QSqlQuery, each handed to readRow; answers how
// many rows came.
template <typename ReadRow>
int plainRows(Database& db, ReadRow readRow)
{
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    q.exec(selectAll);
    int rows = 0;
    while (q.next()) {
        readRow(q);
        ++rows;
    }
    return rows;
}

TestDatabase* filled(const QString& backend)
{
    auto& slot = databases[backend];
    if (slot)
        return slot->isReady() ? slot.get() : nullptr;
    slot = std::make_unique<TestDatabase>(backend);
    if (!slot->isReady())
        return nullptr;
    Database& db = slot->db();
    const Dialect& d = db.dialect();
    const QString create = QStringLiteral("CREATE TABLE bench_rows (id INTEGER PRIMARY KEY, name %1, amount %2, posted %3)")
                               .arg(d.textType(100), d.numericType(), d.timestampType());
    const QString fill = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                        "INSERT INTO bench_rows (id, name, amount, posted) "
                                        "SELECT i, %2, i * 1.25, %3 FROM n")
                             .arg(rowCount)
                             .arg(d.concat({QStringLiteral("'机油滤清器-'"), d.toText(QStringLiteral("i"))}),
                                  d.addDays(d.dateLiteral(QDateTime(QDate(2024, 1, 1), QTime(8, 30))), QStringLiteral("i / 1440.0")));
    if (db.Command(create).Execute() < 0 || db.Command(fill).Execute() != rowCount) {
        fprintf(stderr, "cannot fill the %s database: %s\n", qPrintable(backend), qPrintable(db.Errors().Description()));
        slot.reset(new TestDatabase(QStringLiteral("none")));
        return nullptr;
    }
    // One read first: PostgreSQL marks fresh rows on their first read, which no benchmark should pay.
    plainRows(db, [](const QSqlQuery&) {});
    return slot.get();
}

// Runs one pass over the table per iteration; a pass answers how many rows it got.
template <typename Pass>
void measure(benchmark::State& state, const QString& backend, Pass pass)
{
    TestDatabase* test = filled(backend);
    if (!test) {
        state.SkipWithError("database not available");
        return;
    }
    for (auto _ : state) {
        if (pass(test->db()) != rowCount)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void recordsetLoad(benchmark::State& state, const QString& backend)
{
    measure(state, backend, [](Database& db) {
        Recordset rs = db.Command(selectAll).Recordset();
        const int columns = rs.FieldCount();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(rs.Fields(c));
        }
        return rs.RecordCount();
    });
}

// The snapshot alone, read by nobody.
void recordsetSnapshot(benchmark::State& state, const QString& backend)
{
    measure(state, backend, [](Database& db) { return db.Command(selectAll).Recordset().RecordCount(); });
}

// The driver's values as they come: on SQLite the timestamp stays ISO text.
void plainQueryLoop(benchmark::State& state, const QString& backend)
{
    measure(state, backend, [](Database& db) {
        return plainRows(db, [](const QSqlQuery& q) {
            for (int c = 0; c < 4; ++c)
                benchmark::DoNotOptimize(q.value(c));
        });
    });
}

// What a caller of QSqlQuery must add on SQLite to get the same values as the Recordset gives:
// the timestamp as a date and time.
void plainQueryLoopTyped(benchmark::State& state, const QString& backend)
{
    measure(state, backend, [](Database& db) {
        return plainRows(db, [](const QSqlQuery& q) {
            for (int c = 0; c < 3; ++c)
                benchmark::DoNotOptimize(q.value(c));
            benchmark::DoNotOptimize(QVariant(IsoDateText::parse(q.value(3).toString())));
        });
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const QString& backend : TestDatabase::backends()) {
        const std::string suffix = "/" + backend.toStdString();
        benchmark::RegisterBenchmark(("RecordsetLoad" + suffix).c_str(), recordsetLoad, backend)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RecordsetSnapshot" + suffix).c_str(), recordsetSnapshot, backend)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PlainQueryLoop" + suffix).c_str(), plainQueryLoop, backend)->Unit(benchmark::kMillisecond);
        if (backend == QLatin1String("sqlite"))
            benchmark::RegisterBenchmark(("PlainQueryLoopTyped" + suffix).c_str(), plainQueryLoopTyped, backend)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    databases.clear();
    return 0;
}
