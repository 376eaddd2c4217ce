// The product picker ("pdmcpml") over 100 000 products in 500 categories of three levels: opening
// it (the category tree and the first screen of the products painted) and a search by the
// beginning of a product code typed into its search box with 过滤(&F) ticked, each against the
// statements the picker ran, run bare (StatementReplay: captured on a first run outside the
// timings) into a plain QTreeWidget and a QTableView of the picker's size, painted as well.
// SQLite always; PostgreSQL as well when GARAGEDESK_PG names a server.

#include "BenchAccountSet.h"
#include "SelCpml.h"
#include "StatementReplay.h"
#include "TransactionGuard.h"
#include "VSFlexGrid.h"

#include <QApplication>
#include <QSize>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int Products = 100000;
constexpr int TopCategories = 5;
constexpr int MiddlePerTop = 9;
constexpr int LeavesPerMiddle = 10;
constexpr int Middles = TopCategories * MiddlePerTop;
constexpr int Leaves = Middles * LeavesPerMiddle;
// Every 50th product is out of use; the picker leaves those out unless asked.
constexpr int InUse = Products - Products / 50;
constexpr int PickerProgram = 500005;
const QString Prefix = QStringLiteral("P1234");
// P123400 .. P123499 less the two out of use.
constexpr int PrefixRows = 98;

QString numbers(int count)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)").arg(count);
}

// Parts categories under the code scheme 2222: five at the first level (11 .. 15), nine below
// each (1111 .. 1519), ten below each of those (111111 .. 151920); the products spread over the
// leaves in the order of their codes, P100001 .. P200000.
void fill(Database& db)
{
    const Dialect& d = db.dialect();
    auto insertLevel = [&](int count, int firstId, int level, const QString& code, bool leaf) {
        benchRun(db, QStringLiteral("INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 对应科目编号) %1"
                               " SELECT %2 + i, %3, %4, %5, %6, '5051' FROM n")
                    .arg(numbers(count))
                    .arg(firstId - 1)
                    .arg(d.toText(code), d.concat({QStringLiteral("'类别'"), d.toText(code)}))
                    .arg(level)
                    .arg(leaf ? 1 : 0));
    };
    const QString middle = QStringLiteral("(11 + (%1) / %2) * 100 + 11 + (%1) % %2");
    TransactionGuard transaction(db);
    insertLevel(TopCategories, 1, 1, QStringLiteral("10 + i"), false);
    insertLevel(Middles, 1 + TopCategories, 2, middle.arg(QStringLiteral("i - 1")).arg(MiddlePerTop), false);
    insertLevel(Leaves, 1 + TopCategories + Middles, 3,
                QStringLiteral("(%1) * 100 + 11 + (i - 1) % %2")
                    .arg(middle.arg(QStringLiteral("(i - 1) / %1").arg(LeavesPerMiddle)).arg(MiddlePerTop))
                    .arg(LeavesPerMiddle),
                true);
    benchRun(db, QStringLiteral("INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 库存单位, 物品产地,"
                           " 是否使用) %1 SELECT i, %2 + (i - 1) * %3 / %4, %5, %6, %7, '标准', '个', '杭州',"
                           " CASE WHEN i % 50 = 0 THEN 0 ELSE 1 END FROM n")
                .arg(numbers(Products))
                .arg(1 + TopCategories + Middles)
                .arg(Leaves)
                .arg(Products)
                .arg(d.concat({QStringLiteral("'P'"), d.toText(QStringLiteral("100000 + i"))}),
                     d.concat({QStringLiteral("'配件'"), d.toText(QStringLiteral("i"))}),
                     d.concat({QStringLiteral("'PJ'"), d.toText(QStringLiteral("i"))})));
    if (!transaction.commit())
        qFatal("fill: %s", qPrintable(db.Errors().Description()));
    benchRun(db, QStringLiteral("ANALYZE"));
}

BenchAccountSet& environment(const QString& backend)
{
    return benchAccountSet(backend, fill);
}

const BareTree CategoryTree{"select 类别ID,类别编码,类别名称 from pdmcplb", "类别编码", "类别名称"};
const QSize PickerSize(1024, 768);

// The picker as its service shows it: made, initialised, refreshed, in a window of its size.
std::unique_ptr<SelCpml> openPicker(BenchAccountSet& e, QWidget* host)
{
    auto picker = std::make_unique<SelCpml>(host);
    picker->setDesignParameters(nullptr);
    picker->Init(e.system.get(), PickerProgram, QString());
    picker->Refresh();
    picker->resize(host->size());
    picker->show();
    QCoreApplication::processEvents();
    return picker;
}

int shownRows(const VSFlexGrid* grid)
{
    int shown = 0;
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
        shown += grid->RowHidden(row) ? 0 : 1;
    return shown;
}

void BM_PickerOpen(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    QWidget host;
    host.resize(PickerSize);
    host.show();
    for (auto _ : state) {
        std::unique_ptr<SelCpml> picker = openPicker(e, &host);
        if (picker->grid()->MatchedRows() != InUse || picker->tree()->topLevelItemCount() != 1)
            state.SkipWithError("the products in use were not loaded");
    }
}

// What the picker ran to open, and to search once open, each captured once per backend outside
// the timings.
const CapturedRun& captured(BenchAccountSet& e, const QString& backend, bool search)
{
    static std::map<std::pair<QString, bool>, CapturedRun> runs;
    CapturedRun& run = runs[{backend, search}];
    if (run.statements.isEmpty()) {
        QWidget host;
        host.resize(PickerSize);
        host.show();
        // Closed after the capture: closing is not opening.
        std::unique_ptr<SelCpml> picker = search ? openPicker(e, &host) : nullptr;
        captureRun(e.database->db(), &run, [&] {
            if (search)
                picker->search(Prefix);
            else
                picker = openPicker(e, &host);
            replayPaint();
        });
    }
    return run;
}

void BM_PickerOpenBareQueries(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    replayBare(state, e.database->db().connection(), captured(e, backend, false), CategoryTree, PickerSize);
}

// Typing the beginning of a code into the search box of a picker just opened (untimed), 过滤(&F)
// ticked, as the box raises it once the typing pauses: a user's first search. (The same search
// again on the same picker finds what the first one read.)
void BM_PickerSearchCodePrefix(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    QWidget host;
    host.resize(PickerSize);
    host.show();
    std::unique_ptr<SelCpml> picker;
    for (auto _ : state) {
        state.PauseTiming();
        picker.reset();
        picker = openPicker(e, &host);
        state.ResumeTiming();
        picker->search(Prefix);
        QCoreApplication::processEvents();
    }
    const int shown = shownRows(picker->grid());
    state.counters["rows"] = shown;
    if (shown != PrefixRows)
        state.SkipWithError("the search did not leave the products of the prefix");
}

void BM_SearchCodePrefixBareQuery(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    replayBare(state, e.database->db().connection(), captured(e, backend, true), {}, PickerSize);
}

void registerFor(const QString& backend)
{
    registerForBackend(backend, {{"BM_PickerOpen", &BM_PickerOpen},
                                 {"BM_PickerOpenBareQueries", &BM_PickerOpenBareQueries},
                                 {"BM_PickerSearchCodePrefix", &BM_PickerSearchCodePrefix},
                                 {"BM_SearchCodePrefixBareQuery", &BM_SearchCodePrefixBareQuery}});
}

}  // namespace

int main(int argc, char** argv)
{
    return runAccountSetBenchmarks(argc, argv, environment, registerFor);
}
