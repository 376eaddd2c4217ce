// The upgrade that brings a set's plate-key index to today's key (step 089) on 1.5 million
// vehicles, from the index of step 087's builds and from step 088's, on each backend: the whole of
// SchemaBuilder::upgrade, the server's analysis after the commit included. Meanwhile a workstation
// reads vehicles over and over (a plate as stored), on a connection of its own: "longest_read_ms"
// is the longest it waited for one (the upgrade keeps readers of the vehicles out only from the
// drop of the earlier index to the commit), "reads" how many it made. "AnalyzeSet" is the server's
// analysis of the same set alone, the part of the upgrade after its commit.
//   GARAGEDESK_STEP_VEHICLES   the vehicles of the set (default 1 500 000)
// Each row runs once: putting the earlier index back on 1.5 million vehicles takes a minute and more.
// SQLite always; PostgreSQL as well when GARAGEDESK_PG names a server.

#include "BenchDatabases.h"
#include "BenchAccountSet.h"
#include "EarlierPlateIndex.h"
#include "SchemaBuilder.h"
#include "TransactionGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

int vehicles()
{
    const int configured = qEnvironmentVariableIntValue("GARAGEDESK_STEP_VEHICLES");
    return configured > 0 ? configured : 1500000;
}

// The schema with its rows, 50 000 customers and the vehicles among them (plates 浙A1000001 on),
// with the planner's statistics.
bool fill(Database& db)
{
    createBenchAccountSet(db);
    const Dialect& d = db.dialect();
    {
        TransactionGuard transaction(db);
        const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)");
        benchRun(db, QStringLiteral("INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 是否停用) %1"
                                    " SELECT i, 1, %2, %3, 0 FROM n")
                         .arg(numbers.arg(50000), d.concat({QStringLiteral("'W'"), d.toText(QStringLiteral("100000 + i"))}),
                              d.concat({QStringLiteral("'客户'"), d.toText(QStringLiteral("i"))})));
        benchRun(db, QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名, 车架号) %1"
                                    " SELECT i, 1 + i % 50000, %2, '桑塔纳', %3 FROM n")
                         .arg(numbers.arg(vehicles()), d.concat({QStringLiteral("'浙A'"), d.toText(QStringLiteral("1000000 + i"))}),
                              d.concat({QStringLiteral("'LVIN'"), d.toText(QStringLiteral("1000000000 + i"))})));
        if (!transaction.commit())
            return false;
    }
    benchRun(db, QStringLiteral("ANALYZE"));
    return true;
}

BenchDatabases& databases()
{
    static BenchDatabases* all = [] {
        qAddPostRoutine([] { databases().clear(); });
        return new BenchDatabases(fill);
    }();
    return *all;
}

// A workstation reading vehicles while the upgrade runs, on its own connection, a vehicle every few
// milliseconds; the longest single read is what a clerk would feel. It pauses between reads as a
// clerk would: a reader in the upgrade's own process that read without end would contend with it
// for the file database library's allocator (one lock in a process), which no workstation does.
class Workstation
{
public:
    explicit Workstation(const ConnectionSettings& settings) : m_thread([this, settings] { read(settings); })
    {
        while (!m_started)
            std::this_thread::yield();
    }
    ~Workstation() { stop(); }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    double longestMs() const { return m_longestMs; }
    int reads() const { return m_reads; }
    QString failure() const { return m_failure; }

private:
    void read(const ConnectionSettings& settings)
    {
        Database db;
        if (!db.openWith(settings))
            m_failure = db.Errors().Description();
        const QString sql = QStringLiteral("SELECT ID FROM pdmcar WHERE 车牌号 = :plate");
        m_started = true;
        for (int i = 0; m_failure.isEmpty() && !m_stop; ++i) {
            QElapsedTimer timer;
            timer.start();
            db.Command(sql).bind(QStringLiteral("plate"), QStringLiteral("浙A%1").arg(1000001 + i % vehicles())).Scalar();
            if (!db.Errors().isEmpty())
                m_failure = db.Errors().Description();
            m_longestMs = std::max(m_longestMs, double(timer.nsecsElapsed()) / 1e6);
            ++m_reads;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        db.Close();
    }

    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stop{false};
    double m_longestMs = 0;
    int m_reads = 0;
    QString m_failure;
    std::thread m_thread;
};

void upgradeFrom(benchmark::State& state, const QString& backend, EarlierPlateIndex::Build build)
{
    TestDatabase* database = databases().get(backend);
    if (!database) {
        state.SkipWithError("no database");
        return;
    }
    Database& db = database->db();
    for (auto _ : state) {
        state.PauseTiming();
        QString error;
        if (!EarlierPlateIndex::putBack(db, build, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        Workstation workstation(database->settings());
        SchemaBuilder builder(db);
        state.ResumeTiming();
        const bool upgraded = builder.upgrade();
        state.PauseTiming();
        workstation.stop();
        state.counters["longest_read_ms"] = workstation.longestMs();
        state.counters["reads"] = workstation.reads();
        if (!upgraded || !builder.lastWarning().isEmpty() || !workstation.failure().isEmpty()) {
            state.SkipWithError((builder.lastError() + builder.lastWarning() + workstation.failure()).toStdString().c_str());
            return;
        }
        state.ResumeTiming();
    }
}

void analyseSet(benchmark::State& state, const QString& backend)
{
    TestDatabase* database = databases().get(backend);
    if (!database) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state)
        benchRun(database->db(), QStringLiteral("ANALYZE"));
}

void registerFor(const QString& backend)
{
    using Build = EarlierPlateIndex::Build;
    const std::string suffix = "/" + backend.toStdString();
    const auto once = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    };
    once(benchmark::RegisterBenchmark(("UpgradeFrom087" + suffix).c_str(), upgradeFrom, backend, Build::Step087));
    once(benchmark::RegisterBenchmark(("UpgradeFrom088" + suffix).c_str(), upgradeFrom, backend, Build::Step088));
    if (backend != QLatin1String("sqlite"))
        once(benchmark::RegisterBenchmark(("AnalyzeSet" + suffix).c_str(), analyseSet, backend));
}

} // namespace

int main(int argc, char** argv)
{
    return runAccountSetBenchmarks(
        argc, argv, [](const QString& backend) { databases().get(backend); }, registerFor);
}
