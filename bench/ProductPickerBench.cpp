// The product picker ("pdmcpml") over 100 000 products in 500 categories of three levels: opening
// it (the category tree, the products of every category, first screen painted) and a search by
// the beginning of a product code typed into its search box with 过滤(&F) ticked, each against the
// bare queries behind it read with a plain QSqlQuery loop into a plain QTreeWidget and a QTableView
// over the smallest table model, painted as well (and, for the opening, the same statements only
// read, as a floor). SQLite always; PostgreSQL as well when
// GARAGEDESK_PG names a server.

#include "BenchAccountSet.h"
#include "SelCpml.h"
#include "TransactionGuard.h"
#include "VSFlexGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QSqlQuery>
#include <QTableView>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Products = 100000;
constexpr int TopCategories = 5;
constexpr int MiddlePerTop = 9;
constexpr int LeavesPerMiddle = 10;
constexpr int Middles = TopCategories * MiddlePerTop;
constexpr int Leaves = Middles * LeavesPerMiddle;
constexpr int Categories = TopCategories + Middles + Leaves;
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

// What the picker reads to open: the categories of its kind for the tree, then the products of
// every category of it that are in use.
const QString TreeSql = QStringLiteral("select 类别ID,类别编码,类别名称 from pdmcplb where 对应科目编号 in(?)"
                                       " order by 级次,类别编码");
const QString RowsSql = QStringLiteral(
    "SELECT 产品ID,物品编码,助忆词,物品名称,物品产地,规格,库存单位,产品类别ID,B.类别名称 as 产品类别,是否使用,"
    "'' as 库存数量,物品说明,图号,缺省货位,颜色,特性,尺寸 FROM PDMCPML A left join pdmcplb B on A.产品类别ID=B.类别ID"
    " WHERE 物品编码<>'' AND 对应科目编号 in(?) AND 是否使用=1");
const QString Order = QStringLiteral(" order by 物品编码");

// The categories as a tree: each code under the code two characters shorter, the root above the
// first level.
int loadTree(QTreeWidget& tree, const QSqlDatabase& connection)
{
    tree.clear();
    auto* root = new QTreeWidgetItem(&tree, {QStringLiteral("所属类别")});
    QHash<QString, QTreeWidgetItem*> byCode;
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    query.prepare(TreeSql);
    query.addBindValue(QStringLiteral("5051"));
    query.exec();
    int nodes = 0;
    while (query.next()) {
        const QString code = query.value(1).toString();
        QTreeWidgetItem* parent = byCode.value(code.left(code.size() - 2), root);
        auto* item = new QTreeWidgetItem(parent, {code + QStringLiteral("  ") + query.value(2).toString()});
        item->setData(0, Qt::UserRole, query.value(0));
        byCode.insert(code, item);
        ++nodes;
    }
    root->setExpanded(true);
    return nodes;
}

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
    host.resize(1024, 768);
    host.show();
    for (auto _ : state) {
        std::unique_ptr<SelCpml> picker = openPicker(e, &host);
        if (picker->grid()->MatchedRows() != InUse || picker->tree()->topLevelItemCount() != 1)
            state.SkipWithError("the products in use were not loaded");
    }
}

// The same rows in a plain tree and table side by side in a window of the picker's size.
struct BareWindow
{
    BareWindow()
    {
        host.resize(1024, 768);
        auto* layout = new QHBoxLayout(&host);
        layout->addWidget(&tree, 1);
        layout->addWidget(&table, 3);
        tree.setHeaderHidden(true);
        host.show();
    }
    QWidget host;
    QTreeWidget tree;
    QTableView table;
};

void BM_PickerOpenBareQueries(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    const QSqlDatabase connection = e.database->db().connection();
    for (auto _ : state) {
        BenchRows model;
        BareWindow window;
        const int nodes = loadTree(window.tree, connection);
        const int rows = model.load(connection, RowsSql + Order, {QStringLiteral("5051")});
        window.table.setModel(&model);
        QCoreApplication::processEvents();
        if (nodes != Categories || rows != InUse)
            state.SkipWithError("the bare queries did not read every row");
    }
}

// The floor under both: the same statements read to their end into the plain model, nothing
// shown. (benchReadAll asks for the record of every row, which costs the server's driver more
// than the reading itself.)
void BM_PickerOpenBareRead(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    const QSqlDatabase connection = e.database->db().connection();
    for (auto _ : state) {
        BenchRows categories;
        BenchRows products;
        const int nodes = categories.load(connection, TreeSql, {QStringLiteral("5051")});
        const int rows = products.load(connection, RowsSql + Order, {QStringLiteral("5051")});
        if (nodes != Categories || rows != InUse)
            state.SkipWithError("the bare queries did not read every row");
    }
}

// Typing the beginning of a code into the search box of the open picker, 过滤(&F) ticked, as the
// box raises it once the typing pauses.
void BM_PickerSearchCodePrefix(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    QWidget host;
    host.resize(1024, 768);
    host.show();
    std::unique_ptr<SelCpml> picker = openPicker(e, &host);
    for (auto _ : state) {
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
    const QSqlDatabase connection = e.database->db().connection();
    const QString sql = RowsSql + QStringLiteral(" AND 物品编码 LIKE ?") + Order;
    BenchRows model;
    BareWindow window;
    window.table.setModel(&model);
    int rows = 0;
    for (auto _ : state) {
        rows = model.load(connection, sql, {QStringLiteral("5051"), Prefix + QLatin1Char('%')});
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = rows;
    if (rows != PrefixRows)
        state.SkipWithError("the bare query did not find the products of the prefix");
}

void registerFor(const QString& backend)
{
    registerForBackend(backend, {{"BM_PickerOpen", &BM_PickerOpen},
                                 {"BM_PickerOpenBareQueries", &BM_PickerOpenBareQueries},
                                 {"BM_PickerOpenBareRead", &BM_PickerOpenBareRead},
                                 {"BM_PickerSearchCodePrefix", &BM_PickerSearchCodePrefix},
                                 {"BM_SearchCodePrefixBareQuery", &BM_SearchCodePrefixBareQuery}});
}

}  // namespace

int main(int argc, char** argv)
{
    return runAccountSetBenchmarks(argc, argv, environment, registerFor);
}
