// The lists and the product picker on the ten-year account set, opened to their first painted
// screen: the repair-order list (its default row limit), the product list (100 000 products
// under the root) and the product picker. Beside each, the same list opened and then read to its
// last row (FetchAll), which is what every open cost while lists read all their rows before they
// painted; and the cells the product list holds against the UTF-16 size of their texts.
//   GARAGEDESK_TENYEAR_SCALE                the set's scale (default 1, the full size)
//   GARAGEDESK_TENYEAR_STATISTICS=none      the set without the query planner's statistics (TenYearStatistics)
// SQLite always; PostgreSQL as well when GARAGEDESK_PG names a server.

#include "BenchAccountSet.h"
#ifdef GD_TENYEAR_REPAIRFORMS
#include "Qx_S.h"
#else
#include "Cpml_S.h"
#include "ListPicker.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "SelCpml.h"
#include "SelWldw.h"

#include <QTreeWidget>
#endif
#include "TenYearAccountSet.h"
#include "TenYearStatistics.h"
#include "ListGridQuerySource.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int RepairOrderList = 500004;
constexpr int ProductList = 200019;
constexpr int ProductPicker = 500005;


BenchAccountSet& environment(const QString& backend)
{
    BenchAccountSet& set = benchAccountSets()[backend];
    if (set.system)
        return set;
    set.database = TenYearAccountSet::open(backend, TenYearAccountSet::scaleFromEnvironment());
    if (!set.database->isReady())
        qFatal("%s: %s", qPrintable(backend), qPrintable(set.database->error()));
    // The generator leaves the categories' kind open; the product picker lists the parts kind
    // only. This copy of the set is the benchmark's own.
    benchRun(set.database->db(), QStringLiteral("UPDATE pdmcplb SET 对应科目编号 = '5051'"
                                                 " WHERE 对应科目编号 IS NULL OR 对应科目编号 = ''"));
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
    // A picker with a plain list instead of a grid: the rows it holds, and reading the rest.
    std::function<int()> listRows;
    std::function<void()> readRest;

    int read() const { return grid ? grid->Rows() - grid->FixedRows() : listRows(); }
    int matched() const { return grid ? grid->MatchedRows() : read(); }
    void fetchAll()
    {
        if (grid)
            grid->FetchAll();
        else
            readRest();
    }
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
    return {std::move(list), grid, {}, {}};
}

#else
Opened openProducts(BenchAccountSet& e, QWidget* host)
{
    auto list = std::make_unique<Cpml_S>(host);
    list->setDesignParameters(nullptr);
    list->Init(e.system.get(), ProductList, 0);
    list->Refresh();
    VSFlexGrid* grid = list->grid();
    return {std::move(list), grid, {}, {}};
}

Opened openPicker(BenchAccountSet& e, QWidget* host)
{
    auto picker = std::make_unique<SelCpml>(host);
    picker->setDesignParameters(nullptr);
    picker->Init(e.system.get(), ProductPicker, QString());
    picker->Refresh();
    VSFlexGrid* grid = picker->grid();
    return {std::move(picker), grid, {}, {}};
}

// The partner picker over every customer, as the repair order's owner box opens it.
Opened openPartnerPicker(BenchAccountSet& e, QWidget* host)
{
    auto picker = std::make_unique<SelWldw>(host);
    picker->Init(e.system.get(), ProductPicker, QString());
    picker->Parameters()->Item(QStringLiteral("属性"))->setValue(2);
    picker->Refresh();
    ListPicker* list = picker.get();
    return {std::move(picker), nullptr, [list] { return list->list()->topLevelItemCount(); },
            [list] {
                while (list->canFetchMore() && list->fetchMore()) {
                }
            }};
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
            opened.fetchAll();
        QCoreApplication::processEvents();
        read = opened.read();
        matched = opened.matched();
    }
    state.counters["rows_read"] = read;
    state.counters["rows_matched"] = matched;
    if (matched == 0)
        state.SkipWithError("the list shows no rows");
}

#ifndef GD_TENYEAR_REPAIRFORMS
// The shared grid alone over every product of the catalogue, in a window of the list's size: read
// a block at a time (now), and read whole into a recordset then loaded (as every list did before).
const QString ProductRows = QStringLiteral(
    "SELECT 产品ID,物品编码,助忆词,物品名称,物品产地,规格,库存单位,产品类别ID,B.类别名称 as 产品类别,是否使用,"
    "物品说明,图号,缺省货位,颜色,特性,尺寸 FROM PDMCPML A left join pdmcplb B on A.产品类别ID=B.类别ID"
    " WHERE 物品编码<>'' order by 物品编码");

void gridFirstScreen(benchmark::State& state, const QString& backend, bool whole)
{
    BenchAccountSet& e = environment(backend);
    Database& db = e.database->db();
    int matched = 0;
    for (auto _ : state) {
        VSFlexGrid grid;
        grid.resize(1024, 600);
        grid.setFormatString(QStringLiteral("行号"));
        grid.setRows(1);
        if (whole) {
            grid.LoadArray(db.Command(ProductRows).Recordset());
        } else {
            QString error;
            grid.LoadSource(std::make_unique<ListGridQuerySource>(&db, ProductRows, QVariantMap{}), &error);
        }
        grid.show();
        QCoreApplication::processEvents();
        matched = grid.MatchedRows();
    }
    state.counters["rows_matched"] = matched;
}

// The cells of the whole catalogue read to its end against the characters of their texts, two
// bytes each.
void cellMemory(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    auto shown = std::make_unique<VSFlexGrid>();
    VSFlexGrid* grid = shown.get();
    grid->setFormatString(QStringLiteral("行号"));
    grid->setRows(1);
    QString error;
    grid->LoadSource(std::make_unique<ListGridQuerySource>(&e.database->db(), ProductRows, QVariantMap{}), &error);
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
    const std::string suffix = "/" + TenYearStatistics::label(backend).toStdString();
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
    add("BM_PartnerPickerFirstScreen", openPartnerPicker, false);
    add("BM_PartnerPickerAllRows", openPartnerPicker, true);
    benchmark::RegisterBenchmark(("BM_ProductListCellMemory" + suffix).c_str(), &cellMemory, backend)->Iterations(1);
    benchmark::RegisterBenchmark(("BM_ProductGridFirstScreen" + suffix).c_str(), &gridFirstScreen, backend, false)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1);
    benchmark::RegisterBenchmark(("BM_ProductGridWholeLoad" + suffix).c_str(), &gridFirstScreen, backend, true)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    return runAccountSetBenchmarks(argc, argv, environment, registerFor);
}
