// The user's actions on every program built so far, on the ten-year account set (TenYearAccountSet;
// gd_tenyear_make makes it once, GD_TENYEAR_SCALE scales it), each against bare Qt/SQL doing the
// same work in the same run. The bare side runs the very statements the form ran (seen through the
// connection's statement trace on a first run, outside every timing) through plain QSqlQuery objects
// prepared once, a write's statements in one transaction, and shows the rows of the statement with
// the most rows in a plain QTableView of the same window size (1366 x 768), read as far as a
// QSqlQueryModel reads for its first screen (one block of 256 rows); every other result is read to
// its end, each cell as text; a window with a tree beside its rows gets a plain QTreeWidget of the
// same nodes from the same statement (BareTree), never shown in the table instead. A window the
// action opened is hidden on the bare side: the plain view is painted alone. An action that shows
// the user more than one screen on the way (a move to the next record and back: two records seen)
// is painted on the bare side as often and at the same points among its statements, each screen
// from its own statements, so that the floor does all the work the user's action does. Each action
// registers "<action>/form/<backend>" and "<action>/bare/<backend>"; the ratio of the two is the
// figure to read.

#include "AppInfo.h"
#include "Car_S.h"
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
#include "Qx_Add.h"
#include "Qx_S.h"
#include "SelCar.h"
#include "SelCpml.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"
#include "TenYearAccountSet.h"
#include "UserAccounts.h"
#include "VSFlexGrid.h"
#include "Wldw_S.h"
#include "WidgetBenchMain.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <type_traits>
#include <memory>
#include <vector>

namespace {

const QSize Screen(1366, 768);
constexpr int QxListProgram = 500004;
constexpr int QxProgram = 500005;
constexpr int DispatchListProgram = 500041;
constexpr int SettlementListProgram = 500014;
constexpr int DispatchProgram = 500042;
constexpr int VehicleListProgram = 200020;
constexpr int ProductListProgram = 200019;
constexpr int CustomerListProgram = 200040;
constexpr int FirstScreenBlock = 256;  // what a QSqlQueryModel reads before its first screen

double scale()
{
    const QByteArray given = qgetenv("GD_TENYEAR_SCALE");
    return given.isEmpty() ? 1.0 : given.toDouble();
}

// The set of one backend with a SystemObject signed in as the administrator on its last day, and
// the orders the writing actions work on: an open order of 20 lines (saved, its dispatch saved) and
// a copy of it without dispatch rows (deleted, and put back before every delete).
struct TenYear
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<SystemObject> system;
    qint64 editOrder = 0;
    qint64 deleteOrder = 0;
    Database& db() { return database->db(); }
};

void must(Database& db, SqlCommand command)
{
    command.Execute();
    if (!db.Errors().isEmpty())
        qFatal("%s: %s", qPrintable(command.sql()), qPrintable(db.Errors().Description()));
}

qint64 scalar(Database& db, const QString& sql)
{
    return db.Command(sql).Scalar().toLongLong();
}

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

std::map<QString, TenYear>& sets()
{
    static std::map<QString, TenYear>* all = [] {
        qAddPostRoutine([] { sets().clear(); });
        return new std::map<QString, TenYear>;
    }();
    return *all;
}

TenYear& tenYear(const QString& backend)
{
    TenYear& t = sets()[backend];
    if (t.system)
        return t;
    t.database = TenYearAccountSet::open(backend, scale());
    if (!t.database->isReady())
        qFatal("%s: %s", qPrintable(backend), qPrintable(t.database->error()));
    prepareOrders(t);
    t.folder = std::make_unique<TempProgramFolder>(t.database->settings());
    t.system = std::make_unique<SystemObject>();
    if (!t.system->Init(&t.db(), t.folder->configFile(), t.folder->path()))
        qFatal("system object did not start");
    t.system->AppInfo()->setUserID(QString::number(UserAccounts::userId(t.db(), QStringLiteral("admin"))));
    t.system->AppInfo()->setUserName(QStringLiteral("admin"));
    t.system->AppInfo()->setLoginDate(TenYearAccountSet::loginDate());
    return t;
}

// --- what one action does ------------------------------------------------------------------------

// An action made ready outside the timings: `before` runs untimed before every run (closing what
// the last run opened, putting back what it deleted), `run` is the user's action to its first
// painted screen. `check` says what is wrong after the runs, or nothing.
struct Session
{
    std::function<void()> before;
    std::function<void()> run;
    std::function<QString()> check;
    std::vector<std::shared_ptr<void>> keep;
};
using MakeSession = std::function<Session(TenYear&, QWidget* host)>;

// A window that shows a tree beside its rows fills it from one of its statements; the bare side
// fills a plain QTreeWidget from the same statement's rows: under a root, each node under the
// node of the longest code its code begins with (no code: every row under the root), its text
// the code and the name, as the window shows them.
struct BareTree
{
    const char* statement = nullptr;  // what the statement's text begins with
    const char* code = nullptr;
    const char* name = nullptr;
};

struct Action
{
    const char* name;
    MakeSession make;
    bool write = false;
    BareTree tree{};
};

const BareTree CategoryTree{"select 类别ID,类别编码,类别名称 from pdmcplb", "类别编码", "类别名称"};

// While an action's statements are traced, the number of statements seen at each of its paints.
QList<int>* tracedPaints = nullptr;
qsizetype tracedStatements = 0;

void paint()
{
    if (tracedPaints)
        tracedPaints->append(int(tracedStatements));
    QCoreApplication::processEvents();
}

template <typename Form>
void showForm(Form* form, QWidget* host)
{
    form->resize(host->size());
    form->show();
    paint();
}

int columnOf(const VSFlexGrid* grid, const QStringList& captions)
{
    for (const QString& caption : captions) {
        for (int col = 0; col < grid->Cols(); ++col) {
            if (grid->TextMatrix(0, col).trimmed() == caption)
                return col;
        }
    }
    return -1;
}

// Opens a master-data list (a ListForm) or a document list to its first painted screen.
template <typename List>
std::unique_ptr<List> openList(TenYear& t, QWidget* host, int program)
{
    auto list = std::make_unique<List>(host);
    list->setDesignParameters(nullptr);
    list->Init(t.system.get(), program, 0);
    list->Refresh();
    if constexpr (std::is_base_of_v<DocumentListForm, List>)
        list->DoGetFormStatus();
    showForm(list.get(), host);
    return list;
}

template <typename Picker>
std::unique_ptr<Picker> openPicker(TenYear& t, QWidget* host, int program)
{
    auto picker = std::make_unique<Picker>(host);
    picker->setDesignParameters(nullptr);
    picker->Init(t.system.get(), program, QString());
    picker->Refresh();
    showForm(picker.get(), host);
    return picker;
}

// Opening a window each run; the one the last run opened is closed untimed.
template <typename Form, typename Open>
MakeSession opens(Open open)
{
    return [open](TenYear& t, QWidget* host) {
        auto shown = std::make_shared<std::unique_ptr<Form>>();
        Session s;
        s.before = [shown] { shown->reset(); };
        s.run = [shown, open, &t, host] { *shown = open(t, host); };
        s.check = [shown]() -> QString {
            return *shown && (*shown)->grid()->Rows() > 1 ? QString() : QStringLiteral("no rows shown");
        };
        s.keep.push_back(shown);
        return s;
    };
}

// A search of a master-data list: the beginning of a text typed into its search box, filter on.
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
            paint();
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
            paint();
        };
        s.check = [list]() -> QString { return list->grid()->Rows() > 1 ? QString() : QStringLiteral("nothing found"); };
        s.keep.push_back(list);
        return s;
    };
}

std::shared_ptr<Qx_Add> openOrder(TenYear& t, QWidget* host, qint64 id)
{
    auto form = std::make_shared<Qx_Add>(host);
    form->setDesignParameters(nullptr);
    if (!form->Init(t.system.get(), QxProgram, int(id)))
        qFatal("the order %lld did not open", id);
    form->Refresh();
    showForm(form.get(), host);
    return form;
}

QString lastDialog()
{
    return DialogService::script().lastShown().text;
}

const std::vector<Action>& actions()
{
    static const std::vector<Action> all{
        {"OpenRepairOrderList", opens<Qx_S>([](TenYear& t, QWidget* h) { return openList<Qx_S>(t, h, QxListProgram); })},
        {"OpenDispatchList", opens<PGD_S>([](TenYear& t, QWidget* h) { return openList<PGD_S>(t, h, DispatchListProgram); })},
        {"OpenSettlementList",
         opens<Js_S>([](TenYear& t, QWidget* h) { return openList<Js_S>(t, h, SettlementListProgram); })},
        {"OpenVehicleList", opens<Car_S>([](TenYear& t, QWidget* h) { return openList<Car_S>(t, h, VehicleListProgram); }),
         false, {"select DISTINCT B.代码,A.车名", nullptr, "车名"}},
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
                 paint();
                 form->RecordPrevious();
                 paint();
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
                 paint();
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
                 paint();
             };
             s.check = [failed] { return *failed; };
             s.keep = {form, failed};
             return s;
         },
         true},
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
                 paint();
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
             auto parameters = std::make_shared<ParameterCollection>();
             parameters->Add(QStringLiteral("lProgID"), DispatchListProgram);
             form->setDesignParameters(parameters.get());
             if (!form->Init(t.system.get(), DispatchProgram, int(t.editOrder)))
                 qFatal("the dispatch did not open");
             form->Refresh();
             showForm(form.get(), host);
             auto failed = std::make_shared<QString>();
             Session s;
             s.run = [form, failed] {
                 if (!form->FileEdit() || !form->FileSave())
                     *failed = QStringLiteral("dispatch not saved: ") + lastDialog();
                 paint();
             };
             s.check = [failed] { return *failed; };
             s.keep = {form, failed, parameters};
             return s;
         },
         true},
    };
    return all;
}

// --- the bare side ----------------------------------------------------------------------------------

struct Statement
{
    QString text;
    QVariantList values;
};

// What the form ran for one action: its statements in order, and after how many of them it
// painted (each screen the user sees on the way).
struct Captured
{
    QList<Statement> statements;
    QList<int> paints;
};

std::map<std::string, Captured>& captured()
{
    static std::map<std::string, Captured> all;
    return all;
}

std::string keyOf(const Action& a, const QString& backend)
{
    return std::string(a.name) + "/" + backend.toStdString();
}

// One run of the action with the trace on, outside the timings: what the bare side runs.
const Captured& capture(const Action& a, const QString& backend, TenYear& t, Session& s)
{
    Captured& slot = captured()[keyOf(a, backend)];
    if (!slot.statements.isEmpty())
        return slot;
    if (s.before)
        s.before();
    tracedStatements = 0;
    tracedPaints = &slot.paints;
    t.db().setStatementTrace([&slot](const QString& text, const QVariantList& values) {
        slot.statements.append({text, values});
        tracedStatements = slot.statements.size();
    });
    s.run();
    t.db().setStatementTrace({});
    tracedPaints = nullptr;
    if (qEnvironmentVariableIsSet("GD_BENCH_SHOW_STATEMENTS")) {
        int next = 0;
        for (int i = 0; i <= slot.statements.size(); ++i) {
            for (; next < slot.paints.size() && slot.paints.at(next) == i; ++next)
                fprintf(stderr, "%s: (paint)\n", a.name);
            if (i < slot.statements.size())
                fprintf(stderr, "%s: %s\n", a.name, qPrintable(slot.statements.at(i).text.left(300)));
        }
    }
    return slot;
}

// The rows a plain view shows: texts of the first block of a result.
class ScreenRows : public QAbstractTableModel
{
public:
    void load(QSqlQuery& query, int rows)
    {
        beginResetModel();
        m_cols = query.record().count();
        m_cells.clear();
        m_rows = 0;
        while (m_rows < rows && query.next()) {
            for (int c = 0; c < m_cols; ++c)
                m_cells.append(query.value(c).toString());
            ++m_rows;
        }
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_cells.at(qsizetype(index.row()) * m_cols + index.column())) : QVariant();
    }

private:
    QList<QString> m_cells;
    int m_rows = 0;
    int m_cols = 0;
};

// The rows of a tree statement as nodes of a plain tree.
void fillTree(QTreeWidget* tree, QSqlQuery& query, const BareTree& shape)
{
    tree->clear();
    // Built apart and handed to the tree whole, the plain way to fill a large tree.
    auto* root = new QTreeWidgetItem(QStringList(QStringLiteral("root")));
    const int code = shape.code ? query.record().indexOf(QString::fromUtf8(shape.code)) : -1;
    const int name = query.record().indexOf(QString::fromUtf8(shape.name));
    QHash<QString, QTreeWidgetItem*> byCode;
    while (query.next()) {
        const QString text = query.value(name).toString();
        if (code < 0) {
            new QTreeWidgetItem(root, QStringList(text));
            continue;
        }
        const QString key = query.value(code).toString().trimmed();
        QTreeWidgetItem* parent = root;
        for (qsizetype length = key.size() - 1; length > 0; --length) {
            if (QTreeWidgetItem* found = byCode.value(key.left(length))) {
                parent = found;
                break;
            }
        }
        byCode.insert(key, new QTreeWidgetItem(parent, QStringList(key + QStringLiteral("  ") + text)));
    }
    tree->addTopLevelItem(root);
    root->setExpanded(true);
}

class BareReplay
{
public:
    BareReplay(const QSqlDatabase& connection, const Captured& form, bool write, QWidget* host, const BareTree& tree = {})
        : m_connection(connection), m_statements(form.statements), m_write(write), m_treeSpec(tree)
    {
        // The screens the user sees on the way are painted as the form painted them: after the
        // same statements, each with the rows of its own statements (a move and a move back are
        // two screens). An action that never painted on its own is painted once at its end.
        m_paintAt = form.paints;
        if (m_paintAt.isEmpty() || m_paintAt.last() < m_statements.size())
            m_paintAt.append(int(m_statements.size()));
        for (const Statement& st : m_statements) {
            if (m_queries.contains(st.text))
                continue;
            auto query = std::make_shared<QSqlQuery>(m_connection);
            query->setForwardOnly(true);
            query->prepare(st.text);
            m_queries.insert(st.text, query);
        }
        for (int i = 0; m_treeSpec.statement && i < m_statements.size(); ++i) {
            if (m_statements.at(i).text.startsWith(QString::fromUtf8(m_treeSpec.statement)))
                m_treeStatement = i;
        }
        // The statement with the most rows of each screen fills it, the tree's own aside (it fills
        // the tree, however many nodes it has); a write changes rows, so it is not run twice to
        // find out and its last read fills the screen.
        int most = 0;
        int screen = -1;
        int segment = 0;
        for (int i = 0; i < m_statements.size(); ++i) {
            while (segment < m_paintAt.size() && i >= m_paintAt.at(segment)) {
                if (screen >= 0)
                    m_screens.insert(screen);
                screen = -1;
                most = 0;
                ++segment;
            }
            if (m_write) {
                if (m_statements.at(i).text.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                    screen = i;
                continue;
            }
            QSqlQuery& q = bind(i);
            int rows = 0;
            QElapsedTimer timer;
            timer.start();
            if (q.exec()) {
                while (q.next())
                    ++rows;
            }
            q.finish();
            if (timer.nsecsElapsed() > m_slowestNs) {
                m_slowestNs = timer.nsecsElapsed();
                m_slowest = QStringLiteral("%1 rows: ").arg(rows) + m_statements.at(i).text.left(400);
            }
            if (rows > most && i != m_treeStatement) {
                most = rows;
                screen = i;
            }
        }
        if (screen >= 0)
            m_screens.insert(screen);
        // The tree beside the rows, as the window's splitter places it.
        int treeWidth = 0;
        if (m_treeStatement >= 0) {
            treeWidth = 200;
            m_tree = new QTreeWidget(host);
            m_tree->setHeaderHidden(true);
            m_tree->setGeometry(0, 0, treeWidth, host->height());
            m_tree->show();
        }
        m_view = new QTableView(host);
        m_view->setModel(&m_rows);
        m_view->setGeometry(treeWidth, 0, host->width() - treeWidth, host->height());
        m_view->show();
    }
    ~BareReplay()
    {
        delete m_view;
        delete m_tree;
    }
    BareReplay(const BareReplay&) = delete;
    BareReplay& operator=(const BareReplay&) = delete;

    // Failed statements (none expected).
    int run()
    {
        int failed = 0;
        QSqlQuery transaction(m_connection);
        if (m_write)
            transaction.exec(QStringLiteral("BEGIN"));
        int segment = 0;
        for (int i = 0; i < m_statements.size(); ++i) {
            for (; segment < m_paintAt.size() - 1 && m_paintAt.at(segment) == i; ++segment)
                paint();
            QSqlQuery& q = bind(i);
            if (!q.exec()) {
                ++failed;
                if (m_firstFailure.isEmpty())
                    m_firstFailure = q.lastError().text() + QStringLiteral(": ") + m_statements.at(i).text.left(200);
            } else if (m_screens.contains(i)) {
                m_rows.load(q, FirstScreenBlock);
            } else if (i == m_treeStatement) {
                fillTree(m_tree, q, m_treeSpec);
            } else if (q.isSelect()) {
                const int n = q.record().count();
                qint64 cells = 0;
                while (q.next()) {
                    for (int c = 0; c < n; ++c)
                        cells += q.value(c).toString().size();
                }
                benchmark::DoNotOptimize(cells);
            }
            q.finish();
        }
        if (m_write)
            transaction.exec(QStringLiteral("COMMIT"));
        for (; segment < m_paintAt.size(); ++segment)
            paint();
        return failed;
    }
    QString firstFailure() const { return m_firstFailure; }
    bool shows(const QWidget* widget) const { return widget == m_view || widget == m_tree; }
    bool fillsTree() const { return m_treeStatement >= 0; }
    // A read's slowest statement, run once to its end (for the note on what a floor spends).
    double slowestMs() const { return double(m_slowestNs) / 1e6; }
    QString slowest() const { return m_slowest; }

private:
    QSqlQuery& bind(int i)
    {
        const Statement& st = m_statements.at(i);
        QSqlQuery& q = *m_queries.value(st.text);
        for (int v = 0; v < st.values.size(); ++v)
            q.bindValue(v, st.values.at(v));
        return q;
    }

    QSqlDatabase m_connection;
    QList<Statement> m_statements;
    bool m_write;
    BareTree m_treeSpec;
    int m_treeStatement = -1;
    QTreeWidget* m_tree = nullptr;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_queries;
    QList<int> m_paintAt;  // after how many statements each screen is painted
    QSet<int> m_screens;   // the statements whose rows fill the screens
    ScreenRows m_rows;
    QTableView* m_view = nullptr;
    QString m_firstFailure;
    qint64 m_slowestNs = 0;
    QString m_slowest;
};

// The timed work of each side under a name of its own, for a profiler to count just that
// (valgrind --tool=callgrind --toggle-collect='*timedForm*' or '*timedBare*').
[[gnu::noinline]] void timedForm(const Session& s)
{
    s.run();
}

[[gnu::noinline]] int timedBare(BareReplay& replay)
{
    return replay.run();
}

void runForm(benchmark::State& state, const Action& a, const QString& backend)
{
    TenYear& t = tenYear(backend);
    QWidget host;
    host.resize(Screen);
    host.show();
    Session s = a.make(t, &host);
    state.counters["statements"] = double(capture(a, backend, t, s).statements.size());
    for (auto _ : state) {
        if (s.before) {
            state.PauseTiming();
            s.before();
            state.ResumeTiming();
        }
        timedForm(s);
    }
    if (s.check) {
        if (const QString problem = s.check(); !problem.isEmpty())
            state.SkipWithError(problem.toStdString().c_str());
    }
    if (s.before)
        s.before();
}

// The bare side paints its own view alone: a window the action's session opened on the host (the
// order moved through, the list searched) is hidden, untimed, so that the floor's paints do not
// draw that window's controls wherever the plain view lets them show through.
void hideSessionWindows(QWidget& host, const BareReplay& replay)
{
    bool hidden = false;
    for (QWidget* child : host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!replay.shows(child) && child->isVisible()) {
            child->hide();
            hidden = true;
        }
    }
    if (hidden)
        paint();
}

void runBare(benchmark::State& state, const Action& a, const QString& backend)
{
    TenYear& t = tenYear(backend);
    QWidget host;
    host.resize(Screen);
    host.show();
    Session s = a.make(t, &host);
    const Captured& form = capture(a, backend, t, s);
    if (s.before)
        s.before();
    BareReplay replay(t.db().connection(), form, a.write, &host, a.tree);
    if (a.tree.statement && !replay.fillsTree())
        state.SkipWithError("the window's tree statement was not run");
    hideSessionWindows(host, replay);
    int failed = 0;
    for (auto _ : state) {
        if (s.before) {
            state.PauseTiming();
            s.before();
            hideSessionWindows(host, replay);
            state.ResumeTiming();
        }
        failed += timedBare(replay);
    }
    state.counters["statements"] = double(form.statements.size());
    if (replay.slowestMs() >= 5.0)
        fprintf(stderr, "%s/%s slowest statement %.1f ms, %s\n", a.name, qPrintable(backend), replay.slowestMs(),
                qPrintable(replay.slowest()));
    if (failed > 0)
        state.SkipWithError(("bare statements failed: " + replay.firstFailure()).toStdString().c_str());
}

// GD_BENCH_ITERATIONS=n runs each side exactly n times, once: under a profiler the count of
// what one run does is then the total divided by n.
void pace(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond);
    const int iterations = qEnvironmentVariableIntValue("GD_BENCH_ITERATIONS");
    if (iterations > 0)
        b->Iterations(iterations);
    else
        b->MinTime(1);
}

void registerFor(const QString& backend)
{
    for (const Action& a : actions()) {
        const std::string suffix = "/" + backend.toStdString();
        pace(benchmark::RegisterBenchmark((std::string(a.name) + "/form" + suffix).c_str(),
                                          [&a, backend](benchmark::State& st) { runForm(st, a, backend); }));
        pace(benchmark::RegisterBenchmark((std::string(a.name) + "/bare" + suffix).c_str(),
                                          [&a, backend](benchmark::State& st) { runBare(st, a, backend); }));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(
        argc, argv,
        [] {
            // No dialog blocks a run: message boxes take their queued answer or their default button.
            DialogService::script().setEnabled(true);
            for (const QString& backend : TestDatabase::backends()) {
                tenYear(backend);
                registerFor(backend);
            }
        },
        Screen);
}
