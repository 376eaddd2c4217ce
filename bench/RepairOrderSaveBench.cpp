// Saving a new repair order with 60 lines (20 of each kind) through its entry form, against the
// same inserts (the header and its 60 lines) done bare with a plain QSqlQuery in one transaction.
// The form's save ends by showing the saved order read back from the database; a third case adds
// that reading (the header and its lines, every value taken) to the bare inserts, for comparison.
// SQLite always; PostgreSQL as well when GARAGEDESK_PG names a server.

#include "DemoBenchAccountSet.h"
#include "Database.h"
#include "QxForm.h"
#include "QxLines.h"
#include "Qx_Add.h"
#include "SqlCommand.h"
#include "SystemObject.h"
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

constexpr int Program = 500005;
constexpr int LinesPerKind = 20;
// A product of each kind of the demonstration catalogue with its list price.
const struct {
    const char* code;
    int id;
    const char* price;
} Products[QxLines::KindCount] = {{"JX001", 3, "120"}, {"FD001", 11, "45"}, {"ZX002", 23, "30"}};

// What a person would have typed: a known vehicle and its owner, and the lines priced.
void fill(Qx_Add& form)
{
    jqTxt_S* plate = form.findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(QxBox::Plate));
    jqTxt_S* owner = form.findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(QxBox::Owner));
    plate->setValue(1);
    plate->setText(QStringLiteral("浙A12345"));
    owner->setValue(1);
    owner->setText(QStringLiteral("张伟"));
    for (int kind = 0; kind < QxLines::KindCount; ++kind) {
        jqGrid* grid = form.lineGrid(kind);
        const QxLines::Columns& c = QxLines::columnsOf(kind);
        grid->setRows(grid->FirstDataRow() + LinesPerKind);
        for (int row = grid->FirstDataRow(); row < grid->Rows(); ++row) {
            const QString price = QString::fromLatin1(Products[kind].price);
            grid->SetCell(row, c.code, QString::fromLatin1(Products[kind].code), Products[kind].id);
            for (int col : {c.price, c.amount, c.payable})
                grid->SetCell(row, col, price);
            grid->SetCell(row, c.quantity, QStringLiteral("1"));
            grid->SetCell(row, c.percent, QStringLiteral("100"));
        }
    }
}

void BM_SaveThroughTheForm(benchmark::State& state, const QString& backend)
{
    saveThroughTheForm<Qx_Add>(state, backend, Program, fill, [](Qx_Add& form) { return form.FileSave(); }, forgetRepairOrder);
}

void BM_SameInsertsBare(benchmark::State& state, const QString& backend, bool readBack)
{
    DemoBenchEnvironment* e = demoBenchEnvironment(state, backend);
    if (!e)
        return;
    QSqlDatabase db = e->database->db().connection();
    qint64& id = e->lastBareId;
    const BareFailure failed(state, db);
    // Prepared once, as the form's connection keeps its statements prepared.
    QSqlQuery header(db);
    header.prepare(QStringLiteral("insert into qxdj (单据ID,progid,sign,status,smark,维修单号,车牌ID,客户ID,会员ID,送修日期,"
                                  "公里数,维修类型,送修人,联系电话,性质,备注,制单人,制单日期,是否回访,前置单据,前置单据ID,"
                                  "费用合计) values (?,?,0,'填单','01',?,1,1,1,?,'','','','','','','admin',?,0,0,0,?)"));
    QSqlQuery line(db);
    line.prepare(QStringLiteral("insert into qxdjmx (单据明细ID,单据ID,产品ID,数量,单价,折扣率,金额,实际金额,性质,备注,类型)"
                                " values (?,?,?,'1',?,'100',?,?,'',?,?)"));
    QSqlQuery order(db);
    order.setForwardOnly(true);
    order.prepare(QStringLiteral("select qxdj.*,pdmcar.车牌号,pdmwldw.公司名称,pdmcar.发动机号,pdmcar.车架号,pdmcar.车名,"
                                 "pdmcar.车型,pdmhy.会员编号 from ((qxdj left join pdmcar on qxdj.车牌ID=pdmcar.ID)"
                                 " left join pdmwldw on qxdj.客户ID=pdmwldw.往来ID) left join pdmhy on qxdj.会员ID=pdmhy.会员ID"
                                 " where qxdj.单据ID=?"));
    QSqlQuery lines(db);
    lines.setForwardOnly(true);
    lines.prepare(QStringLiteral("select qxdjmx.单据明细ID,qxdjmx.类型,qxdjmx.产品ID,qxdjmx.数量,qxdjmx.单价,qxdjmx.金额,"
                                 "qxdjmx.折扣率,qxdjmx.实际金额,qxdjmx.性质,qxdjmx.备注,qxdjmx.是否保养,qxdjmx.保养日期,"
                                 "qxdjmx.保养ID,pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位 from qxdjmx"
                                 " inner join pdmcpml on qxdjmx.产品ID=pdmcpml.产品ID where qxdjmx.单据ID=?"
                                 " order by qxdjmx.类型,pdmcpml.物品编码,qxdjmx.单据明细ID"));
    for (auto _ : state) {
        db.transaction();
        const qint64 document = ++id;
        header.addBindValue(document);
        header.addBindValue(Program);
        header.addBindValue(QStringLiteral("B%1").arg(document));
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        header.addBindValue(today);
        header.addBindValue(today);
        header.addBindValue(QStringLiteral("3900"));
        if (!header.exec() && failed(header.lastError()))
            break;
        bool written = true;
        for (int kind = 0; kind < QxLines::KindCount && written; ++kind) {
            for (int i = 0; i < LinesPerKind && written; ++i) {
                const QString price = QString::fromLatin1(Products[kind].price);
                line.addBindValue(++id);
                line.addBindValue(document);
                line.addBindValue(Products[kind].id);
                line.addBindValue(price);
                line.addBindValue(price);
                line.addBindValue(price);
                line.addBindValue(QStringLiteral(""));  // 备注: an empty text, as the form writes it (a null QString binds NULL)
                line.addBindValue(kind);
                written = line.exec() || !failed(line.lastError());
            }
        }
        if (!written || (!db.commit() && failed(db.lastError())))
            break;
        if (readBack) {
            order.addBindValue(document);
            lines.addBindValue(document);
            if ((!readAllRows(order) && failed(order.lastError())) || (!readAllRows(lines) && failed(lines.lastError())))
                break;
        }
        if (!forgetUntimed(state, failed, [&] { return forgetRepairOrder(db, document); }))
            break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int result = runWidgetBenchmarks(argc, argv, [] {
        for (const QString& backend : TestDatabase::backends()) {
            prepareDemoBenchEnvironment(backend);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("SaveThroughTheForm/") + backend), BM_SaveThroughTheForm, backend)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("SameInsertsBare/") + backend), BM_SameInsertsBare, backend,
                                         false)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("SameInsertsAndReadBackBare/") + backend),
                                         BM_SameInsertsBare, backend, true)
                ->Unit(benchmark::kMillisecond);
        }
    });
    // Gone before the program's own statics are: a server database is dropped through a connection
    // that needs them.
    demoBenchEnvironments().clear();
    return result;
}
