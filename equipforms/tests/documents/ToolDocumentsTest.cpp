#include "ToolFormFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QTest>

#include "DialogService.h"
#include "DocumentPeriod.h"
#include "GridCellTyping.h"
#include "PrintData.h"
#include "SchemaBuilder.h"
#include "ToolMenu.h"
#include "ToolMenuItem.h"
#include "TextBoxSetup.h"
#include "ToolPeriod.h"

namespace {

class ToolDocumentsTest : public ToolFormFixture
{
protected:
    // A new opening-balances form whose first line is 王工's wrench, picked as a clerk picks it:
    // the line fills from the ledger, which holds an opening of 3.
    void startWangsWrenchOpening(int rows)
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID, 会计期间, 员工ID, 产品ID, 产品批次, 期初数量) "
                                        "VALUES (1, 202601, 1, 41, '', 3)")));
        open(Opening);
        ASSERT_TRUE(form->FileNew());
        grid()->setRows(rows);
        grid()->SetCell(1, cols().employee, QStringLiteral("王工"), Wang);
        grid()->SetCell(1, cols().product, QStringLiteral("T001"), Wrench);
        emit grid()->CellEdited(-1, 1, cols().product);
    }
};

// Each document saves its own columns: the lending document puts the header warehouse on every
// line, the return document each line's own; scrap and opening balances write no warehouse, the
// opening balances no prices but its two opening quantities; the opening balances stamp the period
// read when the form opened, the others the period as the save reads it.
TEST_P(ToolDocumentsTest, EachDocumentSavesItsOwnColumns)
{
    const struct {
        int program;
        int columns;
        int productColumn;
        const char* header;  // 仓库ID|部门ID|会计期间|总金额|smark|系统
        const char* lines;   // 员工ID|仓库ID|产品ID|数量|单价|金额|实际金额|库存数量|计划数量|会计期间|名称
    } cases[] = {
        {Lending, 15, 4, "7|8|202602|25|01|填单", "1|7|41|2|12.5|25|25|0|0|202602|扳手"},
        {Return, 15, 4, "7|8|202602|25|01|填单", "1|9|41|2|12.5|25|25|0|0|202602|扳手"},
        {Scrap, 12, 2, "0|8|202602|25|01|填单", "1|0|41|2|12.5|25|25|0|0|202602|扳手"},
        {Opening, 12, 2, "0|8|202601|0|01|填单", "1|0|41|2|0|0|0|3|5|202601|扳手"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        setSetting("period", "202601");
        open(c.program);
        EXPECT_EQ(grid()->Cols(), c.columns);
        EXPECT_EQ(cols().product, c.productColumn);
        ASSERT_TRUE(form->FileNew());
        // The period a save reads has moved on since the form opened.
        setSetting("period", "202602");
        if (box(ToolBox::Warehouse))
            setBox(ToolBox::Warehouse, 7, QStringLiteral("工具库"));
        setBox(ToolBox::Department, 8, QStringLiteral("机修车间"));
        setLine(1, 1, 41, QStringLiteral("2"), QStringLiteral("12.5"));
        if (c.program == Return)
            grid()->SetCell(1, cols().warehouse, QStringLiteral("备件库"), 9);
        if (c.program == Opening) {
            grid()->SetCell(1, cols().stock, QStringLiteral("3"));
            grid()->SetCell(1, cols().plan, QStringLiteral("5"));
        }
        grid()->setRows(3);  // a line without a tool is no line
        ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString()
                                      << host.joined("ErrMessage").join(QLatin1Char('|')).toStdString();
        const qint64 id = form->GetID();
        ASSERT_GT(id, 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT 仓库ID,部门ID,会计期间,总金额,smark,系统 FROM eqdj WHERE 单据ID=%1").arg(id)),
                  QStringList{QString::fromUtf8(c.header)});
        EXPECT_EQ(rows(QStringLiteral("SELECT 员工ID,仓库ID,产品ID,数量,单价,金额,实际金额,库存数量,计划数量,会计期间,名称 FROM eqdjmx "
                                      "WHERE 单据ID=%1").arg(id)),
                  QStringList{QString::fromUtf8(c.lines)});
        EXPECT_EQ(number(QStringLiteral("SELECT progID FROM eqdj WHERE 单据ID=%1").arg(id)), c.program);
    }
}

// With "引用数据(&H)" ticked, a new document starts with the header of the one shown (warehouse,
// department, handler, remark, …) under a new number, the work date and the user, without lines
// and without the shown one's audited mark; unticked, it starts empty.
TEST_P(ToolDocumentsTest, TheReferenceBoxStartsANewDocumentWithTheHeaderShown)
{
    for (int program : {Lending, Return, Scrap, Opening}) {
        SCOPED_TRACE(program);
        open(program);
        auto* reference = form->findChild<QCheckBox*>(QStringLiteral("Chk"));
        ASSERT_TRUE(reference);
        ASSERT_TRUE(form->FileNew());
        if (box(ToolBox::Warehouse))
            setBox(ToolBox::Warehouse, 7, QStringLiteral("工具库"));
        setBox(ToolBox::Department, 8, QStringLiteral("机修车间"));
        box(ToolBox::Handler)->setText(QStringLiteral("王工"));
        box(ToolBox::Remark)->setText(QStringLiteral("借给机修车间"));
        box(ToolBox::Date)->setText(QStringLiteral("2026-01-05"));
        // The return's lines carry their own warehouse.
        auto line = [this, program](qint64 employee, qint64 product) {
            setLine(1, employee, product, QStringLiteral("1"));
            if (program == Return)
                grid()->SetCell(1, cols().warehouse, QStringLiteral("备件库"), 9);
        };
        line(1, 41);
        ASSERT_TRUE(form->FileSave()) << host.joined("ErrMessage").join(QLatin1Char('|')).toStdString();
        const QString firstNumber = box(ToolBox::Number)->Text();
        ASSERT_TRUE(exec(QStringLiteral("UPDATE eqdj SET smark='02', 系统='审核' WHERE 单据ID=%1").arg(form->GetID())));
        ASSERT_TRUE(form->Refresh());
        ASSERT_TRUE(form->auditedMarkShown());

        reference->setChecked(true);
        ASSERT_TRUE(form->FileNew());
        EXPECT_EQ(form->GetID(), 0);
        if (box(ToolBox::Warehouse)) {
            EXPECT_EQ(box(ToolBox::Warehouse)->Text(), QStringLiteral("工具库"));
            EXPECT_EQ(box(ToolBox::Warehouse)->Value().toLongLong(), 7);
        }
        EXPECT_EQ(box(ToolBox::Department)->Text(), QStringLiteral("机修车间"));
        EXPECT_EQ(box(ToolBox::Department)->Value().toLongLong(), 8);
        EXPECT_EQ(box(ToolBox::Handler)->Text(), QStringLiteral("王工"));
        EXPECT_EQ(box(ToolBox::Remark)->Text(), QStringLiteral("借给机修车间"));
        EXPECT_FALSE(box(ToolBox::Number)->Text().isEmpty());
        EXPECT_NE(box(ToolBox::Number)->Text(), firstNumber);
        EXPECT_EQ(box(ToolBox::Date)->Text(), QStringLiteral("2026-01-12"));
        EXPECT_LE(ValueConverter::ToId(grid()->CellValue(1, cols().product, false)), 0) << "without lines";
        EXPECT_FALSE(form->auditedMarkShown()) << "a new document is not audited";
        line(2, 42);
        ASSERT_TRUE(form->FileSave()) << host.joined("ErrMessage").join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT 部门ID,本方经手人,备注 FROM eqdj WHERE 单据ID=%1").arg(form->GetID())),
                  QStringList{QStringLiteral("8|王工|借给机修车间")});

        reference->setChecked(false);
        ASSERT_TRUE(form->FileNew());
        EXPECT_EQ(box(ToolBox::Department)->Text(), QString());
        EXPECT_EQ(box(ToolBox::Remark)->Text(), QString());
    }
}

// A save the form refuses (no line, a line without its employee) is told under the application's
// title, not the form's class name.
TEST_P(ToolDocumentsTest, ASaveRefusalIsTitledByTheApplication)
{
    DialogService::setApplicationTitle(QStringLiteral("车间管家"));
    for (int program : {Lending, Return}) {
        SCOPED_TRACE(program);
        open(program);
        ASSERT_TRUE(form->FileNew());
        setBox(ToolBox::Warehouse, 7, QStringLiteral("工具库"));
        EXPECT_FALSE(form->FileSave());
        EXPECT_EQ(host.last("ErrMessage"), (QVariantList{QStringLiteral("表体内无记录，不能保存！"), 2, QStringLiteral("车间管家")}));
    }
    DialogService::setApplicationTitle(QString());
}

// A saved line removed from the grid goes only with the next save; a cancel shows it again.
TEST_P(ToolDocumentsTest, ARemovedLineStaysUntilTheSave)
{
    open(Lending);
    ASSERT_TRUE(form->FileNew());
    setBox(ToolBox::Warehouse, 7, QStringLiteral("工具库"));
    setLine(1, 1, 41, QStringLiteral("1"));
    setLine(2, 2, 42, QStringLiteral("1"));
    ASSERT_TRUE(form->FileSave());
    const qint64 id = form->GetID();
    ASSERT_TRUE(form->FileEdit());
    grid()->setRow(1);
    bool allow = true;
    emit grid()->RowDeleting(0, 1, &allow);
    ASSERT_TRUE(allow);
    ASSERT_TRUE(form->FileCancel());
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM eqdjmx WHERE 单据ID=%1").arg(id)), 2);
    EXPECT_EQ(grid()->CellValue(2, cols().product).toString(), QStringLiteral("T002"));
    ASSERT_TRUE(form->FileEdit());
    allow = true;
    emit grid()->RowDeleting(0, 1, &allow);
    grid()->SetCell(1, cols().product, QString(), QVariant());
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(rows(QStringLiteral("SELECT 产品ID FROM eqdjmx WHERE 单据ID=%1").arg(id)), QStringList{"42"});
}

// An audited document is neither edited, saved nor deleted; the audit test writes nothing, also
// when the user agrees to an earlier open period.
TEST_P(ToolDocumentsTest, AuditedDocumentsAreLockedAndTheAuditTestWritesNothing)
{
    open(Scrap);
    ASSERT_TRUE(form->FileNew());
    box(ToolBox::Date)->setText(QStringLiteral("2025-12-20"));
    setLine(1, 1, 41, QStringLiteral("1"));
    ASSERT_TRUE(form->FileSave());
    const qint64 id = form->GetID();
    dialogs.answer(DialogService::Yes);
    EXPECT_TRUE(form->Check(nullptr));
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("确认审核")));
    EXPECT_EQ(number(QStringLiteral("SELECT 会计期间 FROM eqdj WHERE 单据ID=%1").arg(id)), 202601);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM eqdjmx WHERE 会计期间<>202601")), 0);

    ASSERT_TRUE(exec(QStringLiteral("UPDATE eqdj SET smark='02' WHERE 单据ID=%1").arg(id)));
    EXPECT_FALSE(form->Check(nullptr));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("该单据已经被审核，不能再次审核！请刷新单据"));
    EXPECT_FALSE(form->FileEdit());
    EXPECT_FALSE(form->FileDelete());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("该单据已经被审核，不能删除！"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM eqdj WHERE 单据ID=%1").arg(id)), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM eqdjmx WHERE 单据ID=%1").arg(id)), 1);
    EXPECT_TRUE(form->UnCheck(nullptr));
    EXPECT_EQ(form->Attributes(QStringLiteral("98")), QStringLiteral("check"));
}

// The gate judges the period of the date under the closing day: later than the current period
// and closed periods are refused before anything is asked.
TEST_P(ToolDocumentsTest, ThePeriodGateRefusesLaterAndClosedPeriods)
{
    const struct {
        const char* date;
        int closingDay;
        bool passes;
        int period;
        const char* text;
    } cases[] = {
        {"2026-01-12", 31, true, 202601, nullptr},
        {"2026-02-01", 31, false, 202602, "大于当前会计期间[202601]"},
        {"2025-12-26", 25, true, 202601, nullptr},
        {"2025-09-30", 31, false, 202509, "该会计期间已经进行结帐"},
        {"2025-12-31", 0, true, 202601, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        setSetting("jzdate", QByteArray::number(c.closingDay).constData());
        int period = 0;
        EXPECT_EQ(auditPeriodAllowed(&system(), QString::fromLatin1(c.date), 202601, &period), c.passes);
        EXPECT_EQ(period, c.period);
        if (c.text) {
            EXPECT_TRUE(dialogs.last().text.contains(QString::fromUtf8(c.text))) << dialogs.last().text.toStdString();
        }
    }
}

TEST(ToolPeriodDates, APeriodRunsFromTheDayAfterOneClosingDayToTheNext)
{
    const struct {
        int period;
        int closingDay;
        QDate first;
        QDate last;
    } cases[] = {
        {202403, 25, QDate(2024, 2, 26), QDate(2024, 3, 25)}, {202402, 31, QDate(2024, 1, 30), QDate(2024, 2, 29)},
        {202401, 31, QDate(2024, 1, 1), QDate(2024, 1, 31)},  {202401, 0, QDate(2024, 1, 1), QDate(2024, 1, 31)},
        {202401, 25, QDate(2023, 12, 26), QDate(2024, 1, 25)}, {202312, 31, QDate(2023, 12, 1), QDate(2023, 12, 31)},
    };
    for (const auto& c : cases) {
        QDate first;
        QDate last;
        GetDateKj(c.period, c.closingDay, &first, &last);
        EXPECT_EQ(first, c.first) << c.period << " " << c.closingDay;
        EXPECT_EQ(last, c.last) << c.period << " " << c.closingDay;
    }
}

// The editor's filter array reaches SQL bound: quotes and wildcards typed as a value match only
// themselves, and the "过滤中" mark shows while a filter holds.
TEST_P(ToolDocumentsTest, FiltersBindWhatWasTyped)
{
    open(Lending);
    for (const char* remark : {"GJ-1", "GJ'%_2"}) {
        ASSERT_TRUE(form->FileNew());
        box(ToolBox::Remark)->setText(QString::fromLatin1(remark));
        setBox(ToolBox::Warehouse, 7, QStringLiteral("工具库"));
        setLine(1, 1, 41, QStringLiteral("1"));
        ASSERT_TRUE(form->FileSave()) << host.joined("ErrMessage").join(QLatin1Char('|')).toStdString();
    }
    const auto filter = [](const QString& value) {
        return QVariant(QVariantList{QVariantList{QVariantList{value, QStringLiteral("备注 like")}}, QVariantList{}});
    };
    form->Filter(filter(QStringLiteral("'%_")));
    EXPECT_EQ(box(ToolBox::Remark)->Text(), QStringLiteral("GJ'%_2"));
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("Lab_Filter"))->isVisibleTo(form.get()));
    form->Filter(filter(QStringLiteral("-")));
    EXPECT_EQ(box(ToolBox::Remark)->Text(), QStringLiteral("GJ-1"));
    EXPECT_TRUE(host.joined("ErrMessage").isEmpty()) << host.joined("ErrMessage").join(QLatin1Char('|')).toStdString();
}

// Without the amount right prices and amounts are neither shown, nor kept visible by a saved
// layout, nor printed.
TEST_P(ToolDocumentsTest, PricesNeedTheAmountRight)
{
    for (bool clerk : {false, true}) {
        SCOPED_TRACE(clerk ? "clerk" : "admin");
        if (clerk) {
            ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
        }
        open(Lending);
        ASSERT_TRUE(form->FileNew());
        setLine(1, 1, 41, QStringLiteral("2"), QStringLiteral("12.5"));
        form->DoGetFormStatus();
        EXPECT_EQ(grid()->ColHidden(cols().price), clerk);
        EXPECT_EQ(grid()->ColHidden(cols().amount), clerk);
        EXPECT_EQ(form->amountLabel()->isVisibleTo(form.get()), !clerk);
        form->DoPrint(false);
        QFile file(form->ReturnPrintName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << form->ReturnPrintName().toStdString();
        const QString data = QString::fromUtf8(file.readAll());
        EXPECT_EQ(data.contains(QStringLiteral("单价")), !clerk);
        EXPECT_EQ(data.contains(QStringLiteral("12.5")), !clerk);
        EXPECT_TRUE(data.contains(QStringLiteral("扳手")));
    }
}

// The currency box finds a typed name or code in PDMBZ (bound: a quote is only text), the save
// keeps its id, and a shown document shows the currency's name.
TEST_P(ToolDocumentsTest, TheCurrencyBoxFindsTypedCurrencies)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO PDMBZ (币种ID, 外币代号, 外币名称) VALUES (2, 'USD', '美元')")));
    open(Lending);
    ASSERT_TRUE(form->FileNew());
    EXPECT_EQ(box(ToolBox::Currency)->Text(), QStringLiteral("人民币")) << "the home currency of setting bz";
    const struct {
        const char* typed;
        qint64 id;
        const char* shown;
    } cases[] = {{"USD", 2, "美元"}, {"美元", 2, "美元"}, {"x' or '1'='1", 0, ""}, {"RMB", 1, "人民币"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QVariant value;
        QString display;
        emit box(ToolBox::Currency)->ValidateText(4, QString::fromUtf8(c.typed), QString(), QString(), &value, &display);
        EXPECT_EQ(ValueConverter::ToId(value), c.id);
        EXPECT_EQ(display, QString::fromUtf8(c.shown));
    }
    // Typed into the box: the box shows the currency's name.
    auto* edit = box(ToolBox::Currency)->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("USD"));
    EXPECT_TRUE(box(ToolBox::Currency)->IsValid());
    EXPECT_EQ(box(ToolBox::Currency)->Text(), QStringLiteral("美元"));
    EXPECT_EQ(ValueConverter::ToId(box(ToolBox::Currency)->Value()), 2);
    setBox(ToolBox::Warehouse, 7, QStringLiteral("工具库"));
    setLine(1, 1, 41, QStringLiteral("1"));
    ASSERT_TRUE(form->FileSave()) << host.joined("ErrMessage").join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT 币种ID FROM eqdj WHERE 单据ID=%1").arg(form->GetID())), 2);
    open(Lending, form->GetID());
    EXPECT_EQ(box(ToolBox::Currency)->Text(), QStringLiteral("美元"));
    EXPECT_EQ(ValueConverter::ToId(box(ToolBox::Currency)->Value()), 2);
}

// A tool put on a line without a warehouse brings the tool's default warehouse where the lines
// show their own (the return) and the header's where they do not (the lending), and its default
// location; the header's warehouse chosen later goes to the lines.
TEST_P(ToolDocumentsTest, ATypedToolTakesItsDefaultWarehouseAndLocation)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmbm SET 组织类型=2 WHERE 部门ID IN (7, 9)")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcpml SET 缺省部门ID=9, 缺省货位=' A-01 ' WHERE 产品ID=41")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_accinformation SET item_value='1' WHERE system_code='st' AND item_code='warehouse'")));
    const struct {
        int program;
        const char* warehouse;
    } cases[] = {{Return, "备件库"}, {Lending, "工具库"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        open(c.program);
        ASSERT_TRUE(form->FileNew());
        setBox(ToolBox::Warehouse, 7, QStringLiteral("工具库"));
        grid()->setRows(3);
        grid()->SetCell(1, cols().product, QStringLiteral("T001"), 41);
        emit grid()->CellEdited(-1, 1, cols().product);
        EXPECT_EQ(grid()->CellValue(1, cols().warehouse).toString(), QString::fromUtf8(c.warehouse));
        EXPECT_EQ(grid()->CellValue(1, cols().location).toString(), QStringLiteral("A-01"));
        EXPECT_EQ(grid()->CellValue(1, cols().name).toString(), QStringLiteral("扳手"));
    }
    // The lending document's lines follow the header's warehouse, whatever they had.
    QString text = QStringLiteral("备件库");
    QVariant value = 9;
    emit box(ToolBox::Warehouse)->HelpRequest(0, QVariant(), QVariant(), &text, &value);
    EXPECT_EQ(grid()->CellValue(1, cols().warehouse, false).toLongLong(), 9);
    EXPECT_EQ(grid()->CellValue(2, cols().warehouse, false).toLongLong(), 9);
}

// A quantity or price whose product the line cannot hold as an amount is refused in the cell; the
// line keeps its numbers and its amount.
TEST_P(ToolDocumentsTest, AQuantityTimesPriceBeyondAnAmountIsRefused)
{
    open(Lending);
    ASSERT_TRUE(form->FileNew());
    setLine(1, 1, 41, QStringLiteral("2"), QStringLiteral("35"));
    auto typeCell = [this](int row, int col, const QString& text) {
        typeIntoCell(*grid(), row, col, text);
        grid()->Grid()->setFocus();
    };
    typeCell(1, cols().price, QStringLiteral("50000000000"));  // times 2: past the largest amount
    EXPECT_EQ(grid()->CellValue(1, cols().price).toString(), QStringLiteral("35"));
    typeCell(1, cols().price, QStringLiteral("30000000000"));
    EXPECT_EQ(grid()->Amount(1, cols().amount), Money::parse(QStringLiteral("60000000000")).value());
    typeCell(1, cols().quantity, QStringLiteral("4"));
    EXPECT_EQ(dialogs.texts().filter(QStringLiteral("输入的数字有误")).size(), 2) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(grid()->CellValue(1, cols().quantity).toString(), QStringLiteral("2"));
    EXPECT_EQ(grid()->Amount(1, cols().amount), Money::parse(QStringLiteral("60000000000")).value());
    typeCell(1, cols().quantity, QStringLiteral("3"));
    EXPECT_EQ(grid()->Amount(1, cols().amount), Money::parse(QStringLiteral("90000000000")).value());
}

// Tools lent, given back or scrapped are counted from zero up: a quantity below zero is refused in
// the cell with its wrong-input text, and one put into a line by code is refused by the save. The
// opening balances' 调整数 corrects a holding either way, but the new holding it gives is no less
// than nothing.
TEST_P(ToolDocumentsTest, AQuantityBelowZeroIsRefusedWhereToolsChangeHands)
{
    const QString refused = QStringLiteral("数量输入的数字有误，请重新输入！");
    for (int program : {Lending, Return, Scrap}) {
        SCOPED_TRACE(program);
        open(program);
        ASSERT_TRUE(form->FileNew());
        setLine(1, Wang, Wrench, QStringLiteral("2"));
        qsizetype before = dialogs.texts().size();
        typeIntoCell(*grid(), 1, cols().quantity, QStringLiteral("-2"));
        EXPECT_EQ(dialogs.texts().mid(before), QStringList{refused});
        EXPECT_EQ(grid()->CellValue(1, cols().quantity).toString(), QStringLiteral("2"));
        grid()->Grid()->setFocus();
        grid()->SetCell(1, cols().quantity, QStringLiteral("-2"));
        before = dialogs.texts().size();
        EXPECT_FALSE(form->FileSave());
        EXPECT_EQ(dialogs.texts().mid(before), QStringList{refused});
    }
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM eqdjmx WHERE 数量<0")), 0);

    startWangsWrenchOpening(2);
    ASSERT_FALSE(HasFatalFailure());
    typeIntoCell(*grid(), 1, cols().quantity, QStringLiteral("-5"));
    EXPECT_EQ(grid()->CellValue(1, cols().plan).toString(), QStringLiteral("-2"));
    const qsizetype before = dialogs.texts().size();
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.texts().mid(before), QStringList{QStringLiteral("现期初数输入的数字有误，请重新输入！")});
}

// The opening balances' lines: an employee's tool brings the ledger's opening quantity of the
// period the form started with; 现期初数 and 调整数 follow each other; emptying the tool code
// empties the line's numbers with it, the difference included, and the total follows.
TEST_P(ToolDocumentsTest, OpeningBalanceLinesFollowTheLedgerAndEmptyWithTheirTool)
{
    startWangsWrenchOpening(3);
    ASSERT_FALSE(HasFatalFailure());
    // 物品名称|原期初数|现期初数|调整数, and the total shown.
    auto line = [this] {
        QStringList cells;
        for (int col : {cols().name, cols().stock, cols().plan, cols().quantity})
            cells << grid()->CellValue(1, col).toString();
        return cells.join(QLatin1Char('|')) + QLatin1Char(' ') + form->findChild<QLabel*>(QStringLiteral("lblSl"))->text();
    };
    EXPECT_EQ(line(), QStringLiteral("扳手|3|| 0.00"));
    typeIntoCell(*grid(), 1, cols().plan, QStringLiteral("5"));
    EXPECT_EQ(line(), QStringLiteral("扳手|3|5|2 2.00"));
    typeIntoCell(*grid(), 1, cols().quantity, QStringLiteral("-1"));
    EXPECT_EQ(line(), QStringLiteral("扳手|3|2|-1 -1.00"));
    typeIntoCell(*grid(), 1, cols().product, QString());
    EXPECT_EQ(grid()->CellValue(1, cols().product).toString(), QString());
    EXPECT_EQ(line(), QStringLiteral("||| 0.00"));
}

// The tool documents word in their own way an edit with nothing shown, a save, the delete's
// question and the lookup boxes' complaints; a number the numbering service keeps stops the delete
// without a word. The totals bar shows the figures with the decimals of the settings, and the
// print data go to selfPrint/<program>.txt.
TEST_P(ToolDocumentsTest, TheDocumentsSpeakInTheirOwnWords)
{
    open(Lending);
    ASSERT_EQ(form->GetID(), 0);
    EXPECT_FALSE(form->FileEdit());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择具体的单据"));
    EXPECT_EQ(dialogs.last().title, DialogService::applicationTitle()) << "the program's title, not the form's name";
    for (int index : {ToolBox::Warehouse, ToolBox::Department, ToolBox::Nature, ToolBox::Handler})
        EXPECT_EQ(box(index)->Setup()->ErrorMessage(), box(index)->Caption().trimmed() + QStringLiteral("输入有误，请重新输入！"));

    ASSERT_TRUE(form->FileNew());
    setBox(ToolBox::Warehouse, 7, QStringLiteral("工具库"));
    setLine(1, 1, 41, QStringLiteral("2"), QStringLiteral("12.5"));
    setLine(2, 2, 42, QStringLiteral("1"), QStringLiteral("300"));
    emit grid()->CellEdited(-1, 2, cols().quantity);
    auto shown = [this](const char* name) { return form->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(shown("lblJe"), QStringLiteral("325.00"));
    EXPECT_EQ(shown("lblSl"), QStringLiteral("3.00"));
    EXPECT_EQ(shown("lblDx"), QStringLiteral("叁佰贰拾伍元整"));
    host.clear();
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(host.last("Message"), QVariantList{QStringLiteral("保存单据成功!")});
    const qint64 id = form->GetID();

    form->DoPrint(false);
    EXPECT_EQ(form->ReturnPrintName(), programFolder().path() + QStringLiteral("/selfPrint/%1.txt").arg(Lending));

    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE xt_numbercounter RENAME TO xt_numbercounter_gone")));
    dialogs.answer(DialogService::Yes);
    const qsizetype before = dialogs.shown().size();
    EXPECT_FALSE(form->FileDelete());
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE xt_numbercounter_gone RENAME TO xt_numbercounter")));
    EXPECT_EQ(dialogs.texts().mid(before), QStringList{QStringLiteral("是否删除当前记录:")});
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM eqdj WHERE 单据ID=%1").arg(id)), 1);
}

// The print data: the totals, a field per box under its caption, and every grid column (hidden
// ones too) from the title row to the last line before the first one without a tool.
TEST_P(ToolDocumentsTest, ThePrintDataHoldTheBoxesAndTheLinesUpToTheFirstEmptyOne)
{
    open(Lending);
    ASSERT_TRUE(form->FileNew());
    setBox(ToolBox::Warehouse, 7, QStringLiteral("工具库"));
    setBox(ToolBox::Remark, QString(), QStringLiteral("月初借出"));
    setLine(1, 1, 41, QStringLiteral("2"), QStringLiteral("12.5"));
    setLine(2, 2, 42, QStringLiteral("1"), QStringLiteral("100"));
    grid()->SetCell(2, cols().batch, QStringLiteral("B7"));
    setLine(4, 1, 42, QStringLiteral("9"));  // after an empty line: not printed
    emit grid()->CellEdited(-1, 2, cols().quantity);
    form->DoPrint(false);
    PrintData data;
    ASSERT_TRUE(data.LoadFromFile(form->ReturnPrintName())) << form->ReturnPrintName().toStdString();
    const PrintPage* page = data.page(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->field(QStringLiteral("备注")), QStringLiteral("月初借出"));
    EXPECT_EQ(page->field(QStringLiteral("借出仓库")), QStringLiteral("工具库"));
    EXPECT_EQ(page->field(QStringLiteral("金额小写")), QStringLiteral("125"));
    EXPECT_EQ(page->field(QStringLiteral("金额大写")), QStringLiteral("壹佰贰拾伍元整"));
    EXPECT_TRUE(page->fieldNames().contains(QStringLiteral("经 手 人")));
    const PrintTable* table = page->Table(QStringLiteral("jqGrid"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columns(), 15);
    EXPECT_EQ(table->rows(), 3) << "the title row and two lines";
    EXPECT_EQ(table->cell(cols().batch, 2), QStringLiteral("B7")) << "a hidden column is printed";
    EXPECT_EQ(table->cell(cols().product, 0).trimmed(), QStringLiteral("物品编码"));
}

GD_INSTANTIATE_DB_TEST(ToolDocumentsTest);

} // namespace

namespace {

class ToolDemoTest : public ToolFormFixture
{
};

// The demonstration set: the audited lending shows with its two lines and its mark, the return
// is still open, and the tool store is a warehouse.
TEST_P(ToolDemoTest, TheDemoLendingAndReturnShow)
{
    for (const char* table : {"pdmgy", "pdmbm", "pdmcpml"})
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
    SchemaBuilder builder(db());
    ASSERT_TRUE(builder.applyDemo()) << builder.lastError().toStdString();
    open(Lending, 1);
    EXPECT_EQ(form->GetID(), 1);
    EXPECT_TRUE(form->CheckStatus(QString()));
    EXPECT_EQ(grid()->CellValue(1, cols().product).toString(), QStringLiteral("GJ001"));
    EXPECT_EQ(grid()->CellValue(2, cols().employee).toString(), QStringLiteral("赵建国"));
    EXPECT_EQ(form->quantityTotalText(), QStringLiteral("3.00"));
    open(Return, 2);
    EXPECT_EQ(form->GetID(), 2);
    EXPECT_FALSE(form->CheckStatus(QString()));
    EXPECT_EQ(number(QStringLiteral("SELECT 组织类型 FROM pdmbm WHERE 部门ID=3")), 2);
}

GD_INSTANTIATE_DB_TEST(ToolDemoTest);

} // namespace

namespace {

class ToolDisplayTest : public ToolFormFixture
{
};

// The tools menu narrows the documents browsed to the unaudited or the audited ones; the list is
// the period window of setting befmonth, or the one document the form was opened on.
TEST_P(ToolDisplayTest, TheDisplayChoiceAndThePeriodWindowNarrowTheDocuments)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO eqdj (单据ID, progID, 单据编号, smark, 会计期间) VALUES (1, 320020, 'A1', '02', 202601), "
                                    "(2, 320020, 'A2', '01', 202601), (3, 320020, 'A3', '01', 202509), (4, 320021, 'B1', '01', 202601)")));
    setSetting("befmonth", "3");
    open(Lending);
    EXPECT_EQ(form->GetID(), 2) << "the last document of the window";
    form->Action(QStringLiteral("display02"));
    EXPECT_EQ(form->GetID(), 1);
    std::unique_ptr<ToolMenu> menu(form->Tools());
    ToolMenuItem* display = menu->Item(QStringLiteral("display"));
    ASSERT_TRUE(display);
    EXPECT_TRUE(display->SubItems()->Item(QStringLiteral("display02"))->Checked());
    form->Action(QStringLiteral("display01"));
    EXPECT_EQ(form->GetID(), 2);
    EXPECT_TRUE(form->RecordTop());
    EXPECT_EQ(form->GetID(), 2) << "202509 lies outside the window of three periods";
    open(Lending, 3);
    EXPECT_EQ(form->GetID(), 3) << "opened on a document, the form shows it";
    EXPECT_TRUE(form->RecordNext());
    EXPECT_EQ(form->GetID(), 2) << "and its next move leaves it for the window";
    EXPECT_TRUE(form->RecordTop());
    EXPECT_EQ(form->GetID(), 1);
}

// A change of state (the editor's word after an audit run) shows the document that took it again,
// as it now stands, where the form showed the last document of its program; under a display choice
// that no longer shows it, the next document of the choice, counted among the documents the choice
// now shows.
TEST_P(ToolDisplayTest, AChangeOfStateShowsTheDocumentAgainUnlessTheChoiceLeftItOut)
{
    const auto position = [this] {
        const auto* label = form->findChild<QLabel*>(QStringLiteral("lblRecord"));
        return label ? label->text() : QString();
    };
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO eqdj (单据ID, progID, 单据编号, smark, 会计期间) VALUES (1, 320020, 'A1', '01', 202601), "
                                    "(2, 320020, 'A2', '01', 202601), (3, 320020, 'A3', '01', 202601)")));
    open(Lending);
    ASSERT_TRUE(form->RecordTop());
    ASSERT_TRUE(exec(QStringLiteral("UPDATE eqdj SET smark='02' WHERE 单据ID=1")));
    EXPECT_TRUE(form->DoSetStatus(QStringLiteral("change"), true));
    EXPECT_EQ(form->GetID(), 1);
    EXPECT_TRUE(form->CheckStatus(QString()));

    form->Action(QStringLiteral("display01"));
    ASSERT_TRUE(form->RecordTop());
    ASSERT_EQ(form->GetID(), 2);
    EXPECT_EQ(position(), QStringLiteral("记录：1/2"));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE eqdj SET smark='02' WHERE 单据ID=2")));
    EXPECT_TRUE(form->DoSetStatus(QStringLiteral("change"), true));
    EXPECT_EQ(form->GetID(), 3);
    EXPECT_EQ(position(), QStringLiteral("记录：1/1"));
    EXPECT_FALSE(form->CheckStatus(QString()));
}

GD_INSTANTIATE_DB_TEST(ToolDisplayTest);

} // namespace
