#include "ClickThroughFixture.h"

#include "EditorBase.h"
#include "MenuPrograms.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"
#include "frmMain.h"
#include "jqTxt_S.h"
#include "oedit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QDir>
#include <QLineEdit>
#include <QSplitter>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString HistoryEntryMenu = QStringLiteral("020102");  // 维修委托单录入
constexpr int HistoryOrderIdColumn = 19;

// A clerk opens the repair-order entry from the menu bar and pages to the settled demonstration
// order: the history panel beside it shows that vehicle's orders and the settlement's lines, and
// follows the entry to the next order.
class HistoryPanelClickThroughTest : public ClickThroughFixture
{
protected:
    QString scalarText(const QString& sql, qint64 id)
    {
        return db().Command(sql).bind(QStringLiteral("id"), id).Scalar().toString();
    }
};

TEST_P(HistoryPanelClickThroughTest, TheEntryShowsTheVehiclesHistoryBesideTheOrder)
{
    auto* entry = qobject_cast<oedit*>(openProgram(HistoryEntryMenu));
    ASSERT_TRUE(entry);
    QWidget* panel = entry->propertyPanel();
    ASSERT_TRUE(panel) << "the repair-order entry shows no panel";
    EXPECT_EQ(panel->objectName(), QStringLiteral("QXLS"));
    EXPECT_TRUE(panel->isVisible());

    const qint64 settled = db().Command(QStringLiteral("SELECT MIN(汽修ID) FROM qxjs WHERE smark = '02'")).Scalar().toLongLong();
    ASSERT_GT(settled, 0) << "the demonstration set has no audited settlement";
    ASSERT_TRUE(pageTo(entry, "Qx_Add", settled));
    const QString plate = scalarText(QStringLiteral("SELECT 车牌号 FROM pdmcar WHERE ID = (SELECT 车牌ID FROM qxdj WHERE 单据ID = :id)"), settled);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("lbl"))->text(), plate + QStringLiteral(" 维修历史记录"));
    auto* history = panel->findChild<VSFlexGrid*>(QStringLiteral("Vs(3)"));
    ASSERT_TRUE(history);
    ASSERT_GT(history->Rows(), 1);
    // The vehicle may have later orders: the shown order is found wherever it stands.
    const int settledRow = rowOf(history, QString::number(settled), HistoryOrderIdColumn);
    ASSERT_GE(settledRow, 1) << "the history does not list the settled order";
    EXPECT_EQ(history->TextMatrix(settledRow, HistoryOrderIdColumn), QString::number(settled));
    EXPECT_EQ(history->TextMatrix(settledRow, 1), scalarText(QStringLiteral("SELECT 维修单号 FROM qxdj WHERE 单据ID = :id"), settled));
    EXPECT_FALSE(history->TextMatrix(settledRow, 7).isEmpty()) << "the settled order shows no settlement state";
    if (settledRow != history->Row())
        click(QStringLiteral("单击历史行"), [&] { history->setRow(settledRow); });
    auto* items = panel->findChild<VSFlexGrid*>(QStringLiteral("Vs(0)"));
    ASSERT_TRUE(items);
    const int settlementItems = db().Command(QStringLiteral("SELECT COUNT(*) FROM qxjsmx WHERE 类型 = 0 AND 单据ID IN"
                                                            " (SELECT 单据ID FROM qxjs WHERE 汽修ID = :id AND smark = '02')"))
                                    .bind(QStringLiteral("id"), settled)
                                    .Scalar()
                                    .toInt();
    EXPECT_EQ(items->Rows() - 1, settlementItems);

    // Another vehicle's order follows: the panel turns to that vehicle.
    const qint64 next = db().Command(QStringLiteral("SELECT MIN(单据ID) FROM qxdj WHERE sign < 16 AND 车牌ID <>"
                                                    " (SELECT 车牌ID FROM qxdj WHERE 单据ID = :id)"))
                            .bind(QStringLiteral("id"), settled)
                            .Scalar()
                            .toLongLong();
    ASSERT_GT(next, 0) << "the demonstration set has no unsettled order of another vehicle";
    ASSERT_TRUE(pageTo(entry, "Qx_Add", next));
    const QString nextPlate = scalarText(QStringLiteral("SELECT 车牌号 FROM pdmcar WHERE ID = (SELECT 车牌ID FROM qxdj WHERE 单据ID = :id)"), next);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("lbl"))->text(), nextPlate + QStringLiteral(" 维修历史记录"));
    // The row of an order not settled shows that order's own lines.
    ASSERT_LT(scalarText(QStringLiteral("SELECT sign FROM qxdj WHERE 单据ID = :id"), next).toInt(), 16);
    const int row = rowOf(history, QString::number(next), HistoryOrderIdColumn);
    ASSERT_GE(row, 1) << "the history does not list the order shown";
    if (row == history->Row())
        click(QStringLiteral("单击历史行"), [&] { history->setRow(row == 1 ? history->Rows() - 1 : 1); });
    click(QStringLiteral("单击历史行"), [&] { history->setRow(row); });
    const int ownItems = db().Command(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 类型 = 0 AND 单据ID = :id"))
                             .bind(QStringLiteral("id"), next)
                             .Scalar()
                             .toInt();
    EXPECT_GT(ownItems, 0);
    EXPECT_EQ(items->Rows() - 1, ownItems);
}

// A new order names no order to the panel: the car of the order shown before goes, the panel keeps
// its placeholder while the order is typed, and shows the vehicle's history, the new order at its
// head, once the order is saved.
TEST_P(HistoryPanelClickThroughTest, ANewOrderShowsItsVehiclesHistoryOnceSaved)
{
    auto* entry = qobject_cast<oedit*>(openProgram(HistoryEntryMenu));
    ASSERT_TRUE(entry);
    QWidget* panel = entry->propertyPanel();
    ASSERT_TRUE(panel);
    auto* title = panel->findChild<QLabel*>(QStringLiteral("lbl"));
    auto* count = panel->findChild<QLabel*>(QStringLiteral("lblYear"));
    const qint64 shown = db().Command(QStringLiteral("SELECT MIN(单据ID) FROM qxdj WHERE progid = 500005 AND 车牌ID <>"
                                                     " (SELECT ID FROM pdmcar WHERE 车牌号 = '浙A12345')"))
                             .Scalar()
                             .toLongLong();
    ASSERT_GT(shown, 0);
    ASSERT_TRUE(pageTo(entry, "Qx_Add", shown));
    ASSERT_TRUE(title->text().endsWith(QStringLiteral(" 维修历史记录")));
    ASSERT_TRUE(count->text().startsWith(QStringLiteral("一年内维修")));
    command(entry, QStringLiteral("new"));
    EXPECT_EQ(title->text(), QStringLiteral("XXXL车辆历史维修记录")) << "the order shown before is not this one";
    EXPECT_EQ(count->text(), QStringLiteral("近一年内维修N次"));
    ASSERT_TRUE(entry->isEditing());
    QWidget* form = entry->findChild<QWidget*>(QStringLiteral("Qx_Add"));
    auto* plate = form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(3)"));
    ASSERT_TRUE(plate);
    click(QStringLiteral("车牌号码"), [&] {
        plate->editor()->setFocus(Qt::MouseFocusReason);
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("浙A12345"));
        QApplication::sendEvent(plate->editor(), &typed);
        QTest::keyClick(plate->editor(), Qt::Key_Return);
    });
    EXPECT_EQ(title->text(), QStringLiteral("XXXL车辆历史维修记录"));
    const Outcome saved = command(entry, QStringLiteral("save"));
    const qint64 id = shownId(entry, "Qx_Add");
    ASSERT_GT(id, 0) << joined(saved);
    EXPECT_EQ(title->text(), QStringLiteral("浙A12345 维修历史记录"));
    auto* history = panel->findChild<VSFlexGrid*>(QStringLiteral("Vs(3)"));
    ASSERT_GT(history->Rows(), 1);
    EXPECT_EQ(history->TextMatrix(1, HistoryOrderIdColumn), QString::number(id));
}

// At 1366×768 the order beside its history stays readable: every header box shows what it holds
// in full (a number, a plate, a name, a date, a frame number), the panel takes the room left, and
// where a clerk leaves the bar between them the next page starts. A picture of the page is written
// when GARAGEDESK_SCREENSHOT_DIR names a folder.
TEST_P(HistoryPanelClickThroughTest, TheOrderIsReadableBesideItsHistoryAt1366x768)
{
    window().setGeometry(0, 0, 1366, 768);
    auto* entry = qobject_cast<oedit*>(openProgram(HistoryEntryMenu));
    ASSERT_TRUE(entry);
    const qint64 settled = db().Command(QStringLiteral("SELECT MIN(汽修ID) FROM qxjs WHERE smark = '02'")).Scalar().toLongLong();
    ASSERT_TRUE(pageTo(entry, "Qx_Add", settled));
    QApplication::processEvents();
    QWidget* form = entry->findChild<QWidget*>(QStringLiteral("Qx_Add"));
    QWidget* panel = entry->propertyPanel();
    ASSERT_TRUE(form && panel);
    int shown = 0;
    for (auto* box : form->findChildren<jqTxt_S*>()) {
        if (!box->isVisible() || box->Text().isEmpty())
            continue;
        ++shown;
        const QLineEdit* editor = box->editor();
        // The text and the line edit's frame and margins.
        const int needed = editor->fontMetrics().horizontalAdvance(box->Text()) + 8;
        EXPECT_GE(editor->width(), needed) << box->Caption().toStdString() << " shows \"" << box->Text().toStdString()
                                           << "\" in " << editor->width() << " pixels";
    }
    EXPECT_GE(shown, 10) << "the order shows too few boxes to judge";
    EXPECT_LE(form->geometry().right(), panel->geometry().left());
    const auto* count = panel->findChild<QLabel*>(QStringLiteral("lblYear"));
    EXPECT_LE(count->x() + count->sizeHint().width(), panel->width()) << "the panel's count is cut";
    EXPECT_LE(entry->mapTo(&window(), QPoint(entry->width(), 0)).x(), 1366);

    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(window().grab().save(folder + QStringLiteral("/repair-order-with-history.png")));
    }

    // The clerk gives the order 80 more pixels and closes the page; the entry opened again keeps
    // the history where the clerk left it.
    auto* splitter = qobject_cast<QSplitter*>(panel->parentWidget());
    ASSERT_TRUE(splitter);
    const int narrowed = panel->width() - 80;
    click(QStringLiteral("拖动历史记录的分隔条"), [&] {
        QSplitterHandle* bar = splitter->handle(1);
        QTest::mousePress(bar, Qt::LeftButton, {}, bar->rect().center());
        QTest::mouseMove(bar, bar->rect().center() + QPoint(80, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->rect().center());
    });
    ASSERT_EQ(panel->width(), narrowed) << "the bar did not move";
    command(entry, QStringLiteral("close"));
    auto* again = qobject_cast<oedit*>(openProgram(HistoryEntryMenu));
    ASSERT_TRUE(again);
    QApplication::processEvents();
    EXPECT_EQ(again->propertyPanel()->width(), narrowed);

}

GD_INSTANTIATE_CLICKTHROUGH(HistoryPanel, HistoryPanelClickThroughTest, MenuPrograms::parameters(HistoryEntryMenu));

} // namespace
