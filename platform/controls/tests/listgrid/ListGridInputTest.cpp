/*
 * Drives a visible grid with synthetic mouse and key events and checks what the cursor, the
 * selection, the sort order and the signals make of them. The fixture fills 60 rows with
 * predictable values, waits until the window is exposed and finds the inner view, whose viewport
 * takes the mouse events. Tests turn a cell into a click position through the view's cellRect, so
 * a cell must be on screen before it is clicked. Results are read back from the outer grid or from
 * signal spies.
 */
#include "ListGridOle.h"
#include "ListGridView.h"
#include "VSFlexGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// A list grid on screen, driven through mouse and keyboard as a user would.
class ShownGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setFormatString(QStringLiteral("行号 |单号     |车主     |金额   |日期      |备注    |单据ID"));
        grid.setRows(1);
        const QStringList owners{"Zhang", "li", "zhao", "Wang", "qian"};
        // Row r is built from i = r - 1. The owners repeat every five rows, and since 101 is prime
        // the 60 amounts (i * 37) % 101 are all different: 0, 37, 74, 10 and so on, which sort
        // differently as text and as numbers.
        for (int i = 0; i < 60; ++i)
            grid.AddItem(QStringLiteral("%1\tQX%2\t%3\t%4\t2024-01-%5\t\t%6")
                             .arg(i + 1)
                             .arg(i, 3, 10, QLatin1Char('0'))
                             .arg(owners[i % 5])
                             .arg((i * 37) % 101)
                             .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                             .arg(1000 + i));
        grid.resize(640, 320);
        grid.show();
        // The tests compute click positions from the layout on screen, so the window has to be
        // shown first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        view = grid.findChild<ListGridView*>();
        ASSERT_NE(view, nullptr);
    }

    QPoint centre(int row, int col) const
    {
        // A hidden or scrolled-out cell has an empty rectangle. The check reports it, as the click
        // would otherwise go to a meaningless point and fail somewhere less clear.
        const QRect rect = view->cellRect(row, col);
        EXPECT_FALSE(rect.isEmpty()) << "cell " << row << "," << col << " is off screen";
        return rect.center();
    }

    void click(int row, int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, centre(row, col));
    }

    QStringList column(int col, int count) const
    {
        QStringList texts;
        for (int r = grid.FixedRows(); r < grid.FixedRows() + count; ++r)
            texts << grid.TextMatrix(r, col);
        return texts;
    }

    VSFlexGrid grid;
    ListGridView* view = nullptr;
};

}  // namespace

TEST_F(ShownGrid, TitleClicksSortByTheColumnsTypeAndToggleTheOrder)
{
    grid.setExplorerBar(VSFlexGrid::ExplorerSortShow);
    grid.setColDataType(3, 5);
    QSignalSpy sorted(&grid, &VSFlexGrid::AfterSort);

    click(0, 3);
    ASSERT_EQ(sorted.count(), 1);
    EXPECT_EQ(sorted.at(0).at(0).toInt(), 3);
    EXPECT_EQ(sorted.at(0).at(1).toInt(), VSFlexGrid::SortGenericAscending);
    // Starts below the smallest amount, which is 0. Sorted as text, 100 would come before 37 and
    // break the rising order.
    double previous = -1;
    for (int r = 1; r < grid.Rows(); ++r) {
        const double amount = grid.TextMatrix(r, 3).toDouble();
        EXPECT_LE(previous, amount) << "row " << r << " sorted as text";
        previous = amount;
    }

    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(0, 3));
    EXPECT_EQ(sorted.at(1).at(1).toInt(), VSFlexGrid::SortGenericDescending);
    // The highest amount comes from i = 30: 30 * 37 = 1110, and 1110 % 101 = 100.
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("100"));

    // A receiver may refuse the sort; without the explorer bar a title click does nothing.
    const QStringList before = column(1, 60);
    // The receiver gets the order by pointer, and writing 0 calls the sort off. AfterSort then
    // stays silent too, so the spy still counts only the two sorts above.
    auto refuse = QObject::connect(&grid, &VSFlexGrid::BeforeSort, [](int, int* order) { *order = 0; });
    click(0, 1);
    QObject::disconnect(refuse);
    grid.setExplorerBar(VSFlexGrid::ExplorerNone);
    click(0, 1);
    EXPECT_EQ(column(1, 60), before);
    EXPECT_EQ(sorted.count(), 2);
}

TEST_F(ShownGrid, ClicksAndKeysMoveTheCursorAndRaiseTheEvents)
{
    grid.setRowHidden(3, true);
    QSignalSpy before(&grid, &VSFlexGrid::BeforeRowColChange);
    QSignalSpy after(&grid, &VSFlexGrid::AfterRowColChange);
    QSignalSpy down(&grid, &VSFlexGrid::MouseDown);
    QSignalSpy doubled(&grid, &VSFlexGrid::DblClick);

    const QPoint at = centre(2, 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    ASSERT_EQ(after.count(), 1);
    // The arguments are old row, old column, new row and new column; the cursor starts at 1, 1.
    EXPECT_EQ(after.at(0), (QVariantList{1, 1, 2, 2}));
    ASSERT_EQ(down.count(), 1);
    // The event reports the position relative to the whole grid and in twips, while the click was
    // given in pixels of the viewport, so it is mapped and scaled before comparing.
    const QPoint inGrid = view->viewport()->mapTo(&grid, at);
    EXPECT_EQ(down.at(0).at(0).toInt(), 1);
    EXPECT_FLOAT_EQ(down.at(0).at(2).toFloat(), float(inGrid.x() * ListGridOle::TwipsPerPixel));
    EXPECT_FLOAT_EQ(down.at(0).at(3).toFloat(), float(inGrid.y() * ListGridOle::TwipsPerPixel));

    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 4) << "the hidden row is skipped";
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 60);
    EXPECT_GT(grid.TopRow(), 1) << "the cursor row is scrolled into view";

    // KeyDown can swallow a key; BeforeRowColChange can refuse the move.
    auto swallow = QObject::connect(&grid, &VSFlexGrid::KeyDown, [](int* key, int) {
        // 38 is the key code the grid passes on for the Up arrow, which is not the value of
        // Qt::Key_Up. Setting it to 0 makes the grid ignore the key.
        if (*key == 38)
            *key = 0;
    });
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 60);
    QObject::disconnect(swallow);
    auto refuse = QObject::connect(&grid, &VSFlexGrid::BeforeRowColChange, [](int, int, int, int, bool* cancel) { *cancel = true; });
    const int afterCount = int(after.count());
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 60);
    EXPECT_EQ(after.count(), afterCount);
    QObject::disconnect(refuse);
    // Three moves went through and raised both signals. The refused one raised only
    // BeforeRowColChange, and the swallowed key raised neither, which leaves a difference of
    // exactly one.
    EXPECT_EQ(before.count(), afterCount + 1);

    // Ctrl+End scrolled the grid down; row 5 must be back on screen to be clicked.
    grid.setTopRow(1);
    // A double click arrives as a click followed by the double-click event.
    click(5, 1);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(5, 1));
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(grid.Row(), 5);
}

TEST_F(ShownGrid, ListBoxSelectsWithCtrlAndShiftAndTheFixedColumnKeepsTheColumn)
{
    grid.setSelectionMode(VSFlexGrid::SelectionListBox);
    click(2, 2);
    click(4, 1, Qt::ControlModifier);
    click(6, 0, Qt::ControlModifier);
    EXPECT_EQ(grid.SelectedRows(), 3);
    EXPECT_EQ(grid.Col(), 1) << "a press on the row-number column keeps the cursor's column";
    // Ctrl on a selected row takes it out again: {2, 4, 6} becomes {2, 6}.
    click(4, 2, Qt::ControlModifier);
    EXPECT_EQ((QList<int>{grid.SelectedRow(0), grid.SelectedRow(1)}), (QList<int>{2, 6}));

    // The range starts at row 4, the last row clicked with Ctrl, even though that click deselected
    // it. Rows 4 to 8 replace the former selection, so row 2 is gone.
    click(8, 2, Qt::ShiftModifier);
    EXPECT_EQ(grid.SelectedRows(), 5);
    EXPECT_EQ(grid.SelectedRow(0), 4);
    click(3, 3);
    EXPECT_EQ(grid.SelectedRows(), 1);
    EXPECT_TRUE(grid.IsSelected(3));
}

TEST_F(ShownGrid, TypingSearchesTheCurrentColumnFromTheTop)
{
    grid.setAutoSearch(VSFlexGrid::AutoSearchFromTop);
    // A search from the cursor would go on to the Zhang in row 11; landing in row 1 proves that it
    // starts at the top.
    click(10, 2);
    QTest::keyClicks(view, QStringLiteral("zh"));
    EXPECT_EQ(grid.Row(), 1) << "Zhang, case ignored";
    // The keys add to those typed just before, so the text searched for is now "zhao" and Zhang no
    // longer matches.
    QTest::keyClicks(view, QStringLiteral("ao"));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.TextMatrix(grid.Row(), 2), QStringLiteral("zhao"));
}

TEST_F(ShownGrid, HiddenRowsAndColumnsAreSkippedAndFixedPartsStayInPlace)
{
    grid.setColHidden(2, true);
    EXPECT_TRUE(view->cellRect(1, 2).isEmpty());
    // QRect::right() is the last pixel inside the rectangle, so a neighbour without a gap starts
    // at right() + 1.
    EXPECT_EQ(view->cellRect(1, 3).left(), view->cellRect(1, 1).right() + 1);
    EXPECT_GT(grid.ColWidth(2), 0) << "a hidden column keeps its width";

    for (int r = 2; r <= 40; ++r)
        grid.setRowHidden(r, true);
    grid.setTopRow(2);
    // The row asked for is hidden, so the next visible one becomes the top row and sits directly
    // under the title.
    EXPECT_EQ(grid.TopRow(), 41);
    EXPECT_EQ(view->cellRect(41, 1).top(), view->cellRect(0, 1).bottom() + 1);

    // Narrow enough for the columns after the frozen one to scroll.
    for (int c = 3; c < grid.Cols(); ++c)
        grid.setColWidth(c, 1500);
    grid.resize(300, 320);
    QApplication::processEvents();
    grid.setFrozenCols(1);
    grid.setLeftCol(5);
    EXPECT_EQ(grid.LeftCol(), 5);
    EXPECT_EQ(view->cellRect(0, 0).topLeft(), QPoint(0, 0));
    EXPECT_EQ(view->cellRect(41, 1).left(), view->cellRect(41, 0).right() + 1) << "the frozen column stays";
    // Column 3 lies between the frozen column 1 and the first scrolled column 5, so it has left
    // the screen.
    EXPECT_TRUE(view->cellRect(41, 3).isEmpty());
}

TEST_F(ShownGrid, TitleBordersResizeColumnsOnlyWhenAllowed)
{
    const int width = grid.ColWidth(1);
    // Takes the border position anew on each call, as an earlier drag may have moved it.
    auto drag = [&] {
        const QRect title = view->cellRect(0, 1);
        const QPoint border(title.right() + 1, title.center().y());
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, border);
        // The move event is built by hand to state that the left button is held down during the
        // move; that is what makes it a drag.
        QMouseEvent move(QEvent::MouseMove, border + QPoint(40, 0), view->viewport()->mapToGlobal(border + QPoint(40, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, border + QPoint(40, 0));
    };
    drag();
    EXPECT_EQ(grid.ColWidth(1), width);
    grid.setAllowUserResizing(VSFlexGrid::ResizeBoth);
    drag();
    // Dragging by 40 pixels adds 40 pixels' worth of twips; two pixels of tolerance allow for
    // where on the border the press landed.
    EXPECT_NEAR(grid.ColWidth(1), width + 40 * ListGridOle::TwipsPerPixel, 2 * ListGridOle::TwipsPerPixel);
}
