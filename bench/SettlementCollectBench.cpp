// Collecting an audited settlement in cash in full through the payment window (opened by ClsChgJz,
// confirmed by script: the account codes, the load, the voucher of three lines added and audited
// into the balances, the totals summed again, the new sign), against the same statements done bare
// with a plain QSqlQuery, the collection's in one transaction. SQLite always; PostgreSQL as well when GARAGEDESK_PG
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
#include <QDateTime>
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
        // The ledger's id counter, made as the program makes it on its first voucher: both sides
        // take their voucher lines' ids from it, whichever runs first.
        if (db.Command(QStringLiteral("INSERT INTO xt_ids (tablename, keycolumn, lastid) SELECT 'gl_accvouch', 'i_id', m.last"
                                      " FROM (SELECT COALESCE(MAX(i_id), 0) AS last FROM gl_accvouch) m WHERE NOT EXISTS"
                                      " (SELECT 1 FROM xt_ids WHERE tablename = 'gl_accvouch' AND keycolumn = 'i_id')"))
                .Execute()
            < 0)
            qFatal("the ledger's id counter: %s", qPrintable(db.Errors().Description()));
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

// The statements of one collection as the window runs them, each prepared once: its load (the
// settlement's program, the seven account codes as the program's row, the setting and the test
// that each is a detail account give them, the work and closing periods, the settlement with the
// member's card and prepayment balances, the window's three settings rows), then in one
// transaction the settlement's row locked and its sign read again, the discounts written, the
// voucher's header read, its number and ids taken, its three lines inserted, each audited into
// the balances (the line read, its balance row found and raised, the later periods carried), the
// receivable's write-off marked, the totals summed again and written and the new sign. The voucher
// number comes from the bare side's own counter row; the lines' ids from the ledger's id counter,
// as the window takes them, so that neither side hands out an id the other has used.
struct Bare
{
    explicit Bare(QSqlDatabase db)
        : program(db), attribute(db), setting(db), detail(db), load(db), window(db), lock(db), sign(db), first(db),
          voucherHeader(db), numberLock(db), numberMax(db), numberSet(db), ids(db), line(db), audit(db), auditRead(db),
          balanceRow(db), balance(db), later(db), writeOff(db), writeOffMark(db), sumCard(db), sumPaid(db),
          sumDiscount(db), totals(db), signRead(db), state(db)
    {
        QSqlQuery start(db);
        start.exec(QStringLiteral("insert into xt_ids (tablename,keycolumn,lastid) values ('bench_bare_vouch','id',0)"
                                  " on conflict (tablename,keycolumn) do nothing"));
        program.prepare(QStringLiteral("select progid from qxjs where 单据ID=?"));
        attribute.prepare(QStringLiteral("select text from xt_billattribute where attribute=? and ProgID=? and caption=?"
                                         " order by autoid limit 1"));
        setting.prepare(QStringLiteral("select item_value,item_text from xt_accinformation where lower(system_code)=?"
                                       " and lower(item_code)=?"));
        detail.prepare(QStringLiteral("select bend from gl_code where ccode=?"));
        load.prepare(QStringLiteral(
            "select progid,smark,a.sign,项目费用,配件费用,其它费用,管理费用,费用合计,项目费用折扣,配件费用折扣,其它费用折扣,"
            "管理费用折扣,折后费用,代金券,收款合计,C.销售折扣系数,C.销售积分系数,C.服务折扣系数,C.服务积分系数,(select sum(me)"
            " from gl_accass where ccode=? and icus_id=A.客户ID and iperiod=?) as 卡内金额,(select sum(case when cendd_c='借'"
            " then me else 0-me end) from gl_accass where ccode=? and icus_id=A.客户ID and iperiod=?) as 余额 from (qxjs A"
            " left join (select * from pdmhy where InActive=1) B on A.会员ID=B.会员ID) left join pdmhyjb C on"
            " B.会员级别ID=C.会员级别ID where 单据ID=?"));
        window.prepare(QStringLiteral("select text from xt_billattribute where progID=? and attribute=? and caption=?"));
        lock.prepare(QStringLiteral("select 单据ID from qxjs where 单据ID=?")
                     + (db.driverName() == QLatin1String("QPSQL") ? QStringLiteral(" for update") : QString()));
        sign.prepare(QStringLiteral("select sign from qxjs where 单据ID=?"));
        first.prepare(QStringLiteral("update qxjs set 代金券=?,项目费用折扣=?,配件费用折扣=?,其它费用折扣=?,管理费用折扣=?,"
                                     "折后费用=? where 单据ID=?"));
        voucherHeader.prepare(QStringLiteral(
            "select a.sign,折后费用,progID,单据ID,结算单号 as 单据编号,结算日期 as 单据日期,制单人,审核人,客户ID,A.备注,"
            "B.会员ID from qxjs A left join (select * from pdmhy where InActive=1) B on A.会员ID=B.会员ID where"
            " A.progID=? and A.单据ID=?"));
        numberLock.prepare(QStringLiteral("update xt_ids set lastid=lastid where tablename='bench_bare_vouch' and keycolumn='id'"));
        numberMax.prepare(QStringLiteral("select max(ino_id) from gl_accvouch where progid=?"));
        numberSet.prepare(QStringLiteral("update xt_ids set lastid=? where tablename='bench_bare_vouch' and keycolumn='id'"));
        ids.prepare(QStringLiteral("update xt_ids set lastid=lastid+? where tablename='gl_accvouch' and keycolumn='i_id'"
                                   " returning lastid"));
        line.prepare(QStringLiteral(
            "insert into gl_accvouch (i_id,ino_id,isignseq,progid,iperiod,dbill_date,ccode,md,mc,direction,cdigest,iperson_id,"
            "icus_id,isup_id,ioutprogid,iouti_id,ioutmxi_id,coutno_id,cmemo,ioutqzprogid,ioutqzi_id,ioutqzmxi_id,mc_f,nd_s,"
            "cexch_name,nfrat,iproduct_id,iext1,iext2,iext3,iext4,nextvalue,cbill,ccheck) values (?,?,?,0,202412,"
            "'2024-12-10 00:00:00',?,?,?,0,?,0,7,0,500013,?,0,?,'',?,?,0,0,0,'',0,0,0,0,0,0,0,'admin','admin')"));
        audit.prepare(QStringLiteral("update gl_accvouch set ibook=1,cbook='admin',dbook_date=? where i_id=? and ibook=0"));
        auditRead.prepare(QStringLiteral("select iperiod,ccode,icus_id,md,mc,ioutqzprogid,ioutqzi_id,ioutqzmxi_id from"
                                         " gl_accvouch where i_id=?"));
        balanceRow.prepare(QStringLiteral("select me from gl_accass where iperiod=202412 and ccode=? and icus_id=7"));
        balance.prepare(QStringLiteral("update gl_accass set md=round(md+?,4),mc=round(mc+?,4),me=round(me+?,4) where"
                                       " iperiod=202412 and ccode=? and icus_id=7"));
        later.prepare(QStringLiteral("update gl_accass set mb=round(mb+?,4),me=round(me+?,4) where ccode=? and icus_id=7"
                                     " and iperiod>202412"));
        writeOff.prepare(QStringLiteral(
            "select (select sum(md-mc) from gl_accvouch where ioutprogid=500013 and iouti_id=? and ioutmxi_id=0 and"
            " ccode='1122' and ioutqzprogid=0 and ioutqzi_id=0),(select sum(mc-md) from gl_accvouch where"
            " ioutqzprogid=500013 and ioutqzi_id=? and ioutqzmxi_id=0 and ccode='1122' and ibook=1)"));
        writeOffMark.prepare(QStringLiteral("update gl_accvouch set iflagperson=2 where ioutprogid=500013 and iouti_id=?"
                                            " and ioutmxi_id=0 and ccode='1122' and ioutqzprogid=0 and ioutqzi_id=0"));
        sumCard.prepare(QStringLiteral("select sum(mc) from gl_accvouch where ioutprogid=500013 and iouti_id=? and ccode in('1920')"));
        sumPaid.prepare(QStringLiteral("select sum(md) from gl_accvouch where ioutprogid=500013 and iouti_id=? and"
                                       " ccode in('1001','1002','2203')"));
        sumDiscount.prepare(QStringLiteral("select sum(md) from gl_accvouch where ioutprogid=500013 and iouti_id=? and"
                                           " ccode in('560303')"));
        totals.prepare(QStringLiteral("update qxjs set 收款合计=?,扣款合计=0 where 单据ID=?"));
        signRead.prepare(QStringLiteral("select sign,收款合计,扣款合计,折后费用 from qxjs where 单据ID=?"));
        state.prepare(QStringLiteral("update qxjs set sign=9,status='已收款' where 单据ID=?"));
    }
    QSqlQuery program, attribute, setting, detail, load, window, lock, sign, first, voucherHeader, numberLock, numberMax,
        numberSet, ids, line, audit, auditRead, balanceRow, balance, later, writeOff, writeOffMark, sumCard, sumPaid,
        sumDiscount, totals, signRead, state;
};

// The error of the last bare statement that failed.
QString bareFailure;

bool run(QSqlQuery& query, std::initializer_list<QVariant> values)
{
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        bareFailure = query.lastError().text();
        return false;
    }
    while (query.next())
        benchmark::DoNotOptimize(query.value(0));
    return true;
}

// The window's load, before its transaction.
bool loadBare(Bare& q, qint64 id)
{
    const struct
    {
        const char* caption;
        const char* key;
        const char* code;
    } codes[] = {{"会卡金额", "glcode_hk", "1920"}, {"会卡积分", "glcode_jf", "1921"}, {"现金", "glcode_xj", "1001"},
                 {"信用卡", "glcode_yh", "1002"},   {"现金折扣", "glcode_xz", "560303"}, {"应收帐款", "glcode_ys", "1122"},
                 {"预收帐款", "glcode_yus", "2203"}};
    bool ok = run(q.program, {id});
    for (const auto& c : codes) {
        ok = ok && run(q.attribute, {QStringLiteral("glcode"), 500013, QString::fromUtf8(c.caption)})
             && run(q.setting, {QStringLiteral("system"), QString::fromLatin1(c.key)})
             && run(q.detail, {QString::fromLatin1(c.code)});
    }
    for (const char* key : {"period", "jzdate", "jzperiod"})
        ok = ok && run(q.setting, {QStringLiteral("system"), QString::fromLatin1(key)});
    ok = ok && run(q.load, {QStringLiteral("1920"), 202412, QStringLiteral("2203"), 202412, id});
    const struct
    {
        const char* attribute;
        const char* caption;
    } rows[] = {{"代金券", "扣减方式"}, {"折扣率", "销售折扣率锁定"}, {"折扣率", "服务折扣率锁定"}};
    for (const auto& r : rows)
        ok = ok && run(q.window, {500013, QString::fromUtf8(r.attribute), QString::fromUtf8(r.caption)});
    return ok;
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
        bool ok = loadBare(q, id);
        db.transaction();
        ok = ok && run(q.lock, {id}) && run(q.sign, {id}) && run(q.first, {0, 100, 100, 100, 100, 300, id})
             && run(q.voucherHeader, {500013, id}) && run(q.numberLock, {}) && run(q.numberMax, {0})
             && run(q.numberSet, {id});
        // The block of three ids the counter hands out: the last of them is the one it answers.
        q.ids.addBindValue(3);
        ok = ok && q.ids.exec() && q.ids.next();
        const qint64 firstRow = ok ? q.ids.value(0).toLongLong() - 2 : 0;
        if (!ok)
            bareFailure = q.ids.lastError().text();
        q.ids.finish();
        const struct
        {
            const char* ccode;
            int md;
            int mc;
            const char* digest;
            bool clears;
        } lines[] = {{"1122", 300, 0, "维修费用", false}, {"1001", 300, 0, "维修费用-现金实收", false},
                     {"1122", 0, 300, "维修费用-现金实收", true}};
        qint64 rows[3] = {};
        int seq = 0;
        for (const auto& l : lines) {
            const qint64 row = firstRow + seq;
            rows[seq] = row;
            ok = ok
                 && run(q.line, {row, id, ++seq, QString::fromLatin1(l.ccode), l.md, l.mc, QString::fromUtf8(l.digest), id,
                                 QStringLiteral("JS%1").arg(id), l.clears ? 500013 : 0, l.clears ? id : 0});
        }
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (int i = 0; i < 3 && ok; ++i) {
            const auto& l = lines[i];
            const QString code = QString::fromLatin1(l.ccode);
            ok = run(q.audit, {now, rows[i]}) && run(q.auditRead, {rows[i]}) && run(q.balanceRow, {code})
                 && run(q.balance, {l.md, l.mc, l.md - l.mc, code}) && run(q.later, {l.md - l.mc, l.md - l.mc, code});
        }
        ok = ok && run(q.writeOff, {id, id}) && run(q.writeOffMark, {id}) && run(q.sumCard, {id}) && run(q.sumPaid, {id})
             && run(q.sumDiscount, {id}) && run(q.totals, {300, id}) && run(q.signRead, {id}) && run(q.state, {id});
        if (!ok || !db.commit()) {
            state.SkipWithError(qPrintable(QStringLiteral("bare statement failed: ") + bareFailure + db.lastError().text()));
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
