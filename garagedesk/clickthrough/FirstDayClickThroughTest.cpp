/*
 * Runs one long scenario on an account set without demonstration rows, where the rows one stage
 * leaves are what the next works on. SetUp() puts in the customer, vehicle and products by SQL,
 * and importLists() brings the warehouse and employee part way through, so the same names are
 * refused before it and accepted after it. run() drives a given editor, boxOf() finds the boxes to
 * type in, and value() reads the outcome from the tables. The stages can't be reordered: the
 * requisition is drawn from the order, and the return from the requisition.
 */
#include "ClickThroughFixture.h"

#include "AccountLists.h"
#include "EditorBase.h"
#include "MenuPrograms.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"
#include "oedit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString FirstDayOrderEntryMenu = QStringLiteral("020102");  // 维修委托单录入
const QString FirstDayOrderListMenu = QStringLiteral("020101");   // 维修委托单
const QString FirstDayRequisitionMenu = QStringLiteral("020111"); // 领料单
const QString FirstDayReturnMenu = QStringLiteral("020112");      // 退料单
const QString FirstDayLendingMenu = QStringLiteral("040101");     // 工具借用单
constexpr int FirstDayRequisitionProgram = 500012;
constexpr int FirstDayWarehouseBox = 0;  // 仓库名称 of the stock documents and the tool documents
constexpr int FirstDayPersonBox = 8;     // 领用人 of the requisition

// The tail shared by the expected notices; the checks put the list's name before it, 仓库 or 员工.
const QString FirstDayFilledBy = QStringLiteral("列表为空，请系统管理员用帐套工具导入（--import-lists）。");

// What a shop's administrator imports on its first day, as a spreadsheet saves it.
const char FirstDayShopLists[] = "\xEF\xBB\xBF类型,名称,编号,部门,电话,停用\r\n"
                         "部门,机修车间,,,,\r\n"
                         "仓库,配件仓库,,,,\r\n"
                         "员工,王师傅,E01,机修车间,13800000001,否\r\n"
                         "计量单位,个,01,,,\r\n"
                         "单据性质,正常,01,,,\r\n";

// A shop that made its account set without the demonstration, as the configuration guide tells:
// before its lists are imported the requisition's warehouse picker says whom to ask, and a typed
// warehouse or employee is named as not in the empty list; once imported, a repair order draws its part through a
// requisition, audited, and gives it back through a return, and a tool is lent to an imported
// employee, all through the forms. The customer, vehicle and products are the ones the program's
// own cards write, put in directly.
class FirstDayClickThroughTest : public ClickThroughFixture
{
public:
    // Without demonstration rows the fixed ids 1 and 2 that SetUp() inserts are free.
    bool startsWithDemoData() const override { return false; }

protected:
    void SetUp() override
    {
        // An ASSERT that fails inside the fixture's SetUp() ends that function alone, so its
        // failure has to be asked for here before the database is used.
        ClickThroughFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Rows that are referred to go in first: the vehicle names customer 1, the filter category
        // 1 and the wrench category 2. A statement that inserts no row stops the setup and shows
        // its SQL.
        for (const char* sql : {
                 "INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称) VALUES (1, 1, 'K001', '陈先生')",
                 "INSERT INTO pdmcar (ID, 车牌号, 车型, 车名, 往来ID) VALUES (1, '浙B10001', '轩逸', '日产', 1)",
                 "INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 对应科目编号) VALUES (1, '02', '配件', '5051')",
                 "INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 对应科目编号) VALUES (2, '04', '工具', '5051')",
                 "INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 库存单位, 参考零售价, 是否使用)"
                 " VALUES (1, 1, 'PJ001', '机油滤清器', '个', 45, 1)",
                 "INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 库存单位, 是否使用)"
                 " VALUES (2, 2, 'GJ001', '扭力扳手', '个', 1)",
             })
            ASSERT_GE(db().Command(QString::fromUtf8(sql)).Execute(), 1) << sql << db().Errors().Description().toStdString();
    }

    void importLists()
    {
        const QString path = programFolder().path() + QStringLiteral("/lists.csv");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is opened without text mode, so the byte order mark and the CRLF endings are
        // written unchanged.
        file.write(FirstDayShopLists);
        file.close();
        AccountLists::Counts counts;
        QString error;
        QString detail;
        ASSERT_TRUE(AccountLists::importFile(db(), path, &counts, &error, &detail)) << error.toStdString() << detail.toStdString();
    }

    // Takes its editor as an argument because several pages are open at once, and it must not be
    // null. A refused command is recorded as a failure but doesn't end the test; the caller adds
    // ASSERT_TRUE where later steps depend on it.
    bool run(oedit* editor, const char* key)
    {
        bool done = false;
        const Outcome outcome = click(QString::fromLatin1(key), [&] { done = editor->runCommand(QString::fromLatin1(key)); });
        EXPECT_TRUE(done) << key << ": " << joined(outcome);
        return done;
    }

    QString value(const QString& sql) { return db().Command(sql).Scalar().toString().trimmed(); }

    // Box numbers repeat between forms, so the search starts at one form: index 8 looks for
    // jqTxt(8) below it. Gives null if the form has no such box.
    static jqTxt_S* boxOf(QWidget* form, int index)
    {
        return form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(index));
    }
};

TEST_P(FirstDayClickThroughTest, AShopImportsItsListsThenDrawsReturnsAndLends)
{
    auto* requisitions = qobject_cast<oedit*>(openProgram(FirstDayRequisitionMenu));
    ASSERT_TRUE(requisitions);
    ASSERT_TRUE(run(requisitions, "new"));
    QWidget* form = requisitions->findChild<QWidget*>(QStringLiteral("Ll_S"));
    ASSERT_TRUE(form);
    jqTxt_S* warehouse = boxOf(form, FirstDayWarehouseBox);
    QString notice;
    // Registered before F3 is pressed, as the key press does not return while the picker is open.
    // The notice stays empty when the label is missing or hidden, which fails the comparison
    // below.
    onModal([&](QWidget* picker) {
        auto* label = picker->findChild<QLabel*>(QStringLiteral("lblEmpty"));
        // Read as a clerk reads it: the joiners that keep an option on one line are invisible.
        notice = label && label->isVisibleTo(picker) ? label->text().remove(QChar(0x2060)) : QString();
        picker->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    click(QStringLiteral("仓库 F3"), [&] {
        warehouse->editor()->setFocus();
        QTest::keyClick(warehouse->editor(), Qt::Key_F3);
    });
    EXPECT_EQ(notice, QStringLiteral("仓库") + FirstDayFilledBy);
    // typeInBox() gives the texts of the messages the entry raised, so one string here means one
    // message, and the empty lists further down mean the entry was accepted.
    EXPECT_EQ(typeInBox(warehouse, QStringLiteral("配件仓库")),
              QStringList{QStringLiteral("仓库名称输入有误，请重新输入！\n“配件仓库”不在仓库列表中。\n仓库") + FirstDayFilledBy});
    EXPECT_EQ(warehouse->Text(), QStringLiteral("配件仓库")) << "the typed name was not kept";
    run(requisitions, "cancel");
    // A cell says the same as a box.
    auto* lending = qobject_cast<oedit*>(openProgram(FirstDayLendingMenu));
    ASSERT_TRUE(lending);
    ASSERT_TRUE(run(lending, "new"));
    QWidget* lent = lending->findChild<QWidget*>(QStringLiteral("GJJY_S"));
    ASSERT_TRUE(lent);
    auto* tools = lent->findChild<jqGrid*>(QStringLiteral("jqGrid"));
    ASSERT_TRUE(tools);
    EXPECT_EQ(typeInCell(tools, 1, 1, QStringLiteral("王师傅")),
              QStringList{QStringLiteral("员工编码或姓名输入有误，请重新输入！\n“王师傅”不在员工列表中。\n员工") + FirstDayFilledBy});
    run(lending, "cancel");

    importLists();

    // The order, its one part drawn.
    oedit* entry = openByMenu(FirstDayOrderEntryMenu);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(run(entry, "new"));
    auto* order = qobject_cast<QWidget*>(entry->extendcontrol());
    ASSERT_TRUE(order);
    EXPECT_EQ(typeInBox(boxOf(order, 3), QStringLiteral("浙B10001")), QStringList());
    QTabBar* tabs = order->findChild<jqVSTabCtl*>(QStringLiteral("jqVSTab"))->tabBar();
    // Tabs count from 0, so index 1 is the second one. Its grid has to be on show before anything
    // is typed into it.
    click(QStringLiteral("维修配件"), [&] { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center()); });
    auto* parts = order->findChild<jqGrid*>(QStringLiteral("jqGrid(1)"));
    ASSERT_TRUE(parts && parts->isVisible());
    // Column 1 takes the product code and column 5 the quantity. The 2 typed here is what 已领用数 is
    // checked against later.
    EXPECT_EQ(typeInCell(parts, 1, 1, QStringLiteral("PJ001")), QStringList());
    EXPECT_EQ(typeInCell(parts, 1, 5, QStringLiteral("2")), QStringList());
    ASSERT_TRUE(run(entry, "save"));
    ASSERT_TRUE(run(entry, "check"));
    const QString orderNumber = value(QStringLiteral("SELECT 维修单号 FROM qxdj"));
    ASSERT_EQ(value(QStringLiteral("SELECT smark FROM qxdj")), QStringLiteral("02"));

    // Its requisition, from the order list's 领料, in the imported warehouse, to the imported mechanic.
    EditorBase* list = openProgram(FirstDayOrderListMenu);
    // 领料 works on the selected row, so the order is selected before the command is pressed.
    ASSERT_TRUE(list && selectShown(list, orderNumber).grid);
    press(list, "ll");
    oedit* drawing = programEditor(FirstDayRequisitionProgram);
    ASSERT_TRUE(drawing) << "领料 opened no requisition";
    QWidget* requisition = drawing->findChild<QWidget*>(QStringLiteral("Ll_S"));
    ASSERT_TRUE(requisition);
    // Just the warehouse and the person are typed; the part and its quantity come over from the
    // order.
    EXPECT_EQ(typeInBox(boxOf(requisition, FirstDayWarehouseBox), QStringLiteral("配件仓库")), QStringList());
    EXPECT_EQ(typeInBox(boxOf(requisition, FirstDayPersonBox), QStringLiteral("王师傅")), QStringList());
    ASSERT_TRUE(run(drawing, "save"));
    ASSERT_TRUE(run(drawing, "check"));
    EXPECT_EQ(value(QStringLiteral("SELECT smark FROM jxcdj WHERE progID = 500012")), QStringLiteral("02"));
    // Warehouses are kept in pdmbm with the departments, hence the join on 部门ID. The query can do
    // without a progID because the requisition is still the one document in jxcdj.
    EXPECT_EQ(value(QStringLiteral("SELECT 部门名称 FROM jxcdj JOIN pdmbm ON jxcdj.仓库ID = pdmbm.部门ID")),
              QStringLiteral("配件仓库"));
    EXPECT_EQ(value(QStringLiteral("SELECT 姓名 FROM jxcdj JOIN pdmgy ON jxcdj.业务员ID = pdmgy.雇员ID")), QStringLiteral("王师傅"));
    EXPECT_EQ(value(QStringLiteral("SELECT 姓名 FROM jxcgoodslist JOIN pdmgy ON jxcgoodslist.业务员ID = pdmgy.雇员ID")),
              QStringLiteral("王师傅"));
    EXPECT_EQ(value(QStringLiteral("SELECT 已领用数 FROM qxdjmx")).toDouble(), 2);
    click(QStringLiteral("关闭领料单"), [&] { programWindow(FirstDayRequisitionProgram)->close(); });

    // The part given back through a return of that requisition.
    auto* returns = qobject_cast<oedit*>(openProgram(FirstDayReturnMenu));
    ASSERT_TRUE(returns);
    ASSERT_TRUE(run(returns, "new"));
    QWidget* giveBack = returns->findChild<QWidget*>(QStringLiteral("LlT_S"));
    ASSERT_TRUE(giveBack);
    EXPECT_EQ(typeInBox(boxOf(giveBack, FirstDayWarehouseBox), QStringLiteral("配件仓库")), QStringList());
    // FixedRows() is also the index of the first data row, so having more rows than that means a
    // line is there to tick. The handler is in place before the button opens the picker.
    onModal([](QWidget* picker) {
        auto* lines = picker->findChild<VSFlexGrid*>(QStringLiteral("jqGrid1"));
        ASSERT_TRUE(lines && lines->Rows() > lines->FixedRows()) << "the requisition offers no line";
        lines->setTextMatrix(lines->FixedRows(), 1, QStringLiteral("√"));
        picker->findChild<QWidget*>(QStringLiteral("Cmd(0)"))->setFocus();
        QTest::keyClick(picker->findChild<QWidget*>(QStringLiteral("Cmd(0)")), Qt::Key_Space);
    });
    click(QStringLiteral("选择领用单"), [&] { giveBack->findChild<QPushButton*>(QStringLiteral("btn"))->click(); });
    ASSERT_TRUE(run(returns, "save"));
    ASSERT_TRUE(run(returns, "check"));
    EXPECT_EQ(value(QStringLiteral("SELECT smark FROM jxcdj WHERE progID = 500016")), QStringLiteral("02"));
    // The ticked line goes back in full, as no quantity was typed: 2 drawn - 2 returned = 0.
    EXPECT_EQ(value(QStringLiteral("SELECT 已领用数 FROM qxdjmx")).toDouble(), 0);

    // A tool lent to the imported employee.
    ASSERT_TRUE(openProgram(FirstDayLendingMenu));
    ASSERT_TRUE(run(lending, "new"));
    EXPECT_EQ(typeInBox(boxOf(lent, FirstDayWarehouseBox), QStringLiteral("配件仓库")), QStringList());
    EXPECT_EQ(typeInCell(tools, 1, 1, QStringLiteral("王师傅")), QStringList());
    EXPECT_EQ(typeInCell(tools, 1, 4, QStringLiteral("GJ001")), QStringList());
    EXPECT_EQ(typeInCell(tools, 1, 10, QStringLiteral("1")), QStringList());
    ASSERT_TRUE(run(lending, "save"));
    ASSERT_TRUE(run(lending, "check"));
    // The import gave the employee his id, so he is found by name, while product 2 is the wrench's
    // id fixed in SetUp().
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(库存数量) FROM EQGoodsZzTz JOIN pdmgy ON EQGoodsZzTz.员工ID = pdmgy.雇员ID"
                                   " WHERE pdmgy.姓名 = '王师傅' AND EQGoodsZzTz.产品ID = 2"))
                  .toDouble(),
              1);
}

GD_INSTANTIATE_CLICKTHROUGH(FirstDay, FirstDayClickThroughTest, MenuPrograms::parameters(FirstDayRequisitionMenu));

} // namespace
