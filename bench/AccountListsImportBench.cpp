// The account-set tool's import of a shop's lists at ten thousand employees: into a set that holds
// none of them (every row new), and the same file again (every row already there), on each backend.
// The import's time should grow with the file, so that the second row of the table, at twice the
// employees, takes about twice as long.

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "AccountLists.h"
#include "AccountSetOptions.h"
#include "AtomicFile.h"
#include "Database.h"
#include "SchemaBuilder.h"
#include "TestDatabase.h"

namespace {

std::map<QString, std::unique_ptr<TestDatabase>> databases;
QTemporaryDir folder;

TestDatabase* accountSet(const QString& backend)
{
    std::unique_ptr<TestDatabase>& slot = databases[backend];
    if (slot)
        return slot->isReady() ? slot.get() : nullptr;
    slot = std::make_unique<TestDatabase>(backend);
    if (!slot->isReady())
        return nullptr;
    AccountSetOptions options;
    options.companyName = QStringLiteral("测试汽修厂");
    options.adminName = QStringLiteral("admin");
    options.adminPassword = QStringLiteral("Admin-Pa55");
    QString error;
    if (!SchemaBuilder::createAccountSet(slot->db(), options, &error))
        qFatal("account set: %s", qPrintable(error));
    return slot.get();
}

// Ten departments and warehouses and `employees` employees, each with a number and a telephone, as
// a shop's export holds them.
QString listsFile(int employees)
{
    const QString path = folder.filePath(QStringLiteral("lists-%1.csv").arg(employees));
    QByteArray text = "\xEF\xBB\xBF类型,名称,编号,部门,电话,停用\r\n";
    for (int i = 1; i <= 5; ++i)
        text += QStringLiteral("部门,车间%1,,,,\r\n仓库,%1号库,,,,\r\n").arg(i).toUtf8();
    for (int i = 1; i <= employees; ++i)
        text += QStringLiteral("员工,师傅%1,%2,车间%3,138%4,否\r\n")
                    .arg(i)
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .arg(i % 5 + 1)
                    .arg(i, 8, 10, QLatin1Char('0'))
                    .toUtf8();
    if (!AtomicFile::write(path, text))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

bool import(benchmark::State& state, Database& db, const QString& path)
{
    AccountLists::Counts counts;
    QString error;
    QString detail;
    if (AccountLists::importFile(db, path, &counts, &error, &detail))
        return true;
    state.SkipWithError(qPrintable(error + QLatin1Char(' ') + detail));
    return false;
}

void clearLists(Database& db)
{
    for (const char* table : {"pdmgy", "pdmbm"})
        db.Command(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table))).Execute();
}

// Every row of the file new.
void importNew(benchmark::State& state, const QString& backend)
{
    TestDatabase* set = accountSet(backend);
    if (!set) {
        state.SkipWithError("database not available");
        return;
    }
    const QString path = listsFile(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        clearLists(set->db());
        state.ResumeTiming();
        if (!import(state, set->db(), path))
            return;
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 10));
}

// The same file once more: every row found and left as it is.
void importAgain(benchmark::State& state, const QString& backend)
{
    TestDatabase* set = accountSet(backend);
    if (!set) {
        state.SkipWithError("database not available");
        return;
    }
    const QString path = listsFile(int(state.range(0)));
    clearLists(set->db());
    if (!import(state, set->db(), path))
        return;
    for (auto _ : state) {
        if (!import(state, set->db(), path))
            return;
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 10));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const QString& backend : TestDatabase::backends()) {
        const std::string suffix = (QLatin1Char('/') + backend).toStdString();
        benchmark::RegisterBenchmark(("ImportNewLists" + suffix).c_str(), importNew, backend)
            ->Arg(5000)
            ->Arg(10000)
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ImportListsAgain" + suffix).c_str(), importAgain, backend)
            ->Arg(5000)
            ->Arg(10000)
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    databases.clear();
    return 0;
}
