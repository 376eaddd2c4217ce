// Loading a large result through Recordset against the plainest QtSql loop over the same rows
// that yields the same values (QtSqlFloor; the goal is RecordsetLoad within 1.5 times of it), and
// the cost of one statement that a form runs again and again with new values.
// Run: gd_bench [--benchmark_filter=…]; the PostgreSQL cases run when GARAGEDESK_PG names a server.

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>


#include "BenchDatabases.h"
#include "Database.h"
#include "IsoDateText.h"
#include "TestDatabase.h"

namespace {

constexpr int rowCount = 100000;
const QString selectAll = QStringLiteral("SELECT id, name, amount, posted FROM bench_rows");

// Every row of the table through a forward-only QSqlQuery, each handed to readRow; answers how
// many rows came. Amounts come as numbers, as Recordset asks for them.
template <typename ReadRow>
int plainRows(Database& db, ReadRow readRow)
{
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    q.exec(selectAll);
    int rows = 0;
    while (q.next()) {
        readRow(q);
        ++rows;
    }
    return rows;
}

bool fillRows(Database& db)
{
    const Dialect& d = db.dialect();
    const QString create = QStringLiteral("CREATE TABLE bench_rows (id INTEGER PRIMARY KEY, name %1, amount %2, posted %3)")
                               .arg(d.textType(100), d.numericType(), d.timestampType());
    const QString fill = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                        "INSERT INTO bench_rows (id, name, amount, posted) "
                                        "SELECT i, %2, i * 1.25, %3 FROM n")
                             .arg(rowCount)
                             .arg(d.concat({QStringLiteral("'机油滤清器-'"), d.toText(QStringLiteral("i"))}),
                                  d.addDays(d.dateLiteral(QDateTime(QDate(2024, 1, 1), QTime(8, 30))), QStringLiteral("i / 1440.0")));
    if (db.Command(create).Execute() < 0 || db.Command(fill).Execute() != rowCount)
        return false;
    plainRows(db, [](const QSqlQuery&) {});
    return true;
}

BenchDatabases databases(fillRows);

TestDatabase* filled(const QString& backend)
{
    return databases.get(backend);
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

// The driver's values as they come: on SQLite the timestamp stays ISO text and a whole amount a
// whole number.
void plainQueryLoop(benchmark::State& state, const QString& backend)
{
    measure(state, backend, [](Database& db) {
        return plainRows(db, [](const QSqlQuery& q) {
            for (int c = 0; c < 4; ++c)
                benchmark::DoNotOptimize(q.value(c));
        });
    });
}

// The floor of RecordsetLoad: the plainest QtSql loop that yields the values a Recordset gives,
// the amount as a number with a fraction and the timestamp as a date and time on both backends.
void qtSqlFloor(benchmark::State& state, const QString& backend)
{
    const bool sqlite = backend == QLatin1String("sqlite");
    measure(state, backend, [sqlite](Database& db) {
        return plainRows(db, [sqlite](const QSqlQuery& q) {
            benchmark::DoNotOptimize(q.value(0));
            benchmark::DoNotOptimize(q.value(1));
            benchmark::DoNotOptimize(QVariant(q.value(2).toDouble()));
            benchmark::DoNotOptimize(sqlite ? QVariant(IsoDateText::parse(q.value(3).toString())) : q.value(3));
        });
    });
}

// One row read by its key, over and over with a new key, as a form reads codes and settings;
// and one row written by its key, as a save writes its lines, inside a transaction.
void keyedReads(benchmark::State& state, const QString& backend)
{
    TestDatabase* test = filled(backend);
    if (!test) {
        state.SkipWithError("database not available");
        return;
    }
    int key = 0;
    for (auto _ : state) {
        key = key % rowCount + 1;
        const Recordset rs = test->db()
                                 .Command(QStringLiteral("SELECT name, amount, posted FROM bench_rows WHERE id = :id"))
                                 .bind(QStringLiteral("id"), key)
                                 .Recordset();
        if (rs.RecordCount() != 1)
            state.SkipWithError("no row");
    }
    state.SetItemsProcessed(state.iterations());
}

void keyedWrites(benchmark::State& state, const QString& backend)
{
    TestDatabase* test = filled(backend);
    if (!test) {
        state.SkipWithError("database not available");
        return;
    }
    Database& db = test->db();
    db.BeginTrans();
    int key = 0;
    for (auto _ : state) {
        key = key % rowCount + 1;
        if (db.Command(QStringLiteral("UPDATE bench_rows SET amount = amount + :d WHERE id = :id"))
                .bind(QStringLiteral("d"), 1)
                .bind(QStringLiteral("id"), key)
                .Execute()
            != 1)
            state.SkipWithError("no row");
    }
    db.RollbackTrans();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const QString& backend : TestDatabase::backends()) {
        const std::string suffix = (QLatin1Char('/') + backend).toStdString();
        benchmark::RegisterBenchmark(("RecordsetLoad" + suffix).c_str(), recordsetLoad, backend)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RecordsetSnapshot" + suffix).c_str(), recordsetSnapshot, backend)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PlainQueryLoop" + suffix).c_str(), plainQueryLoop, backend)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("QtSqlFloor" + suffix).c_str(), qtSqlFloor, backend)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("KeyedRead" + suffix).c_str(), keyedReads, backend)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("KeyedWrite" + suffix).c_str(), keyedWrites, backend)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    databases.clear();
    return 0;
}
