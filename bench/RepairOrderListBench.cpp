// The repair-order list over 100 000 orders with 600 000 lines: opening it (options, the first
// 100 orders with their settlements, the lines of the first one, colours, first screen painted),
// loading the open list again, and a filter by plate number (painted), each against the bare
// queries behind it read with a plain QSqlQuery loop. Where the list paints its first screen, the
// bare side paints the same rows too: the orders over the lines of the first one, each in a plain
// QTableView over the smallest table model, in a window of the same size. SQLite always;
// PostgreSQL as well when GARAGEDESK_PG names a server.

#include "BenchAccountSet.h"
#include "ListFilterBoxes.h"
#include "Qx_S.h"
#include "TransactionGuard.h"
#include "VSFlexGrid.h"
#include "jqTxt_S.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDateTime>
#include <QTableView>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Orders = 100000;
constexpr int LinesPerOrder = 6;
constexpr int Vehicles = 20000;
constexpr int Owners = 10000;
constexpr int Products = 2000;
constexpr int ListProgram = 500004;
constexpr int EntryProgram = 500005;
const QString Plate = QStringLiteral("浙A101234");

QString numbers(int count)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)").arg(count);
}

// Owners and their vehicles, products, orders of four states over four years with six lines of
// the three kinds each, and an audited settlement for every second order.
void fill(Database& db)
{
    const Dialect& d = db.dialect();
    auto text = [&d](const QString& prefix, const QString& number) {
        return d.concat({QStringLiteral("'%1'").arg(prefix), d.toText(number)});
    };
    TransactionGuard transaction(db);
    benchRun(db, QStringLiteral("INSERT INTO pdmwldw (往来ID, 公司编号, 公司名称) %1 SELECT i, %2, %3 FROM n")
                .arg(numbers(Owners), text(QStringLiteral("K"), QStringLiteral("100000 + i")),
                     text(QStringLiteral("车主"), QStringLiteral("i"))));
    benchRun(db, QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名, 车型, 车架号) %1"
                           " SELECT i, 1 + i % %2, %3, '桑塔纳', '3000', %4 FROM n")
                .arg(numbers(Vehicles))
                .arg(Owners)
                .arg(text(QStringLiteral("浙A"), QStringLiteral("100000 + i")),
                     text(QStringLiteral("VIN"), QStringLiteral("i"))));
    benchRun(db, QStringLiteral("INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) %1"
                           " SELECT i, %2, %3, '标准', '个' FROM n")
                .arg(numbers(Products), text(QStringLiteral("CP"), QStringLiteral("10000 + i")),
                     text(QStringLiteral("产品"), QStringLiteral("i"))));
    const QString firstDay = d.dateLiteral(QDateTime(QDate(2021, 1, 1), QTime(0, 0)));
    benchRun(db, QStringLiteral("INSERT INTO qxdj (单据ID, progid, 维修单号, smark, status, sign, 送修日期, 车牌ID, 客户ID,"
                           " 维修类型, 送修人, 联系电话, 公里数, 制单人) %1"
                           " SELECT i, %2, %3,"
                           " CASE WHEN i % 10 = 0 THEN '20' WHEN i % 4 = 0 THEN '01' ELSE '02' END,"
                           " CASE WHEN i % 10 = 0 THEN '作废' WHEN i % 4 = 0 THEN '填单' ELSE '已审核' END,"
                           " CASE WHEN i % 2 = 0 AND i % 10 <> 0 THEN 18 ELSE 0 END,"
                           " %4, 1 + i % %5, 1 + (1 + i % %5) % %6,"
                           " CASE WHEN i % 3 = 0 THEN '维修' ELSE '保养' END, '送修人', '13800000000', '12000', 'admin'"
                           " FROM n")
                .arg(numbers(Orders))
                .arg(EntryProgram)
                .arg(text(QStringLiteral("WX"), QStringLiteral("1000000 + i")),
                     d.addDays(firstDay, QStringLiteral("i % 1460")))
                .arg(Vehicles)
                .arg(Owners));
    benchRun(db, QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 已领用数)"
                           " %1 SELECT i, 1 + (i - 1) / %2, i % 3, 1 + i % %3, 2, 40, 80, 100, 80, i % 3 FROM n")
                .arg(numbers(Orders * LinesPerOrder))
                .arg(LinesPerOrder)
                .arg(Products));
    benchRun(db, QStringLiteral("INSERT INTO qxjs (单据ID, progid, 汽修ID, smark, sign, status, 费用合计, 折后费用, 代金券,"
                           " 收款合计, 扣款合计, 制单人) %1 SELECT 2 * i, 500013, 2 * i, '02', 9,"
                           " CASE WHEN i % 3 = 0 THEN '部分收款' ELSE '已收款' END, 480, 450, 10, 400, 20, '结算员' FROM n")
                .arg(numbers(Orders / 2)));
    if (!transaction.commit())
        qFatal("fill: %s", qPrintable(db.Errors().Description()));
    benchRun(db, QStringLiteral("ANALYZE"));
}

BenchAccountSet& environment(const QString& backend)
{
    BenchAccountSet& set = benchAccountSet(backend, fill);
    set.system->AppInfo()->setLoginDate(QDate(2024, 12, 31));
    return set;
}

// What the list reads to open: its options, its buttons' settings, the colour scheme, the first
// 100 orders, and the three kinds of lines of the first.
QStringList openStatements(const Database& db, const QString& condition)
{
    const DocumentListModel model = Qx_S::model();
    QStringList statements{
        QStringLiteral("SELECT progName, progCommandLine FROM xt_objects WHERE ProgID = 500004"),
        QStringLiteral("SELECT text FROM xt_billattribute WHERE progid = 500004 AND attribute = 'PG'"
                       " AND caption = '派工不显示'"),
        QStringLiteral("SELECT progid FROM xt_objectstool WHERE progid = 500004 AND progClsID = 'repairtools.cQx_CC'"),
        QStringLiteral("SELECT data_source FROM xt_billattribute WHERE progID = 500004 AND attribute = 'render'"),
        model.select + QStringLiteral(" WHERE qxdj.progid = 500005") + condition
            + QStringLiteral(" ORDER BY qxdj.单据ID DESC") + db.dialect().limit(100),
    };
    return statements;
}

// The bare side's first screen: the orders over the lines of the first one, in the host's size.
struct PlainScreen
{
    explicit PlainScreen(QWidget* host) : window(new QWidget(host))
    {
        auto* layout = new QVBoxLayout(window);
        orders.setModel(&orderRows);
        lines.setModel(&lineRows);
        layout->addWidget(&orders, 3);
        layout->addWidget(&lines, 2);
        window->resize(host->size());
    }
    ~PlainScreen()
    {
        // The views go before their models.
        delete window;
    }
    PlainScreen(const PlainScreen&) = delete;
    PlainScreen& operator=(const PlainScreen&) = delete;

    BenchRows orderRows;
    BenchRows lineRows;
    QWidget* window;
    QTableView& orders = *new QTableView(window);
    QTableView& lines = *new QTableView(window);
};

// The list statements, the last of them into the orders' view, then the lines of the first order
// found, the first kind into the lines' view; painted.
void readList(const QSqlDatabase& connection, const QStringList& statements, PlainScreen* screen,
              const QVariantList& values = {})
{
    for (qsizetype i = 0; i + 1 < statements.size(); ++i) {
        const QString& sql = statements.at(i);
        benchmark::DoNotOptimize(benchReadAll(connection, sql, sql.contains(QLatin1Char('?')) ? values : QVariantList()));
    }
    const QString& list = statements.constLast();
    QVariant first;
    screen->orderRows.load(connection, list, list.contains(QLatin1Char('?')) ? values : QVariantList(), &first);
    bool shown = false;
    for (const DocumentListModel::LineKind& kind : Qx_S::model().lines) {
        QString lines = kind.statement;
        lines.replace(QStringLiteral(":id"), QStringLiteral("?"));
        if (!shown)
            screen->lineRows.load(connection, lines, {first});
        else
            benchmark::DoNotOptimize(benchReadAll(connection, lines, {first}));
        shown = true;
    }
    screen->window->show();
    QCoreApplication::processEvents();
}

std::unique_ptr<Qx_S> openList(BenchAccountSet& e, QWidget* host)
{
    auto list = std::make_unique<Qx_S>(host);
    list->setDesignParameters(nullptr);
    list->Init(e.system.get(), ListProgram, 0);
    list->Refresh();
    list->DoGetFormStatus();
    list->resize(host->size());
    list->show();
    QCoreApplication::processEvents();
    return list;
}

void BM_QxListOpen(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    QWidget host;
    host.resize(1280, 800);
    host.show();
    for (auto _ : state) {
        std::unique_ptr<Qx_S> list = openList(e, &host);
        if (list->grid()->Rows() != 101 || list->GetID() != Orders)
            state.SkipWithError("the first 100 orders were not loaded");
    }
}

// The list open in a window of a desktop's size.
struct ShownList
{
    explicit ShownList(const QString& backend)
    {
        host.resize(1280, 800);
        host.show();
        list = openList(environment(backend), &host);
    }
    QWidget host;
    std::unique_ptr<Qx_S> list;
};

// Loading the open list again (the refresh button, a display option): the data part of opening.
void BM_QxListRefresh(benchmark::State& state, const QString& backend)
{
    ShownList shown(backend);
    Qx_S* list = shown.list.get();
    for (auto _ : state)
        list->Refresh();
    if (list->grid()->Rows() != 101)
        state.SkipWithError("the first 100 orders were not loaded");
}

void BM_QxListOpenBareQueries(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    const QStringList statements = openStatements(e.database->db(), QString());
    const QSqlDatabase connection = e.database->db().connection();
    QWidget host;
    host.resize(1280, 800);
    host.show();
    for (auto _ : state) {
        PlainScreen screen(&host);
        readList(connection, statements, &screen);
        if (screen.orderRows.rowCount() != 100)
            state.SkipWithError("the first 100 orders were not read");
    }
}

// A plate typed into 车牌号码 of the open list; the list loads again, as after the plate's look-up.
void BM_QxListFilterPlate(benchmark::State& state, const QString& backend)
{
    ShownList shown(backend);
    Qx_S* list = shown.list.get();
    jqTxt_S* plate = list->filters()->box(4);
    for (auto _ : state) {
        plate->setText(Plate);
        list->LoadData();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = list->grid()->Rows() - 1;
    if (list->grid()->Rows() != Orders / Vehicles + 1)
        state.SkipWithError("the plate's orders were not found");
}

void BM_QxFilterPlateBareQueries(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    const QStringList statements = openStatements(e.database->db(), QStringLiteral(" AND pdmcar.车牌号 = ?"));
    const QSqlDatabase connection = e.database->db().connection();
    QWidget host;
    host.resize(1280, 800);
    host.show();
    PlainScreen screen(&host);
    readList(connection, openStatements(e.database->db(), QString()), &screen);
    for (auto _ : state)
        readList(connection, statements, &screen, {Plate});
    if (screen.orderRows.rowCount() != Orders / Vehicles)
        state.SkipWithError("the plate's orders were not found");
}

void registerFor(const QString& backend)
{
    registerForBackend(backend, {{"BM_QxListOpen", &BM_QxListOpen},
                                 {"BM_QxListRefresh", &BM_QxListRefresh},
                                 {"BM_QxListOpenBareQueries", &BM_QxListOpenBareQueries},
                                 {"BM_QxListFilterPlate", &BM_QxListFilterPlate},
                                 {"BM_QxFilterPlateBareQueries", &BM_QxFilterPlateBareQueries}});
}

}  // namespace

int main(int argc, char** argv)
{
    return runAccountSetBenchmarks(argc, argv, environment, registerFor);
}
