// Settling a repair order of 60 lines (20 of each kind) through the settlement's entry form: the
// order read into a new settlement (LoadDataQx: its header, its lines by kind, the parts drawn
// without a line, the employees dispatched to each repair item) and the settlement saved, against
// the same statements done bare with a plain QSqlQuery: the same reads, then in one transaction
// the number and ids taken, the number tested, the inserts of the header and its 60 lines, and,
// as the form's save ends by showing the saved settlement, its header, its lines and the employees
// dispatched to the repair items read back (every value taken). SQLite always; PostgreSQL as well
// when GARAGEDESK_PG names a server.

#include "DemoBenchAccountSet.h"
#include "Js_Add.h"
#include "QxLines.h"
#include "SystemObject.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Program = 500013;
constexpr qint64 Order = 900;
// The fee totals written into the SQL below depend on this count and on the prices: 20 x 120 =
// 2400, 20 x 45 = 900, 20 x 30 = 600, together 3900. Change one and the literals in makeOrder and
// in the settlement's header insert must follow.
constexpr int LinesPerKind = 20;
// A product of each kind of the demonstration catalogue with its list price.
const struct {
    int id;
    int price;
} Products[QxLines::KindCount] = {{3, 120}, {11, 45}, {23, 30}};

// The audited repair order settled in every run, made once, untimed.
bool makeOrder(QSqlDatabase db)
{
    // No transaction surrounds these inserts: the first failure returns false and leaves the rows
    // already written, and main then ends the program.
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into qxdj (单据ID,progid,sign,status,smark,维修单号,车牌ID,客户ID,会员ID,送修日期,"
                                  "制单人,制单日期,审核人,费用合计) values (?,500005,2,'已审核','02','WXBENCH',2,2,0,"
                                  "'2025-03-01 09:00:00','admin','2025-03-01 00:00:00','admin',3900)"));
    insert.addBindValue(Order);
    if (!insert.exec())
        return false;
    // The quantity is fixed at 1 and the discount rate at 100, so unit price, amount and actual
    // amount are the same value, which is why the price is bound three times.
    insert.prepare(QStringLiteral("insert into qxdjmx (单据明细ID,单据ID,类型,产品ID,数量,单价,金额,折扣率,实际金额,性质,备注,已领用数)"
                                  " values (?,?,?,?,1,?,?,100,?,'维修','',1)"));
    // Line ids run from 90001 to 90060 by kind: 90001 to 90020 for kind 0, up to 90040 for kind 1,
    // up to 90060 for kind 2. The bare benchmark counts through the same ids to link its
    // settlement lines to these, so both loops must keep the same order and start.
    qint64 line = 90000;
    for (int kind = 0; kind < QxLines::KindCount; ++kind) {
        for (int i = 0; i < LinesPerKind; ++i) {
            for (const QVariant& value : {QVariant(++line), QVariant(Order), QVariant(kind), QVariant(Products[kind].id),
                                          QVariant(Products[kind].price), QVariant(Products[kind].price),
                                          QVariant(Products[kind].price)})
                insert.addBindValue(value);
            if (!insert.exec())
                return false;
        }
    }
    return true;
}

void BM_SettleThroughTheForm(benchmark::State& state, const QString& backend)
{
    // The first lambda is the work done on the form; a failed load skips the save and gives false.
    // The second names the same line and header tables that the bare side passes to
    // forgetDocument.
    saveThroughTheForm<Js_Add>(
        state, backend, Program, {}, [](Js_Add& form) { return form.LoadDataQx(Order) && form.FileSave(); },
        [](QSqlDatabase db, qint64 document) { return forgetDocument(db, "qxjsmx", "qxjs", document); });
}

// Holds each statement prepared once per benchmark call, before the loop, so an iteration pays for
// binding, executing and reading but not for preparing.
struct BareStatements
{
    explicit BareStatements(QSqlDatabase db)
        : drawnOnly(db), order(db), lines(db), requisitioned(db), dispatchedToOrder(db), dispatchedToSettlement(db),
          header(db), line(db), saved(db), savedLines(db)
    {
        // Forward-only lets the driver hand out rows without caching them for stepping back, and
        // has to be set before a query is executed. The two inserts return no rows and are left
        // out.
        for (QSqlQuery* q : {&drawnOnly, &order, &lines, &requisitioned, &dispatchedToOrder, &dispatchedToSettlement, &saved,
                             &savedLines})
            q->setForwardOnly(true);
        drawnOnly.prepare(QStringLiteral("select text from xt_billattribute where progid=? and attribute='PJLy'"));
        // The left joins keep the order's row even when a joined record does not exist, as may be
        // with the order's member id 0.
        order.prepare(QStringLiteral("select qxdj.*,pdmcar.车牌号,pdmwldw.公司名称,pdmcar.发动机号,pdmcar.车架号,pdmcar.车名,"
                                     "pdmcar.车型,pdmhy.会员编号 from ((qxdj left join pdmcar on qxdj.车牌ID=pdmcar.ID)"
                                     " left join pdmwldw on qxdj.客户ID=pdmwldw.往来ID) left join pdmhy on qxdj.会员ID=pdmhy.会员ID"
                                     " where qxdj.单据ID=?"));
        lines.prepare(QStringLiteral("select qxdjmx.*,pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位 from qxdjmx"
                                     " inner join pdmcpml on qxdjmx.产品ID=pdmcpml.产品ID where qxdjmx.单据ID=? and qxdjmx.类型=?"
                                     " order by qxdjmx.单据明细ID"));
        // Grouping gives one row per product however many slips it was drawn on: quantities 2 and
        // 3 of the same product come back as one row with sum数量 5.
        requisitioned.prepare(QStringLiteral(
            "select jxcdjmx.产品ID,pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,sum(jxcdjmx.数量) as sum数量,"
            "sum(jxcdjmx.计划数量) as sum计划数量,sum(jxcdjmx.实际金额) as sum金额 from (jxcdjmx inner join jxcdj on"
            " jxcdjmx.单据ID=jxcdj.单据ID) left join pdmcpml on jxcdjmx.产品ID=pdmcpml.产品ID where jxcdj.smark='02' and"
            " jxcdj.前置单据ID=? and jxcdj.progid=500012 and jxcdjmx.前置单据ID=0 group by jxcdjmx.产品ID,pdmcpml.物品编码,"
            "pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位 order by pdmcpml.物品编码"));
        dispatchedToOrder.prepare(dispatchedTo(QStringLiteral("select 单据明细ID from qxdjmx where 单据ID=? and 类型=0")));
        // Dispatches are recorded against the repair order's line ids, so the settlement reaches
        // them through the 汽修明细ID stored in its own lines, not through its own line ids.
        dispatchedToSettlement.prepare(dispatchedTo(QStringLiteral("select 汽修明细ID from qxjsmx where 单据ID=? and 类型=0")));
        header.prepare(QStringLiteral("insert into qxjs (单据ID,progid,sign,status,smark,结算单号,结算日期,汽修ID,维修单号,车牌ID,"
                                      "客户ID,会员ID,送修日期,制单人,制单日期,项目费用,配件费用,其它费用,费用合计) values (?,500013,0,"
                                      "'填单','01',?,?,?,'WXBENCH',2,2,0,'2025-03-01 09:00:00','admin',?,2400,900,600,3900)"));
        // The eight placeholders are filled by position in the line loop below; a column added or
        // moved here needs the same change there.
        line.prepare(QStringLiteral("insert into qxjsmx (单据明细ID,单据ID,类型,产品ID,数量,单价,金额,折扣率,实际金额,性质,备注,"
                                    "汽修明细ID,是否仓库,出库数量) values (?,?,?,?,'1',?,?,'100',?,'维修','',?,0,'1')"));
        saved.prepare(QStringLiteral("select qxjs.*,pdmcar.车牌号,pdmwldw.公司名称,pdmcar.发动机号,pdmcar.车架号,pdmcar.车名,"
                                     "pdmcar.车型,pdmhy.会员编号,qxjs.折后费用+qxjs.代金券 as 折后金额 from ((qxjs left join"
                                     " pdmcar on qxjs.车牌ID=pdmcar.ID) left join pdmwldw on qxjs.客户ID=pdmwldw.往来ID)"
                                     " left join pdmhy on qxjs.会员ID=pdmhy.会员ID where qxjs.单据ID=?"));
        // One statement reads all kinds, sorted by kind, while the order's lines are read with one
        // execution per kind.
        savedLines.prepare(QStringLiteral("select qxjsmx.*,pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位 from"
                                          " qxjsmx inner join pdmcpml on qxjsmx.产品ID=pdmcpml.产品ID where qxjsmx.单据ID=?"
                                          " order by qxjsmx.类型,qxjsmx.单据明细ID"));
    }
    // The employees dispatched to every repair item the grid shows, in one statement by document.
    static QString dispatchedTo(const QString& lines)
    {
        // The sub-select is spliced in as text and must return a single column for the IN. Its one
        // placeholder becomes the only one of the whole statement, so callers bind just the
        // document's id.
        return QStringLiteral("select qxdjmxpg.汽修明细ID,pdmgy.姓名 from pdmgy inner join qxdjmxpg on pdmgy.雇员ID=qxdjmxpg.员工ID"
                              " where qxdjmxpg.汽修明细ID in (")
               + lines + QStringLiteral(") order by qxdjmxpg.汽修明细ID,qxdjmxpg.派工ID");
    }
    QSqlQuery drawnOnly, order, lines, requisitioned, dispatchedToOrder, dispatchedToSettlement, header, line, saved, savedLines;
};

// Each iteration reads the order outside the transaction, writes the settlement inside it, reads
// it back after the commit and then has it forgotten. In most steps after the reads a failure ends
// the loop only if failed() returns true.
void BM_SameStatementsBare(benchmark::State& state, const QString& backend)
{
    DemoBenchEnvironment* e = demoBenchEnvironment(state, backend);
    if (!e)
        return;
    QSqlDatabase db = e->database->db().connection();
    qint64& id = e->lastBareId;
    const BareFailure failed(state, db);
    BareStatements q(db);
    BareSaveSteps steps(db, QStringLiteral("qxjs"), QStringLiteral("progid"), QStringLiteral("结算单号"));
    for (auto _ : state) {
        bool ok = true;
        q.drawnOnly.addBindValue(Program);
        q.order.addBindValue(Order);
        ok = readAllRows(q.drawnOnly) && readAllRows(q.order);
        for (int kind = 0; ok && kind < QxLines::KindCount; ++kind) {
            q.lines.addBindValue(Order);
            q.lines.addBindValue(kind);
            ok = readAllRows(q.lines);
        }
        q.requisitioned.addBindValue(Order);
        ok = ok && readAllRows(q.requisitioned);
        q.dispatchedToOrder.addBindValue(Order);
        ok = ok && readAllRows(q.dispatchedToOrder);
        if (!ok) {
            failed(db.lastError());
            break;
        }
        db.transaction();
        const qint64 document = ++id;
        // The local date at midnight, as text; it is bound twice, as settlement date and as making
        // date.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        if (!steps.run(Program, document, QStringLiteral("B%1").arg(document), QxLines::KindCount * LinesPerKind)
            && failed(steps.error()))
            break;
        // Values go in by position: document id, settlement number, settlement date, repair order
        // id, making date.
        for (const QVariant& value : {QVariant(document), QVariant(QStringLiteral("B%1").arg(document)), QVariant(today),
                                      QVariant(Order), QVariant(today)})
            q.header.addBindValue(value);
        if (!q.header.exec() && failed(q.header.lastError()))
            break;
        // Starts where makeOrder started, so the first line inserted points to 90001 and the last
        // to 90060.
        qint64 source = 90000;
        for (int kind = 0; kind < QxLines::KindCount && ok; ++kind) {
            for (int i = 0; i < LinesPerKind && ok; ++i) {
                // A braced list is evaluated from left to right, and each increment happens once
                // per line, so id and source advance in step.
                for (const QVariant& value : {QVariant(++id), QVariant(document), QVariant(kind), QVariant(Products[kind].id),
                                              QVariant(Products[kind].price), QVariant(Products[kind].price),
                                              QVariant(Products[kind].price), QVariant(++source)})
                    q.line.addBindValue(value);
                // Clearing ok stops both loops, since a break here would leave only the inner one;
                // the check after them then skips the commit.
                ok = q.line.exec() || !failed(q.line.lastError());
            }
        }
        if (!ok || (!db.commit() && failed(db.lastError())))
            break;
        q.saved.addBindValue(document);
        q.savedLines.addBindValue(document);
        if ((!readAllRows(q.saved) && failed(q.saved.lastError())) || (!readAllRows(q.savedLines) && failed(q.savedLines.lastError())))
            break;
        // Finds its rows through the settlement lines just inserted, so it has to run before the
        // document is forgotten.
        q.dispatchedToSettlement.addBindValue(document);
        if (!readAllRows(q.dispatchedToSettlement) && failed(q.dispatchedToSettlement.lastError()))
            break;
        if (!forgetUntimed(state, failed, [&] { return forgetDocument(db, "qxjsmx", "qxjs", document); }))
            break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int result = runWidgetBenchmarks(argc, argv, [] {
        for (const QString& backend : TestDatabase::backends()) {
            // The environment comes first because the order is inserted through its connection,
            // and the order must exist before either benchmark runs, as both read it.
            prepareDemoBenchEnvironment(backend);
            if (!makeOrder(demoBenchEnvironment(backend)->database->db().connection()))
                qFatal("%s: the repair order to settle could not be made", qPrintable(backend));
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("SettleThroughTheForm/") + backend), BM_SettleThroughTheForm,
                                         backend)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("SameStatementsBare/") + backend), BM_SameStatementsBare,
                                         backend)
                ->Unit(benchmark::kMillisecond);
        }
    });
    // Emptied while main still runs, so that the databases held there are not left to the
    // destruction of statics, whose order across source files the language does not fix.
    demoBenchEnvironments().clear();
    return result;
}
