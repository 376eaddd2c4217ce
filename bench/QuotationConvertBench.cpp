// Converting a quotation of 60 lines (20 of each kind) into a repair order: "转为委托单" on the
// quotation list, whose filenew the benchmark's host answers with the repair-order entry form given
// the list's parameters, which fills the new order from the quotation and saves it (the header,
// its 60 lines and the quotation's sign). Against the same statements done bare with a plain
// QSqlQuery in the same run: the quotation's sign, the order program's row, the number previewed
// and the follow-up setting, the quotation and its lines read, then in one transaction the number
// and ids taken, the number tested, the vehicle's row written, the inserts and the quotation's
// sign, and the saved order with its lines read back as the form shows it. A third case counts the
// building of a new entry form for every conversion, as the program opens one. SQLite always;
// PostgreSQL as well when GARAGEDESK_PG names a server.

#include "BJ_S.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "DemoBenchAccountSet.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "ParameterCollection.h"
#include "Qx_Add.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int ListProgram = 500051;
constexpr int OrderProgram = 500005;
constexpr qint64 Quotation = 900000;
constexpr int LinesPerKind = 20;
constexpr int KindCount = 3;
// A product of each kind of the demonstration catalogue with its list price.
const struct {
    int id;
    const char* price;
} Products[KindCount] = {{3, "120"}, {11, "45"}, {23, "30"}};

// The quotation converted in every run: audited, not converted yet, for the first demonstration
// vehicle and its owner.
void addQuotation(Database& db)
{
    db.Command(QStringLiteral("insert into qxbj (单据ID,progid,sign,status,smark,维修单号,车牌ID,客户ID,会员ID,送修日期,"
                              "公里数,维修类型,送修人,联系电话,制单人,是否回访,费用合计) values (:id,500052,0,'已审核','02',"
                              "'BJ-BENCH',1,1,1,'2025-03-10 09:00:00','56000','保养','张伟','13900000001','admin',0,3900)"))
        .bind(QStringLiteral(":id"), Quotation)
        .Execute();
    qint64 line = Quotation;
    for (int kind = 0; kind < KindCount; ++kind) {
        for (int i = 0; i < LinesPerKind; ++i) {
            db.Command(QStringLiteral("insert into qxbjmx (单据明细ID,单据ID,类型,产品ID,数量,单价,金额,折扣率,实际金额,性质,"
                                      "备注) values (:line,:id,:kind,:product,1,:price,:price,100,:price,'维修','')"))
                .bind(QStringLiteral(":line"), ++line)
                .bind(QStringLiteral(":id"), Quotation)
                .bind(QStringLiteral(":kind"), kind)
                .bind(QStringLiteral(":product"), Products[kind].id)
                .bind(QStringLiteral(":price"), QString::fromLatin1(Products[kind].price))
                .Execute();
        }
    }
    if (!db.Errors().isEmpty())
        qFatal("quotation: %s", qPrintable(db.Errors().Description()));
}

// The quotation back to not converted, untimed, so that no run asks before converting.
bool unconvert(QSqlDatabase db)
{
    QSqlQuery reset(db);
    reset.prepare(QStringLiteral("update qxbj set sign=0,status='已审核' where 单据ID=?"));
    reset.addBindValue(Quotation);
    return reset.exec();
}

// The host answers the list's filenew with the repair-order entry form: a new one for every
// conversion as the program opens it (freshForm), or one form kept open, so that the work of the
// conversion itself compares with the bare statements.
void BM_ConvertThroughTheList(benchmark::State& state, const QString& backend, bool freshForm)
{
    DemoBenchEnvironment* e = demoBenchEnvironment(state, backend);
    if (!e)
        return;
    BJ_S list;
    if (!list.Init(e->system.get(), ListProgram, 0))
        state.SkipWithError("list did not start");
    list.Refresh();
    list.DoGetFormStatus();
    VSFlexGrid* grid = list.grid();
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        if (grid->TextMatrix(row, BJ_S::ColId) == QString::number(Quotation))
            grid->setRow(row);
    }
    std::unique_ptr<Qx_Add> kept;
    if (!freshForm) {
        kept = std::make_unique<Qx_Add>();
        kept->setDesignParameters(nullptr);
        if (!kept->Init(e->system.get(), OrderProgram, 0))
            state.SkipWithError("form did not start");
    }
    qint64 saved = 0;
    bool failed = false;
    QObject::connect(&list, &BJ_S::filenew, &list, [&](int program, ParameterCollection* parameters) {
        std::unique_ptr<Qx_Add> fresh;
        Qx_Add* form = kept.get();
        if (freshForm) {
            fresh = std::make_unique<Qx_Add>();
            form = fresh.get();
            form->setDesignParameters(parameters);
            failed = !form->Init(e->system.get(), program, 0);
        } else {
            form->setDesignParameters(parameters);
        }
        failed = failed || program != OrderProgram || !form->FileNew() || !form->FileSave();
        saved = form->GetID();
    });
    NavToolbarButton* convert = list.toolbar()->Button(QStringLiteral("zqx"));
    for (auto _ : state) {
        saved = 0;
        failed = false;
        convert->click();
        if (failed || saved <= 0) {
            state.SkipWithError("not converted");
            break;
        }
        state.PauseTiming();
        const bool lines = e->database->db().Command(QStringLiteral("select count(*) from qxdjmx where 单据ID=:id"))
                               .bind(QStringLiteral(":id"), saved)
                               .Scalar()
                               .toInt()
                           == KindCount * LinesPerKind;
        if (!lines)
            state.SkipWithError("the order does not hold the quotation's lines");
        if (!forgetRepairOrder(e->database->db().connection(), saved) || !unconvert(e->database->db().connection()))
            state.SkipWithError("the converted order could not be removed");
        state.ResumeTiming();
    }
}

// Every value of every row, as a bare reader takes them.
bool readAll(QSqlQuery& query, QList<QVariantList>* rows = nullptr)
{
    if (!query.exec())
        return false;
    const int count = query.record().count();
    while (query.next()) {
        QVariantList row;
        for (int col = 0; col < count; ++col)
            row << query.value(col);
        if (rows)
            rows->append(row);
        benchmark::DoNotOptimize(row);
    }
    return true;
}

void BM_SameStatementsBare(benchmark::State& state, const QString& backend)
{
    DemoBenchEnvironment* e = demoBenchEnvironment(state, backend);
    if (!e)
        return;
    QSqlDatabase db = e->database->db().connection();
    qint64& id = e->lastBareId;
    const BareFailure failed(state, db);
    QSqlQuery sign(db);
    sign.prepare(QStringLiteral("select sign from qxbj where 单据ID=?"));
    QSqlQuery quotation(db);
    quotation.setForwardOnly(true);
    quotation.prepare(QStringLiteral("select qxbj.*,pdmcar.车牌号,pdmwldw.公司名称,pdmcar.发动机号,pdmcar.车架号,pdmcar.车名,"
                                     "pdmcar.车型,pdmhy.会员编号 from ((qxbj left join pdmcar on qxbj.车牌ID=pdmcar.ID)"
                                     " left join pdmwldw on qxbj.客户ID=pdmwldw.往来ID) left join pdmhy on qxbj.会员ID=pdmhy.会员ID"
                                     " where qxbj.单据ID=?"));
    QSqlQuery quotationLines(db);
    quotationLines.setForwardOnly(true);
    quotationLines.prepare(QStringLiteral("select qxbjmx.类型,qxbjmx.产品ID,qxbjmx.数量,qxbjmx.单价,qxbjmx.金额,qxbjmx.折扣率,"
                                          "qxbjmx.实际金额,qxbjmx.性质,qxbjmx.备注,pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,"
                                          "pdmcpml.库存单位 from qxbjmx inner join pdmcpml on qxbjmx.产品ID=pdmcpml.产品ID"
                                          " where qxbjmx.单据ID=? order by qxbjmx.类型,pdmcpml.物品编码"));
    QSqlQuery header(db);
    header.prepare(QStringLiteral("insert into qxdj (单据ID,progid,sign,status,smark,维修单号,车牌ID,客户ID,会员ID,送修日期,"
                                  "公里数,维修类型,送修人,联系电话,性质,备注,制单人,制单日期,是否回访,前置单据,前置单据ID,"
                                  "费用合计) values (?,?,0,'填单','01',?,1,1,1,?,'56000','保养','张伟','13900000001','','',"
                                  "'admin',?,0,500052,?,3900)"));
    QSqlQuery line(db);
    line.prepare(QStringLiteral("insert into qxdjmx (单据明细ID,单据ID,产品ID,数量,单价,折扣率,金额,实际金额,性质,备注,类型)"
                                " values (?,?,?,?,?,?,?,?,?,?,?)"));
    QSqlQuery mark(db);
    mark.prepare(QStringLiteral("update qxbj set sign=sign+8,status='转委托单' where 单据ID=? and sign<8"));
    BareSaveSteps steps(db, QStringLiteral("qxdj"), QStringLiteral("progid"), QStringLiteral("维修单号"));
    QSqlQuery program(db);
    program.prepare(QStringLiteral("select ProgID,ProgType,progName,systemcode,progCommandLine,progClsID from xt_objects"
                                   " where ProgID=?"));
    QSqlQuery preview(db);
    preview.prepare(QStringLiteral("select lastserial from xt_numbercounter where progid=? and numberdate=?"));
    QSqlQuery followUp(db);
    followUp.prepare(QStringLiteral("select text from xt_billattribute where attribute='回访' and ProgID=? and"
                                    " caption='是否回访' order by autoid limit 1"));
    QSqlQuery vehicle(db);
    vehicle.prepare(QStringLiteral("update pdmcar set 车牌号='浙A12345',发动机号='EA888-1001',车架号='LSVAA4182E2100001',"
                                   "车名='大众',车型='帕萨特',往来ID=1,rowver=rowver+1,行驶里程='56000' where ID=1"));
    QSqlQuery saved(db);
    saved.prepare(QStringLiteral("select qxdj.*,pdmcar.车牌号,pdmwldw.公司名称,pdmcar.发动机号,pdmcar.车架号,pdmcar.车名,"
                                 "pdmcar.车型,pdmhy.会员编号 from ((qxdj left join pdmcar on qxdj.车牌ID=pdmcar.ID)"
                                 " left join pdmwldw on qxdj.客户ID=pdmwldw.往来ID) left join pdmhy on qxdj.会员ID=pdmhy.会员ID"
                                 " where qxdj.单据ID=?"));
    QSqlQuery savedLines(db);
    savedLines.prepare(QStringLiteral("select qxdjmx.单据明细ID,qxdjmx.类型,qxdjmx.产品ID,qxdjmx.数量,qxdjmx.单价,qxdjmx.金额,"
                                      "qxdjmx.折扣率,qxdjmx.实际金额,qxdjmx.性质,qxdjmx.备注,qxdjmx.是否保养,qxdjmx.保养日期,"
                                      "qxdjmx.保养ID,pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位 from qxdjmx"
                                      " inner join pdmcpml on qxdjmx.产品ID=pdmcpml.产品ID where qxdjmx.单据ID=?"
                                      " order by qxdjmx.类型,pdmcpml.物品编码,qxdjmx.单据明细ID"));
    for (QSqlQuery* q : {&program, &preview, &followUp, &saved, &savedLines})
        q->setForwardOnly(true);
    for (auto _ : state) {
        sign.addBindValue(Quotation);
        program.addBindValue(OrderProgram);
        preview.addBindValue(OrderProgram);
        preview.addBindValue(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        followUp.addBindValue(OrderProgram);
        if ((!readAll(sign) && failed(sign.lastError())) || (!readAll(program) && failed(program.lastError()))
            || (!readAll(preview) && failed(preview.lastError())) || (!readAll(followUp) && failed(followUp.lastError())))
            break;
        quotation.addBindValue(Quotation);
        quotationLines.addBindValue(Quotation);
        QList<QVariantList> lines;
        if ((!readAll(quotation) && failed(quotation.lastError()))
            || (!readAll(quotationLines, &lines) && failed(quotationLines.lastError())))
            break;
        db.transaction();
        const qint64 document = ++id;
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        if ((!steps.run(OrderProgram, document, QStringLiteral("B%1").arg(document), int(lines.size()))
             && failed(steps.error()))
            || (!vehicle.exec() && failed(vehicle.lastError())))
            break;
        header.addBindValue(document);
        header.addBindValue(OrderProgram);
        header.addBindValue(QStringLiteral("B%1").arg(document));
        header.addBindValue(today);
        header.addBindValue(today);
        header.addBindValue(Quotation);
        if (!header.exec() && failed(header.lastError()))
            break;
        bool written = true;
        for (const QVariantList& from : std::as_const(lines)) {
            line.addBindValue(++id);
            line.addBindValue(document);
            line.addBindValue(from.at(1));
            line.addBindValue(from.at(2));
            line.addBindValue(from.at(3));
            line.addBindValue(from.at(5));
            line.addBindValue(from.at(4));
            line.addBindValue(from.at(6));
            line.addBindValue(from.at(7));
            line.addBindValue(from.at(8));
            line.addBindValue(from.at(0));
            written = line.exec() || !failed(line.lastError());
            if (!written)
                break;
        }
        if (!written)
            break;
        mark.addBindValue(Quotation);
        if ((!mark.exec() && failed(mark.lastError())) || (!db.commit() && failed(db.lastError())))
            break;
        saved.addBindValue(document);
        savedLines.addBindValue(document);
        if ((!readAll(saved) && failed(saved.lastError())) || (!readAll(savedLines) && failed(savedLines.lastError())))
            break;
        if (!forgetUntimed(state, failed, [&] { return forgetRepairOrder(db, document) && unconvert(db); }))
            break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int result = runWidgetBenchmarks(argc, argv, [] {
        // The list opens only a program whose form is installed; the host here makes it itself.
        const QString entryClass = QStringLiteral("repairforms.Qx_Add");
        if (!ClassRegistry::instance().isRegistered(entryClass))
            ClassRegistry::instance().add(entryClass, [](QObject* parent) -> QObject* { return new QObject(parent); });
        for (const QString& backend : TestDatabase::backends()) {
            prepareDemoBenchEnvironment(backend);
            addQuotation(demoBenchEnvironment(backend)->database->db());
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("ConvertThroughTheList/") + backend),
                                         BM_ConvertThroughTheList, backend, false)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("ConvertOpeningANewForm/") + backend),
                                         BM_ConvertThroughTheList, backend, true)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(qPrintable(QStringLiteral("SameStatementsBare/") + backend), BM_SameStatementsBare,
                                         backend)
                ->Unit(benchmark::kMillisecond);
        }
    });
    // Gone before the program's own statics are: a server database is dropped through a connection
    // that needs them.
    demoBenchEnvironments().clear();
    return result;
}
