// The partner list over 50 000 partners and 60 000 vehicles: opening it (the tree of contact types
// and the first screen of the customers painted) and a search by the beginning of a name, each
// against the statements the list ran, run bare (StatementReplay: captured on a first run outside
// the timings) into a plain QTreeWidget and a QTableView of the list's size, painted as well. And
// the customer card of a fleet customer with 300 vehicles, and of one with 3 000, saved with its
// phone changed and none of its vehicles: the save itself with the card read back, counting the
// statements it ran and those that wrote or locked a vehicle row (none is wanted). The save's
// instructions: valgrind --tool=callgrind --toggle-collect='CardForm::FileSave()'.
// SQLite always; PostgreSQL as well when GARAGEDESK_PG names a server.

#include "BenchAccountSet.h"
#include "ParameterCollection.h"
#include "SearchBox.h"
#include "StatementReplay.h"
#include "TransactionGuard.h"
#include "VSFlexGrid.h"
#include "Wldw.h"
#include "Wldw_S.h"
#include "jqTxt_S.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int Partners = 50000;
constexpr int Vehicles = 60000;
constexpr int CustomerList = 200040;
const QString Prefix = QStringLiteral("客户公司1234");
// The fleet customers: partners after the others, of the first customer type, each with vehicles of
// its own after the others'.
struct Fleet
{
    int customer;
    int vehicles;
    int firstVehicle;  // the ids of its vehicles follow this one
    const char* plates;  // the beginning of its plates
};
constexpr Fleet Fleets[] = {{Partners + 1, 300, Vehicles, "浙F"}, {Partners + 2, 3000, Vehicles + 300, "浙G"}};
constexpr int CustomerCard = 200045;

const Fleet& fleetOf(int vehicles)
{
    for (const Fleet& fleet : Fleets)
        if (fleet.vehicles == vehicles)
            return fleet;
    qFatal("no fleet of %d vehicles", vehicles);
}

// Four customer types below 01, and partners numbered 1..Partners: four in five customers, the
// rest suppliers; 60 000 vehicles spread over them.
void fill(Database& db)
{
    const Dialect& d = db.dialect();
    benchRun(db, QStringLiteral("CREATE TABLE IF NOT EXISTS pdmcar (ID integer PRIMARY KEY, 往来ID integer NOT NULL DEFAULT 0,"
                           " 车牌号 text DEFAULT '', 车名 text DEFAULT '', 车型 text DEFAULT '', 颜色 text DEFAULT '',"
                           " 车架号 text DEFAULT '', 发动机号 text DEFAULT '', 行驶里程 text DEFAULT '')"));
    TransactionGuard transaction(db);
    for (int t = 1; t <= 4; ++t)
        benchRun(db, QStringLiteral("INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码, 是否明细, 级次, 属性) VALUES (%1, '客户类%1', '010%1', 1, 2, 2)")
                    .arg(10 + t));
    benchRun(db, QStringLiteral("UPDATE pdmlxlx SET 是否明细=0 WHERE 编码='01'"));
    const QString number = d.toText(QStringLiteral("i"));
    benchRun(db, QStringLiteral("INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 地址, 电话号码, 是否停用)"
                           " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                           " SELECT i, CASE WHEN i % 5 = 0 THEN 2 ELSE 11 + i % 4 END, %2, %3, %4, '0571-88000000', 0 FROM n")
                .arg(Partners)
                .arg(d.concat({QStringLiteral("'W'"), d.toText(QStringLiteral("100000 + i"))}),
                     d.concat({QStringLiteral("'客户公司'"), d.toText(QStringLiteral("10000 + i"))}),
                     d.concat({QStringLiteral("'人民路'"), number, QStringLiteral("'号'")})));
    benchRun(db, QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名) WITH RECURSIVE n(i) AS"
                           " (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                           " SELECT i, 1 + i % %2, %3, '桑塔纳' FROM n")
                .arg(Vehicles)
                .arg(Partners)
                .arg(d.concat({QStringLiteral("'浙A'"), d.toText(QStringLiteral("100000 + i"))})));
    for (const Fleet& fleet : Fleets) {
        benchRun(db, QStringLiteral("INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 地址, 电话号码, 是否停用)"
                                    " VALUES (%1, 11, 'W9%1', '车队客户%2', '人民路1号', '0571-88000000', 0)")
                         .arg(fleet.customer)
                         .arg(fleet.vehicles));
        benchRun(db, QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名, 车型, 颜色, 车架号, 发动机号, 行驶里程)"
                                    " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                    " SELECT %2 + i, %3, %4, '大众', '帕萨特', '白', %5, %6, %7 FROM n")
                         .arg(fleet.vehicles)
                         .arg(fleet.firstVehicle)
                         .arg(fleet.customer)
                         .arg(d.concat({QStringLiteral("'%1'").arg(QString::fromUtf8(fleet.plates)),
                                        d.toText(QStringLiteral("10000 + i"))}),
                              d.concat({QStringLiteral("'LSVAA4182E2'"), d.toText(QStringLiteral("100000 + i"))}),
                              d.concat({QStringLiteral("'E'"), number}), d.toText(QStringLiteral("50000 + i"))));
    }
    if (!transaction.commit())
        qFatal("fill: %s", qPrintable(db.Errors().Description()));
}

BenchAccountSet& environment(const QString& backend)
{
    return benchAccountSet(backend, fill);
}

const BareTree ContactTypeTree{"select * from pdmlxlx", "编码", "联系类型"};
const QSize ListSize(1024, 768);

// The list as the editor opens it, shown in the host.
std::unique_ptr<Wldw_S> openList(BenchAccountSet& e, QWidget* host)
{
    auto list = std::make_unique<Wldw_S>(host);
    list->setDesignParameters(nullptr);
    list->Init(e.system.get(), CustomerList, 0);
    list->Refresh();
    list->resize(host->size());
    list->show();
    QCoreApplication::processEvents();
    return list;
}

// What the list ran to open, and to search once open (the name column current, filter on), each
// captured once per backend outside the timings.
const CapturedRun& captured(BenchAccountSet& e, const QString& backend, bool search)
{
    static std::map<std::pair<QString, bool>, CapturedRun> runs;
    CapturedRun& run = runs[{backend, search}];
    if (run.statements.isEmpty()) {
        QWidget host;
        host.resize(ListSize);
        host.show();
        std::unique_ptr<Wldw_S> list;
        if (search) {
            list = openList(e, &host);
            list->grid()->setCol(3);
        }
        captureRun(e.database->db(), &run, [&] {
            if (search)
                list->search(Prefix, true);
            else
                list = openList(e, &host);
            replayPaint();
        });
    }
    return run;
}

void BM_ListOpen(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    QWidget host;
    host.resize(ListSize);
    host.show();
    for (auto _ : state) {
        std::unique_ptr<Wldw_S> list = openList(e, &host);
        if (list->grid()->MatchedRows() != Partners * 4 / 5)
            state.SkipWithError("not every customer was counted");
    }
}

void BM_ListOpenBareQueries(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    replayBare(state, e.database->db().connection(), captured(e, backend, false), ContactTypeTree, ListSize);
}

// Typing the beginning of a name into the search box of a list just opened (untimed), filter mode
// on, as the search box raises it once the typing pauses: a user's first search. (The same search
// again on the same list finds what the first one read.)
void BM_ListSearchNamePrefix(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    QWidget host;
    host.resize(ListSize);
    host.show();
    std::unique_ptr<Wldw_S> list;
    for (auto _ : state) {
        state.PauseTiming();
        list.reset();
        list = openList(e, &host);
        list->grid()->setCol(3);
        state.ResumeTiming();
        list->search(Prefix, true);
        QCoreApplication::processEvents();
    }
    int shown = 0;
    for (int row = 1; row < list->grid()->Rows(); ++row)
        shown += list->grid()->RowHidden(row) ? 0 : 1;
    state.counters["rows"] = shown;
}

void BM_SearchNamePrefixBareQuery(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& e = environment(backend);
    replayBare(state, e.database->db().connection(), captured(e, backend, true), {}, ListSize);
}

// A fleet customer's card as its list opens it.
std::unique_ptr<Wldw> openFleetCard(BenchAccountSet& e, QWidget* host, int customer)
{
    auto card = std::make_unique<Wldw>(host);
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("lLx"), 2);
    parameters.Add(QStringLiteral("lLbID"), 11);
    parameters.Add(QStringLiteral("lProgID"), CustomerList);
    card->setDesignParameters(&parameters);
    card->Init(e.system.get(), CustomerCard, customer);
    card->RecordTop();
    card->resize(host->size());
    card->show();
    QCoreApplication::processEvents();
    return card;
}

// A fleet customer's phone changed on its card and saved, none of its vehicles touched: the save
// with the card read back after it. The card is opened once and put in 修改 before each run,
// untimed.
template <int FleetVehicles>
void BM_CardSaveOfAFleetCustomersPhone(benchmark::State& state, const QString& backend)
{
    const Fleet& fleet = fleetOf(FleetVehicles);
    BenchAccountSet& e = environment(backend);
    Database& db = e.database->db();
    QWidget host;
    host.resize(ListSize);
    host.show();
    std::unique_ptr<Wldw> card = openFleetCard(e, &host, fleet.customer);
    if (card->GetID() != fleet.customer) {
        state.SkipWithError("the fleet customer is not shown");
        return;
    }
    auto* phone = card->findChild<jqTxt_S*>(QStringLiteral("jqTxt(5)"));
    qint64 statements = 0;
    qint64 vehicleStatements = 0;
    int runs = 0;
    db.setStatementTrace([&statements, &vehicleStatements](const QString& text, const QVariantList&) {
        ++statements;
        const QString statement = text.trimmed().toLower();
        if (statement.contains(QStringLiteral("pdmcar"))
            && (!statement.startsWith(QStringLiteral("select")) || statement.contains(QStringLiteral(" for "))))
            ++vehicleStatements;
    });
    for (auto _ : state) {
        state.PauseTiming();
        card->FileEdit();
        phone->setText(QStringLiteral("0571-8%1").arg(++runs, 7, 10, QLatin1Char('0')));
        statements = 0;
        vehicleStatements = 0;
        state.ResumeTiming();
        if (!card->FileSave()) {
            state.SkipWithError("the save was refused");
            break;
        }
        QCoreApplication::processEvents();
    }
    db.setStatementTrace({});
    // Of the last save: each save runs the same statements.
    state.counters["statements_per_save"] = double(statements);
    state.counters["vehicle_statements_per_save"] = double(vehicleStatements);
}

void registerFor(const QString& backend)
{
    registerForBackend(backend, {{"BM_ListOpen", &BM_ListOpen},
                                 {"BM_ListOpenBareQueries", &BM_ListOpenBareQueries},
                                 {"BM_ListSearchNamePrefix", &BM_ListSearchNamePrefix},
                                 {"BM_SearchNamePrefixBareQuery", &BM_SearchNamePrefixBareQuery},
                                 {"BM_CardSaveOfAFleetCustomersPhone/300", &BM_CardSaveOfAFleetCustomersPhone<300>},
                                 {"BM_CardSaveOfAFleetCustomersPhone/3000", &BM_CardSaveOfAFleetCustomersPhone<3000>}});
}

}  // namespace

int main(int argc, char** argv)
{
    return runAccountSetBenchmarks(argc, argv, environment, registerFor);
}
