// The user's actions on the lists, pickers and repair orders of the ten-year account set, each
// against the same statements run bare in the same run (TenYearActions). An action that shows the
// user more than one screen on the way (a move to the next record and back: two records seen) is
// painted on the bare side as often and at the same points among its statements.
//   GARAGEDESK_TENYEAR_SCALE                the set's scale (default 1, the full size)
//   GARAGEDESK_TENYEAR_STATISTICS=none|sessions|upgraded  the planner's statistics of the set
//                                           (TenYearStatistics); upgraded: the first plate typed into
//                                           a new repair order once the set is upgraded is timed too,
//                                           and told on standard error
//   GD_BENCH_SHOW_STATEMENTS, GD_BENCH_ITERATIONS=n   see TenYearActions.h

#include "Car_S.h"
#include "ClassRegistry.h"
#include "Cpml_S.h"
#include "Database.h"
#include "DialogScript.h"
#include "DialogService.h"
#include "Js_S.h"
#include "ListFilterBoxes.h"
#include "PGD_Add.h"
#include "PGD_S.h"
#include "ParameterCollection.h"
#include "QxLines.h"
#include "QxForm.h"
#include "Qx_Add.h"
#include "Qx_S.h"
#include "SelCar.h"
#include "SelCpml.h"
#include "SqlCommand.h"
#include "TenYearActions.h"
#include "TenYearStatistics.h"
#include "Wldw_S.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int QxListProgram = 500004;
constexpr int QxProgram = 500005;
constexpr int DispatchListProgram = 500041;
constexpr int SettlementListProgram = 500014;
constexpr int DispatchProgram = 500042;
constexpr int VehicleListProgram = 200020;
constexpr int ProductListProgram = 200019;
constexpr int CustomerListProgram = 200040;
const BareTree CategoryTree{"select 类别ID,类别编码,类别名称 from pdmcplb", "类别编码", "类别名称"};

// What the preparation chose, by its place in TenYear::ids.
enum Prepared { DispatchOrder };

const QString HeaderColumns = QStringLiteral(
    "progid, sign, status, smark, 车牌ID, 客户ID, 送修日期, 公里数, 维修类型, 送修人, 联系电话, 制单人, 制单日期, 审核人,"
    " 审核日期, 费用合计, 提成合计");
const QString LineColumns = QStringLiteral("类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 已领用数");

// The order to delete, as a copy of the order to edit, under its own id and number.
void restoreDeleteOrder(TenYear& t)
{
    Database& db = t.db();
    must(db, db.Command(QStringLiteral("DELETE FROM qxdjmx WHERE 单据ID = ?")).addValue(t.deleteOrder));
    must(db, db.Command(QStringLiteral("DELETE FROM qxdj WHERE 单据ID = ?")).addValue(t.deleteOrder));
    must(db, db.Command(QStringLiteral("INSERT INTO qxdj (单据ID, 维修单号, %1) SELECT ?, 'WXBENCH0001', %1 FROM qxdj WHERE 单据ID = ?")
                            .arg(HeaderColumns))
                 .addValue(t.deleteOrder)
                 .addValue(t.editOrder));
    const qint64 firstLine = t.deleteOrder * 100;  // far above the set's own line ids
    must(db, db.Command(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, %1) SELECT ? + 单据明细ID, ?, %1 FROM qxdjmx"
                                       " WHERE 单据ID = ?")
                            .arg(LineColumns))
                 .addValue(firstLine)
                 .addValue(t.deleteOrder)
                 .addValue(t.editOrder));
}

void prepareOrders(TenYear& t)
{
    Database& db = t.db();
    t.editOrder = scalar(db, QStringLiteral("SELECT MAX(单据ID) FROM qxdj WHERE progid = 500005 AND smark = '01' AND sign = 0"));
    const qint64 lines = scalar(db, QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID = %1").arg(t.editOrder));
    qint64 nextLine = scalar(db, QStringLiteral("SELECT MAX(单据明细ID) FROM qxdjmx")) + 1;
    for (qint64 i = lines; i < 20; ++i) {
        must(db, db.Command(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, %1) VALUES (?, ?, ?, ?, 2, 50, 100, 100, 100, 0)")
                                .arg(LineColumns))
                     .addValue(nextLine++)
                     .addValue(t.editOrder)
                     .addValue(int(i % 3))
                     .addValue(1 + i));
    }
    // The picker shows the products of its kind (parts by default), which the categories name.
    must(db, db.Command(QStringLiteral("UPDATE pdmcplb SET 对应科目编号 = '5051'")));
    // Work is dispatched on an audited order still in the workshop (not settled yet).
    t.ids = {scalar(db, QStringLiteral("SELECT MAX(单据ID) FROM qxdj WHERE progid = 500005 AND smark = '02' AND sign = 2"))};
    t.deleteOrder = scalar(db, QStringLiteral("SELECT MAX(单据ID) FROM qxdj")) + 1;
    restoreDeleteOrder(t);
    // New ids of the forms' own saves go past every row written here.
    for (const char* table : {"qxdj", "qxdjmx"}) {
        const QString key = QString::fromLatin1(table) == QLatin1String("qxdj") ? QStringLiteral("单据id") : QStringLiteral("单据明细id");
        must(db, db.Command(QStringLiteral("UPDATE xt_ids SET lastid = ? WHERE tablename = ? AND keycolumn = ?"))
                     .addValue(t.deleteOrder * 1000)
                     .addValue(QString::fromLatin1(table))
                     .addValue(key));
    }
}

// A search of a master-data list: a text typed into its search box, filter on; the list finds it
// anywhere in the column's cells.
// Each run searches a list opened afresh (untimed), as a user's first search after opening it:
// a second search of the same list finds every row read already.
template <typename List>
MakeSession searches(int program, QStringList captions, QString text)
{
    return [=](TenYear& t, QWidget* host) {
        auto list = std::make_shared<std::shared_ptr<List>>();
        auto missing = std::make_shared<bool>(false);
        Session s;
        s.before = [=, &t] {
            list->reset();
            *list = openList<List>(t, host, program);
            const int col = columnOf((*list)->grid(), captions);
            *missing = col < 0;
            if (col >= 0)
                (*list)->grid()->setCol(col);
        };
        s.run = [list, text] {
            (*list)->search(text, true);
            replayPaint();
        };
        s.check = [missing]() -> QString { return *missing ? QStringLiteral("no column to search") : QString(); };
        s.keep = {list, missing};
        return s;
    };
}

// The repair-order list with filter boxes filled, loaded again.
MakeSession filtersOrders(std::vector<std::pair<int, QString>> boxes)
{
    return [=](TenYear& t, QWidget* host) {
        std::shared_ptr<Qx_S> list = openList<Qx_S>(t, host, QxListProgram);
        Session s;
        s.run = [list, boxes] {
            for (const auto& [box, text] : boxes)
                list->filters()->box(box)->setText(text);
            list->LoadData();
            replayPaint();
        };
        s.check = [list]() -> QString { return list->grid()->Rows() > 1 ? QString() : QStringLiteral("nothing found"); };
        s.keep.push_back(list);
        return s;
    };
}

// A new repair order in its form, shown in the host.
std::shared_ptr<Qx_Add> openNewOrder(TenYear& t, QWidget* host)
{
    auto form = std::make_shared<Qx_Add>(host);
    RunReports::watch(form.get());
    form->setDesignParameters(nullptr);
    if (!form->Init(t.system.get(), QxProgram, 0) || !form->FileNew())
        qFatal("a new repair order did not open");
    showForm(form.get(), host);
    return form;
}

// A vehicle in the middle of the set: its plate as stored, and its id.
std::pair<QString, qint64> vehicleToType(TenYear& t)
{
    const qint64 id = scalar(t.db(), QStringLiteral("SELECT MAX(ID) FROM pdmcar")) / 2;
    return {t.db().Command(QStringLiteral("SELECT 车牌号 FROM pdmcar WHERE ID = ?")).addValue(id).Scalar().toString(), id};
}

// The plate typed into the order's plate box and judged, as when the clerk leaves the box (the
// vehicle picker looks it up: SelCar::Validate); the vehicle the box took, 0 for none. An empty
// plate empties the box.
qint64 typePlate(Qx_Add& order, const QString& plate)
{
    jqTxt_S* box = order.findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(QxBox::Plate));
    box->editor()->selectAll();
    if (plate.isEmpty()) {
        box->editor()->del();
    } else {
        QInputMethodEvent typed;
        typed.setCommitString(plate);
        QApplication::sendEvent(box->editor(), &typed);
    }
    box->IsValid();
    return box->Value().toLongLong();
}

// The upgraded state: the first plate a clerk types into a new repair order once the set is
// upgraded (the typed-plate row then times the plates typed after it).
void firstTypedPlate(TenYear& t)
{
    if (TenYearStatistics::fromEnvironment() != TenYearStatistics::Upgraded)
        return;
    QWidget host;
    host.resize(TenYearScreen);
    host.show();
    const std::shared_ptr<Qx_Add> order = openNewOrder(t, &host);
    const auto [plate, vehicle] = vehicleToType(t);
    QElapsedTimer timer;
    timer.start();
    const qint64 taken = typePlate(*order, plate);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (taken != vehicle)
        qFatal("%s: the first plate typed, %s, took vehicle %lld, not %lld", qPrintable(t.db().driver()), qPrintable(plate),
               taken, vehicle);
    fprintf(stderr, "%s: the first plate typed after the upgrade was looked up in %.2f ms\n", qPrintable(t.db().driver()), ms);
}

std::shared_ptr<Qx_Add> openOrder(TenYear& t, QWidget* host, qint64 id)
{
    auto form = std::make_shared<Qx_Add>(host);
    RunReports::watch(form.get());
    form->setDesignParameters(nullptr);
    if (!form->Init(t.system.get(), QxProgram, int(id)))
        qFatal("the order %lld did not open", id);
    form->Refresh();
    showForm(form.get(), host);
    return form;
}

const std::vector<Action>& actions()
{
    static const std::vector<Action> all{
        {"OpenRepairOrderList", opens<Qx_S>([](TenYear& t, QWidget* h) { return openList<Qx_S>(t, h, QxListProgram); })},
        {"OpenDispatchList", opens<PGD_S>([](TenYear& t, QWidget* h) { return openList<PGD_S>(t, h, DispatchListProgram); })},
        {"OpenSettlementList",
         opens<Js_S>([](TenYear& t, QWidget* h) { return openList<Js_S>(t, h, SettlementListProgram); })},
        {"OpenVehicleList", opens<Car_S>([](TenYear& t, QWidget* h) { return openList<Car_S>(t, h, VehicleListProgram); }),
         false, {"with recursive names(车名)", nullptr, "车名"}},
        {"OpenCustomerList", opens<Wldw_S>([](TenYear& t, QWidget* h) { return openList<Wldw_S>(t, h, CustomerListProgram); }),
         false, {"select * from pdmlxlx", "编码", "联系类型"}},
        {"OpenProductList", opens<Cpml_S>([](TenYear& t, QWidget* h) { return openList<Cpml_S>(t, h, ProductListProgram); }),
         false, CategoryTree},
        {"OpenProductPicker", opens<SelCpml>([](TenYear& t, QWidget* h) { return openPicker<SelCpml>(t, h, QxProgram); }),
         false, CategoryTree},
        {"OpenVehiclePicker", opens<SelCar>([](TenYear& t, QWidget* h) { return openPicker<SelCar>(t, h, QxProgram); })},
        {"FindVehicleByPlatePrefix",
         searches<Car_S>(VehicleListProgram, {QStringLiteral("车牌号"), QStringLiteral("车牌号码")}, QStringLiteral("浙A0123"))},
        {"FindCustomerByNamePrefix",
         searches<Wldw_S>(CustomerListProgram, {QStringLiteral("公司名称"), QStringLiteral("单位名称"), QStringLiteral("名称")},
                          QStringLiteral("客户1234"))},
        {"FindProductByCodePrefix",
         searches<Cpml_S>(ProductListProgram, {QStringLiteral("配件编码"), QStringLiteral("物品编码"), QStringLiteral("编码")}, QStringLiteral("CP01234"))},
        // A text found inside the plates, not at their beginning.
        {"FindVehicleByPlateInside",
         searches<Car_S>(VehicleListProgram, {QStringLiteral("车牌号"), QStringLiteral("车牌号码")}, QStringLiteral("A0123"))},
        {"FindOrdersByPlate", filtersOrders({{4, QStringLiteral("浙A00007")}})},
        {"FilterOrdersByDateRange", filtersOrders({{1, QStringLiteral("2019-03-01")}, {2, QStringLiteral("2019-03-31")}})},
        {"OpenOrderFromList",
         [](TenYear& t, QWidget* host) {
             std::shared_ptr<Qx_S> list = openList<Qx_S>(t, host, QxListProgram);
             auto form = std::make_shared<std::shared_ptr<Qx_Add>>();
             Session s;
             s.before = [form] { form->reset(); };
             s.run = [&t, host, list, form] { *form = openOrder(t, host, list->GetID()); };
             s.keep = {list, form};
             return s;
         }},
        {"NextThenPreviousOrder",
         [](TenYear& t, QWidget* host) {
             std::shared_ptr<Qx_Add> form = openOrder(t, host, t.editOrder);
             Session s;
             s.run = [form] {
                 form->RecordNext();
                 replayPaint();
                 form->RecordPrevious();
                 replayPaint();
             };
             s.check = [form, &t]() -> QString {
                 return form->GetID() == t.editOrder ? QString() : QStringLiteral("did not come back");
             };
             s.keep = {form};
             return s;
         }},
        {"SaveChangedOrderOf20Lines",
         [](TenYear& t, QWidget* host) {
             std::shared_ptr<Qx_Add> form = openOrder(t, host, t.editOrder);
             auto saved = std::make_shared<int>(0);
             auto failed = std::make_shared<QString>();
             Session s;
             s.run = [form, saved, failed] {
                 if (!form->FileEdit()) {
                     *failed = QStringLiteral("edit refused: ") + lastDialog();
                     return;
                 }
                 jqGrid* grid = form->lineGrid(1);
                 grid->SetCell(grid->FirstDataRow(), QxLines::columnsOf(1).quantity, ++*saved % 2 ? QStringLiteral("3")
                                                                                                 : QStringLiteral("2"));
                 if (!form->FileSave())
                     *failed = QStringLiteral("save refused: ") + lastDialog();
                 replayPaint();
             };
             s.check = [failed] { return *failed; };
             s.keep = {form, saved, failed};
             return s;
         },
         true},
        {"DeleteOrder",
         [](TenYear& t, QWidget* host) {
             auto form = std::make_shared<std::shared_ptr<Qx_Add>>();
             auto failed = std::make_shared<QString>();
             Session s;
             s.before = [&t, host, form] {
                 form->reset();
                 restoreDeleteOrder(t);
                 *form = openOrder(t, host, t.deleteOrder);
                 DialogService::script().clear();
                 DialogService::script().answer(DialogService::Yes).answer(DialogService::Yes);
             };
             s.run = [form, failed] {
                 if (!(*form)->FileDelete())
                     *failed = QStringLiteral("delete refused: ") + lastDialog();
                 replayPaint();
             };
             s.check = [failed] { return *failed; };
             s.keep = {form, failed};
             return s;
         },
         true},
        // A plate typed into a new order's plate box, the box left: the vehicle picker looks the
        // plate up (SelCar::Validate) and the order takes the vehicle and its owner. Each run types
        // into the box emptied (untimed).
        {"TypePlateInOrder",
         [](TenYear& t, QWidget* host) {
             std::shared_ptr<Qx_Add> form = openNewOrder(t, host);
             const auto vehicle = std::make_shared<std::pair<QString, qint64>>(vehicleToType(t));
             auto taken = std::make_shared<qint64>(0);
             Session s;
             s.before = [form] { typePlate(*form, QString()); };
             s.run = [form, vehicle, taken] {
                 *taken = typePlate(*form, vehicle->first);
                 replayPaint();
             };
             s.check = [vehicle, taken]() -> QString {
                 return *taken == vehicle->second ? QString() : QStringLiteral("the typed plate took no vehicle");
             };
             s.keep = {form, vehicle, taken};
             return s;
         }},
        {"ProductPickerSearch",
         [](TenYear& t, QWidget* host) {
             // The first search of a picker opened afresh (untimed) each run.
             auto picker = std::make_shared<std::unique_ptr<SelCpml>>();
             Session s;
             s.before = [picker, &t, host] {
                 picker->reset();
                 *picker = openPicker<SelCpml>(t, host, QxProgram);
             };
             s.run = [picker] {
                 (*picker)->search(QStringLiteral("CP01234"));
                 replayPaint();
             };
             s.check = [picker]() -> QString {
                 VSFlexGrid* grid = (*picker)->grid();
                 for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
                     if (!grid->RowHidden(row) && grid->TextMatrix(row, SelCpml::ColCode).startsWith(QLatin1String("CP01234")))
                         return QString();
                 return QStringLiteral("the product searched for is not shown");
             };
             s.keep = {picker};
             return s;
         }},
        {"SaveDispatch",
         [](TenYear& t, QWidget* host) {
             auto form = std::make_shared<PGD_Add>(host);
             RunReports::watch(form.get());
             auto parameters = std::make_shared<ParameterCollection>();
             parameters->Add(QStringLiteral("lProgID"), DispatchListProgram);
             form->setDesignParameters(parameters.get());
             if (!form->Init(t.system.get(), DispatchProgram, int(t.ids[DispatchOrder])))
                 qFatal("the dispatch did not open");
             form->Refresh();
             showForm(form.get(), host);
             auto failed = std::make_shared<QString>();
             Session s;
             s.run = [form, failed] {
                 if (!form->FileEdit() || !form->FileSave())
                     *failed = QStringLiteral("dispatch not saved: ") + lastDialog();
                 replayPaint();
             };
             s.check = [failed] { return *failed; };
             s.keep = {form, failed, parameters};
             return s;
         },
         true},
    };
    return all;
}

}  // namespace

int main(int argc, char** argv)
{
    // The order's plate box looks a plate up with the vehicle picker its set names, as the
    // program's registration of the library's classes gives it.
    ClassRegistry::instance().add(QStringLiteral("masterforms.SelCar"), [](QObject*) -> QObject* { return new SelCar; });
    return runTenYearBenchmarks(argc, argv, actions(), prepareOrders, firstTypedPlate);
}
