// Collecting an audited settlement in cash in full through the payment window (opened by ClsChgJz,
// confirmed by script: the account codes, the load, the voucher of three lines added and audited
// into the balances, the totals summed again, the new sign), against the same statements done bare
// with a plain QSqlQuery in one transaction. SQLite always; PostgreSQL as well when GARAGEDESK_PG
// names a server.

#include "AppInfo.h"
#include "Button2.h"
#include "ClsChgJz.h"
#include "Database.h"
#include "DialogScript.h"
#include "DialogService.h"
#include "FrmChgJz.h"
#include "SchemaBuilder.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"
#include "TestDatabase.h"
#include "UserAccounts.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "DemoBenchAccountSet.h"
#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

struct Environment
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<SystemObject> system;
    qint64 lastSettlement = 0;
    qint64 lastBareRow = 900000000;  // the bare rows' own keys, far from the counter's
};

std::map<QString, Environment>& environments()
{
    static std::map<QString, Environment> all;
    return all;
}

Environment* environment(const QString& backend)
{
    auto it = environments().find(backend);
    return it == environments().end() ? nullptr : &it->second;
}

void prepare(const QString& backend)
{
    BenchAccountSet set = makeBenchAccountSet(backend, false, [](Database& db) {
        db.Command(QStringLiteral("UPDATE xt_accinformation SET item_value = '202412' WHERE system_code = 'system' AND item_code = 'period'"))
            .Execute();
    });
    Environment e;
    e.database = std::move(set.database);
    e.folder = std::move(set.folder);
    e.system = std::move(set.system);
    environments().emplace(backend, std::move(e));
}

// A new audited settlement of 300 (service 100, parts 200), untimed.
qint64 newSettlement(Environment& e)
{
    const qint64 id = ++e.lastSettlement;
    QSqlQuery insert(e.database->db().connection());
    insert.prepare(QStringLiteral("insert into qxjs (单据ID,progid,sign,status,smark,结算单号,结算日期,客户ID,项目费用,配件费用,"
                                  "费用合计,折后费用,制单人,审核人) values (?,500013,1,'已审核','02',?,'2024-12-10 00:00:00',7,"
                                  "100,200,300,300,'admin','admin')"));
    insert.addBindValue(id);
    insert.addBindValue(QStringLiteral("JS%1").arg(id));
    return insert.exec() ? id : 0;
}

void BM_CollectThroughTheWindow(benchmark::State& state, const QString& backend)
{
    Environment* e = environment(backend);
    if (!e) {
        state.SkipWithError("no server (GARAGEDESK_PG)");
        return;
    }
    DialogService::script().setEnabled(true);
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = newSettlement(*e);
        bool saved = false;
        DialogService::script().onModal([&saved](QWidget* window) {
            auto* form = qobject_cast<FrmChgJz*>(window);
            if (form) {
                form->button(0)->click();
                saved = form->result() == QDialog::Accepted;
            }
        });
        state.ResumeTiming();
        ClsChgJz().Ux_Init(e->system.get(), id, true);
        if (!saved || !DialogService::script().problems().isEmpty()) {
            state.SkipWithError("not collected");
            break;
        }
    }
    DialogService::script().setEnabled(false);
}

// The statements of one collection, prepared once.
struct Bare
{
    explicit Bare(QSqlDatabase db)
        : load(db), lock(db), first(db), line(db), audit(db), balance(db), sum(db), totals(db), sign(db), state(db)
    {
        load.prepare(QStringLiteral("select progid,smark,sign,项目费用,配件费用,其它费用,管理费用,费用合计,收款合计 from qxjs"
                                    " where 单据ID=?"));
        lock.prepare(QStringLiteral("select 单据ID from qxjs where 单据ID=?")
                     + (db.driverName() == QLatin1String("QPSQL") ? QStringLiteral(" for update") : QString()));
        first.prepare(QStringLiteral("update qxjs set 代金券=0,项目费用折扣=100,配件费用折扣=100,其它费用折扣=100,管理费用折扣=100,"
                                     "折后费用=300 where 单据ID=?"));
        line.prepare(QStringLiteral("insert into gl_accvouch (i_id,ino_id,progid,iperiod,dbill_date,ccode,md,mc,cdigest,icus_id,"
                                    "ioutprogid,iouti_id,coutno_id,ioutqzprogid,ioutqzi_id) values (?,1,500013,202412,"
                                    "'2024-12-10 00:00:00',?,?,?,?,7,500013,?,?,?,?)"));
        audit.prepare(QStringLiteral("update gl_accvouch set ibook=1,cbook='admin' where i_id=?"));
        balance.prepare(QStringLiteral("update gl_accass set md=md+?,mc=mc+?,me=me+? where iperiod=202412 and ccode=? and icus_id=7"));
        sum.prepare(QStringLiteral("select sum(md) from gl_accvouch where ioutprogid=500013 and iouti_id=? and ccode in('1001','1002','2203')"));
        totals.prepare(QStringLiteral("update qxjs set 收款合计=?,扣款合计=0 where 单据ID=?"));
        sign.prepare(QStringLiteral("select sign,收款合计,扣款合计,折后费用 from qxjs where 单据ID=?"));
        state.prepare(QStringLiteral("update qxjs set sign=9,status='已收款' where 单据ID=?"));
    }
    QSqlQuery load, lock, first, line, audit, balance, sum, totals, sign, state;
};

bool run(QSqlQuery& query, std::initializer_list<QVariant> values)
{
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return false;
    while (query.next())
        benchmark::DoNotOptimize(query.value(0));
    return true;
}

void BM_SameStatementsBare(benchmark::State& state, const QString& backend)
{
    Environment* e = environment(backend);
    if (!e) {
        state.SkipWithError("no server (GARAGEDESK_PG)");
        return;
    }
    QSqlDatabase db = e->database->db().connection();
    Bare q(db);
    // The balances the window's postings made exist already; the bare run adds to them.
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = newSettlement(*e);
        state.ResumeTiming();
        db.transaction();
        bool ok = run(q.load, {id}) && run(q.lock, {id}) && run(q.first, {id});
        const struct
        {
            const char* ccode;
            int md;
            int mc;
            const char* digest;
            bool clears;
        } lines[] = {{"1122", 300, 0, "维修费用", false}, {"1001", 300, 0, "维修费用-现金实收", false},
                     {"1122", 0, 300, "维修费用-现金实收", true}};
        for (const auto& l : lines) {
            const qint64 row = ++e->lastBareRow;
            ok = ok
                 && run(q.line, {row, QString::fromLatin1(l.ccode), l.md, l.mc, QString::fromUtf8(l.digest), id,
                                 QStringLiteral("JS%1").arg(id), l.clears ? 500013 : 0, l.clears ? id : 0})
                 && run(q.audit, {row}) && run(q.balance, {l.md, l.mc, l.md - l.mc, QString::fromLatin1(l.ccode)});
        }
        ok = ok && run(q.sum, {id}) && run(q.totals, {300, id}) && run(q.sign, {id}) && run(q.state, {id});
        if (!ok || !db.commit()) {
            state.SkipWithError(qPrintable(QStringLiteral("bare statement failed: ") + db.lastError().text()));
            db.rollback();
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int result = runWidgetBenchmarks(argc, argv, [] {
        for (const QString& backend : TestDatabase::backends()) {
            prepare(backend);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("CollectThroughTheWindow/") + backend),
                                         BM_CollectThroughTheWindow, backend)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("SameStatementsBare/") + backend), BM_SameStatementsBare,
                                         backend)
                ->Unit(benchmark::kMillisecond);
        }
    });
    environments().clear();
    return result;
}
