// The documents around the repair orders at the ten-year size, each against the same statements run
// bare in the same run (TenYearActions): a parts requisition of 50 lines saved through its form
// and shown again with its lines, a requisition of 50 lines audited through the audit run, a
// settlement collected in cash through the payment window (its voucher numbered among every
// collection's voucher), a quotation of 60 lines converted into a repair order through the
// quotation list and a new entry form, the maintenance reminder over the vehicles' open due items,
// and 1 000 filled repair orders audited one after another through the audit run, one transaction
// each (the bare side commits after each order as well). Every writing action starts each run from
// the same rows: what the last run wrote is taken back, untimed.
//   GARAGEDESK_TENYEAR_SCALE                the set's scale (default 1, the full size)
//   GARAGEDESK_TENYEAR_STATISTICS=none|sessions  the planner's statistics of the set (TenYearStatistics)
//   GD_BENCH_SHOW_STATEMENTS, GD_BENCH_ITERATIONS=n   see TenYearActions.h

#include "AuditRun.h"
#include "BJ_S.h"
#include "Button2.h"
#include "ClassRegistry.h"
#include "ClsChgJz.h"
#include "Database.h"
#include "DialogScript.h"
#include "DialogService.h"
#include "FrmChgJz.h"
#include "Ll_S.h"
#include "Money.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "ParameterCollection.h"
#include "Qx_Add.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "TenYearActions.h"
#include "clsJxcDj.h"
#include "clsLlToQx.h"
#include "clsQX.h"
#include "clsQxToBy.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "vqAlert_By.h"

#include <memory>
#include <vector>

namespace {

constexpr int RepairOrderProgram = 500005;
constexpr int RequisitionProgram = 500012;
constexpr int AlertProgram = 500033;
constexpr int QuotationListProgram = 500051;
constexpr int QuotationProgram = 500052;
constexpr int PartsWarehouse = 3;
constexpr int RequisitionLines = 50;
constexpr int QuotationLinesPerKind = 20;
constexpr int OrdersToAudit = 1000;

// What the preparation chose, by its place in TenYear::ids; the orders to audit follow.
enum Prepared { LastRequisition, RequisitionToAudit, SettlementToCollect, QuotationToConvert, FirstOrderToAudit };

// A requisition of the parts warehouse with 50 lines drawing one each of the order's parts lines
// given (or of products 11.., with no order, when none is given), made filled.
qint64 makeRequisition(Database& db, qint64 order, const std::vector<qint64>& orderLines)
{
    const qint64 id = scalar(db, QStringLiteral("SELECT MAX(单据ID) FROM jxcdj")) + 1;
    const qint64 firstLine = scalar(db, QStringLiteral("SELECT MAX(单据明细ID) FROM jxcdjmx")) + 1;
    must(db, db.Command(QStringLiteral("INSERT INTO jxcdj (单据ID, progID, 单据编号, 仓库ID, 部门ID, 操作日期, 仓库填单, 填单日期,"
                                       " 币种ID, 总金额, 会计期间, 系统, smark, 前置单据ID) VALUES (?, 500012, 'LLBENCH0001', ?, 1,"
                                       " '2024-12-31 00:00:00', 'admin', '2024-12-31 00:00:00', 1, 2250, 202412, '填单', '01', ?)"))
                 .addValue(id)
                 .addValue(PartsWarehouse)
                 .addValue(order));
    for (int i = 0; i < RequisitionLines; ++i) {
        const qint64 source = i < int(orderLines.size()) ? orderLines.at(size_t(i)) : 0;
        must(db, db.Command(QStringLiteral("INSERT INTO jxcdjmx (单据明细ID, 单据ID, 仓库ID, 产品ID, 名称, 数量, 单价, 金额, 含税单价,"
                                           " 含税金额, 实际金额, 会计期间, 前置单据, 前置单据ID) SELECT ?, ?, ?, 产品ID, 物品名称, 1, 45,"
                                           " 45, 45, 45, 45, 202412, ?, ? FROM pdmcpml WHERE 产品ID = ?"))
                     .addValue(firstLine + i)
                     .addValue(id)
                     .addValue(PartsWarehouse)
                     .addValue(source > 0 ? RepairOrderProgram : 0)
                     .addValue(source)
                     .addValue(11 + i));
    }
    return id;
}

// An audited quotation of 20 lines of each kind, not converted yet, for the vehicle and owner of
// the last order, each kind's lines of a product such lines name in the set.
qint64 makeQuotation(Database& db)
{
    const qint64 id = scalar(db, QStringLiteral("SELECT MAX(单据ID) FROM qxbj")) + 1;
    qint64 line = scalar(db, QStringLiteral("SELECT MAX(单据明细ID) FROM qxbjmx"));
    must(db, db.Command(QStringLiteral("INSERT INTO qxbj (单据ID, progid, sign, status, smark, 维修单号, 车牌ID, 客户ID, 送修日期,"
                                       " 公里数, 维修类型, 送修人, 联系电话, 制单人, 审核人, 是否回访) SELECT ?, ?, 0, '已审核', '02',"
                                       " 'BJBENCH0001', 车牌ID, 客户ID, 送修日期, 公里数, 维修类型, 送修人, 联系电话, 'admin', 'admin', 0"
                                       " FROM qxdj WHERE 单据ID = (SELECT MAX(单据ID) FROM qxdj)"))
                 .addValue(id)
                 .addValue(QuotationProgram));
    for (int kind = 0; kind < 3; ++kind) {
        const qint64 product = scalar(db, QStringLiteral("SELECT MIN(产品ID) FROM qxdjmx WHERE 类型 = %1").arg(kind));
        for (int i = 0; i < QuotationLinesPerKind; ++i) {
            must(db, db.Command(QStringLiteral("INSERT INTO qxbjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 实际金额, 性质)"
                                               " VALUES (?, ?, ?, ?, 1, 30, 30, 30, '维修')"))
                         .addValue(++line)
                         .addValue(id)
                         .addValue(kind)
                         .addValue(product));
        }
    }
    must(db, db.Command(QStringLiteral("UPDATE qxbj SET 费用合计 = (SELECT SUM(实际金额) FROM qxbjmx WHERE 单据ID = ?)"
                                       " WHERE 单据ID = ?"))
                 .addValue(id)
                 .addValue(id));
    return id;
}

// The auditors the runs create, as the program's registration would give them.
void registerAuditors()
{
    ClassRegistry& registry = ClassRegistry::instance();
    registry.add(QStringLiteral("repairaudit.clsQX"), [](QObject* parent) -> QObject* { return new clsQX(parent); });
    registry.add(QStringLiteral("repairaudit.clsQxToBy"), [](QObject* parent) -> QObject* { return new clsQxToBy(parent); });
    registry.add(QStringLiteral("repairaudit.clsJxcDj"), [](QObject* parent) -> QObject* { return new clsJxcDj(parent); });
    registry.add(QStringLiteral("repairaudit.clsLlToQx"), [](QObject* parent) -> QObject* { return new clsLlToQx(parent); });
}

// The requisition to audit draws for an audited order still in the workshop, to which 50 parts
// lines of products 11.. are added; the filled orders to audit are those of ordinary work (no
// maintenance line, whose audit would ask about the schedule), listed in a table of the benchmark.
void prepareDocuments(TenYear& t)
{
    registerAuditors();
    // The quotation list opens only a program whose form is installed; the benchmark makes the
    // form itself.
    const QString entryForm = QStringLiteral("repairforms.Qx_Add");
    if (!ClassRegistry::instance().isRegistered(entryForm))
        ClassRegistry::instance().add(entryForm, [](QObject* parent) -> QObject* { return new QObject(parent); });
    Database& db = t.db();
    t.ids.resize(FirstOrderToAudit);
    const qint64 order = scalar(db, QStringLiteral("SELECT MAX(单据ID) FROM qxdj WHERE progid = 500005 AND sign = 2"));
    qint64 line = scalar(db, QStringLiteral("SELECT MAX(单据明细ID) FROM qxdjmx"));
    std::vector<qint64> lines;
    for (int i = 0; i < RequisitionLines; ++i) {
        lines.push_back(++line);
        must(db, db.Command(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 实际金额)"
                                           " VALUES (?, ?, 1, ?, 1, 45, 45, 45)"))
                     .addValue(line)
                     .addValue(order)
                     .addValue(11 + i));
    }
    t.ids[RequisitionToAudit] = makeRequisition(db, order, lines);
    t.ids[LastRequisition] = t.ids[RequisitionToAudit];
    t.ids[SettlementToCollect] = scalar(db, QStringLiteral("SELECT MAX(单据ID) FROM qxjs WHERE sign = 1"));
    t.ids[QuotationToConvert] = makeQuotation(db);
    must(db, db.Command(QStringLiteral("CREATE TABLE bench_audited_orders (id integer NOT NULL PRIMARY KEY)")));
    must(db, db.Command(QStringLiteral("INSERT INTO bench_audited_orders (id) SELECT 单据ID FROM qxdj d WHERE progid = 500005"
                                       " AND smark = '01' AND sign = 0 AND NOT EXISTS (SELECT 1 FROM qxdjmx m"
                                       " WHERE m.单据ID = d.单据ID AND (m.是否保养 = 1 OR m.保养ID > 0)) ORDER BY 单据ID DESC")
                        + db.dialect().limit(OrdersToAudit)));
    const ::Recordset rows = db.Command(QStringLiteral("SELECT id FROM bench_audited_orders ORDER BY id")).Recordset();
    for (int i = 0; i < rows.RecordCount(); ++i)
        t.ids.push_back(rows.value(i, 0).toLongLong());
    // New ids of the saves go past every row written here.
    for (const auto& [table, key] : {std::pair{"qxdj", "单据id"}, {"qxdjmx", "单据明细id"}, {"jxcdj", "单据id"}, {"jxcdjmx", "单据明细id"}}) {
        must(db, db.Command(QStringLiteral("UPDATE xt_ids SET lastid = (SELECT MAX(%1) FROM %2) WHERE tablename = ? AND keycolumn = ?")
                                .arg(QString::fromUtf8(key), QString::fromLatin1(table)))
                     .addValue(QString::fromLatin1(table))
                     .addValue(QString::fromUtf8(key)));
    }
}

// What a clerk would have entered: the parts warehouse and 50 lines of one each at 45.
void fillRequisition(Ll_S& form)
{
    jqTxt_S* warehouse = form.box(LlBox::Warehouse);
    warehouse->setValue(PartsWarehouse);
    warehouse->setText(QStringLiteral("配件仓库"));
    jqGrid* grid = form.grid();
    const LlColumns& c = form.family().columns;
    grid->setRows(grid->FirstDataRow() + RequisitionLines);
    for (int i = 0; i < RequisitionLines; ++i) {
        const int row = grid->FirstDataRow() + i;
        grid->SetCell(row, c.code, QStringLiteral("CP%1").arg(11 + i, 6, 10, QLatin1Char('0')), 11 + i);
        grid->SetCell(row, c.quantity, QStringLiteral("1"));
        grid->SetAmount(row, c.price, Money::fromUnits(450000));
        grid->SetAmount(row, c.amount, Money::fromUnits(450000));
    }
}

Session saveRequisition(TenYear& t, QWidget* host)
{
    auto form = std::make_shared<Ll_S>(host);
    RunReports::watch(form.get());
    form->setDesignParameters(nullptr);
    if (!form->Init(t.system.get(), RequisitionProgram, 0))
        qFatal("the requisition form did not start");
    showForm(form.get(), host);
    auto failed = std::make_shared<QString>();
    Session s;
    s.before = [&t, form] {
        Database& db = t.db();
        for (const char* table : {"jxcdjmx", "jxcdj"})
            must(db, db.Command(QStringLiteral("DELETE FROM %1 WHERE 单据ID > ?").arg(QString::fromLatin1(table)))
                         .addValue(t.ids[LastRequisition]));
        form->FileNew();
        fillRequisition(*form);
    };
    s.run = [form, failed] {
        if (!form->FileSave())
            *failed = QStringLiteral("not saved: ") + lastDialog();
        replayPaint();
    };
    s.check = [form, failed]() -> QString {
        return failed->isEmpty() && form->grid()->Rows() - form->grid()->FirstDataRow() == RequisitionLines
                   ? QString()
                   : *failed + QStringLiteral(" (lines shown: %1)").arg(form->grid()->Rows() - form->grid()->FirstDataRow());
    };
    s.keep = {form, failed};
    return s;
}

// Each run audits the document again from its filled state.
Session auditRequisition(TenYear& t, QWidget*)
{
    const qint64 id = t.ids[RequisitionToAudit];
    auto failed = std::make_shared<QString>();
    Session s;
    s.before = [&t, id] {
        Database& db = t.db();
        must(db, db.Command(QStringLiteral("UPDATE jxcdj SET smark = '01', 系统 = '填单', 仓库审核 = '',"
                                           " 审核日期 = '1900-01-01 00:00:00' WHERE 单据ID = ?"))
                     .addValue(id));
        must(db, db.Command(QStringLiteral("DELETE FROM jxcgoodslist WHERE progid = 500012 AND 单据ID = ?")).addValue(id));
    };
    s.run = [&t, id, failed] {
        AuditRun run(t.system.get());
        run.setHeader(QStringLiteral("jxcdj"), QStringLiteral("单据ID"));
        if (!run.run(RequisitionProgram, int(id), 0))
            *failed = QStringLiteral("not audited: ") + run.lastError();
    };
    s.check = [failed] { return *failed; };
    s.keep = {failed};
    return s;
}

// Each run collects the same settlement again: its voucher, receipt and state are taken back before.
Session collectSettlement(TenYear& t, QWidget*)
{
    const qint64 id = t.ids[SettlementToCollect];
    auto saved = std::make_shared<bool>(false);
    auto failed = std::make_shared<QString>();
    Session s;
    s.before = [&t, id, saved] {
        Database& db = t.db();
        must(db, db.Command(QStringLiteral("DELETE FROM gl_accvouch WHERE ioutprogid = 500013 AND iouti_id = ?")).addValue(id));
        must(db, db.Command(QStringLiteral("DELETE FROM qxjssk WHERE 单据ID = ?")).addValue(id));
        must(db, db.Command(QStringLiteral("UPDATE qxjs SET sign = 1, status = '已审核', 收款合计 = 0, 扣款合计 = 0 WHERE 单据ID = ?"))
                     .addValue(id));
        *saved = false;
        // A window left queued by a session of an earlier call would answer this run's window.
        DialogService::script().clear();
        DialogService::script().onModal([saved](QWidget* window) {
            if (auto* form = qobject_cast<FrmChgJz*>(window)) {
                replayWindow(form);
                form->button(0)->click();
                *saved = form->result() == QDialog::Accepted;
            }
        });
    };
    s.run = [&t, id, saved, failed] {
        ClsChgJz().Ux_Init(t.system.get(), id, true);
        if (!*saved && failed->isEmpty())
            *failed = QStringLiteral("not collected: ") + lastDialog();
    };
    s.check = [failed] { return *failed; };
    s.keep = {saved, failed};
    return s;
}

// "转为委托单" on the quotation list: the program opens a new repair-order entry form with the
// list's parameters, which fills the order from the quotation, saves it (the header, its 60 lines
// and the quotation's sign) and shows it. Each run converts the same quotation again: the order the
// last run made is taken back, and the quotation unconverted, before.
Session convertQuotation(TenYear& t, QWidget* host)
{
    const qint64 quotation = t.ids[QuotationToConvert];
    std::shared_ptr<BJ_S> list = openList<BJ_S>(t, host, QuotationListProgram);
    VSFlexGrid* grid = list->grid();
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        if (grid->TextMatrix(row, BJ_S::ColId) == QString::number(quotation))
            grid->setRow(row);
    }
    auto form = std::make_shared<std::unique_ptr<Qx_Add>>();
    auto failed = std::make_shared<QString>();
    QObject::connect(list.get(), &BJ_S::filenew, list.get(), [&t, host, form, failed](int program, ParameterCollection* parameters) {
        auto opened = std::make_unique<Qx_Add>(host);
        RunReports::watch(opened.get());
        opened->setDesignParameters(parameters);
        if (!opened->Init(t.system.get(), program, 0) || !opened->FileNew() || !opened->FileSave())
            *failed = QStringLiteral("not converted: ") + lastDialog();
        opened->setDesignParameters(nullptr);
        showForm(opened.get(), host);
        *form = std::move(opened);
    });
    Session s;
    const QString made = QStringLiteral("SELECT 单据ID FROM qxdj WHERE 前置单据ID = ? AND progid = 500005");
    s.before = [&t, quotation, form, made] {
        form->reset();
        Database& db = t.db();
        must(db, db.Command(QStringLiteral("DELETE FROM qxdjmx WHERE 单据ID IN (%1)").arg(made)).addValue(quotation));
        must(db, db.Command(QStringLiteral("DELETE FROM qxdj WHERE 单据ID IN (%1)").arg(made)).addValue(quotation));
        must(db, db.Command(QStringLiteral("UPDATE qxbj SET sign = 0, status = '已审核' WHERE 单据ID = ?")).addValue(quotation));
    };
    s.run = [list] { list->toolbar()->Button(QStringLiteral("zqx"))->click(); };
    s.check = [&t, quotation, failed, made]() -> QString {
        if (!failed->isEmpty())
            return *failed;
        const qint64 lines = t.db().Command(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID IN (%1)").arg(made))
                                 .addValue(quotation)
                                 .Scalar()
                                 .toLongLong();
        return lines == 3 * QuotationLinesPerKind ? QString() : QStringLiteral("the order holds %1 lines").arg(lines);
    };
    s.keep = {list, form, failed};
    return s;
}

std::unique_ptr<vqAlert_By> openDueReport(TenYear& t, QWidget* host)
{
    auto report = std::make_unique<vqAlert_By>(host);
    RunReports::watch(report.get());
    if (!report->Init(t.system.get(), AlertProgram))
        qFatal("the maintenance reminder did not start");
    report->Refresh();
    showForm(report.get(), host);
    return report;
}

// The orders go back to filled before each run; each is audited in its own run (transaction).
Session auditOrders(TenYear& t, QWidget*)
{
    const std::vector<qint64> orders(t.ids.begin() + FirstOrderToAudit, t.ids.end());
    auto failed = std::make_shared<QString>();
    Session s;
    s.before = [&t] {
        must(t.db(), t.db().Command(QStringLiteral("UPDATE qxdj SET smark = '01', sign = 0, status = '填单', 审核人 = '',"
                                                   " 审核日期 = '1900-01-01 00:00:00'"
                                                   " WHERE 单据ID IN (SELECT id FROM bench_audited_orders)")));
    };
    s.run = [&t, orders, failed] {
        for (qint64 order : orders) {
            AuditRun run(t.system.get());
            if (!run.run(RepairOrderProgram, int(order), 0) && failed->isEmpty())
                *failed = QStringLiteral("order %1 not audited: %2").arg(order).arg(run.lastError());
            replayTransactionEnd();
        }
    };
    s.check = [failed, orders]() -> QString { return orders.empty() ? QStringLiteral("no order to audit") : *failed; };
    s.keep = {failed};
    return s;
}

const std::vector<Action>& actions()
{
    static const std::vector<Action> all{
        {"SaveRequisitionOf50Lines", saveRequisition, true},
        {"AuditRequisitionOf50Lines", auditRequisition, true},
        {"CollectSettlementInCash", collectSettlement, true},
        {"ConvertQuotationOf60Lines", convertQuotation, true},
        {"OpenMaintenanceReminder", opens<vqAlert_By>(openDueReport)},
        {"Audit1000FilledOrders", auditOrders, true},
    };
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    return runTenYearBenchmarks(argc, argv, actions(), prepareDocuments);
}
