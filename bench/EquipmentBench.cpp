// The employee tool reports over a ledger of 200 000 rows (50 employees, 400 tools, 10 periods)
// and a journal as large: the detail ledger of one tool, the summary and the stock on hand, each
// refreshed as the report does it against the same statements read bare with a plain QSqlQuery
// in the same run (built with GD_EQUIPMENT_REPORTS). Auditing a lending document of 50 lines
// dated 12 periods back through the audit run (stamp and stock journal, posting and roll-forward,
// header state) against the same statements done bare in one transaction (built with
// GD_EQUIPMENT_AUDIT); each audit is cancelled again untimed. The two live in two programs since
// each library registers its classes under the same entry point. SQLite always; PostgreSQL as
// well when GARAGEDESK_PG names a server.

#include "BenchAccountSet.h"

#include <QSqlError>
#include <QSqlQuery>

#ifdef GD_EQUIPMENT_REPORTS
#include "RPT_EQ_CL.h"
#include "RPT_EQ_DZD.h"
#include "RPT_EQ_SUM.h"
#include "VSFlexGrid.h"
#include "jqTxt_S.h"
#endif
#ifdef GD_EQUIPMENT_AUDIT
#include "AuditRun.h"
#include "ClassRegistry.h"
#include "DialogScript.h"
#include "DialogService.h"
#endif

#include <benchmark/benchmark.h>

#ifdef GD_EQUIPMENT_AUDIT
// Main hands this the one ClassRegistry instance before it starts the benchmarks, ahead of the
// first audit.
extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);
#endif

namespace {

// Employees * Tools * Periods gives the 200 000 rows. The SQL in fillLedger spells out 400, 50 and
// 20 000 (the rows of one period, 50 * 400) as literals, so a change to these constants has to be
// made there as well.
constexpr int Employees = 50;
constexpr int Tools = 400;
constexpr int Periods = 10;
// A period is year * 100 + month. Adding a plain count to it holds only inside one year:
// FirstPeriod + 9 is 202510, but FirstPeriod + 12 would be month 13.
constexpr int FirstPeriod = 202501;  // 202501 … 202510
constexpr int CurrentPeriod = 202510;

// The rows are updated, not inserted, so they have to be in xt_accinformation already: an UPDATE
// that matches nothing changes nothing and raises no error. The jzperiod of 202312 lies before the
// first ledger period and before the audited document's 202412.
void setCurrentPeriod(Database& db, int period)
{
    benchRun(db, QStringLiteral("UPDATE xt_accinformation SET item_value='%1' WHERE system_code='system' AND item_code='period'")
                     .arg(period));
    benchRun(db, QStringLiteral("UPDATE xt_accinformation SET item_value='202312' WHERE system_code='system' AND item_code='jzperiod'"));
    benchRun(db, QStringLiteral("UPDATE xt_accinformation SET item_value='31' WHERE system_code='system' AND item_code='jzdate'"));
}

// Employees, tools and (for the reports) the ledger and journal, made by the database itself.
void fillMasters(Database& db)
{
    benchRun(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                                "INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) SELECT i, 'G' || i, '员工' || i FROM n")
                     .arg(Employees));
    // Tool i gets the code 'T' || (10000+i), so tool 7 is T10007, the text BM_DetailLedger puts
    // into its product filter.
    benchRun(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                                "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) SELECT i, 'T' || (10000+i), "
                                "'工具' || i, '', '把' FROM n")
                     .arg(Tools));
}

#ifdef GD_EQUIPMENT_REPORTS
void fillLedger(Database& db)
{
    fillMasters(db);
    // Row k: tool k % 400 + 1, employee (k / 400) % 50 + 1, period FirstPeriod + k / 20 000.
    const QString rows = QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k+1 FROM n WHERE k<%1) ")
                             .arg(Employees * Tools * Periods - 1);
    // QString reads k%400 as marker %40 followed by 0, and %50 as marker 50. The single arg()
    // fills the lowest marker, %1, and leaves those alone; a second chained arg() would overwrite
    // them. The quantities roll forward: with k/20000 = 3 a row opens at 3, lends 1 and holds 4,
    // which is what the next period opens with.
    benchRun(db, rows + QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID, 会计期间, 员工ID, 产品ID, 产品批次, 上月数量, 期初数量, "
                                       "本月借用数, 库存数量) SELECT k+1, %1 + k/20000, (k/400)%50+1, k%400+1, '', "
                                       "k/20000, k/20000, 1, k/20000+1 FROM n")
                                    .arg(FirstPeriod));
    // The same expressions over k give each ledger row one movement of quantity 1 with the same
    // period, employee and tool, matching the 1 in its 本月借用数. The date is a placeholder that the
    // loop below replaces.
    benchRun(db, rows + QStringLiteral("INSERT INTO EQGoodsMx (AutoID, 操作日期, 会计期间, 员工ID, 产品ID, 产品批次, 数量, 借用数, "
                                       "单据编号, progid, 原单据ID, 原单据体ID, 摘要, 单据类型) SELECT k+1, '2025-01-15 00:00:00', "
                                       "%1 + k/20000, (k/400)%50+1, k%400+1, '', 1, 1, 'GJJY' || k, 320020, k+1, k+1, "
                                       "'员工工具借用', 11 FROM n")
                                    .arg(FirstPeriod));
    // The journal dates follow the periods, so that a date range reaches its own movements.
    for (int p = 0; p < Periods; ++p)
        benchRun(db, QStringLiteral("UPDATE EQGoodsMx SET 操作日期='2025-%1-15 00:00:00' WHERE 会计期间=%2")
                         .arg(p + 1, 2, 10, QLatin1Char('0'))
                         .arg(FirstPeriod + p));
    setCurrentPeriod(db, CurrentPeriod);
}

BenchAccountSet& reportSet(const QString& backend)
{
    return benchAccountSet(backend, fillLedger);
}

// Report cannot be deduced from a lambda passed as std::function, so callers name it:
// refreshReport<RPT_EQ_SUM>(...). Init and setUp run once ahead of the loop and stay out of the
// measured time, which covers Refresh and the row count. The same report object is refreshed over
// and over, so later passes start from a grid that is already filled.
template <typename Report>
void refreshReport(benchmark::State& state, const QString& backend, int program, const std::function<void(Report&)>& setUp)
{
    BenchAccountSet& set = reportSet(backend);
    Report report;
    if (!report.Init(set.system.get(), program)) {
        state.SkipWithError("report did not start");
        return;
    }
    setUp(report);
    int rows = 0;
    for (auto _ : state) {
        report.Refresh();
        // Title rows are taken off, so the counter shows data rows. It is declared outside the
        // loop to carry the last pass's count to the report.
        rows = report.grid()->Rows() - report.grid()->FixedRows();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}

// The filter is set to the key 7 together with its code. BM_DetailLedgerBare binds the same 7, so
// a change of tool has to be made in both. The tool has 500 movements: 50 employees in 10 periods.
void BM_DetailLedger(benchmark::State& state, const QString& backend)
{
    refreshReport<RPT_EQ_DZD>(state, backend, 320023, [](RPT_EQ_DZD& report) {
        report.DoGetFormStatus(QString());
        report.filterBox(RPT_EQ_DZD::BoxProduct)->setValue(7);
        report.filterBox(RPT_EQ_DZD::BoxProduct)->setText(QStringLiteral("T10007"));
    });
}

void BM_DetailLedgerBare(benchmark::State& state, const QString& backend)
{
    const QSqlDatabase db = reportSet(backend).database->db().connection();
    for (auto _ : state) {
        qint64 cells = benchReadAll(db, QStringLiteral("SELECT MIN(会计期间),MAX(会计期间) FROM EQGoodsZzTz"));
        cells += benchReadAll(db, QStringLiteral("SELECT SUM(上月数量) FROM EQGoodsZzTz WHERE 会计期间=? AND 产品ID=?"),
                              {FirstPeriod, 7});
        // No journal row is dated before 1900, so this sum runs over nothing and comes back NULL.
        // It stays because the bare side has to pay for the same statements.
        cells += benchReadAll(db, QStringLiteral("SELECT SUM(调整数+借用数-归还数-报损数) FROM EQGoodsMx WHERE 会计期间=? AND "
                                                 "操作日期<? AND 产品ID=?"),
                              {FirstPeriod, QStringLiteral("1900-01-01 00:00:00"), 7});
        // With no upper date and a lower one of 1900 this reads all 500 movements of the tool. The
        // LEFT JOIN would keep a movement whose employee is not in pdmgy.
        cells += benchReadAll(db, QStringLiteral("SELECT M.操作日期,M.单据编号,pdmgy.姓名,M.摘要,M.调整数,M.借用数,M.归还数,M.报损数,"
                                                 "M.备注,M.progid,M.原单据ID FROM EQGoodsMx M LEFT JOIN pdmgy ON M.员工ID=pdmgy.雇员ID "
                                                 "WHERE M.产品ID=? AND M.操作日期>=? ORDER BY M.操作日期,M.单据编号,M.AutoID"),
                              {7, QStringLiteral("1900-01-01 00:00:00")});
        benchmark::DoNotOptimize(cells);
    }
}

void BM_Summary(benchmark::State& state, const QString& backend)
{
    refreshReport<RPT_EQ_SUM>(state, backend, 320026, [](RPT_EQ_SUM&) {});
}

void BM_SummaryBare(benchmark::State& state, const QString& backend)
{
    const QSqlDatabase db = reportSet(backend).database->db().connection();
    for (auto _ : state) {
        qint64 cells = benchReadAll(db, QStringLiteral("SELECT MIN(会计期间),MAX(会计期间) FROM EQGoodsZzTz"));
        // The values are bound by position in the order the question marks stand in the text: t1's
        // period, t2's period and date, t3's date, then the period of a. The result has 20 000
        // rows, one for each employee and tool in 202510. For each pair t1 gives 0 and t3 adds up
        // ten loans of 1, which agrees with the ledger's stock of 10 in that period.
        cells += benchReadAll(
            db,
            QStringLiteral("SELECT pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,pdmgy.姓名,t2.期初数,t3.月调整数,"
                           "t3.月借用数,t3.月归还数,t3.月报损数,t1.上月数,a.产品ID,a.员工ID FROM ((((EQGoodsZzTz a INNER JOIN pdmcpml ON "
                           "a.产品ID=pdmcpml.产品ID) INNER JOIN pdmgy ON a.员工ID=pdmgy.雇员ID) LEFT JOIN (SELECT 产品ID,员工ID,"
                           "SUM(上月数量) AS 上月数 FROM EQGoodsZzTz WHERE 会计期间=? GROUP BY 产品ID,员工ID) t1 ON t1.产品ID=a.产品ID "
                           "AND t1.员工ID=a.员工ID) LEFT JOIN (SELECT 产品ID,员工ID,SUM(调整数+借用数-归还数-报损数) AS 期初数 FROM "
                           "EQGoodsMx WHERE 会计期间=? AND 操作日期<? GROUP BY 产品ID,员工ID) t2 ON t2.产品ID=a.产品ID AND "
                           "t2.员工ID=a.员工ID) LEFT JOIN (SELECT 产品ID,员工ID,SUM(调整数) AS 月调整数,SUM(借用数) AS 月借用数,"
                           "SUM(归还数) AS 月归还数,SUM(报损数) AS 月报损数 FROM EQGoodsMx WHERE 操作日期>=? GROUP BY 产品ID,员工ID) t3 "
                           "ON t3.产品ID=a.产品ID AND t3.员工ID=a.员工ID WHERE a.会计期间=? ORDER BY pdmcpml.物品编码,pdmgy.姓名,a.产品批次"),
            {FirstPeriod, FirstPeriod, QStringLiteral("1900-01-01 00:00:00"), QStringLiteral("1900-01-01 00:00:00"),
             CurrentPeriod});
        benchmark::DoNotOptimize(cells);
    }
}

void BM_StockOnHand(benchmark::State& state, const QString& backend)
{
    refreshReport<RPT_EQ_CL>(state, backend, 320027, [](RPT_EQ_CL&) {});
}

void BM_StockOnHandBare(benchmark::State& state, const QString& backend)
{
    const QSqlDatabase db = reportSet(backend).database->db().connection();
    for (auto _ : state) {
        // The first half gives one total per tool, the second one row per ledger row of the
        // period: 400 + 20 000 rows. ORDER BY names columns by number because it sorts the union
        // as a whole: code, level, name, batch. Each tool's total (50 employees * 10 = 500)
        // therefore comes directly before its employees.
        const qint64 cells = benchReadAll(
            db,
            QStringLiteral("SELECT 1 AS 级次,pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,'' AS 姓名,"
                           "SUM(z.库存数量) AS 存量数,z.产品ID,0 AS 员工ID,'' AS 产品批次 FROM EQGoodsZzTz z INNER JOIN pdmcpml "
                           "ON z.产品ID=pdmcpml.产品ID WHERE z.会计期间=? GROUP BY pdmcpml.物品编码,pdmcpml.物品名称,"
                           "pdmcpml.规格,pdmcpml.库存单位,z.产品ID UNION ALL SELECT 2 AS 级次,pdmcpml.物品编码,"
                           "pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,pdmgy.姓名,z.库存数量 AS 存量数,z.产品ID,z.员工ID,"
                           "z.产品批次 FROM (EQGoodsZzTz z INNER JOIN pdmcpml ON z.产品ID=pdmcpml.产品ID) INNER JOIN pdmgy ON "
                           "z.员工ID=pdmgy.雇员ID WHERE z.会计期间=? ORDER BY 2,1,6,10"),
            {CurrentPeriod, CurrentPeriod});
        benchmark::DoNotOptimize(cells);
    }
}
#endif

#ifdef GD_EQUIPMENT_AUDIT
constexpr qint64 Document = 1;
// Line i lends tool i to employee i, so Lines must not go above Employees or Tools, or lines would
// name masters that fillMasters did not make.
constexpr int Lines = 50;
constexpr int AuditCurrent = 202512;
constexpr int DocumentPeriod = 202412;  // 12 periods back

// One lending document of 50 lines for 50 employees and 50 tools, dated 12 periods back.
void fillDocument(Database& db)
{
    // Only the masters are filled, not the ledger. The first audit of a fresh set therefore has to
    // create the ledger rows: 50 lines * 13 periods, 202412 to 202512, is 650.
    fillMasters(db);
    benchRun(db, QStringLiteral("INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (1, '工具库', 2), (2, '机修车间', 1)"));
    // The header and its lines carry period 202512 although the document is dated 2024-12-10. The
    // bare audit stamps both with DocumentPeriod before it posts. The id 1 is the Document
    // constant written out.
    benchRun(db, QStringLiteral("INSERT INTO eqdj (单据ID, progID, 单据编号, 本方经手人, 仓库ID, 部门ID, 仓库填单, 操作日期, 填单日期, "
                                "系统, smark, 会计期间) VALUES (1, 320020, 'GJJY-BENCH', '员工1', 1, 2, 'admin', '2024-12-10 00:00:00', "
                                "'2024-12-10 00:00:00', '填单', '01', 202512)"));
    benchRun(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) INSERT INTO eqdjmx "
                                "(单据明细ID, 单据ID, 员工ID, 仓库ID, 产品ID, 产品批次, 数量, 单价, 金额, 含税单价, 含税金额, 实际金额, "
                                "会计期间) SELECT i, 1, i, 1, i, '', 1, 10, 10, 10, 10, 10, 202512 FROM n")
                     .arg(Lines));
    setCurrentPeriod(db, AuditCurrent);
}

BenchAccountSet& auditSet(const QString& backend)
{
    return benchAccountSet(backend, fillDocument);
}

void BM_AuditThroughTheRun(benchmark::State& state, const QString& backend)
{
    BenchAccountSet& set = auditSet(backend);
    for (auto _ : state) {
        // Auditing and cancelling each take a fresh AuditRun with its own header table and key.
        // The last argument of run chooses: 0 audits, 1 cancels. A failed cancel ends the loop,
        // since the next pass would otherwise meet a document that is still audited.
        AuditRun run(set.system.get());
        run.setHeader(QStringLiteral("eqdj"), QStringLiteral("单据ID"));
        if (!run.run(320020, int(Document), 0)) {
            state.SkipWithError(qPrintable(QStringLiteral("audit failed: ") + run.lastError()));
            break;
        }
        state.PauseTiming();
        AuditRun cancel(set.system.get());
        cancel.setHeader(QStringLiteral("eqdj"), QStringLiteral("单据ID"));
        const bool cancelled = cancel.run(320020, int(Document), 1);
        // The clock goes on before the result is looked at, so it is running again whichever way
        // the loop body is left.
        state.ResumeTiming();
        if (!cancelled) {
            state.SkipWithError(qPrintable(QStringLiteral("cancel failed: ") + cancel.lastError()));
            break;
        }
    }
}

// The same statements bare: stamp, stock journal, then per line the journal row and the ledger
// rows of its key from its period to the current one, and the header's state; one transaction.
void BM_AuditBare(benchmark::State& state, const QString& backend)
{
    QSqlDatabase db = auditSet(backend).database->db().connection();
    // One counter numbers the rows of three tables and starts over at each call of this function.
    // Ids do not clash with those of an earlier call because journal rows are deleted after each
    // pass, stock journal rows at the start of the next, and ledger rows, once made, are found
    // again and kept.
    qint64 nextId = 10000000;
    // Each call prepares its statement anew, and that is part of the time measured. A failing
    // statement ends the program through qFatal, so callers use the returned query without
    // checking it.
    auto exec = [&](const QString& sql, const QVariantList& values) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    };
    const QString journalKey = QStringLiteral("M.会计期间=? AND M.员工ID=? AND M.产品ID=? AND M.产品批次=?");
    // arg() puts journalKey in all four places of %1, so the statement takes 4 * 4 values and then
    // the AutoID, 17 in all. COALESCE turns the sum of a period without movements into 0;
    // otherwise the NULL would spread into the stock.
    const QString recompute =
        QStringLiteral("UPDATE EQGoodsZzTz SET 期初数量=上月数量+(SELECT COALESCE(SUM(M.调整数),0) FROM EQGoodsMx M WHERE %1),"
                       "本月借用数=(SELECT COALESCE(SUM(M.借用数),0) FROM EQGoodsMx M WHERE %1),本月归还数=(SELECT "
                       "COALESCE(SUM(M.归还数),0) FROM EQGoodsMx M WHERE %1),本月报损数=(SELECT COALESCE(SUM(M.报损数),0) FROM "
                       "EQGoodsMx M WHERE %1) WHERE AutoID=?")
            .arg(journalKey);
    for (auto _ : state) {
        db.transaction();
        // SQLite has no FOR UPDATE, so the clause is cut out there; on the other backend it locks
        // the header row until the commit.
        exec(QStringLiteral("SELECT smark FROM eqdj WHERE 单据ID=? FOR UPDATE").replace(
                 QStringLiteral(" FOR UPDATE"), backend == QLatin1String("sqlite") ? QString() : QStringLiteral(" FOR UPDATE")),
             {Document});
        exec(QStringLiteral("UPDATE eqdj SET 会计期间=? WHERE 单据ID=?"), {DocumentPeriod, Document});
        exec(QStringLiteral("UPDATE eqdjmx SET 会计期间=? WHERE 单据ID=?"), {DocumentPeriod, Document});
        // The untimed clean-up below leaves this document's stock journal rows in place, so from
        // the second pass on they are removed here.
        exec(QStringLiteral("DELETE FROM jxcgoodslist WHERE progid=? AND 单据ID=?"), {320020, Document});
        QSqlQuery lines = exec(QStringLiteral("SELECT 单据明细ID,员工ID,产品ID,数量 FROM eqdjmx WHERE 单据ID=? ORDER BY 单据明细ID"),
                               {Document});
        QList<QVariantList> rows;
        while (lines.next())
            rows.append({lines.value(0), lines.value(1), lines.value(2), lines.value(3)});
        for (const QVariantList& r : std::as_const(rows))
            exec(QStringLiteral("INSERT INTO jxcgoodslist (autoid,progid,单据ID,单据明细ID,产品ID,数量,会计期间,sFunNumber) "
                                "VALUES (?,?,?,?,?,?,?,'21')"),
                 {++nextId, 320020, Document, r.at(0), r.at(2), r.at(3), DocumentPeriod});
        for (const QVariantList& r : std::as_const(rows)) {
            exec(QStringLiteral("INSERT INTO EQGoodsMx (AutoID,progid,会计期间,员工ID,产品ID,产品批次,数量,借用数,原单据ID,原单据体ID,"
                                "单据类型) VALUES (?,?,?,?,?,'',?,?,?,?,11)"),
                 {++nextId, 320020, DocumentPeriod, r.at(1), r.at(2), r.at(3), r.at(3), Document, r.at(0)});
            // Periods go upward because each takes its opening from the stock of the one before.
            // After month 12 the step is 89: 202412 + 89 = 202501. The loop ends after 202512,
            // when the step gives 202601.
            for (int period = DocumentPeriod; period <= AuditCurrent; period = period % 100 == 12 ? period + 89 : period + 1) {
                QSqlQuery found = exec(QStringLiteral("SELECT AutoID FROM EQGoodsZzTz WHERE 会计期间=? AND 员工ID=? AND 产品ID=? AND "
                                                      "产品批次=''"),
                                       {period, r.at(1), r.at(2)});
                qint64 id = found.next() ? found.value(0).toLongLong() : 0;
                if (id == 0) {
                    id = ++nextId;
                    exec(QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID,产品ID,会计期间,员工ID,产品批次) VALUES (?,?,?,?,'')"),
                         {id, r.at(2), period, r.at(1)});
                }
                // The reverse step, 202501 - 89 = 202412, finds the period before. For the
                // document's own period there is no earlier ledger row, and COALESCE makes the
                // carried quantity 0.
                exec(QStringLiteral("UPDATE EQGoodsZzTz SET 上月数量=COALESCE((SELECT P.库存数量 FROM EQGoodsZzTz P WHERE "
                                    "P.会计期间=? AND P.员工ID=? AND P.产品ID=? AND P.产品批次=''),0) WHERE AutoID=?"),
                     {period % 100 == 1 ? period - 89 : period - 1, r.at(1), r.at(2), id});
                exec(recompute, {period, r.at(1), r.at(2), QString(), period, r.at(1), r.at(2), QString(), period, r.at(1),
                                 r.at(2), QString(), period, r.at(1), r.at(2), QString(), id});
                // The three updates must stay apart and in this order, since an UPDATE computes
                // from the values a row had before it. For a line of 1, period 202412 carries 0,
                // lends 1 and holds 1; 202501 carries 1, lends 0 and holds 1, and so on to 202512.
                exec(QStringLiteral("UPDATE EQGoodsZzTz SET 库存数量=期初数量+本月借用数-本月归还数-本月报损数 WHERE AutoID=?"), {id});
            }
        }
        exec(QStringLiteral("UPDATE eqdj SET smark='02',仓库审核='admin',系统='审核' WHERE 单据ID=?"), {Document});
        db.commit();
        state.PauseTiming();
        db.transaction();
        exec(QStringLiteral("DELETE FROM EQGoodsMx WHERE progid=? AND 原单据ID=?"), {320020, Document});
        // The ledger rows are set to zero, not deleted. Later passes therefore find them and skip
        // the INSERT, which leaves that cost to the first pass.
        exec(QStringLiteral("UPDATE EQGoodsZzTz SET 期初数量=0,本月借用数=0,库存数量=0,上月数量=0"), {});
        exec(QStringLiteral("UPDATE eqdj SET smark='01' WHERE 单据ID=?"), {Document});
        db.commit();
        state.ResumeTiming();
    }
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef GD_EQUIPMENT_AUDIT
    garagedesk_register_classes(&ClassRegistry::instance());
    DialogService::script().setEnabled(true);
#endif
    // The program is built with one of the two switches. With both defined the #else branches drop
    // out and the reports are run; with neither, auditSet would not be declared.
    return runAccountSetBenchmarks(
        argc, argv,
        [](const QString& backend) {
#ifdef GD_EQUIPMENT_REPORTS
            reportSet(backend);
#else
            auditSet(backend);
#endif
        },
        [](const QString& backend) {
#ifdef GD_EQUIPMENT_REPORTS
            // Every report stands next to its bare counterpart, so the two times to compare come
            // one after the other.
            registerForBackend(backend, {{"DetailLedger", BM_DetailLedger},
                                         {"DetailLedgerBare", BM_DetailLedgerBare},
                                         {"Summary", BM_Summary},
                                         {"SummaryBare", BM_SummaryBare},
                                         {"StockOnHand", BM_StockOnHand},
                                         {"StockOnHandBare", BM_StockOnHandBare}});
#else
            registerForBackend(backend, {{"AuditThroughTheRun", BM_AuditThroughTheRun}, {"AuditBare", BM_AuditBare}});
#endif
        });
}
