// The lists and the product picker on the ten-year account set, opened to their first painted
// screen: the repair-order list (its default row limit), the product list (100 000 products
// under the root) and the product picker. Beside each, the same list opened and then read to its
// last row (FetchAll), which is what every open cost while lists read all their rows before they
// painted; and the cells the product list holds against the UTF-16 size of their texts.
//   GARAGEDESK_TENYEAR_SCALE   the set's scale (default 1, the full size)
// SQLite always; PostgreSQL as well when GARAGEDESK_PG names a server.

#include "BenchAccountSet.h"
#ifdef GD_TENYEAR_REPAIRFORMS
#include "Qx_S.h"
#else
#include "Cpml_S.h"
#include "SelCpml.h"
#endif
#include "TenYearAccountSet.h"
#include "VSFlexGrid.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int RepairOrderList = 500004;
constexpr int ProductList = 200019;
constexpr int ProductPicker = 500005;

double scale()
{
    const double configured = qEnvironmentVariable("GARAGEDESK_TENYEAR_SCALE").toDouble();
    return configured > 0 ? configured : 1.0;
}

BenchAccountSet& environment(const QString& backend)
{
    BenchAccountSet& set = benchAccountSets()[backend];
    if (set.system)
        return set;
    set.database = TenYearAccountSet::open(backend, scale());
    if (!set.database->isReady())
        qFatal("%s: %s", qPrintable(backend), qPrintable(set.database->error()));
    set.folder = std::make_unique<TempProgramFolder>(set.database->settings());
    set.system = std::make_unique<SystemObject>();
    if (!set.system->Init(&set.database->db(), set.folder->configFile(), set.folder->path()))
        qFatal("system object did not start");
    set.system->AppInfo()->setUserID(QString::number(UserAccounts::userId(set.database->db(), benchAdminName())));
    return set;
}

struct Opened
{
    std::unique_ptr<QWidget> form;
    VSFlexGrid* grid = nullptr;
};

#ifdef GD_TENYEAR_REPAIRFORMS
Opened openRepairOrders(BenchAccountSet& e, QWidget* host)
{
    auto list = std::make_unique<Qx_S>(host);
    list->setDesignParameters(nullptr);
    list->Init(e.system.get(), RepairOrderList, 0);
    list->Refresh();
    list->DoGetFormStatus();
    VSFlexGrid* grid = list->grid();
    return {std::move(list), grid};
}

#else
Opened openProducts(BenchAccountSet& e, QWidget* host)
{
    auto list = std::make_unique<Cpml_S>(host);
    list->setDesignParameters(nullptr);
    list->Init(e.system.get(), ProductList, 0);
    list->Refresh();
    VSFlexGrid* grid = list->grid();
    return {std::move(list), grid};
}

Opened openPicker(BenchAccountSet& e, QWidget* host)
{
    auto picker = std::make_unique<SelCpml>(host);
    picker->setDesignParameters(nullptr);
    picker->Init(e.system.get(), ProductPicker, QString());
    picker->Refresh();
    VSFlexGrid* grid = picker->grid();
    return {std::move(picker), grid};
}

#endif

using Open = std::function<Opened(BenchAccountSet&, QWidget*)>;

void firstScreen(benchmark::State& state, const QString& backend, const Open& open, bool readAll)
{
    BenchAccountSet& e = environment(backend);
    QWidget host;
    host.resize(1024, 768);
    host.show();
    int read = 0;
    int matched = 0;
    for (auto _ : state) {
        Opened opened = open(e, &host);
        opened.form->resize(host.size());
        opened.form->show();
        if (readAll)
            opened.grid->FetchAll();
        QCoreApplication::processEvents();
        read = opened.grid->Rows() - opened.grid->FixedRows();
        matched = opened.grid->MatchedRows();
    }
    state.counters["rows_read"] = read;
    state.counters["rows_matched"] = matched;
    if (matched == 0)
        state.SkipWithError("the list shows no rows");
}

#ifndef GD_TENYEAR_REPAIRFORMS
// The cells of the product list read to its end against the characters of their texts, two
// bytes each.
void cellMemory(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    QWidget host;
    host.resize(1024, 768);
    Opened opened = openProducts(e, &host);
    VSFlexGrid* grid = opened.grid;
    grid->FetchAll();
    qint64 utf16 = 0;
    for (auto _ : state) {
        utf16 = 0;
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            for (int col = 0; col < grid->Cols(); ++col)
                utf16 += 2 * grid->TextMatrix(row, col).size();
    }
    state.counters["rows"] = grid->Rows() - grid->FixedRows();
    state.counters["text_utf16_bytes"] = double(utf16);
    state.counters["cell_bytes"] = double(grid->cellMemoryUsage());
    state.counters["ratio"] = utf16 > 0 ? double(grid->cellMemoryUsage()) / double(utf16) : 0.0;
}

#endif

void registerFor(const QString& backend)
{
    const std::string suffix = "/" + backend.toStdString();
    auto add = [&](const char* name, const Open& open, bool readAll) {
        benchmark::RegisterBenchmark((std::string(name) + suffix).c_str(),
                                     [open, readAll](benchmark::State& state, const QString& b) {
                                         firstScreen(state, b, open, readAll);
                                     },
                                     backend)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1);
    };
#ifdef GD_TENYEAR_REPAIRFORMS
    add("BM_RepairOrderListFirstScreen", openRepairOrders, false);
    add("BM_RepairOrderListAllRows", openRepairOrders, true);
#else
    add("BM_ProductListFirstScreen", openProducts, false);
    add("BM_ProductListAllRows", openProducts, true);
    add("BM_ProductPickerFirstScreen", openPicker, false);
    add("BM_ProductPickerAllRows", openPicker, true);
    benchmark::RegisterBenchmark(("BM_ProductListCellMemory" + suffix).c_str(), &cellMemory, backend)->Iterations(1);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    return runAccountSetBenchmarks(argc, argv, environment, registerFor);
}
