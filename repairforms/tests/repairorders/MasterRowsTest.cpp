#include "BJ_Add.h"
#include "JsPrint.h"
#include "Js_Add.h"
#include "QxAddFixture.h"
#include "QxPrint.h"

#include "AppInfo.h"
#include "Car.h"
#include "DialogService.h"
#include "DocumentPrint.h"
#include "MasterUse.h"
#include "OtherWorkstation.h"
#include "PrintData.h"
#include "QxLines.h"
#include "QxVehicle.h"
#include "SystemObject.h"

#include <QToolButton>

#include <utility>
#include <vector>

// What another workstation deletes or changes of the master data while a repair document is
// entered: a save that names a part, customer or vehicle deleted meanwhile is refused naming it
// and stores nothing, a delete that comes while a save holds the row finds the save's use, a line
// taken from a source document keeps the part it names as the source holds it, and a save never
// writes back vehicle fields its clerk did not change, nor changes of its clerk's over another
// workstation's.

namespace {

const QString GoneTail = QStringLiteral("已经被其他窗口或其他用户删除，本次修改没有保存。");
const QString ChangedText = QStringLiteral("该记录在打开后已被其他窗口或其他用户修改，本次修改没有保存。");

// A part, a customer and that customer's vehicle that nothing uses yet.
constexpr qint64 NewPart = 9001;
constexpr qint64 NewCustomer = 9002;
constexpr qint64 NewVehicle = 9003;
constexpr int VehicleCardProgram = 200021;

void addUnusedMasters(const std::function<bool(const QString&)>& exec)
{
    ASSERT_TRUE(exec(QStringLiteral(
        "INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 库存单位, 参考进价, 参考零售价, 缺省部门ID, 是否使用)"
        " SELECT %1, 产品类别ID, 'SC901', '刹车片', 'SCP', '前轮', 库存单位, 参考进价, 参考零售价, 缺省部门ID, 1 FROM pdmcpml"
        " WHERE 物品编码 = 'FD001'")
                         .arg(NewPart)));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 联系人, 电话号码, 是否停用)"
                                    " SELECT %1, 联系类型ID, 'P901', '王五', '王五', '13900009002', 0 FROM pdmwldw WHERE 往来ID = 2")
                         .arg(NewCustomer)));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 发动机号, 车架号, 车型, 车名, 往来ID, 行驶里程)"
                                    " VALUES (%1, '浙Z00001', 'ENG-9003', 'VIN9003', '雅阁', '本田', %2, '1000')")
                         .arg(NewVehicle)
                         .arg(NewCustomer)));
}

// Another workstation's delete of a master row, as the master-data forms make it: the row locked
// and its uses asked under the lock, then the row deleted. Empty once deleted; the refusal when
// something uses it; the database's words when it failed.
QString deleteMaster(Database& db, MasterUse::Master master, qint64 id)
{
    MasterUse::Use use;
    QString error;
    if (!MasterUse::lockAndFind(db, master, id, &use, &error))
        return error.isEmpty() ? db.Errors().Description() : error;
    if (use.found())
        return MasterUse::refusal(master, use);
    const char* const table = master == MasterUse::Master::Product ? "pdmcpml WHERE 产品ID"
                              : master == MasterUse::Master::Partner ? "pdmwldw WHERE 往来ID"
                                                                     : "pdmcar WHERE ID";
    if (db.Command(QStringLiteral("DELETE FROM %1 = %2").arg(QString::fromUtf8(table)).arg(id)).Execute() < 0)
        return db.Errors().Description();
    return QString();
}

// How the document is filled before the other workstation deletes what it names.
enum class Fill { NewOrderWithPart, NewLineOnStoredOrder, NewOrderForVehicle, NewQuotationWithPart };

struct GoneCase
{
    const char* name;
    Fill fill;
    MasterUse::Master master;
    qint64 id;
    const char* refusal;  // before GoneTail; %1 the line's number
};

const GoneCase GoneCases[] = {
    {"a new order's part line", Fill::NewOrderWithPart, MasterUse::Master::Product, NewPart, "第%1行的物品「SC901 刹车片」"},
    {"a part line added to a stored order", Fill::NewLineOnStoredOrder, MasterUse::Master::Product, NewPart,
     "第%1行的物品「SC901 刹车片」"},
    {"a new order's vehicle", Fill::NewOrderForVehicle, MasterUse::Master::Vehicle, NewVehicle, "车牌号码「浙Z00001」"},
    {"a new order's customer", Fill::NewOrderForVehicle, MasterUse::Master::Partner, NewCustomer, "车主姓名「王五」"},
    {"a new quotation's part line", Fill::NewQuotationWithPart, MasterUse::Master::Product, NewPart,
     "第%1行的物品「SC901 刹车片」"},
};

class MasterRowsTest : public QxAddFixture
{
protected:
    void SetUp() override
    {
        QxAddFixture::SetUp();
        if (HasFatalFailure())
            return;
        addUnusedMasters([this](const QString& sql) { return exec(sql); });
    }

    void TearDown() override
    {
        quotation.reset();
        QxAddFixture::TearDown();
    }

    // The document of the case, filled as a clerk fills it and not yet saved; the number of its
    // part line in *line.
    CardForm& fill(Fill how, int* line)
    {
        *line = 1;
        if (how == Fill::NewQuotationWithPart) {
            quotation = std::make_unique<BJ_Add>();
            EXPECT_TRUE(quotation->Init(&system(), 500052, 0));
            quotation->Refresh();
            quotation->resize(1100, 720);
            quotation->show();
            EXPECT_TRUE(quotation->FileNew());
            jqTxt_S* plate = quotation->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(QxBox::Plate));
            plate->editor()->selectAll();
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("浙A67890"));
            QApplication::sendEvent(plate->editor(), &commit);
            plate->IsValid();
            QTabBar* bar = quotation->tabs()->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(QxLines::Parts).center());
            typeInto(quotation->lineGrid(QxLines::Parts), 1, 1, QStringLiteral("SC901"));
            return *quotation;
        }
        open(how == Fill::NewLineOnStoredOrder ? 1 : 0);
        show();
        if (how == Fill::NewLineOnStoredOrder) {
            EXPECT_TRUE(form->FileEdit());
            jqGrid* parts = grid(QxLines::Parts);
            const int row = parts->Rows() - 1;
            typeCell(QxLines::Parts, row, 1, QStringLiteral("SC901"));
            *line = row - parts->FirstDataRow() + 1;
            return *form;
        }
        EXPECT_TRUE(form->FileNew());
        type(QxBox::Plate, how == Fill::NewOrderForVehicle ? QStringLiteral("浙Z00001") : QStringLiteral("浙A67890"));
        typeCell(QxLines::Parts, 1, 1, how == Fill::NewOrderWithPart ? QStringLiteral("SC901") : QStringLiteral("FD001"));
        return *form;
    }

    // Every row a save of any of the cases would have written.
    QString stored()
    {
        return QStringLiteral("orders %1, order 1 lines %2, quotations %3, numbers %4")
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM qxdj")))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID = 1")))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM qxbj")))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM xt_numbercounter WHERE lastserial > 0")));
    }

    std::unique_ptr<BJ_Add> quotation;
};

// Deleted on another workstation while the document was filled (on the server, while the save
// waits on the delete's lock).
TEST_P(MasterRowsTest, ASaveNamingARowDeletedMeanwhileIsRefusedNamingItAndStoresNothing)
{
    for (const GoneCase& gone : GoneCases) {
        SCOPED_TRACE(gone.name);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmcpml WHERE 产品ID = %1").arg(NewPart)));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmwldw WHERE 往来ID = %1").arg(NewCustomer)));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmcar WHERE ID = %1").arg(NewVehicle)));
        addUnusedMasters([this](const QString& sql) { return exec(sql); });
        int line = 0;
        CardForm& document = fill(gone.fill, &line);
        ASSERT_FALSE(HasFailure()) << messages().toStdString();
        const QString before = stored();
        const qsizetype shown = dialogs.shown().size();
        const bool saved = afterOtherWorkstation(
            testDb().settings(), isPg(), [&gone](Database& db) { return deleteMaster(db, gone.master, gone.id); },
            [&document] { return document.FileSave(); });
        EXPECT_FALSE(saved);
        EXPECT_EQ(dialogs.shown().size(), shown + 1);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(gone.refusal).replace(QLatin1String("%1"), QString::number(line)) + GoneTail);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("操作提示"));
        EXPECT_EQ(stored(), before);
        EXPECT_NE(document.state(), CardForm::State::Viewing) << "what was typed stays for the clerk to mend";
        quotation.reset();
        form.reset();
    }
}

// A line of a stored order whose part was deleted before the order was shown shows "（已删除）"
// and stays as it is: the order is saved with it.
TEST_P(MasterRowsTest, ALineOfAPartDeletedBeforeStaysAsItIs)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额)"
                                    " VALUES (9100, 1, 1, %1, 1, 80, 80, 100, 80)")
                         .arg(NewPart)));
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmcpml WHERE 产品ID = %1").arg(NewPart)));
    open(1);
    show();
    ASSERT_TRUE(column(QxLines::Parts, 1).contains(QStringLiteral("（已删除）")));
    ASSERT_TRUE(form->FileEdit());
    type(QxBox::Remark, QStringLiteral("照常保存"));
    EXPECT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID = 1")), QStringLiteral("照常保存"));
    EXPECT_EQ(count(QStringLiteral("SELECT 产品ID FROM qxdjmx WHERE 单据明细ID = 9100")), NewPart);
}

// The other way round on the server: the save holds the part it adds from before it writes, so a
// delete that comes meanwhile waits (here for at most a moment, then gives up) and, once the save
// has committed, finds the order using the part.
TEST_P(MasterRowsTest, ADeleteThatComesWhileASaveHoldsThePartFindsItInUse)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock keeps the delete out of the save altogether";
    int line = 0;
    fill(Fill::NewOrderWithPart, &line);
    std::unique_ptr<Database> other = testDb().openAnother();
    ASSERT_GE(other->Command(QStringLiteral("SET lock_timeout = '300ms'")).Execute(), 0);
    QString duringSave = QStringLiteral("the save wrote no line");
    db().setStatementTrace([&](const QString& statement, const QVariantList&) {
        if (!statement.contains(QLatin1String("qxdjmx"), Qt::CaseInsensitive)
            || !statement.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive) || !other->BeginTrans())
            return;
        duringSave = deleteMaster(*other, MasterUse::Master::Product, NewPart);
        other->RollbackTrans();
    });
    const bool saved = form->FileSave();
    db().setStatementTrace({});
    ASSERT_TRUE(saved) << messages().toStdString();
    EXPECT_NE(duringSave, QString()) << "the delete went through while the save held the part";
    EXPECT_NE(duringSave, QStringLiteral("the save wrote no line"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcpml WHERE 产品ID = %1").arg(NewPart)), 1);
    ASSERT_TRUE(other->BeginTrans());
    EXPECT_EQ(deleteMaster(*other, MasterUse::Master::Product, NewPart), QStringLiteral("该物品已经被维修委托单使用，不能删除!"));
    other->RollbackTrans();
}

// --- lines taken from a source document ---------------------------------------------------------

// A part row gone long ago (from before parts in use were protected, or deleted outside the
// program) that a part line of the source document still names: 2 at 40, 80.
constexpr qint64 GonePart = 9004;

enum class TakenFrom { SettlementOfOrder, OrderFromQuotation };

struct TakenCase
{
    const char* name;
    TakenFrom source;
    const char* header;  // the new document's header table
    const char* lines;
};

const TakenCase TakenCases[] = {
    {"a settlement of an order", TakenFrom::SettlementOfOrder, "qxjs", "qxjsmx"},
    {"an order made from a quotation", TakenFrom::OrderFromQuotation, "qxdj", "qxdjmx"},
};

class TakenLinesTest : public MasterRowsTest
{
protected:
    void TearDown() override
    {
        settlement.reset();
        MasterRowsTest::TearDown();
    }

    // The source holding the gone part's line, and the new document made from it as the editor
    // makes it, not yet shown.
    RepairDocumentForm& make(TakenFrom source)
    {
        if (source == TakenFrom::SettlementOfOrder) {
            // The audited order 2, which no settlement has settled yet.
            EXPECT_TRUE(exec(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质)"
                                            " VALUES (9100, 2, 1, %1, 2, 40, 80, 100, 80, '维修')")
                                 .arg(GonePart)));
            settlement = std::make_unique<Js_Add>();
            host.watch(settlement.get());
            ParameterCollection parameters;
            parameters.Add(QStringLiteral("lProgID"), 500004);
            parameters.Add(QStringLiteral("QXID"), 2);
            settlement->setDesignParameters(&parameters);
            EXPECT_TRUE(settlement->Init(&system(), 500013, 0));
            settlement->Refresh();
            EXPECT_TRUE(settlement->FileNew());
            return *settlement;
        }
        EXPECT_TRUE(exec(QStringLiteral("INSERT INTO qxbj (单据ID, progid, sign, 维修单号, 车牌ID, 客户ID, 会员ID, 公里数, 费用合计, 是否回访)"
                                        " VALUES (50, 500052, 1, 'BJ202503080001', 1, 1, 1, '56100', 130, 0)")));
        EXPECT_TRUE(exec(QStringLiteral("INSERT INTO qxbjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质)"
                                        " VALUES (501, 50, 0, 1, 1, 50, 50, 100, 50, '维修'), (502, 50, 1, %1, 2, 40, 80, 100, 80, '维修')")
                             .arg(GonePart)));
        open(0, {{QStringLiteral("BJID"), 50}, {QStringLiteral("BJCZID"), 500052}, {QStringLiteral("lProgID"), 500053}});
        EXPECT_TRUE(form->FileNew());
        return *form;
    }

    // The part line a clerk types next: the first one without a code.
    int typePart(RepairDocumentForm& document, const QString& code)
    {
        jqGrid* parts = document.lineGrid(QxLines::Parts);
        int row = parts->FirstDataRow();
        while (row < parts->Rows() && !parts->CellValue(row, 1).toString().trimmed().isEmpty())
            ++row;
        QTabBar* bar = document.tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(QxLines::Parts).center());
        typeInto(parts, row, 1, code);
        return row;
    }

    // The printed parts of the document saved, a line "code|实际金额" each.
    QStringList printedParts(TakenFrom source, qint64 id)
    {
        const int program = source == TakenFrom::SettlementOfOrder ? 500013 : Program;
        QString file;
        EXPECT_TRUE(documentPrintFile(&system(), program, &file));
        EXPECT_TRUE(source == TakenFrom::SettlementOfOrder ? sfSetToPrintFileJs(&system(), int(id), file)
                                                        : sfSetToPrintFileQx(&system(), int(id), file));
        PrintData data;
        EXPECT_TRUE(data.LoadFromFile(file)) << data.errorString().toStdString();
        const PrintPage* page = data.page(1);
        const PrintTable* table = page ? page->Table(QStringLiteral("jqGrid_1")) : nullptr;
        QStringList printed;
        for (int row = 1; table && row < table->rows(); ++row)
            printed << table->cell(1, row) + u'|' + table->cell(9, row);
        return printed;
    }

    std::unique_ptr<Js_Add> settlement;
};

// The new document keeps the gone part's line as the source holds it: saved with its figures and
// counted in the total, shown and printed as gone. A part the clerk puts on a line beside it and
// another workstation deletes meanwhile is still refused.
TEST_P(TakenLinesTest, ALineTakenFromTheSourceKeepsAPartGoneBefore)
{
    for (const TakenCase& taken : TakenCases) {
        SCOPED_TRACE(taken.name);
        RepairDocumentForm& document = make(taken.source);
        document.resize(1200, 760);
        document.show();
        ASSERT_FALSE(HasFailure()) << messages().toStdString();
        jqGrid* parts = document.lineGrid(QxLines::Parts);
        auto codes = [parts] {
            QStringList shown;
            for (int row = parts->FirstDataRow(); row < parts->Rows(); ++row)
                shown << parts->CellValue(row, 1).toString();
            return shown;
        };
        ASSERT_TRUE(codes().contains(QStringLiteral("（已删除）"))) << codes().join(u',').toStdString();

        const int typed = typePart(document, QStringLiteral("SC901"));
        const bool saved = afterOtherWorkstation(
            testDb().settings(), isPg(), [](Database& db) { return deleteMaster(db, MasterUse::Master::Product, NewPart); },
            [&document] { return document.FileSave(); });
        EXPECT_FALSE(saved);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("第%1行的物品「SC901 刹车片」").arg(typed - parts->FirstDataRow() + 1) + GoneTail);

        typeInto(parts, typed, 1, QStringLiteral("FD001"));
        ASSERT_TRUE(document.FileSave()) << messages().toStdString();
        const qint64 id = document.GetID();
        const QString lines = QStringLiteral(" FROM %1 WHERE 单据ID = %2").arg(QLatin1String(taken.lines)).arg(id);
        const QString goneLine = lines + QStringLiteral(" AND 产品ID = %1").arg(GonePart);
        EXPECT_EQ(scalar(QStringLiteral("SELECT 数量") + goneLine).toDouble(), 2);
        EXPECT_EQ(scalar(QStringLiteral("SELECT 金额") + goneLine).toDouble(), 80);
        EXPECT_EQ(scalar(QStringLiteral("SELECT 实际金额") + goneLine).toDouble(), 80);
        const double total = scalar(QStringLiteral("SELECT 费用合计 FROM %1 WHERE 单据ID = %2").arg(QLatin1String(taken.header)).arg(id)).toDouble();
        EXPECT_EQ(total, scalar(QStringLiteral("SELECT SUM(实际金额)") + lines).toDouble());
        EXPECT_EQ(total, scalar(QStringLiteral("SELECT SUM(实际金额)") + lines + QStringLiteral(" AND 产品ID <> %1").arg(GonePart)).toDouble() + 80);
        EXPECT_TRUE(codes().contains(QStringLiteral("（已删除）"))) << "read back as it is stored";
        const QStringList printed = printedParts(taken.source, id);
        EXPECT_TRUE(printed.contains(QStringLiteral("（已删除）|80"))) << printed.join(u',').toStdString();

        settlement.reset();
        form.reset();
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmwldw WHERE 往来ID = %1").arg(NewCustomer)));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmcar WHERE ID = %1").arg(NewVehicle)));
        addUnusedMasters([this](const QString& sql) { return exec(sql); });
    }
}

// --- the vehicle written back -------------------------------------------------------------------

// Another workstation's change of the vehicle card: the card's own update, its version raised.
void changeFrameElsewhere(TestDatabase& database)
{
    std::unique_ptr<Database> other = database.openAnother();
    ASSERT_GE(other->Command(QStringLiteral("UPDATE pdmcar SET 车架号 = 'VIN-CARD', rowver = rowver + 1 WHERE ID = 1")).Execute(), 1);
}

TEST_P(MasterRowsTest, AnOrderSaveKeepsAVehicleChangeMadeElsewhere)
{
    open(1);
    show();
    changeFrameElsewhere(testDb());
    ASSERT_TRUE(form->FileEdit());
    type(QxBox::Remark, QStringLiteral("车辆没动"));
    type(QxBox::Mileage, QStringLiteral("56800"));
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 车架号 FROM pdmcar WHERE ID = 1")), QStringLiteral("VIN-CARD"));
    EXPECT_EQ(text(QStringLiteral("SELECT 发动机号 FROM pdmcar WHERE ID = 1")), QStringLiteral("EA888-1001"));
    EXPECT_EQ(count(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID = 1")), 56800) << "the new reading is kept";
    EXPECT_EQ(box(QxBox::Frame)->Text(), QStringLiteral("VIN-CARD")) << "the order read back shows the vehicle as it is";

    // The clerk's own change of the vehicle, on the order read back, is written: that field alone,
    // and not the order's mileage, which the clerk left as it was.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 车型 = '帕萨特B8', 行驶里程 = '60000' WHERE ID = 1")));  // no version: not seen
    ASSERT_TRUE(form->FileEdit());
    type(QxBox::Engine, QStringLiteral("EA888-2002"));
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 发动机号 FROM pdmcar WHERE ID = 1")), QStringLiteral("EA888-2002"));
    EXPECT_EQ(text(QStringLiteral("SELECT 车型 FROM pdmcar WHERE ID = 1")), QStringLiteral("帕萨特B8"));
    EXPECT_EQ(count(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID = 1")), 60000);
}

// An order on screen since before the vehicle changed elsewhere: its change begins from the vehicle
// as it stands then, so the clerk's change of a field is checked against that, not against what
// the order showed when it was opened.
TEST_P(MasterRowsTest, AnOrderShownBeforeAVehicleChangeWritesAgainstTheVehicleReadAtItsChange)
{
    open(1);
    show();
    changeFrameElsewhere(testDb());
    ASSERT_TRUE(form->FileEdit());
    EXPECT_EQ(box(QxBox::Frame)->Text(), QStringLiteral("VIN-CARD"));
    type(QxBox::Frame, QStringLiteral("VIN-ORDER"));
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 车架号 FROM pdmcar WHERE ID = 1")), QStringLiteral("VIN-ORDER"));
}

// What the other workstation does on its own order of the vehicle 浙A12345, once the clerk's order
// of it is being changed.
enum class Elsewhere { Reading, Model, Frame };

struct ElsewhereCase
{
    const char* name;
    Elsewhere change;
    bool refused;  // the clerk's change of 车架号 meets it
};

const ElsewhereCase ElsewhereCases[] = {
    {"another order's mileage reading", Elsewhere::Reading, false},
    {"another order's 车型", Elsewhere::Model, false},
    {"another order's 车架号", Elsewhere::Frame, true},
};

const QString FrameRefusal = QStringLiteral("车辆「浙A12345」的车架号已被其他窗口或其他用户修改为「VIN-OTHER」，本次修改没有保存。\n"
                                            "是否重新读取该车辆的资料？您修改过的车架号保留不变，再次保存时写入。");

class VehicleWriteBackTest : public MasterRowsTest
{
protected:
    void SetUp() override
    {
        MasterRowsTest::SetUp();
        if (HasFatalFailure())
            return;
        // A later order of 浙A12345 (order 1 is of 2025-03-01), with the reading the vehicle holds.
        ASSERT_TRUE(exec(QStringLiteral(
            "INSERT INTO qxdj (单据ID, progid, sign, status, smark, 维修单号, 车牌ID, 客户ID, 会员ID, 送修日期, 公里数, 维修类型,"
            " 送修人, 联系电话, 性质, 备注, 制单人, 制单日期)"
            " SELECT 2001, progid, sign, status, smark, 'WX202503050009', 车牌ID, 客户ID, 会员ID, '2025-03-05 09:00:00', '90000',"
            " 维修类型, 送修人, 联系电话, 性质, '', 制单人, 制单日期 FROM qxdj WHERE 单据ID = 1")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 行驶里程 = '90000' WHERE ID = 1")));
    }

    void TearDown() override
    {
        closeOther();
        MasterRowsTest::TearDown();
    }

    // The other workstation's order form, on a connection and run of the program of its own, its
    // change of the order begun.
    Qx_Add& otherOrder(qint64 id)
    {
        closeOther();
        otherDb = testDb().openAnother();
        otherSystem = std::make_unique<SystemObject>();
        EXPECT_TRUE(otherSystem->Init(otherDb.get(), programFolder().configFile(), programFolder().path()));
        otherSystem->AppInfo()->setUserName(adminName());
        otherSystem->AppInfo()->setLoginDate(workDate());
        otherSystem->AppInfo()->setAppPath(programFolder().path());
        other = std::make_unique<Qx_Add>();
        EXPECT_TRUE(other->Init(otherSystem.get(), Program, int(id)));
        other->Refresh();
        EXPECT_TRUE(other->FileEdit());
        return *other;
    }

    void closeOther()
    {
        other.reset();
        otherSystem.reset();
        otherDb.reset();
    }

    // A box of the other workstation's form typed into and judged, as its clerk leaves it.
    void typeOther(int index, const QString& typed)
    {
        jqTxt_S* target = other->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(index));
        target->setText(typed);
        target->IsValid();
    }

    // The other workstation's order 2001 saved with the change.
    void changeElsewhere(Elsewhere change)
    {
        otherOrder(2001);
        if (change == Elsewhere::Reading)
            typeOther(QxBox::Mileage, QStringLiteral("91000"));
        else if (change == Elsewhere::Model)
            typeOther(QxBox::Model, QStringLiteral("途观"));
        else
            typeOther(QxBox::Frame, QStringLiteral("VIN-OTHER"));
        EXPECT_TRUE(other->FileSave()) << messages().toStdString();
        closeOther();
    }

    QString vehicle()
    {
        return QStringLiteral("%1|%2|%3")
            .arg(text(QStringLiteral("SELECT 车架号 FROM pdmcar WHERE ID = 1")), text(QStringLiteral("SELECT 车型 FROM pdmcar WHERE ID = 1")),
                 text(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID = 1")));
    }

    std::unique_ptr<Database> otherDb;
    std::unique_ptr<SystemObject> otherSystem;
    std::unique_ptr<Qx_Add> other;
};

// The clerk's order 1 is being changed (车架号, 备注 and a new part line) while the other workstation
// saves its order of the same vehicle. Only a change of the same field refuses the clerk's save; the
// refusal names the vehicle, the field and what the other stored there, keeps everything the clerk
// typed, and its yes takes the
// vehicle as it stands with the clerk's 车架号 kept, which the next save writes.
TEST_P(VehicleWriteBackTest, AChangeElsewhereRefusesOnlyAChangeOfTheSameField)
{
    for (const ElsewhereCase& c : ElsewhereCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 车架号 = 'LSVAA4182E2100001', 车型 = '帕萨特', 行驶里程 = '90000' WHERE ID = 1")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET 公里数 = '90000' WHERE 单据ID = 2001")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdjmx WHERE 单据ID = 1 AND 产品ID = %1").arg(NewPart)));
        open(1);
        show();
        ASSERT_TRUE(form->FileEdit());
        const QString remark = text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID = 1"));
        type(QxBox::Remark, QStringLiteral("客户要求改车架号"));
        type(QxBox::Frame, QStringLiteral("VIN-ORDER"));
        jqGrid* parts = grid(QxLines::Parts);
        typeCell(QxLines::Parts, parts->Rows() - 1, 1, QStringLiteral("SC901"));
        const QStringList lines = column(QxLines::Parts, 1);

        changeElsewhere(c.change);
        const QString expected = QStringLiteral("VIN-ORDER|%1|%2")
                                     .arg(c.change == Elsewhere::Model ? QStringLiteral("途观") : QStringLiteral("帕萨特"),
                                          c.change == Elsewhere::Reading ? QStringLiteral("91000") : QStringLiteral("90000"));
        if (c.refused) {
            for (int time = 0; time < 2; ++time) {
                dialogs.answer(DialogService::No);
                EXPECT_FALSE(form->FileSave());
                EXPECT_EQ(dialogs.last().text, FrameRefusal);
                EXPECT_EQ(vehicle(), QStringLiteral("VIN-OTHER|帕萨特|90000"));
                EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID = 1")), remark);
                EXPECT_EQ(form->state(), CardForm::State::Editing);
            }
            ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 车型 = '迈腾' WHERE ID = 1")));  // yet another change, of another field
            dialogs.answer(DialogService::Yes);
            EXPECT_FALSE(form->FileSave());
            EXPECT_EQ(box(QxBox::Frame)->Text(), QStringLiteral("VIN-ORDER"));
            EXPECT_EQ(box(QxBox::Model)->Text(), QStringLiteral("迈腾")) << "the fields the clerk left read as they stand";
            EXPECT_EQ(box(QxBox::Remark)->Text(), QStringLiteral("客户要求改车架号"));
            EXPECT_EQ(column(QxLines::Parts, 1), lines);
        }
        const qsizetype asked = dialogs.shown().size();
        ASSERT_TRUE(form->FileSave()) << messages().toStdString();
        EXPECT_EQ(dialogs.shown().size(), asked);
        EXPECT_EQ(vehicle(), c.refused ? QStringLiteral("VIN-ORDER|迈腾|90000") : expected);
        EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID = 1")), QStringLiteral("客户要求改车架号"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID = 1 AND 产品ID = %1").arg(NewPart)), 1);
        form.reset();
    }
}

// What the refusal says the other workstation stored in the fields the clerk changed too: each of
// two fields with its value, an emptied one as such, and the owner, whose column holds an id, by
// the name the clerk knows.
TEST_P(VehicleWriteBackTest, TheRefusalSaysWhatTheOtherWorkstationStored)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<int, const char*>> typed;  // box, text
        const char* elsewhere;                           // of the vehicle 浙A12345
        const char* words;
    } cases[] = {
        {"车架号 and 车型", {{QxBox::Frame, "VIN-ORDER"}, {QxBox::Model, "途观"}}, "车架号 = 'VIN-OTHER', 车型 = '迈腾'",
         "车辆「浙A12345」的车架号（现为「VIN-OTHER」）、车型（现为「迈腾」）已被其他窗口或其他用户修改，本次修改没有保存。\n"
         "是否重新读取该车辆的资料？您修改过的车架号、车型保留不变，再次保存时写入。"},
        {"车型 emptied", {{QxBox::Model, "途观"}}, "车型 = ''",
         "车辆「浙A12345」的车型已被其他窗口或其他用户修改为空，本次修改没有保存。\n"
         "是否重新读取该车辆的资料？您修改过的车型保留不变，再次保存时写入。"},
        {"another owner", {{QxBox::Owner, "王五"}}, "往来ID = 2",
         "车辆「浙A12345」的车主已被其他窗口或其他用户修改为「李娜」，本次修改没有保存。\n"
         "是否重新读取该车辆的资料？您修改过的车主保留不变，再次保存时写入。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 车架号 = 'LSVAA4182E2100001', 车型 = '帕萨特', 往来ID = 1 WHERE ID = 1")));
        open(1);
        show();
        ASSERT_TRUE(form->FileEdit());
        for (const auto& [index, typed] : c.typed)
            type(index, QString::fromUtf8(typed));
        ASSERT_EQ(testDb().openAnother()->Command(QStringLiteral("UPDATE pdmcar SET %1, rowver = rowver + 1 WHERE ID = 1")
                                                      .arg(QString::fromUtf8(c.elsewhere)))
                      .Execute(),
                  1);
        dialogs.answer(DialogService::No);
        EXPECT_FALSE(form->FileSave());
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.words));
        form.reset();
    }
}

// The other workstation's statements as its order's save runs them, held uncommitted until the
// clerk's save waits on the vehicle's row (on the server; on the file database they commit first):
// the clerk's 车架号 is written once the other stored only a reading, and refused once the other
// wrote 车架号 too, the row read again after the wait.
TEST_P(VehicleWriteBackTest, ASaveWaitingOnAnotherWorkstationsWriteOfTheVehicleChecksItsRowAfterTheWait)
{
    for (const bool frameToo : {false, true}) {
        SCOPED_TRACE(frameToo ? "the other wrote 车架号" : "the other wrote a reading");
        ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 车架号 = 'LSVAA4182E2100001', 行驶里程 = '90000' WHERE ID = 1")));
        open(1);
        show();
        ASSERT_TRUE(form->FileEdit());
        type(QxBox::Frame, QStringLiteral("VIN-ORDER"));
        const OtherWorkstation::Step otherSave = [frameToo](Database& db) {
            QxVehicle::Shown shown;
            QString error;
            shown.ownerId = 1;
            if (!QxVehicle::storedOf(db, 1, &shown.stored, &shown.storedOwner, &shown.read, &error))
                return error;
            shown.vehicle = shown.stored;
            QxVehicle::Vehicle changed = shown.vehicle;
            if (frameToo)
                changed.frame = QStringLiteral("VIN-OTHER");
            QxVehicle::Conflict conflict;
            if (!QxVehicle::writeBack(db, shown, changed, 1, &conflict, &error) || conflict.stale)
                return QStringLiteral("the other's write-back: ") + error;
            if (db.Command(QStringLiteral("UPDATE qxdj SET 公里数 = '91000' WHERE 单据ID = 2001")).Execute() < 1)
                return db.Errors().Description();
            return QxVehicle::writeReading(db, 1, 2001, QStringLiteral("91000"), &error) ? QString() : error;
        };
        if (frameToo)
            dialogs.answer(DialogService::No);
        const bool saved = afterOtherWorkstation(testDb().settings(), isPg(), otherSave, [this] { return form->FileSave(); });
        EXPECT_EQ(saved, !frameToo) << messages().toStdString();
        EXPECT_EQ(vehicle(), frameToo ? QStringLiteral("VIN-OTHER|帕萨特|91000") : QStringLiteral("VIN-ORDER|帕萨特|91000"));
        if (frameToo) {
            EXPECT_EQ(dialogs.last().text, FrameRefusal);
        }
        form.reset();
    }
}

// The vehicle chosen again in the picker, or its plate typed again, reads the vehicle as it stands
// now: what the clerk changed of it stays, the rest shows the other workstation's change, and the
// save writes the clerk's change without undoing the other's.
TEST_P(VehicleWriteBackTest, ThePlateChosenOrTypedAgainKeepsTheClerksChanges)
{
    for (const bool picked : {true, false}) {
        SCOPED_TRACE(picked ? "chosen in the picker" : "typed again");
        ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 车架号 = 'LSVAA4182E2100001', 车型 = '帕萨特' WHERE ID = 1")));
        open(1);
        show();
        ASSERT_TRUE(form->FileEdit());
        type(QxBox::Model, QStringLiteral("途观"));
        changeElsewhere(Elsewhere::Frame);
        if (picked) {
            dialogs.onModal([this](QWidget*) { picker(QStringLiteral("pdmcar"))->choose({QStringLiteral("浙A12345")}); });
            QTest::mouseClick(box(QxBox::Plate)->findChild<QToolButton*>(), Qt::LeftButton);
        } else {
            type(QxBox::Plate, QStringLiteral("浙A12345"));
            leave(QxBox::Plate);
        }
        EXPECT_EQ(box(QxBox::Model)->Text(), QStringLiteral("途观"));
        EXPECT_EQ(box(QxBox::Frame)->Text(), QStringLiteral("VIN-OTHER"));
        ASSERT_TRUE(form->FileSave()) << messages().toStdString();
        EXPECT_EQ(vehicle(), QStringLiteral("VIN-OTHER|途观|90000"));
        form.reset();
    }
}

// The vehicle holds the reading of its newest order that holds one (by 送修日期): an older order's
// corrected reading leaves it, the newest order's own correction may lower it, and an older order
// becomes the newest with a reading once the later one holds none.
TEST_P(VehicleWriteBackTest, AnOlderOrdersCorrectedReadingNeverSetsTheOdometerBack)
{
    const struct
    {
        const char* name;
        const char* before;  // run first
        qint64 order;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"an older order corrected", "", 1, "56300", "90000"},
        {"the newest order corrected lower", "", 2001, "89000", "89000"},
        {"an older order, the later one holding no reading", "UPDATE qxdj SET 公里数 = '' WHERE 单据ID = 2001", 1, "56400", "56400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.before) {
            ASSERT_TRUE(exec(QString::fromUtf8(c.before)));
        }
        open(c.order);
        show();
        ASSERT_TRUE(form->FileEdit());
        type(QxBox::Mileage, QString::fromUtf8(c.typed));
        ASSERT_TRUE(form->FileSave()) << messages().toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID = 1")), QString::fromUtf8(c.kept));
        EXPECT_EQ(text(QStringLiteral("SELECT 公里数 FROM qxdj WHERE 单据ID = %1").arg(c.order)), QString::fromUtf8(c.typed));
        form.reset();
    }
}

// A newer order's reading stored by another workstation while an older order's corrected reading
// waits on the vehicle's row: the older one, once through the wait, sees the newer order and
// leaves the vehicle at its reading.
TEST_P(VehicleWriteBackTest, AnOlderOrdersReadingThatWaitedOnANewerOnesKeepsTheNewerReading)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET 公里数 = '' WHERE 单据ID = 2001")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 行驶里程 = '56200' WHERE ID = 1")));
    open(1);
    show();
    ASSERT_TRUE(form->FileEdit());
    type(QxBox::Mileage, QStringLiteral("56300"));
    const OtherWorkstation::Step newerReading = [](Database& db) {
        QString error;
        if (db.Command(QStringLiteral("UPDATE qxdj SET 公里数 = '91000' WHERE 单据ID = 2001")).Execute() < 1)
            return db.Errors().Description();
        return QxVehicle::writeReading(db, 1, 2001, QStringLiteral("91000"), &error) ? QString() : error;
    };
    EXPECT_TRUE(afterOtherWorkstation(testDb().settings(), isPg(), newerReading, [this] { return form->FileSave(); }))
        << messages().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID = 1")), QStringLiteral("91000"));
    EXPECT_EQ(text(QStringLiteral("SELECT 公里数 FROM qxdj WHERE 单据ID = 1")), QStringLiteral("56300"));
}

// The vehicle card, which neither shows nor writes the reading, is being changed while another
// workstation's order stores a reading: the card's save goes through. A change of a field the card
// shows (车型) still refuses it.
TEST_P(VehicleWriteBackTest, AVehicleCardIsRefusedForAChangeOfItsFieldsOnly)
{
    // What the order changes besides its reading: none, a field the card does not show, one it does.
    const struct
    {
        const char* what;
        int box;
        const char* value;
        bool refused;
    } cases[] = {{"the order stored a reading", -1, "", false},
                 {"the order changed 发动机号 too", QxBox::Engine, "EA999-0001", false},
                 {"the order changed 车型 too", QxBox::Model, "途观", true}};
    int reading = 91000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET 公里数 = '90000' WHERE 单据ID = 2001")));
        Car card;
        ASSERT_TRUE(card.Init(&system(), VehicleCardProgram, 1));
        card.Refresh();
        ASSERT_EQ(card.GetID(), 1);
        ASSERT_TRUE(card.FileEdit());
        card.box(Car::BoxRemark)->setText(QStringLiteral("卡片备注"));
        otherOrder(2001);
        typeOther(QxBox::Mileage, QString::number(++reading));
        if (c.box >= 0)
            typeOther(c.box, QString::fromUtf8(c.value));
        ASSERT_TRUE(other->FileSave()) << messages().toStdString();
        closeOther();
        if (!c.refused) {
            EXPECT_TRUE(card.FileSave()) << messages().toStdString();
            EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM pdmcar WHERE ID = 1")), QStringLiteral("卡片备注"));
            EXPECT_EQ(text(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID = 1")), QString::number(reading));
        } else {
            dialogs.answer(DialogService::No);
            EXPECT_FALSE(card.FileSave());
            EXPECT_EQ(dialogs.last().text, ChangedText + QStringLiteral("\n是否重新读取该记录？"));
            EXPECT_EQ(text(QStringLiteral("SELECT 车型 FROM pdmcar WHERE ID = 1")), QString::fromUtf8(c.value));
        }
    }
    EXPECT_EQ(text(QStringLiteral("SELECT 发动机号 FROM pdmcar WHERE ID = 1")), QStringLiteral("EA999-0001"));
}

} // namespace

GD_INSTANTIATE_DB_TEST(MasterRowsTest);
GD_INSTANTIATE_DB_TEST(TakenLinesTest);
GD_INSTANTIATE_DB_TEST(VehicleWriteBackTest);
