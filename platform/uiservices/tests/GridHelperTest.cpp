/*
 * Exercises the grid helper on a small parts list: searching, filtering, loading records, styling
 * and widening columns. The fixture gives each test a fresh grid and helper. Where a dialog is
 * expected, the test first registers a handler with ScriptedDialogs, which operates the window's
 * controls by object name, and then calls the helper. The checks read the outcome from the grid,
 * the reference arguments and the list of dialogs shown.
 */
#include "GridHelper.h"

#include "DialogService.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "VSFlexGrid.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Five data rows under one title row; the id column is hidden and the last row is the total.
class GridHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setFormatString(QStringLiteral("行号|编码|名称|数量|ID"));
        grid.AddItem(QStringLiteral("1\tA01\t螺栓 M8\t10\t101"));
        grid.AddItem(QStringLiteral("2\tA02\t垫圈\t5\t102"));
        grid.AddItem(QStringLiteral("3\tB01\t螺母 M8\t20\t103"));
        grid.AddItem(QStringLiteral("4\tB02\t螺栓 M10\t2\t104"));
        grid.AddItem(QStringLiteral("\t合计\t\t37\t"));
        // Marks the total row as a subtotal, which the filter tests rely on to see it stay
        // visible.
        grid.setIsSubtotal(5, true);
        grid.setColHidden(4, true);
        grid.setColDataType(3, 5);
    }

    QList<int> shownRows() const
    {
        QList<int> rows;
        // Starting after the fixed rows leaves the title out, so the numbers returned are grid
        // rows counted from 1.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            if (!grid.RowHidden(row))
                rows << row;
        }
        return rows;
    }

    // Answers the find dialog with a text.
    static DialogScript::ModalHandler typing(const QString& text)
    {
        // The text is captured by copy because the handler runs later, when the argument may be
        // gone.
        return [text](QWidget* window) {
            window->findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(text);
            window->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
        };
    }

    VSFlexGrid grid;
    GridHelper helper;
};

TEST_F(GridHelperTest, FindAsksThenFindNextGoesOnUntilNothingIsLeft)
{
    ScriptedDialogs dialogs;
    dialogs.onModal(typing(QStringLiteral("螺栓")));

    QString text;
    // The position is the row where the next search starts. A hit in row 1 moves it to 2 and a hit
    // in row 4 to 5, so FindNext never finds the same row again.
    int position = 1;
    EXPECT_TRUE(helper.Find(&grid, -1, GridHelper::AskForText, text, position));
    EXPECT_EQ(text, QStringLiteral("螺栓"));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(position, 2);

    EXPECT_TRUE(helper.FindNext(&grid, -1, text, position));
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(position, 5);

    // The search does not wrap round to row 1; a miss leaves the current row and the position as
    // they were.
    EXPECT_FALSE(helper.FindNext(&grid, 99, text, position));  // a column past the end: all columns
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(position, 5);
    // Two windows in all: the find dialog of the first call and the message of the failed one. The
    // successful FindNext showed nothing.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有找到“螺栓”。"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("查找"));
}

TEST_F(GridHelperTest, FindLooksOnlyWhereTheUserCanSee)
{
    ScriptedDialogs dialogs;
    grid.setRowHidden(1, true);
    struct Case {
        int column;
        const char* text;
        int row;  // 0: not found
    };
    const Case cases[] = {
        {-1, "螺栓", 4},  // row 1 is filtered out
        {1, "b0", 3},     // one column, without regard to case
        {2, "b0", 0},
        {-1, "103", 0},   // the hidden id column is not among "all columns"
        {4, "103", 3},    // but can be named
        {-1, "合计", 5},
    };
    for (const Case& c : cases) {
        // Each case starts from row 2, which is no case's expected hit, so an unmoved row can be
        // told from a found one.
        grid.setRow(2);
        QString text = QString::fromUtf8(c.text);
        int position = 1;
        EXPECT_EQ(helper.Find(&grid, c.column, GridHelper::FindGivenText, text, position), c.row != 0) << c.text;
        EXPECT_EQ(grid.Row(), c.row ? c.row : 2) << c.text;
    }
}

TEST_F(GridHelperTest, CancellingTheFindDialogChangesNothing)
{
    ScriptedDialogs dialogs;
    dialogs.onModal([](QWidget* window) { window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
    QString text = QStringLiteral("垫圈");
    // A value other than the usual start of 1, so that a reset would show up as well.
    int position = 3;
    grid.setRow(1);
    EXPECT_FALSE(helper.Find(&grid, -1, GridHelper::AskForText, text, position));
    EXPECT_EQ(text, QStringLiteral("垫圈"));
    EXPECT_EQ(position, 3);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(dialogs.shown().size(), 1);  // the dialog, no message
}

TEST_F(GridHelperTest, FilterHidesRowsThatFailAndComesBackFilledIn)
{
    ScriptedDialogs dialogs;
    dialogs.onModal([](QWidget* window) {
        auto* field = window->findChild<QComboBox*>(QStringLiteral("cboField(0)"));
        EXPECT_EQ(field->currentText(), QStringLiteral("数量"));  // the column the form passed
        window->findChild<QComboBox*>(QStringLiteral("cboOperator(0)"))->setCurrentText(QStringLiteral("大于等于"));
        window->findChild<QLineEdit*>(QStringLiteral("txtValue(0)"))->setText(QStringLiteral("10"));
        window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    grid.setRow(4);
    // The quantities are 10, 5, 20 and 2, so 大于等于 10 keeps rows 1 and 3.
    ASSERT_TRUE(helper.Filter(&grid, 3));
    EXPECT_EQ(shownRows(), (QList<int>{1, 3, 5}));  // the total row stays
    // Row 4 was current and is now hidden, so the selection has moved to the first row still
    // shown.
    EXPECT_EQ(grid.Row(), 1);

    // The next filter of this grid starts from the last one; clearing it shows every row again.
    dialogs.onModal([](QWidget* window) {
        // This call passes column 1, yet the dialog opens with 数量: the remembered criteria take
        // precedence over the column passed.
        EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("cboField(0)"))->currentText(), QStringLiteral("数量"));
        EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("cboOperator(0)"))->currentText(),
                  QStringLiteral("大于等于"));
        EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("txtValue(0)"))->text(), QStringLiteral("10"));
        // Clearing takes effect only through the OK click that follows.
        window->findChild<QPushButton*>(QStringLiteral("cmdClear"))->click();
        window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    ASSERT_TRUE(helper.Filter(&grid, 1));
    EXPECT_EQ(shownRows(), (QList<int>{1, 2, 3, 4, 5}));

    // Any visible column, and a cancelled dialog that leaves the rows alone.
    dialogs.onModal([](QWidget* window) {
        window->findChild<QComboBox*>(QStringLiteral("cboField(0)"))->setCurrentText(QStringLiteral("(所有列)"));
        // Lower case m8 matches the names in rows 1 and 3 but not M10 in row 4. The total row does
        // not contain it and stays all the same, so it is exempt from the filter rather than
        // matching it.
        window->findChild<QLineEdit*>(QStringLiteral("txtValue(0)"))->setText(QStringLiteral("m8"));
        window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    // Both handlers are registered up front and answer in order: the first Filter call is
    // confirmed, the second cancelled.
    dialogs.onModal([](QWidget* window) { window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
    ASSERT_TRUE(helper.Filter(&grid, -1));
    EXPECT_EQ(shownRows(), (QList<int>{1, 3, 5}));
    EXPECT_FALSE(helper.Filter(&grid, -1));
    EXPECT_EQ(shownRows(), (QList<int>{1, 3, 5}));
}

TEST_F(GridHelperTest, LoadRowsTakesEveryRecordAndShowRowOnlyDataRows)
{
    Recordset rows({QStringLiteral("编码"), QStringLiteral("名称")},
                   {QStringLiteral("C01"), QStringLiteral("机油"), QStringLiteral("C02"), QStringLiteral("滤芯"),
                    QStringLiteral("C03"), QVariant()});
    // Standing on the last record shows that loading covers the whole set and not just what
    // follows the current record.
    rows.MoveLast();
    EXPECT_EQ(helper.LoadRows(&grid, rows), 3);
    EXPECT_EQ(rows.AbsolutePosition(), 3);  // the caller's recordset keeps its row
    // The title row plus three records: the five rows from SetUp have been replaced, not added to.
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("C01"));
    // The third record's name is a null variant, which ends up as an empty cell.
    EXPECT_EQ(grid.TextMatrix(3, 2), QString());

    // Row 0 is the title and row 4 lies just past the end, so both borders of the valid range 1 to
    // 3 are tried.
    EXPECT_FALSE(helper.ShowRow(&grid, 0));
    EXPECT_FALSE(helper.ShowRow(&grid, 4));
    EXPECT_TRUE(helper.ShowRow(&grid, 3));
    EXPECT_EQ(grid.Row(), 3);
}

TEST_F(GridHelperTest, StylesColourTheGridAndUnknownOnesAreRefused)
{
    // Starts as true so that the check below proves the refused call wrote false.
    bool ok = true;
    EXPECT_FALSE(helper.ApplyStyle(&grid, 7, true, &ok));
    EXPECT_FALSE(ok);
    // Noted beforehand because the next call passes false as its third argument, with which the
    // title cells must keep their colour.
    const quint32 fixedBefore = grid.BackColorFixed();
    EXPECT_TRUE(helper.ApplyStyle(&grid, GridHelper::LedgerStyle, false, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(grid.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(grid.BackColorFixed(), fixedBefore);

    // PrepareGrid is given no style, so the colour checked below can only come from this default.
    helper.setDefaultStyle(GridHelper::StandardStyle);
    helper.PrepareGrid(&grid);
    EXPECT_EQ(grid.BackColor(), 0x80000005u);
    EXPECT_EQ(grid.SelectionMode(), int(VSFlexGrid::SelectionByRow));
}

}  // namespace

TEST(GridHelperWidths, ColumnsWidenToTheirValuesButNeverNarrowOrPassTheLimit)
{
    VSFlexGrid grid;
    // The spaces padding 备注 make that column far wider than its one-character value, which sets up
    // the check that nothing is narrowed.
    grid.setFormatString(QStringLiteral("号|电话|送修日期|备注                          |ID"));
    grid.setFixedCols(1);
    grid.setRows(3);
    grid.setTextMatrix(1, 1, QStringLiteral("13900000001"));
    grid.setTextMatrix(2, 2, QStringLiteral("2025-03-06 08:30:00"));
    grid.setTextMatrix(1, 3, QStringLiteral("短"));
    // Sixty digits need more than 200 pixels, so this column tests the limit once it is no longer
    // hidden.
    grid.setTextMatrix(2, 4, QString(60, u'9'));
    grid.setColHidden(4, true);
    const int remarkBefore = grid.ColWidth(3);
    const int hiddenBefore = grid.ColWidth(4);

    GridHelper::WidenColumnsToValues(&grid, 200);

    const QFontMetrics metrics(grid.font());
    for (int col : {1, 2}) {
        // The long values lie on the diagonal, at (1, 1) and (2, 2), so the column number serves
        // as the row too.
        const int row = col;
        // Widths are in twips, 15 to the pixel, while the font metrics and the limit are in
        // pixels.
        EXPECT_GE(grid.ColWidth(col) / 15, metrics.horizontalAdvance(grid.TextMatrix(row, col))) << col;
        EXPECT_LE(grid.ColWidth(col) / 15, 200) << col;
    }
    EXPECT_EQ(grid.ColWidth(3), remarkBefore) << "a wide title column is not narrowed";
    EXPECT_EQ(grid.ColWidth(4), hiddenBefore) << "a hidden column stays as it is";
    grid.setColHidden(4, false);
    // The same call now widens the column, so it was being hidden that held it back before; it
    // stops at 200 * 15 = 3000 twips.
    GridHelper::WidenColumnsToValues(&grid, 200);
    EXPECT_EQ(grid.ColWidth(4), 200 * 15) << "no wider than the limit";
}
