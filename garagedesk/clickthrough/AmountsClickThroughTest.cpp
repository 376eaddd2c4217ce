#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "TestDatabase.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"
#include "oedit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A clerk's typing where a clerk types: letters, amounts the database cannot keep, a decimal comma,
// more decimals than the box has and numbers outside what the box means (a price below zero, a
// discount outside 0 to 100, a payable above its amount) in the product card, the repair order's
// part lines and the member top-up are refused on the spot, with the box's or the cell's
// wrong-input text, and nothing of them stays; a line's product is picked by the keys alone.
class AmountsClickThroughTest : public ClickThroughFixture
{
protected:
    // A new repair order on a vehicle without due maintenance, so that no offer of it comes between
    // the plate and the lines: its form; nullptr, with a failure, where none starts.
    QWidget* newRepairOrder(oedit*& entry)
    {
        entry = openByMenu(QStringLiteral("020102"));
        if (!entry) {
            ADD_FAILURE() << "维修委托单录入 opened no page";
            return nullptr;
        }
        click(QStringLiteral("新建"), [&] { entry->action(QStringLiteral("new"))->trigger(); });
        auto* form = qobject_cast<QWidget*>(entry->extendcontrol());
        if (!entry->isEditing() || !form) {
            ADD_FAILURE() << "新建 started no repair order";
            return nullptr;
        }
        EXPECT_TRUE(typeInBox(form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(3)")), QStringLiteral("浙A67890")).isEmpty());
        return form;
    }

    // Such an order's parts page, its first line the part YP001 (380 each): the parts grid;
    // nullptr, with a failure, where the page shows none.
    jqGrid* newRepairOrderWithOnePart(oedit*& entry)
    {
        QWidget* form = newRepairOrder(entry);
        if (!form)
            return nullptr;
        QTabBar* bar = form->findChild<jqVSTabCtl*>(QStringLiteral("jqVSTab"))->tabBar();
        click(QStringLiteral("维修配件"), [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center()); });
        jqGrid* parts = form->findChild<jqGrid*>(QStringLiteral("jqGrid(1)"));
        if (!parts || !parts->isVisible()) {
            ADD_FAILURE() << "维修配件 showed no parts grid";
            return nullptr;
        }
        EXPECT_TRUE(typeInCell(parts, 1, 1, QStringLiteral("YP001")).isEmpty());
        return parts;
    }

    // When GARAGEDESK_SCREENSHOT_DIR names a folder (under a real display server): the screen
    // just after a refusal, the field as the refusal left it, with the box that said so
    // drawn as the dialog service draws it (the scripted one shows nothing).
    void screenshotOfRefusal(const QString& name, const QStringList& shown)
    {
        const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
        if (folder.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen") || shown.isEmpty())
            return;
        QDir().mkpath(folder);
        QMessageBox box(QMessageBox::Warning, DialogService::applicationTitle(), shown.last(), QMessageBox::Ok, &window());
        box.setWindowModality(Qt::NonModal);
        box.show();
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QTest::qWait(20);
        }
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name));
        box.close();
    }
};

TEST_P(AmountsClickThroughTest, TheProductCardRefusesLettersAndAmountsItCannotKeep)
{
    oedit* list = openByMenu(QStringLiteral("010301"));
    ASSERT_TRUE(list) << "产品目录 opened no page";
    // The parts of the engine: the card for a part shows all its number boxes.
    QTreeWidget* tree = nullptr;
    for (QTreeWidget* candidate : list->findChildren<QTreeWidget*>())
        if (candidate->isVisible())
            tree = candidate;
    ASSERT_TRUE(tree);
    tree->expandAll();
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
        if ((*it)->text(0).contains(QStringLiteral("发动机配件")))
            node = *it;
    ASSERT_TRUE(node);
    tree->scrollToItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    click(QStringLiteral("树节点 发动机配件"), [&] { QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at); });
    click(QStringLiteral("新建"), [&] { list->action(QStringLiteral("new"))->trigger(); });
    frmEdit* host = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* candidate = qobject_cast<frmEdit*>(top);
        if (candidate && candidate->isVisible() && candidate->ProgID() == 200020)
            host = candidate;
    }
    ASSERT_TRUE(host) << "新建 opened no product card";
    auto* card = qobject_cast<oedit*>(host->moControl());
    ASSERT_TRUE(card);
    if (!card->isEditing())
        click(QStringLiteral("卡片 新建"), [&] { card->action(QStringLiteral("new"))->trigger(); });
    ASSERT_TRUE(card->isEditing());
    auto* form = qobject_cast<QWidget*>(card->extendcontrol());
    ASSERT_TRUE(form);
    auto box = [form](int index) { return form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(index)); };

    const struct {
        int box;
        const char* typed;
        const char* message;
    } refusals[] = {
        {11, "abc", "零售价格输入有误，请重新输入！"},
        {10, "3o.5", "预设进价输入有误，请重新输入！"},
        {9, "-5", "库存下限输入有误，请重新输入！"},
        {11, "99999999999999", "零售价格输入有误，请重新输入！"},
        {11, "100,5", "零售价格输入有误，请重新输入！"},
        {10, "-1", "预设进价输入有误，请重新输入！"},
        {10, "12.34567", "预设进价输入有误，请重新输入！"},
    };
    for (const auto& row : refusals) {
        SCOPED_TRACE(row.typed);
        jqTxt_S* target = box(row.box);
        ASSERT_TRUE(target && target->isVisible());
        const QString before = target->Text();
        EXPECT_EQ(typeInBox(target, QString::fromUtf8(row.typed)), QStringList{QString::fromUtf8(row.message)});
        EXPECT_EQ(target->Text(), before) << "the refused text is not kept";
    }
    EXPECT_TRUE(typeInBox(box(11), QStringLiteral("99999999999.9999")).isEmpty()) << "the largest amount is taken";
    screenshotOfRefusal(QStringLiteral("product-card-refusal.png"), typeInBox(box(10), QStringLiteral("abc")));
    click(QStringLiteral("取消"), [&] { card->action(QStringLiteral("cancel"))->trigger(); });
    host->close();
}

TEST_P(AmountsClickThroughTest, TheOrderGridRefusesLettersAndAQuantityThatWouldOverflow)
{
    oedit* entry = nullptr;
    jqGrid* parts = newRepairOrderWithOnePart(entry);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->CellValue(1, 7).toString(), QStringLiteral("380"));

    const struct {
        int col;
        const char* typed;
        const char* message;
    } refusals[] = {
        {5, "abc", "数量输入的数字有误，请重新输入！"},
        {5, "99999999999999", "数量输入的数字有误，请重新输入！"},
        {5, "1000000000", "数量输入的数字有误，请重新输入！"},  // 380 each: beyond what is kept
        {6, "3o.5", "单价输入的数字有误，请重新输入！"},
        {5, "-2", "数量输入的数字有误，请重新输入！"},
        {5, "1,5", "数量输入的数字有误，请重新输入！"},
        {6, "380.005", "单价输入的数字有误，请重新输入！"},
        {8, "-10", "折扣%输入有误，请重新输入！"},
        {9, "400", "应收金额输入的数字有误，请重新输入！"},  // above the amount: a discount above 100%
    };
    for (const auto& row : refusals) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(typeInCell(parts, 1, row.col, QString::fromUtf8(row.typed)), QStringList{QString::fromUtf8(row.message)});
        EXPECT_EQ(parts->CellValue(1, 5).toString(), QStringLiteral("1"));
        EXPECT_EQ(parts->CellValue(1, 7).toString(), QStringLiteral("380"));
        QLineEdit* editor = openEditor(parts);
        ASSERT_TRUE(editor) << "the refused cell waits for the correction";
        EXPECT_EQ(editor->text(), parts->CellValue(1, row.col).toString()) << "the refused text is kept";
        click(QStringLiteral("Esc"), [&] { QTest::keyClick(editor, Qt::Key_Escape); });
    }
    EXPECT_TRUE(typeInCell(parts, 1, 5, QStringLiteral("3")).isEmpty());
    EXPECT_EQ(parts->CellValue(1, 7).toString(), QStringLiteral("1140"));
    screenshotOfRefusal(QStringLiteral("order-grid-refusal.png"),
                        typeInCell(parts, 1, 5, QStringLiteral("99999999999999")));
    if (QLineEdit* editor = openEditor(parts))
        QTest::keyClick(editor, Qt::Key_Escape);
    click(QStringLiteral("取消"), [&] { entry->action(QStringLiteral("cancel"))->trigger(); });
}

// A clerk in a hurry: a wrong quantity, 确定 on the refusal, then at once a click on the price and
// the price typed. The refusal is said once, the quantity keeps what it had, the price is kept.
TEST_P(AmountsClickThroughTest, AHurriedClerkGoesOnAfterARefusedQuantity)
{
    oedit* entry = nullptr;
    jqGrid* parts = newRepairOrderWithOnePart(entry);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->CellValue(1, 5).toString(), QStringLiteral("1"));
    QTableView* view = parts->Grid();
    QWindow* keyboard = window().windowHandle();

    const struct {
        const char* quantity;
        const char* price;
    } rows[] = {{"2x", "600"}, {"3.005", "610"}, {"-10", "620"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.quantity);
        QStringList shown = typeInCell(parts, 1, 5, QString::fromUtf8(row.quantity));
        const QRect price = view->visualRect(view->model()->index(0, 6));
        shown << click(QStringLiteral("单元格 1,6"), [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, price.center()); }).boxes;
        shown << click(QStringLiteral("键入 ") + QString::fromUtf8(row.price), [&] {
                     for (const char* key = row.price; *key; ++key)
                         QTest::keyClick(keyboard, *key);
                     QTest::keyClick(keyboard, Qt::Key_Return);
                 }).boxes;
        EXPECT_EQ(shown, QStringList{QStringLiteral("数量输入的数字有误，请重新输入！")});
        EXPECT_EQ(parts->CellValue(1, 5).toString(), QStringLiteral("1"));
        EXPECT_EQ(parts->CellValue(1, 6).toString(), QString::fromUtf8(row.price)) << "the price typed was lost";
        EXPECT_EQ(parts->CellValue(1, 7).toString(), QString::fromUtf8(row.price));
    }
    click(QStringLiteral("取消"), [&] { entry->action(QStringLiteral("cancel"))->trigger(); });
}

// A wrong quantity left by a click on the other line tab, or by 保存: the refusal is said once,
// the parts page stays in front with the quantity's editor open on its last good value, and the
// correction typed next lands there. 保存 stops at the refusal; the order is saved with the
// correction once 保存 is clicked again.
TEST_P(AmountsClickThroughTest, ARefusedQuantityKeepsTheClerkOnItsTabAndInItsCell)
{
    oedit* entry = nullptr;
    jqGrid* parts = newRepairOrderWithOnePart(entry);
    ASSERT_TRUE(parts);
    auto* form = qobject_cast<QWidget*>(entry->extendcontrol());
    QTabBar* bar = form->findChild<jqVSTabCtl*>(QStringLiteral("jqVSTab"))->tabBar();
    auto* items = form->findChild<jqGrid*>(QStringLiteral("jqGrid(0)"));
    QTableView* view = parts->Grid();
    QWindow* keyboard = window().windowHandle();
    const QRect quantity = view->visualRect(view->model()->index(0, 5));
    // The quantity opened and typed over, the cell not left.
    auto typeQuantity = [&](const QString& text) {
        click(QStringLiteral("单元格 1,5 ") + text, [&] {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, quantity.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, quantity.center());
            QLineEdit* editor = openEditor(parts);
            ASSERT_TRUE(editor) << "a double click opened no editor";
            typeInto(editor, text);
        });
    };
    const QString refusal = QStringLiteral("数量输入的数字有误，请重新输入！");
    const struct {
        const char* leftBy;
        const char* correction;
    } rows[] = {{"维修项目", "3"}, {"保存", "4"}};
    QString good = QStringLiteral("1");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.leftBy);
        typeQuantity(QStringLiteral("2x"));
        const Outcome left = QLatin1String(row.leftBy) == QLatin1String("保存")
                                 ? command(entry, QStringLiteral("save"))
                                 : click(QString::fromUtf8(row.leftBy), [&] {
                                       QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
                                   });
        EXPECT_EQ(left.boxes, QStringList{refusal});
        EXPECT_TRUE(entry->isEditing()) << "saved with a refused quantity";
        EXPECT_EQ(bar->currentIndex(), 1) << "the other tab came forward";
        EXPECT_TRUE(parts->isVisible());
        EXPECT_FALSE(items->isVisible());
        QLineEdit* editor = openEditor(parts);
        EXPECT_EQ(editor ? editor->text() : QStringLiteral("(closed)"), good)
            << "the refused cell waits on its last good value";
        EXPECT_EQ(QApplication::focusWidget(), editor) << "the typing would go elsewhere";
        const Outcome corrected = click(QStringLiteral("键入 ") + QString::fromUtf8(row.correction), [&] {
            QTest::keyClick(keyboard, row.correction[0]);
            QTest::keyClick(keyboard, Qt::Key_Return);
        });
        EXPECT_TRUE(corrected.boxes.isEmpty()) << joined(corrected);
        good = QString::fromUtf8(row.correction);
        EXPECT_EQ(parts->CellValue(1, 5).toString(), good) << "the correction went elsewhere";
    }
    const Outcome saved = command(entry, QStringLiteral("save"));
    EXPECT_FALSE(entry->isEditing()) << joined(saved);
    const qint64 id = shownId(entry, "Qx_Add");
    ASSERT_GT(id, 0);
    EXPECT_EQ(db().Command(QStringLiteral("SELECT 数量 FROM qxdjmx WHERE 单据ID = :id"))
                  .bind(QStringLiteral(":id"), id)
                  .Scalar()
                  .toString()
                  .toDouble(),
              4.0);
}

// The member top-up's amounts are posted as ledger lines: a top-up below zero, with a decimal comma
// or with a third decimal (100.005 once reached the voucher lines as typed) is refused in its box.
TEST_P(AmountsClickThroughTest, TheTopUpRefusesWhatIsNoAmountOfMoneyPaidIn)
{
    oedit* entry = openByMenu(QStringLiteral("030102"));
    ASSERT_TRUE(entry) << "会员充值 opened no page";
    click(QStringLiteral("新建"), [&] { entry->action(QStringLiteral("new"))->trigger(); });
    ASSERT_TRUE(entry->isEditing());
    auto* form = qobject_cast<QWidget*>(entry->extendcontrol());
    ASSERT_TRUE(form);
    const struct {
        int box;
        const char* typed;
        const char* message;
    } refusals[] = {
        {3, "100.005", "充值金额输入有误，请重新输入！"},
        {3, "-100", "充值金额输入有误，请重新输入！"},
        {3, "100,5", "充值金额输入有误，请重新输入！"},
        {7, "-5", "赠送金额输入有误，请重新输入！"},
    };
    for (const auto& row : refusals) {
        SCOPED_TRACE(row.typed);
        jqTxt_S* target = form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(row.box));
        ASSERT_TRUE(target && target->isVisible());
        EXPECT_EQ(typeInBox(target, QString::fromUtf8(row.typed)), QStringList{QString::fromUtf8(row.message)});
        EXPECT_EQ(target->Text(), QString()) << "the refused text is not kept";
    }
    EXPECT_TRUE(typeInBox(form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(3)")), QStringLiteral("1,000.50")).isEmpty())
        << "thousands are taken";
    click(QStringLiteral("取消"), [&] { entry->action(QStringLiteral("cancel"))->trigger(); });
}

// The product picker from a repair order's line, by the keys alone: F3 in the code cell, the
// product's name typed into the search box, then Enter, or Down into the list and Enter there.
// The chosen product fills the line, as a click on its row and 确定 do.
TEST_P(AmountsClickThroughTest, TheProductPickerPicksByTheKeys)
{
    oedit* entry = nullptr;
    QWidget* form = newRepairOrder(entry);
    ASSERT_TRUE(form);
    QTabBar* bar = form->findChild<jqVSTabCtl*>(QStringLiteral("jqVSTab"))->tabBar();

    const struct
    {
        int tab;
        const char* grid;
        const char* typed;
        bool downFirst;  // Down from the search box into the list before Enter
        const char* code;
    } picks[] = {
        {0, "jqGrid(0)", "前刹", false, "JX002"},  // 更换前刹车片, the one repair item left
        {1, "jqGrid(1)", "减震", true, "DP002"},   // 前减震器, the one part left, not the first of the list
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.grid);
        click(QStringLiteral("标签 %1").arg(pick.tab), [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pick.tab).center()); });
        jqGrid* grid = form->findChild<jqGrid*>(QLatin1String(pick.grid));
        ASSERT_TRUE(grid && grid->isVisible());
        QTableView* view = grid->Grid();
        view->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        const QRect cell = view->visualRect(view->model()->index(0, 1));
        ASSERT_TRUE(cell.isValid()) << "no line to pick into";
        click(QStringLiteral("单元格 1,1"), [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center()); });

        bool shown = false;
        dialogs().onModal([&](QWidget* dialog) {
            QWidget* search = dialog->findChild<QWidget*>(QStringLiteral("SearchBox1"));
            QLineEdit* box = search ? search->findChild<QLineEdit*>() : nullptr;
            if (!box)
                return;
            shown = true;
            // The picker's window is in front, as the window system puts a new modal window.
            QApplication::setActiveWindow(dialog);
            typeInto(box, QString::fromUtf8(pick.typed));
            if (pick.downFirst) {
                QTest::keyClick(box, Qt::Key_Down);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else {
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        const Outcome picked = click(QStringLiteral("F3 ") + QString::fromUtf8(pick.typed), [&] { QTest::keyClick(view, Qt::Key_F3); });
        ASSERT_TRUE(shown) << "F3 showed no product picker";
        EXPECT_TRUE(picked.boxes.isEmpty()) << joined(picked);
        EXPECT_EQ(grid->CellValue(1, 1).toString(), QString::fromUtf8(pick.code));
    }
    click(QStringLiteral("取消"), [&] { entry->action(QStringLiteral("cancel"))->trigger(); });
}

QList<QString> amountParameters()
{
    QList<QString> list;
    for (const QString& backend : TestDatabase::backends())
        list.append(backend + QStringLiteral("/amounts"));
    return list;
}

GD_INSTANTIATE_CLICKTHROUGH(Amounts, AmountsClickThroughTest, amountParameters());

} // namespace
