#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "CatalogueFixture.h"
#include "Cpml_S.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "OtherWorkstation.h"
#include "VSFlexGrid.h"
#include "cTreeView.h"
#include "frmSelCpLb.h"
#include "jqTxt_S.h"

// The product list on program 200019, whose card is 200020 (option mxprogid).
class Cpml_STest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        if (HasFatalFailure())
            return;
        list = std::make_unique<Cpml_S>();
        ASSERT_TRUE(list->Init(&system(), 200019, 0));
        ASSERT_TRUE(list->Refresh());
        QObject::connect(list.get(), &Cpml_S::ErrMessage,
                         [this](const QString& t, int level, const QString& title) { events << raised(t, level, title); });
    }
    void TearDown() override
    {
        list.reset();
        CatalogueFixture::TearDown();
    }

    void show(const QString& key)
    {
        QTreeWidgetItem* node = list->treeView()->nodeByKey(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        list->tree()->setCurrentItem(node);
        list->treeView()->ReSelectItem(node);
    }
    QString codes() const
    {
        QStringList shown;
        for (int row = 1; row < list->grid()->Rows(); ++row)
            shown << list->grid()->TextMatrix(row, Cpml_S::ColCode);
        return shown.join(QLatin1Char(' '));
    }
    int rowOf(const QString& code) const
    {
        for (int row = 1; row < list->grid()->Rows(); ++row) {
            if (list->grid()->TextMatrix(row, Cpml_S::ColCode) == code)
                return row;
        }
        return -1;
    }

    std::unique_ptr<Cpml_S> list;
    QStringList events;
};

// The root stands for no category: the list opens on the first category's products, not on an
// empty grid.
TEST_P(Cpml_STest, OpensOnTheFirstCategorysProducts)
{
    ASSERT_NE(list->tree()->currentItem(), nullptr);
    EXPECT_EQ(list->tree()->currentItem()->data(0, cTreeView::KeyRole).toString(), QStringLiteral("k01"));
    EXPECT_EQ(codes(), QStringLiteral("P001 P002 P003"));
    EXPECT_EQ(list->findChild<QLabel*>(QStringLiteral("lblcount"))->text(), QStringLiteral("共3条记录"));
}

TEST_P(Cpml_STest, ACategoryListsItsProductsAndThoseBelowItWithTheTitlesOfItsKind)
{
    EXPECT_EQ(list->cardProgram(), 200020);
    show(QStringLiteral("k01"));
    EXPECT_EQ(codes(), QStringLiteral("P001 P002 P003"));
    EXPECT_EQ(list->grid()->TextMatrix(1, Cpml_S::ColTick), QString());
    EXPECT_EQ(list->grid()->TextMatrix(1, Cpml_S::ColId), QStringLiteral("11"));
    EXPECT_EQ(list->grid()->TextMatrix(0, Cpml_S::ColCode), QStringLiteral("配件编码"));
    show(QStringLiteral("k02"));
    EXPECT_EQ(codes(), QStringLiteral("X001"));
    EXPECT_EQ(list->grid()->TextMatrix(0, Cpml_S::ColCode), QStringLiteral("项目编码"));
    EXPECT_EQ(list->grid()->TextMatrix(0, Cpml_S::ColPrice), QStringLiteral("修理费"));
    EXPECT_FALSE(list->grid()->ColHidden(Cpml_S::ColRate));
    show(QStringLiteral("k"));
    EXPECT_EQ(codes(), QString());
    EXPECT_EQ(list->GetID(), 1);
}

// A filtering search for a text no product holds, however long or odd, shows no product and no
// statement error: the file database takes no LIKE pattern past 50 000 bytes.
TEST_P(Cpml_STest, HostileSearchTextsFindNothingWithoutAnError)
{
    const QString texts[] = {QString(80000, u'x'), QString(20000, u'火'), QStringLiteral("P0") + QChar(0)};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.size());
        list->search(text, true);
        int shown = 0;
        for (int row = 1; row < list->grid()->Rows(); ++row)
            shown += list->grid()->RowHidden(row) ? 0 : 1;
        EXPECT_EQ(shown, 0);
        EXPECT_TRUE(events.isEmpty()) << events.join(u'|').left(300).toStdString();
        EXPECT_TRUE(dialogs().texts().isEmpty());
        list->search(QString(), true);
        EXPECT_EQ(codes(), QStringLiteral("P001 P002 P003"));
    }
}

// The product messages of any sender: an added product of the shown category comes in, one of
// another category does not; a change refills its row, a delete removes it. Other records' messages
// carry the same numbers with their own ids: a row is never added twice, nor removed while its
// product is there.
TEST_P(Cpml_STest, TheCardsMessagesKeepTheRows)
{
    show(QStringLiteral("k0101"));
    ASSERT_EQ(codes(), QStringLiteral("P001 P003"));
    addProduct(17, 2, QStringLiteral("P005"), QStringLiteral("空气滤芯"), QStringLiteral("KQLX"));
    addProduct(18, 3, QStringLiteral("P006"), QStringLiteral("刹车盘"), QStringLiteral("SCP2"));
    list->PostMessage(200020, FormMessageDocument, QStringLiteral("18"), QVariant());
    EXPECT_EQ(codes(), QStringLiteral("P001 P003"));
    list->PostMessage(300001, FormMessageDocument, QStringLiteral("17"), QVariant());
    ASSERT_NE(rowOf(QStringLiteral("P005")), -1);
    EXPECT_EQ(list->grid()->TextMatrix(rowOf(QStringLiteral("P005")), Cpml_S::ColTick), QString());
    EXPECT_EQ(list->grid()->TextMatrix(rowOf(QStringLiteral("P005")), Cpml_S::ColId), QStringLiteral("17"));
    const QString listed = codes();
    list->PostMessage(500005, FormMessageDocument, QStringLiteral("17"), 2);
    EXPECT_EQ(codes(), listed) << "a repair order of the same id adds no second row";

    exec(QStringLiteral("UPDATE pdmcpml SET 物品名称='机油滤清器' WHERE 产品ID=11"));
    list->PostMessage(300001, FormMessageRecordChanged, QStringLiteral("11"), QVariant());
    EXPECT_EQ(list->grid()->TextMatrix(rowOf(QStringLiteral("P001")), Cpml_S::ColName), QStringLiteral("机油滤清器"));
    list->PostMessage(200017, FormMessageRecordDeleted, QStringLiteral("13"), QVariant());
    EXPECT_NE(rowOf(QStringLiteral("P003")), -1) << "a vehicle of the same id is gone, the product is not";
    exec(QStringLiteral("DELETE FROM pdmcpml WHERE 产品ID=13"));
    list->PostMessage(300001, FormMessageRecordDeleted, QStringLiteral("13"), QVariant());
    EXPECT_EQ(rowOf(QStringLiteral("P003")), -1);
}

// A product in the stock ledger is deleted only after two Yes, with its prices, pictures and
// extension row, and the forced delete names the user; a failing step takes nothing.
TEST_P(Cpml_STest, DeletingAProductRefusesTheLedgersUseAndTakesItsRowsInOneTransaction)
{
    exec(QStringLiteral("INSERT INTO jxcgoodszztz (会计期间, 产品ID, 库存数量) VALUES (202401, 11, 5)"));
    exec(QStringLiteral("INSERT INTO PDMCPMLB (产品ID, 最高采购价) VALUES (11, 30)"));
    exec(QStringLiteral("INSERT INTO pubattach (progID, ID, style, fileName) VALUES (200020, 11, 1, 'a.png')"));
    exec(QStringLiteral("INSERT INTO pubWLPrice (往来ID, 产品ID) VALUES (1, 11)"));
    show(QStringLiteral("k0101"));
    list->grid()->setRow(rowOf(QStringLiteral("P001")));

    EXPECT_FALSE(list->FileDelete());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("该物品已经被物料总帐使用，不能删除!"));
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcpml where 产品ID=11")), 1);
    exec(QStringLiteral("DELETE FROM jxcgoodszztz WHERE 产品ID=11"));

    dialogs().answer(DialogService::No);
    EXPECT_FALSE(list->FileDelete());
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcpml where 产品ID=11")), 1);

    refuseWrites(QStringLiteral("pdmcpml"), QStringLiteral("DELETE"));
    dialogs().answer(DialogService::Yes);
    EXPECT_FALSE(list->FileDelete());
    EXPECT_TRUE(events.last().startsWith(QStringLiteral("删除数据时出错："))) << events.last().toStdString();
    EXPECT_EQ(number(QStringLiteral("select count(*) from pubWLPrice where 产品ID=11")), 1);
    EXPECT_EQ(number(QStringLiteral("select count(*) from pubattach where ID=11")), 1);
    EXPECT_FALSE(db().InTransaction());

    allowWrites(QStringLiteral("pdmcpml"));
    events.clear();
    dialogs().answer(DialogService::Yes);
    EXPECT_TRUE(list->FileDelete());
    for (const char* table : {"pdmcpml", "PDMCPMLB", "pubWLPrice"})
        EXPECT_EQ(number(QStringLiteral("select count(*) from %1 where 产品ID=11").arg(QString::fromLatin1(table))), 0) << table;
    EXPECT_EQ(number(QStringLiteral("select count(*) from pubattach where ID=11")), 0);
    EXPECT_EQ(rowOf(QStringLiteral("P001")), -1);
}

// The warnings before a product of a bill of materials goes: the warning, two line breaks and the
// question; for a component the list of the products that use it stands between them, each on a
// line of its own. A product of the stock ledger is not asked about: it stays.
TEST_P(Cpml_STest, TheDeleteWarningsBreakTheirLinesAsTheyAreGiven)
{
    exec(QStringLiteral("INSERT INTO PdmBom (BomID, 产品ID) VALUES (1, 11), (2, 14)"));
    exec(QStringLiteral("INSERT INTO PdmBommx (bomID, 配件ID) VALUES (1, 12), (2, 12)"));
    exec(QStringLiteral("INSERT INTO jxcgoodszztz (会计期间, 产品ID, 库存数量) VALUES (202401, 16, 5)"));
    const QString asked = QStringLiteral("确认删除？");
    const struct {
        const char* node;
        const char* code;
        QString question;
        QString title;
    } rows[] = {
        {"k0101", "P001", QStringLiteral("在物料清单（BOM）的组成中，已经有该产品的BOM结构，删除后可能引起错误！\n\n确认删除此记录？"),
         asked},
        {"k0102", "P002",
         QStringLiteral("在物料清单（BOM）的组成中，已经有产品使用了该物料，删除后可能引起BOM混乱！\n\n使用产品：\n"
                        "    P001 机油滤芯\n    X001 更换机油\n\n确认删除此记录？"),
         asked},
        {"k0401", "P004", QStringLiteral("该物品已经被物料总帐使用，不能删除!"), QStringLiteral("提示:")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        show(QString::fromLatin1(row.node));
        list->grid()->setRow(rowOf(QString::fromLatin1(row.code)));
        if (row.title == asked)
            dialogs().answer(DialogService::No);
        EXPECT_FALSE(list->FileDelete());
        ASSERT_FALSE(dialogs().shown().isEmpty());
        EXPECT_EQ(dialogs().last().text, row.question);
        EXPECT_EQ(dialogs().last().title, row.title);
    }
}

// Moving ticked products needs the card's right to edit products and moves all of them or none.
TEST_P(Cpml_STest, TickedProductsMoveToTheChosenCategoryAllOrNone)
{
    show(QStringLiteral("k01"));
    list->changeCategory();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("请选择要更换产品类别的产品!"));
    list->toggleTick(rowOf(QStringLiteral("P001")));
    list->toggleTick(rowOf(QStringLiteral("P003")));
    list->toggleTick(rowOf(QStringLiteral("P002")));
    list->toggleTick(rowOf(QStringLiteral("P002")));

    ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
    list->changeCategory();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("没有修改产品的权限！"));
    ASSERT_TRUE(signIn(adminName(), adminPassword()));

    auto choose = [this](qint64 category) {
        dialogs().onModal([category](QWidget* w) {
            auto* dialog = qobject_cast<frmSelCpLb*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->box()->setValue(category);
            dialog->box()->setText(QStringLiteral("制动"));
            dialog->confirmButton()->click();
        });
    };
    refuseWrites(QStringLiteral("pdmcpml"), QStringLiteral("UPDATE"));
    choose(3);
    list->changeCategory();
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcpml where 产品类别ID=2")), 2);
    EXPECT_FALSE(db().InTransaction());

    allowWrites(QStringLiteral("pdmcpml"));
    choose(3);
    list->changeCategory();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("修改产品类别成功!"));
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcpml where 产品类别ID=3")), 3);
    EXPECT_EQ(codes(), QStringLiteral("P001 P002 P003")) << "a category below the shown one keeps them listed";
}

// Deleting the last category below a parent hands its products to the parent, a leaf again.
TEST_P(Cpml_STest, TheLastChildsProductsGoToItsParent)
{
    exec(QStringLiteral("DELETE FROM pdmcpml WHERE 产品类别ID=2"));
    show(QStringLiteral("k0101"));
    dialogs().answer(DialogService::Yes);
    EXPECT_TRUE(list->runTreeMenu(QStringLiteral("mnuDelete")));
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcplb where 类别ID=2")), 0);
    EXPECT_EQ(number(QStringLiteral("select 是否明细 from pdmcplb where 类别ID=1")), 0);

    show(QStringLiteral("k0102"));
    dialogs().answer(DialogService::Yes).answer(DialogService::Yes);
    EXPECT_TRUE(list->runTreeMenu(QStringLiteral("mnuDelete")));
    EXPECT_EQ(number(QStringLiteral("select 产品类别ID from pdmcpml where 产品ID=12")), 1);
    EXPECT_EQ(number(QStringLiteral("select 是否明细 from pdmcplb where 类别ID=1")), 1);
    EXPECT_EQ(list->treeView()->nodeByKey(QStringLiteral("k0102")), nullptr);
}

// A product that a document uses stays, before any question; the box names the kind of document.
TEST_P(Cpml_STest, AProductADocumentUsesStaysAndTheBoxNamesTheDocument)
{
    exec(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 实际金额) VALUES (1, 1, 1, 11, 1, 420)"));
    show(QStringLiteral("k0101"));
    list->grid()->setRow(rowOf(QStringLiteral("P001")));
    EXPECT_FALSE(list->FileDelete());
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("该物品已经被维修委托单使用，不能删除!")});
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcpml where 产品ID=11")), 1);
    EXPECT_EQ(rowOf(QStringLiteral("P001")), 1);
}

// Another workstation saves an order with the product while the delete is asked about: the delete
// waits for that save, sees the order's line and keeps the product.
TEST_P(Cpml_STest, AnOrderSavedElsewhereWhileTheDeleteWaitsKeepsTheProduct)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    show(QStringLiteral("k0101"));
    list->grid()->setRow(rowOf(QStringLiteral("P001")));
    OtherWorkstation order(testDb().settings(),
                           {QStringLiteral("INSERT INTO qxdj (单据ID, progid, 维修单号) VALUES (1, 500005, 'WX1')"),
                            QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 实际金额)"
                                           " VALUES (1, 1, 1, 11, 1, 420)")});
    const QString held = order.holding();
    ASSERT_TRUE(held.isEmpty()) << held.toStdString();
    dialogs().answer(DialogService::Yes);
    EXPECT_FALSE(list->FileDelete());
    bool waited = false;
    const QString otherError = order.finish(&waited);
    EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
    EXPECT_TRUE(waited);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("该物品已经被维修委托单使用，不能删除!"));
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcpml where 产品ID=11")), 1);
    EXPECT_FALSE(db().InTransaction());
}

// Another workstation holds a write to one of the tables that name products open (a clerk at an
// audit's question): the delete waits for it only a while and is then refused as held up by another
// user's work, where it waited as long as that transaction stayed open and every later save of an
// order line on any workstation waited behind it. Once that transaction ends, the delete goes on.
TEST_P(Cpml_STest, AWriteHeldOpenElsewhereHoldsTheDeleteOnlyAWhile)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's busy timeout bounds its waits";
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, progid, 维修单号) VALUES (1, 500005, 'WX1')")));
    show(QStringLiteral("k0101"));
    list->grid()->setRow(rowOf(QStringLiteral("P001")));
    // A line of another product, held open past the delete's wait.
    OtherWorkstation audit(
        testDb().settings(),
        [](Database& other) {
            return other.Command(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 实际金额)"
                                                " VALUES (1, 1, 1, 12, 1, 420)"))
                           .Execute()
                       == 1
                       ? QString()
                       : other.Errors().Description();
        },
        [](Database&) {
            QThread::msleep(4500);
            return QString();
        });
    const QString held = audit.holding();
    ASSERT_TRUE(held.isEmpty()) << held.toStdString();
    QSignalSpy told(list.get(), &Cpml_S::ErrMessage);
    dialogs().answer(DialogService::Yes);
    EXPECT_FALSE(list->FileDelete());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().at(0).toString().contains(DatabaseError::busyText())) << told.first().at(0).toString().toStdString();
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcpml where 产品ID=11")), 1);
    EXPECT_FALSE(db().InTransaction());

    bool waited = false;
    const QString otherError = audit.finish(&waited);
    EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
    EXPECT_TRUE(waited);
    dialogs().answer(DialogService::Yes);
    EXPECT_TRUE(list->FileDelete());
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcpml where 产品ID=11")), 0);
}

// A product filed under a category while its delete is asked about keeps the category: it could
// not go to the parent, which has another category below it.
TEST_P(Cpml_STest, AProductFiledUnderACategoryWhileItsDeleteIsAskedKeepsIt)
{
    exec(QStringLiteral("DELETE FROM pdmcpml WHERE 产品类别ID=2"));
    show(QStringLiteral("k0101"));
    dialogs().whileShown([this](const ShownDialog& box) {
        if (box.text.startsWith(QStringLiteral("是否删除当前记录:")))
            addProduct(17, 2, QStringLiteral("P005"), QStringLiteral("机滤"), QStringLiteral("JL"));
    });
    dialogs().answer(DialogService::Yes);
    EXPECT_TRUE(list->runTreeMenu(QStringLiteral("mnuDelete")));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("不能删除已经启用的产品类别,该类别下有物品编码存在!"));
    EXPECT_EQ(number(QStringLiteral("select count(*) from pdmcplb where 类别ID=2")), 1);
    EXPECT_EQ(number(QStringLiteral("select 产品类别ID from pdmcpml where 产品ID=17")), 2);
    EXPECT_NE(list->treeView()->nodeByKey(QStringLiteral("k0101")), nullptr);
}

GD_INSTANTIATE_DB_TEST(Cpml_STest);

// GARAGEDESK_SCREENSHOT_DIR names a folder (run under a real display server such as Xvfb).
TEST_P(Cpml_STest, Screenshot)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    list->show();
    EXPECT_TRUE(list->grab().save(folder + QStringLiteral("/product-list-opened.png")));
    show(QStringLiteral("k01"));
    list->tree()->expandAll();
    EXPECT_TRUE(list->grab().save(folder + QStringLiteral("/product-list.png")));
}
