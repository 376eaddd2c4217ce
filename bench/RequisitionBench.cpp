// A parts requisition of 50 lines: saved through its entry form against the same statements done
// bare (the settings the save reads, then in one transaction the number and ids taken, the number
// tested, the inserts of the header and its lines, and the saved document read back as the form
// shows it after its save), and audited through the audit run (the stock document's auditor
// writing its state, periods and 50 journal rows, then the repair-order hook counting each line
// again) against the same statements done bare in one transaction. SQLite always; PostgreSQL as
// well when GARAGEDESK_PG names a server.

#include "AuditRun.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "DemoBenchAccountSet.h"
#include "Ll_S.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "clsJxcDj.h"
#include "clsLlToQx.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

namespace {

// The bare inserts store this number as progID, and the audit's journal rows and line count filter
// on the same number. The form, the audit run and the bare statements must share it, or they would
// no longer handle the same kind of document.
constexpr int Program = 500012;
// The header insert writes its total as the literal '2250', which is 50 lines at 45. A change here
// needs that literal changed too.
constexpr int Lines = 50;

// Today's date with a zero time, as the text bound to the date columns. It is asked for anew at
// each call, so a run that passes midnight goes on with the new day.
QString llToday()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

// Removes one document by its id: lines, header, then journal rows. A requisition that was saved
// but not audited has no journal rows, and a delete that finds none still counts as success. It
// opens no transaction, so deletes done before a failure stand unless the caller has one open.
bool llForget(QSqlDatabase db, qint64 document)
{
    QSqlQuery remove(db);
    for (const char* sql : {"delete from jxcdjmx where 单据ID=?", "delete from jxcdj where 单据ID=?",
                            "delete from jxcgoodslist where 单据ID=?"}) {
        // Preparing again replaces the previous statement, so the single id bound next belongs to
        // this delete alone.
        remove.prepare(QString::fromUtf8(sql));
        remove.addBindValue(document);
        if (!remove.exec())
            return false;
    }
    return true;
}

// What a clerk would have entered: the parts warehouse and 50 lines of oil filters at 45.
void llFill(Ll_S& form)
{
    jqTxt_S* warehouse = form.box(LlBox::Warehouse);
    warehouse->setValue(3);
    warehouse->setText(QStringLiteral("配件仓库"));
    jqGrid* grid = form.grid();
    const LlColumns& c = form.family().columns;
    // The row count includes the heading rows, so FirstDataRow is added to leave exactly 50 rows
    // for the loop below.
    grid->setRows(grid->FirstDataRow() + Lines);
    for (int row = grid->FirstDataRow(); row < grid->Rows(); ++row) {
        // The cell takes the product's code as its text and the product id 11 beside it, the id
        // that the bare line insert writes as well.
        grid->SetCell(row, c.code, QStringLiteral("FD001"), 11);
        grid->SetCell(row, c.quantity, QStringLiteral("1"));
        // Money counts in ten-thousandths here: 450000 units are 45. With a quantity of 1 the
        // amount equals the price.
        grid->SetAmount(row, c.price, Money::fromUnits(450000));
        grid->SetAmount(row, c.amount, Money::fromUnits(450000));
    }
}

void BM_SaveThroughTheForm(benchmark::State& state, const QString& backend)
{
    // The shared template gets the three parts that belong to this form: how to fill it, how to
    // save it and how to remove what was saved.
    saveThroughTheForm<Ll_S>(state, backend, Program, llFill, [](Ll_S& form) { return form.FileSave(); }, llForget);
}

// The header and its lines inserted bare, as the form's save writes them, in the caller's transaction.
bool llInsertBare(QSqlDatabase db, qint64& id, qint64* document)
{
    QSqlQuery header(db);
    header.prepare(QStringLiteral("insert into jxcdj (单据ID,progID,单据编号,仓库ID,部门ID,本方经手人,操作日期,仓库填单,填单日期,"
                                  "备注,性质,币种ID,总金额,会计期间,系统,smark,前置单据ID,业务员ID) values (?,?,?,3,0,'',?,'admin',?,'',"
                                  "'',1,'2250',0,'填单','01',0,0)"));
    QSqlQuery line(db);
    // Only the line id and the document id vary. The statement is prepared once and executed 50
    // times, each execution starting its positional binding afresh.
    line.prepare(QStringLiteral("insert into jxcdjmx (单据明细ID,单据ID,重量,库存重量,仓库ID,产品ID,产品批次,计划数量,数量,单价,"
                                "含税单价,金额,含税金额,实际金额,备注,名称,规格,会计期间,库存数量,前置单据,前置单据ID)"
                                " values (?,?,'0','0',3,11,'','0','1','45','45','45','45','45','','','',0,'0',0,0)"));
    *document = ++id;
    header.addBindValue(*document);
    header.addBindValue(Program);
    header.addBindValue(QStringLiteral("B%1").arg(*document));
    header.addBindValue(llToday());
    header.addBindValue(llToday());
    if (!header.exec())
        return false;
    for (int i = 0; i < Lines; ++i) {
        line.addBindValue(++id);
        line.addBindValue(*document);
        if (!line.exec())
            return false;
    }
    return true;
}

// A requisition to audit, made untimed in a transaction of its own.
bool llMakeBare(QSqlDatabase db, qint64& id, qint64* document)
{
    // The requisition is committed before the audit starts, so the audit's own transaction does
    // not include these inserts. The commit is tried only if the inserts succeeded; a failure of
    // either ends in the rollback.
    db.transaction();
    if (llInsertBare(db, id, document) && db.commit())
        return true;
    db.rollback();
    return false;
}

// The saved requisition read back as the form shows it: the header from the view, its repair
// order, the lines with their products and warehouses, every value taken.
bool llReadBack(QSqlDatabase db, qint64 document)
{
    QSqlQuery header(db);
    header.setForwardOnly(true);
    header.prepare(QStringLiteral("select * from vtjxcdj where 单据ID=?"));
    QSqlQuery order(db);
    order.setForwardOnly(true);
    order.prepare(QStringLiteral("select qxdj.维修单号,pdmcar.车牌号,pdmwldw.公司名称 from (qxdj left join pdmcar on"
                                 " qxdj.车牌ID=pdmcar.ID) left join pdmwldw on qxdj.客户ID=pdmwldw.往来ID where qxdj.单据ID=?"));
    QSqlQuery lines(db);
    lines.setForwardOnly(true);
    lines.prepare(QStringLiteral("SELECT pdmcpml.物品编码, pdmcpml.物品名称, pdmcpml.规格 AS 物品规格, pdmcpml.库存单位,"
                                 " PDMBM_2.部门名称 AS 仓库名称, pdmcpml.缺省货位, pdmcpml.是否需批次管理, pdmcpml.颜色,"
                                 " pdmcpml.特性, pdmcpml.尺寸, pdmcpml.图号, JXCDJMX.*"
                                 " FROM (JXCDJMX LEFT JOIN PDMBM PDMBM_2 ON JXCDJMX.仓库ID = PDMBM_2.部门ID)"
                                 " LEFT JOIN pdmcpml ON JXCDJMX.产品ID = pdmcpml.产品ID"
                                 " WHERE JXCDJMX.单据ID=? ORDER BY JXCDJMX.单据明细ID"));
    for (QSqlQuery* query : {&header, &order, &lines}) {
        // The repair order is looked up with 0, the value llInsertBare puts in 前置单据ID, while the
        // header and line queries take the document's id. An empty result is no failure; only a
        // statement that cannot run is.
        query->addBindValue(query == &order ? 0 : document);
        if (!query->exec())
            return false;
        // The columns are counted after the execution, since two of the queries select by * and
        // their width is known only from the result. DoNotOptimize keeps the compiler from
        // dropping the reads of values nobody uses.
        const int count = query->record().count();
        while (query->next())
            for (int col = 0; col < count; ++col)
                benchmark::DoNotOptimize(query->value(col));
    }
    return true;
}

void BM_SameStatementsBare(benchmark::State& state, const QString& backend)
{
    DemoBenchEnvironment* e = demoBenchEnvironment(state, backend);
    if (!e)
        return;
    QSqlDatabase db = e->database->db().connection();
    // The helper is told which table holds the document and which columns hold its program and its
    // number.
    BareSaveSteps steps(db, QStringLiteral("jxcdj"), QStringLiteral("progID"), QStringLiteral("单据编号"));
    QSqlQuery setting(db);
    setting.setForwardOnly(true);
    // Both columns are compared in lower case, so the section and key bound to them must be lower
    // case too.
    setting.prepare(QStringLiteral("select item_value,item_text from xt_accinformation where lower(system_code)=? and"
                                   " lower(item_code)=?"));
    for (auto _ : state) {
        // The settings the save goes by: batches may be empty, the work period, the months shown.
        bool ok = true;
        // The first element spells out std::pair so that the list's type can be deduced; the other
        // two braces follow it. After a failed read the remaining settings are not read.
        for (const auto& [section, key] : {std::pair{"st", "batchisempty"}, {"system", "period"}, {"system", "befmonth"}}) {
            setting.addBindValue(QString::fromLatin1(section));
            setting.addBindValue(QString::fromLatin1(key));
            ok = ok && readAllRows(setting);
        }
        db.transaction();
        // The steps need the document's id before llInsertBare takes it, so it is foreseen here:
        // with the counter at 1000 both arrive at 1001. This holds only while nothing else
        // advances the counter in between.
        qint64 document = e->lastBareId + 1;
        if (!ok || !steps.run(Program, document, QStringLiteral("B%1").arg(document), Lines)
            || !llInsertBare(db, e->lastBareId, &document) || !db.commit()) {
            // The message is put together before the rollback, which could replace the
            // connection's last error. SkipWithError does not leave the loop by itself, hence the
            // break.
            state.SkipWithError(qPrintable(QStringLiteral("bare statement failed: ") + db.lastError().text()
                                           + steps.error().text() + setting.lastError().text()));
            db.rollback();
            break;
        }
        if (!llReadBack(db, document)) {
            state.SkipWithError(qPrintable(QStringLiteral("bare read failed: ") + db.lastError().text()));
            break;
        }
        // Removing the document untimed keeps the tables from growing with each iteration, so
        // later saves meet the same amount of data as earlier ones.
        state.PauseTiming();
        llForget(db, document);
        state.ResumeTiming();
    }
}

void BM_AuditThroughTheRun(benchmark::State& state, const QString& backend)
{
    DemoBenchEnvironment* e = demoBenchEnvironment(state, backend);
    if (!e)
        return;
    QSqlDatabase db = e->database->db().connection();
    for (auto _ : state) {
        // An audit changes the state of its document, so each iteration needs a fresh requisition,
        // made while the clock stands still.
        state.PauseTiming();
        qint64 document = 0;
        if (!llMakeBare(db, e->lastBareId, &document)) {
            state.SkipWithError("no requisition to audit");
            break;
        }
        state.ResumeTiming();
        // Building the run and naming its header table are part of the measured time.
        AuditRun run(e->system.get());
        run.setHeader(QStringLiteral("jxcdj"), QStringLiteral("单据ID"));
        if (!run.run(Program, int(document), 0)) {
            state.SkipWithError(qPrintable(QStringLiteral("not audited: ") + run.lastError()));
            break;
        }
        state.PauseTiming();
        llForget(db, document);
        state.ResumeTiming();
    }
}

// The auditors' statements bare: the state, the periods, the journal rows, and the hook's count of
// each line with its two sign corrections.
void BM_SameAuditBare(benchmark::State& state, const QString& backend)
{
    DemoBenchEnvironment* e = demoBenchEnvironment(state, backend);
    if (!e)
        return;
    QSqlDatabase db = e->database->db().connection();
    QSqlQuery mark(db);
    // Must run before the count below, which takes in only headers whose smark is '02'. Within the
    // one transaction the count already sees this change.
    mark.prepare(QStringLiteral("update jxcdj set smark='02',系统='审核',仓库审核='admin',审核日期=?,会计期间=? where 单据ID=?"));
    QSqlQuery period(db);
    period.prepare(QStringLiteral("update jxcdjmx set 会计期间=? where 单据ID=?"));
    QSqlQuery clear(db);
    clear.prepare(QStringLiteral("delete from jxcgoodslist where progid=? and 单据ID=?"));
    QSqlQuery journal(db);
    journal.prepare(QStringLiteral(
        "insert into jxcgoodslist (autoid,progid,单据ID,单据明细ID,单据编号,仓库填单,仓库审核,操作日期,往来ID,部门ID,业务员ID,"
        "仓库ID,产品ID,货位,等级,特征码,产品批次,数量,重量,单价,金额,含税单价,含税金额,折扣,实际金额,会计期间,填单日期,审核日期,"
        "sFunNumber,备注,装箱数,摘要,币种ID,前置单据ID,sn,经手人) values (?,?,?,?,'B',?,?,?,0,0,0,3,11,'','','','','1','0','45',"
        "'45','45','45',0,'45',?,?,?,'21','',0,'生产领料',1,0,'','')"));
    QSqlQuery count(db);
    // Each line made by llInsertBare has quantity 1 and planned quantity 0, so the requisition's
    // 50 lines add 50 to the sum.
    count.prepare(QStringLiteral("select sum(jxcdjmx.数量-jxcdjmx.计划数量) from jxcdj inner join jxcdjmx on"
                                 " jxcdj.单据ID=jxcdjmx.单据ID where jxcdj.progid=? and jxcdj.smark='02' and jxcdjmx.前置单据ID=?"));
    QSqlQuery drawn(db);
    drawn.prepare(QStringLiteral("update qxdjmx set 已领用数=? where 单据明细ID=?"));
    QSqlQuery full(db);
    // The bounds on sign let the 16 be added only once: 3 becomes 19, and a second run leaves 19
    // alone. The next statement takes 19 back to 3 when the quantity again exceeds what was drawn.
    full.prepare(QStringLiteral("update qxdjmx set sign=sign+16 where 数量<=已领用数 and sign<16 and 单据明细ID=?"));
    QSqlQuery open(db);
    open.prepare(QStringLiteral("update qxdjmx set sign=sign-16 where 数量>已领用数 and sign>=16 and 单据明细ID=?"));
    for (auto _ : state) {
        state.PauseTiming();
        qint64 document = 0;
        if (!llMakeBare(db, e->lastBareId, &document)) {
            state.SkipWithError("no requisition to audit");
            break;
        }
        state.ResumeTiming();
        db.transaction();
        bool ok = true;
        mark.addBindValue(llToday());
        mark.addBindValue(202612);
        mark.addBindValue(document);
        ok = ok && mark.exec();
        period.addBindValue(202612);
        period.addBindValue(document);
        ok = ok && period.exec();
        clear.addBindValue(Program);
        clear.addBindValue(document);
        ok = ok && clear.exec();
        for (int i = 0; i < Lines && ok; ++i) {
            // Journal ids go on from the same counter, after those of the lines: with document
            // 1001 they are 1052 to 1101.
            journal.addBindValue(++e->lastBareId);
            journal.addBindValue(Program);
            journal.addBindValue(document);
            // Line ids are worked out from the document's id, as the counter has already moved on:
            // for document 1001, i = 0 gives 1002 and i = 49 gives 1051.
            journal.addBindValue(document + 1 + i);
            journal.addBindValue(QStringLiteral("admin"));
            journal.addBindValue(QStringLiteral("admin"));
            journal.addBindValue(llToday());
            journal.addBindValue(202612);
            journal.addBindValue(llToday());
            journal.addBindValue(llToday());
            ok = journal.exec();
        }
        for (int i = 0; i < Lines && ok; ++i) {
            count.addBindValue(Program);
            count.addBindValue(0);
            // A sum without grouping yields one row even when nothing matches, but next() is still
            // needed to stand on that row before its value is read.
            ok = count.exec() && count.next();
            drawn.addBindValue(count.value(0));
            drawn.addBindValue(0);
            ok = ok && drawn.exec();
            full.addBindValue(0);
            open.addBindValue(0);
            ok = ok && full.exec() && open.exec();
        }
        if (!ok || !db.commit()) {
            state.SkipWithError(qPrintable(QStringLiteral("bare statement failed: ") + db.lastError().text()));
            db.rollback();
            break;
        }
        state.PauseTiming();
        // llForget also deletes the 50 journal rows written above, so they do not pile up over the
        // iterations.
        llForget(db, document);
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int result = runWidgetBenchmarks(argc, argv, [] {
        // Both classes are registered before any benchmark runs. Each factory hands its object to
        // the given parent, which deletes it under Qt's ownership rule.
        ClassRegistry::instance().add(QStringLiteral("repairaudit.clsJxcDj"),
                                      [](QObject* parent) -> QObject* { return new clsJxcDj(parent); });
        ClassRegistry::instance().add(QStringLiteral("repairaudit.clsLlToQx"),
                                      [](QObject* parent) -> QObject* { return new clsLlToQx(parent); });
        for (const QString& backend : TestDatabase::backends()) {
            prepareDemoBenchEnvironment(backend);
            // The backend's name ends the benchmark's name, so results for each database stay
            // apart, and it is also passed on as the argument that selects the environment.
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("SaveThroughTheForm/") + backend), BM_SaveThroughTheForm, backend)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("SameStatementsBare/") + backend), BM_SameStatementsBare,
                                         backend)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("AuditThroughTheRun/") + backend), BM_AuditThroughTheRun, backend)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("SameAuditBare/") + backend), BM_SameAuditBare, backend)
                ->Unit(benchmark::kMillisecond);
        }
    });
    // The environments are taken down while main is still running, because dropping a server
    // database needs a connection and the program's statics behind it.
    demoBenchEnvironments().clear();
    return result;
}
