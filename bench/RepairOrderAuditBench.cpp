// Auditing 1 000 repair orders of 20 lines each one after another through the editor's audit run
// (every auditor the account set registers for 500005, created, asked and run per order, each
// order in its own transaction), against the same statements run bare with plain QSqlQuery, one
// transaction per order. Between runs the orders are put back to filled, untimed.
// SQLite always; PostgreSQL as well when GARAGEDESK_PG names a server.

#include "AppInfo.h"
#include "AuditRun.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "DialogScript.h"
#include "DialogService.h"
#include "Recordset.h"
#include "SchemaBuilder.h"
#include "SqlCommand.h"
#include "Dialect.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"
#include "TestDatabase.h"
#include "UserAccounts.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "DemoBenchAccountSet.h"
#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

// Times the audit of a thousand filled repair orders in two ways, on each database backend the
// tests offer. main fills the class registry, then prepares each backend: an account set is made,
// its auditor list is cut down to the classes that can be created, and the orders are inserted.
// The result is kept in a shared map, where both benchmarks look it up by backend name. Each pass
// audits all the orders and ends by putting them back, because both benchmarks work on the same
// rows and must start from unaudited ones.
extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);

namespace {

constexpr int Program = 500005;
constexpr int Orders = 1000;
constexpr int LinesPerOrder = 20;

// Members are destroyed in reverse order of declaration, so the system object goes first and the
// database last.
struct Environment
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<SystemObject> system;
    bool schedules = false;  // the maintenance schedule's auditor runs in the order's audit
};

// One entry per prepared backend, made on first use. A std::map keeps its elements in place, so a
// pointer handed out by environment() stays valid while further backends are added, until main
// clears the map.
std::map<QString, Environment>& environments()
{
    static std::map<QString, Environment> all;
    return all;
}

// Null for a backend that was not prepared; the benchmarks then skip with a message.
Environment* environment(const QString& backend)
{
    auto it = environments().find(backend);
    return it == environments().end() ? nullptr : &it->second;
}

// Runs a prepared query with the values already bound. A failure ends the program, since timings
// over partly filled tables would mean nothing.
void must(QSqlQuery& query, const char* what)
{
    if (!query.exec())
        qFatal("%s: %s", what, qPrintable(query.lastError().text()));
}

// The orders, each with repair items, parts and other fees, none of them a maintenance.
void fillOrders(QSqlDatabase db)
{
    // One transaction around all 21 000 inserts (1 000 headers and 20 000 lines) spares a commit
    // per row.
    db.transaction();
    QSqlQuery header(db);
    header.prepare(QStringLiteral("insert into qxdj (单据ID,progid,维修单号,车牌ID,客户ID,送修日期) values (?,?,?,1,1,'2025-03-01 09:00:00')"));
    QSqlQuery line(db);
    line.prepare(QStringLiteral("insert into qxdjmx (单据明细ID,单据ID,类型,产品ID,数量,单价,金额,实际金额) values (?,?,?,?,1,50,50,50)"));
    // The ids run from 1 to Orders without a gap; both benchmarks count through the same range to
    // find them.
    for (int order = 1; order <= Orders; ++order) {
        header.addBindValue(order);
        header.addBindValue(Program);
        // The number is padded to eight digits: order 7 becomes WX00000007.
        header.addBindValue(QStringLiteral("WX%1").arg(order, 8, 10, QLatin1Char('0')));
        must(header, "order");
        for (int i = 0; i < LinesPerOrder; ++i) {
            // Line ids stay unique while an order has at most 100 lines: order 3 takes 300 to 319,
            // order 4 starts at 400.
            line.addBindValue(order * 100 + i);
            line.addBindValue(order);
            // The kinds take turns, so 20 lines give seven of kind 0, seven of kind 1 and six of
            // kind 2. The product follows the kind: 1, 2 or 3.
            line.addBindValue(i % 3);
            line.addBindValue(1 + i % 3);
            must(line, "line");
        }
    }
    db.commit();
}

// The registered auditors whose class this build holds; the others are taken out, as they would
// stop every run.
QStringList keepBuiltAuditors(Database& db)
{
    QStringList kept;
    QStringList missing;
    ::Recordset rows = db.Command(QStringLiteral("SELECT progclsid FROM xt_objectsWorkCzID WHERE progid = 500005")).Recordset();
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QString classId = rows.Fields(0).toString();
        // Creating the object is the test of whether the class is there; the probe is deleted
        // again at the end of each turn.
        std::unique_ptr<QObject> probe(ClassRegistry::instance().create(classId));
        (probe ? kept : missing) << classId;
    }
    // Deleted only after the loop, so the table is not changed while its rows are being walked.
    for (const QString& classId : missing)
        db.Command(QStringLiteral("DELETE FROM xt_objectsWorkCzID WHERE progclsid = :cls")).bind(QStringLiteral(":cls"), classId).Execute();
    return kept;
}

void prepare(const QString& backend)
{
    BenchAccountSet set = makeBenchAccountSet(backend, false);
    Environment e;
    e.database = std::move(set.database);
    e.folder = std::move(set.folder);
    e.system = std::move(set.system);
    Database& db = e.database->db();
    const QStringList auditors = keepBuiltAuditors(db);
    if (auditors.isEmpty())
        qFatal("no auditor of the repair order is built");
    qInfo("%s: auditors of 500005: %s", qPrintable(backend), qPrintable(auditors.join(QStringLiteral(", "))));
    // Decides whether the bare side sends the two schedule selects as well, so that both sides do
    // the same work.
    e.schedules = auditors.contains(QStringLiteral("repairaudit.clsQxToBy"), Qt::CaseInsensitive);
    fillOrders(db.connection());
    environments().emplace(backend, std::move(e));
}

// Resets the five columns that the bare audit statement sets. There is no where clause, so every
// order in the table is put back.
bool refill(QSqlDatabase db)
{
    QSqlQuery reset(db);
    return reset.exec(QStringLiteral("update qxdj set smark='01',sign=0,status='填单',审核人='',审核日期='1900-01-01 00:00:00'"));
}

void BM_AuditThroughTheRun(benchmark::State& state, const QString& backend)
{
    Environment* e = environment(backend);
    if (!e) {
        state.SkipWithError("no server (GARAGEDESK_PG)");
        return;
    }
    for (auto _ : state) {
        for (int order = 1; order <= Orders; ++order) {
            // A new run object for each order, so its construction is part of the measured time.
            AuditRun run(e->system.get());
            // The first order that is not audited ends the benchmark with the run's own error
            // text.
            if (!run.run(Program, order, 0)) {
                state.SkipWithError(qPrintable(QStringLiteral("not audited: ") + run.lastError()));
                return;
            }
        }
        state.PauseTiming();
        if (!refill(e->database->db().connection()))
            state.SkipWithError("the orders could not be put back");
        state.ResumeTiming();
    }
}

// What the run and clsQX (and the schedule's auditor with nothing to schedule) send, per order.
void BM_SameStatementsBare(benchmark::State& state, const QString& backend)
{
    Environment* e = environment(backend);
    if (!e) {
        state.SkipWithError("no server (GARAGEDESK_PG)");
        return;
    }
    QSqlDatabase db = e->database->db().connection();
    const QString forUpdate = e->database->db().dialect().forUpdate();
    // The statements are prepared once, before the timed loop, so a pass pays only for binding,
    // executing and reading.
    QSqlQuery registered(db);
    registered.prepare(QStringLiteral("SELECT sModeNumber, lNumber, progclsid FROM xt_objectsWorkCzID WHERE progid = ?"
                                      " ORDER BY lNumber, autoid"));
    QSqlQuery lock(db);
    lock.prepare(QStringLiteral("SELECT 单据ID FROM qxdj WHERE 单据ID = ?") + forUpdate);
    QSqlQuery mark(db);
    mark.prepare(QStringLiteral("SELECT smark FROM qxdj where 单据ID=?"));
    QSqlQuery audit(db);
    audit.prepare(QStringLiteral("update qxdj set smark='02', sign=2, 审核人=?, 审核日期=?, status=? where 单据ID=?"));
    QSqlQuery questions(db);
    questions.prepare(QStringLiteral("SELECT qxdj.车牌ID,qxdjmx.单据明细ID,qxdjmx.产品ID,qxdjmx.保养ID from qxdjmx inner join qxdj"
                                     " on qxdjmx.单据ID=qxdj.单据ID where qxdjmx.单据ID=? and qxdjmx.类型=0 and qxdjmx.保养ID<=0"));
    QSqlQuery schedule(db);
    schedule.prepare(QStringLiteral("SELECT qxdj.送修日期,qxdj.公里数,qxdj.车牌ID,qxdjmx.单据明细ID,qxdjmx.产品ID,qxdjmx.保养ID,"
                                    "qxdjmx.是否保养,qxdjmx.保养日期 from qxdjmx inner join qxdj on qxdjmx.单据ID=qxdj.单据ID"
                                    " where qxdjmx.单据ID=? and (qxdjmx.是否保养=1 or qxdjmx.保养ID>0)"));
    // Executes a query and steps through its rows, so that fetching them is timed too; isSelect()
    // keeps next() away from the update. On failure it marks the benchmark as skipped and rolls
    // back, so the caller only has to return.
    auto step = [&state, &db](QSqlQuery& query) {
        if (query.exec()) {
            while (query.isSelect() && query.next()) {
            }
            return true;
        }
        state.SkipWithError(qPrintable(QStringLiteral("bare statement failed: ") + query.lastError().text()));
        db.rollback();
        return false;
    };
    for (auto _ : state) {
        for (int order = 1; order <= Orders; ++order) {
            // The auditor list is read once per order, before that order's transaction begins.
            registered.addBindValue(Program);
            if (!step(registered))
                return;
            db.transaction();
            lock.addBindValue(order);
            mark.addBindValue(order);
            // Values bind by position, so they must follow the statement: auditor, date, status,
            // then the order's id.
            audit.addBindValue(QStringLiteral("admin"));
            audit.addBindValue(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            audit.addBindValue(QStringLiteral("已审核"));
            audit.addBindValue(order);
            if (!step(lock) || !step(mark) || !step(audit))
                return;
            if (e->schedules) {
                questions.addBindValue(order);
                schedule.addBindValue(order);
                if (!step(questions) || !step(schedule))
                    return;
            }
            // The commit lies inside the timed part, once per order.
            if (!db.commit()) {
                state.SkipWithError("commit failed");
                return;
            }
        }
        state.PauseTiming();
        if (!refill(db))
            state.SkipWithError("the orders could not be put back");
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int result = runWidgetBenchmarks(argc, argv, [] {
        // Must come before prepare(): with an empty registry no auditor could be created and the
        // program would stop there.
        garagedesk_register_classes(&ClassRegistry::instance());
        // Questions an auditor may ask take their default answer.
        DialogService::script().setEnabled(true);
        for (const QString& backend : TestDatabase::backends()) {
            prepare(backend);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("Audit1000OrdersThroughTheRun/") + backend),
                                         BM_AuditThroughTheRun, backend)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
            // Fixed at three passes, 3 000 audits, for both sides, instead of letting the library
            // choose a count.
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("SameStatementsBare/") + backend), BM_SameStatementsBare, backend)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    });
    // Releases the databases while main is still running, not during the destruction of statics.
    environments().clear();
    return result;
}
