#include "ClickThroughFixture.h"

#include "MenuPrograms.h"
#include "WindowInput.h"
#include "frmEdit.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"
#include "oedit.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString RepairOrderEntryMenu = QStringLiteral("020102");  // 维修委托单录入, on a page of the main window
const QString PickerCardsQuotationMenu = QStringLiteral("020105");     // 预约报价单, whose card has a window of its own
constexpr int QuotationCard = 500052;
constexpr int VehicleCard = 200021;
constexpr int ProductCard = 200020;

// A picker is a modal window. Its 新增 and 编辑 open the card of what it lists: the card comes up
// in front of the picker, takes the clicks while the picker takes none, and gives the input back
// to the picker when it closes. Every picker that offers the two buttons (the vehicle picker at a
// document's plate, the product picker at its lines) is tried from a document on a page of the
// main window and from one in a window of its own.
class PickerCardsClickThroughTest : public ClickThroughFixture
{
protected:
    // Presses 新增 and 编辑 of the picker that is up and looks at the card each opens.
    void tryCardButtons(QWidget* picker, int cardProgram)
    {
        QApplication::setActiveWindow(picker);
        for (const QString& caption : {QStringLiteral("新增(&N)"), QStringLiteral("编辑(&E)")}) {
            SCOPED_TRACE(caption.toStdString());
            QPushButton* button = nullptr;
            for (QPushButton* candidate : picker->findChildren<QPushButton*>()) {
                if (candidate->text() == caption && candidate->isVisible())
                    button = candidate;
            }
            ASSERT_TRUE(button && button->isEnabled()) << "the picker does not offer it";
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            frmEdit* card = programWindow(cardProgram);
            ASSERT_TRUE(card) << "no card opened";
            EXPECT_EQ(QApplication::activeModalWidget(), card) << "the picker still holds the input";
            EXPECT_TRUE(card->isActiveWindow()) << "the card is not the window in front";
            EXPECT_TRUE(takesClicks(card)) << "the card does not take a click";
            EXPECT_FALSE(takesClicks(picker)) << "the picker behind the card takes clicks";
            card->closeSettled();
            QCoreApplication::processEvents();
            EXPECT_EQ(programWindow(cardProgram), nullptr);
            EXPECT_EQ(QApplication::activeModalWidget(), picker);
            EXPECT_TRUE(takesClicks(picker)) << "the picker did not get the input back";
        }
    }

    // The vehicle picker of the plate box, then the product picker of the parts' first line.
    void tryPickersOf(QWidget* form)
    {
        ASSERT_TRUE(form);
        auto* plate = form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(3)"));
        ASSERT_TRUE(plate);
        int shown = 0;
        onModal([&](QWidget* picker) {
            ++shown;
            tryCardButtons(picker, VehicleCard);
        });
        const Outcome vehicles = click(QStringLiteral("F3 车牌号"), [&] {
            plate->editor()->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(plate->editor(), Qt::Key_F3);
        });
        EXPECT_EQ(shown, 1) << "F3 at the plate showed no picker";
        EXPECT_TRUE(vehicles.boxes.isEmpty()) << joined(vehicles);

        QTabBar* tabs = form->findChild<jqVSTabCtl*>(QStringLiteral("jqVSTab"))->tabBar();
        click(QStringLiteral("标签 维修配件"), [&] { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center()); });
        auto* parts = form->findChild<jqGrid*>(QStringLiteral("jqGrid(1)"));
        ASSERT_TRUE(parts && parts->isVisible());
        QTableView* view = parts->Grid();
        view->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        const QRect cell = view->visualRect(view->model()->index(0, 1));
        ASSERT_TRUE(cell.isValid()) << "no line to pick into";
        click(QStringLiteral("单元格 1,1"), [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center()); });
        shown = 0;
        onModal([&](QWidget* picker) {
            ++shown;
            tryCardButtons(picker, ProductCard);
        });
        const Outcome products = click(QStringLiteral("F3 配件"), [&] { QTest::keyClick(view, Qt::Key_F3); });
        EXPECT_EQ(shown, 1) << "F3 at a part line showed no picker";
        EXPECT_TRUE(products.boxes.isEmpty()) << joined(products);
    }
};

TEST_P(PickerCardsClickThroughTest, EveryPickersCardsComeInFrontOfThePicker)
{
    {
        SCOPED_TRACE("a repair order on a page of the main window");
        auto* entry = qobject_cast<oedit*>(openProgram(RepairOrderEntryMenu));
        ASSERT_TRUE(entry);
        command(entry, QStringLiteral("new"));
        ASSERT_TRUE(entry->isEditing());
        tryPickersOf(entry->findChild<QWidget*>(QStringLiteral("Qx_Add")));
        command(entry, QStringLiteral("cancel"));
    }
    {
        SCOPED_TRACE("a quotation in a window of its own");
        QWidget* list = openForm(PickerCardsQuotationMenu, "BJ_S");
        ASSERT_TRUE(list);
        press(list, "new");
        oedit* quotation = programEditor(QuotationCard);
        ASSERT_TRUE(quotation) << "the list's 新增 opened no quotation window";
        QApplication::setActiveWindow(programWindow(QuotationCard));
        tryPickersOf(quotation->findChild<QWidget*>(QStringLiteral("BJ_Add")));
        programWindow(QuotationCard)->closeSettled();
    }
}

GD_INSTANTIATE_CLICKTHROUGH(PickerCards, PickerCardsClickThroughTest, MenuPrograms::parameters(RepairOrderEntryMenu));

} // namespace
