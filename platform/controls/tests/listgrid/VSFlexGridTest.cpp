/*
 * Checks the grid through its programming interface, without user input: titles and widths,
 * display formats, refusal of bad arguments, loading, totals, sorting, selection and cursor. The
 * fixture gives each test a grid with a title row, a row-number column and no data. Tests add rows
 * through addRows() or LoadArray, change one setting after another and read the texts back with
 * column(), so later steps in a test often build on the rows left by earlier ones. What is stored
 * and what is displayed are read by different calls, TextMatrix and Cell, and several tests depend
 * on that difference.
 */
#include "PaintedTexts.h"
#include "Recordset.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSignalSpy>

#include <functional>

namespace {

// A list grid as the list forms set it up: a fixed title row, a fixed row-number column.
class ListGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setFormatString(QStringLiteral("行号 |单号     |车牌号    |金额   |日期      |单据ID"));
        grid.setRows(1);
    }

    // The leading tab leaves the row-number column empty, so the first text of each list goes to
    // column 1. A list may be shorter than the grid; the remaining cells stay empty.
    void addRows(const QList<QStringList>& rows)
    {
        for (const QStringList& row : rows)
            grid.AddItem(QStringLiteral("\t") + row.join(QLatin1Char('\t')));
    }

    // Subtotal rows are included, as they are ordinary rows below the title; the expected lists
    // therefore name them too.
    QStringList column(int col) const
    {
        QStringList texts;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            texts << grid.TextMatrix(r, col);
        return texts;
    }

    VSFlexGrid grid;
};

// Counts the warnings a call gives, to check that refusals are reported.
int warningsDuring(const std::function<void()>& call)
{
    // Static because a message handler is a plain function pointer, so the lambda cannot capture a
    // local variable. It is reset on every call, which means calls must not be nested. Messages
    // are only counted while the handler is installed, not passed on.
    static int count;
    count = 0;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type == QtWarningMsg)
            ++count;
    });
    call();
    qInstallMessageHandler(previous);
    return count;
}

}  // namespace

TEST_F(ListGrid, FormatStringSetsTitlesAndWidthsFromTheBlanks)
{
    EXPECT_EQ(grid.Cols(), 6);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("单号"));
    EXPECT_EQ(grid.TextMatrix(0, 5), QStringLiteral("单据ID"));

    // A CJK character takes as much room as two blanks, so the widths differ by what is written.
    VSFlexGrid widths;
    widths.setFormatString(QStringLiteral("ab|ab    |中|中    "));
    EXPECT_GT(widths.ColWidth(1), widths.ColWidth(0));
    EXPECT_EQ(widths.ColWidth(2), widths.ColWidth(0));
    // The four blanks add the same width behind either title, so the room a title's text takes and
    // the room of its blanks simply add up.
    EXPECT_EQ(widths.ColWidth(3) - widths.ColWidth(2), widths.ColWidth(1) - widths.ColWidth(0));
}

// A cell whose text its column does not hold shows that it is cut, as a receipt's date in a
// column narrower than the date and its time: "2026-12-1" alone would read as another date. A
// text that fits shows whole.
TEST_F(ListGrid, ATextItsColumnDoesNotHoldEndsInAnEllipsis)
{
    const QString date = QStringLiteral("2026-12-18 10:30:00");
    addRows({{QStringLiteral("JS202612180001"), QStringLiteral("浙A12345"), QStringLiteral("100"), date}});
    grid.resize(900, 200);
    // Wide enough for the document number, so that only the date column changes between the
    // passes.
    grid.setColWidth(1, 3000);
    for (const int twips : {600, 1200, 3000}) {
        SCOPED_TRACE(twips);
        grid.setColWidth(4, twips);
        PaintedTexts painted;
        grid.render(&painted);
        const QStringList texts = painted.texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("JS202612180001"))) << texts.join(QLatin1Char('|')).toStdString();
        QStringList dates;
        for (const QString& text : texts) {
            // A very narrow column may leave nothing but the ellipsis, so a text that starts with
            // it counts as the date too. No other cell in this grid starts with 20.
            if (text.startsWith(QStringLiteral("20")) || text.startsWith(QChar(0x2026)))
                dates << text;
        }
        ASSERT_EQ(dates.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
        if (twips == 3000) {
            EXPECT_EQ(dates[0], date);
        } else {
            EXPECT_TRUE(dates[0].endsWith(QChar(0x2026))) << dates[0].toStdString();
            // Without its ellipsis the text must be an unchanged beginning of the date. If only
            // the ellipsis was painted, the rest is empty and passes as well.
            EXPECT_TRUE(date.startsWith(dates[0].chopped(1))) << dates[0].toStdString();
        }
    }
}

TEST_F(ListGrid, ShowsNumbersThroughTheColumnFormatButKeepsTheStoredText)
{
    addRows({{QStringLiteral("A1"), QString(), QStringLiteral("1234.5")},
             {QStringLiteral("A2"), QString(), QStringLiteral("未结")}});
    grid.setColFormat(3, QStringLiteral("#,##0.00"));
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("1234.5"));
    EXPECT_EQ(grid.Cell(VSFlexGrid::CellTextDisplay, 1, 3).toString(), QStringLiteral("1,234.50"));
    // A text that is no number goes through the format unchanged, and so does the title in row 0.
    EXPECT_EQ(grid.Cell(VSFlexGrid::CellTextDisplay, 2, 3).toString(), QStringLiteral("未结"));
    EXPECT_EQ(grid.Cell(VSFlexGrid::CellTextDisplay, 0, 3).toString(), QStringLiteral("金额"));
}

TEST_F(ListGrid, RefusesIndexesOutOfRangeWithAWarningAndChangesNothing)
{
    addRows({{QStringLiteral("A1"), QStringLiteral("粤B1")}});
    // The grid has rows 0 to 1 and columns 0 to 5, so 2 and 6 are the first indexes past the end.
    // Other entries pass a setting or function the grid does not know. Each call must give at
    // least one warning, and the checks after the loop show that none had a partial effect.
    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"TextMatrix set", [&] { grid.setTextMatrix(2, 1, QStringLiteral("x")); }},
        {"TextMatrix negative", [&] { grid.setTextMatrix(-1, 1, QStringLiteral("x")); }},
        {"ColWidth", [&] { grid.setColWidth(6, 100); }},
        {"ColHidden", [&] { grid.setColHidden(-1, true); }},
        {"RowHidden", [&] { grid.setRowHidden(5, true); }},
        {"RowHeight", [&] { grid.setRowHeight(2, 500); }},
        {"Row", [&] { grid.setRow(2); }},
        {"Col", [&] { grid.setCol(6); }},
        {"Cell", [&] { grid.setCell(VSFlexGrid::CellBackColor, 1, 1, 3, 1, 255); }},
        {"Cell setting", [&] { grid.setCell(99, 1, 1, 1, 1, 1); }},
        {"RemoveItem fixed", [&] { grid.RemoveItem(0); }},
        {"AddItem", [&] { grid.AddItem(QStringLiteral("x"), 7); }},
        {"Subtotal column", [&] { grid.Subtotal(VSFlexGrid::SubtotalSum, -1, 9); }},
        {"Subtotal function", [&] { grid.Subtotal(3, -1, 3); }},
        {"SelectionMode", [&] { grid.setSelectionMode(4); }},
        {"Sort setting", [&] { grid.setSort(11); }},
        {"FrozenCols", [&] { grid.setFrozenCols(6); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_GE(warningsDuring(call), 1) << name;
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 6);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.SelectionMode(), VSFlexGrid::SelectionFree);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("粤B1"));
    // The refused setCell covered rows 1 to 3, of which only row 1 exists. That row keeps its
    // colour too: a range is refused as a whole, not cut to fit.
    EXPECT_EQ(grid.Cell(VSFlexGrid::CellBackColor, 1, 1).toUInt(), grid.BackColor());
    // Reading out of range gives a null text, and asking for a selected row that does not exist
    // gives -1.
    EXPECT_TRUE(grid.TextMatrix(9, 9).isNull());
    EXPECT_EQ(grid.SelectedRow(3), -1);
}

// A date the grid keeps in its stored form shows in the installation's date and time formats;
// the stored text stays for sorting and reading back, and other texts and formatted columns keep
// their own look.
TEST_F(ListGrid, ShowsStoredDatesInTheInstalledFormats)
{
    // These formats are set without an object and so hold beyond this grid. They are cleared at
    // the end of the test; an ASSERT in between could return early and leave them set for the
    // tests that follow.
    ValueConverter::setShortDateFormat(QStringLiteral("yyyy/M/d"));
    ValueConverter::setTimeFormat(QStringLiteral("H:mm"));
    addRows({{QStringLiteral("2024-03-05"), QString(), QString(), QStringLiteral("2024-03-05")},
             {QStringLiteral("A2"), QString(), QString(), QStringLiteral("2024-03-06 14:30:05")},
             {QStringLiteral("A3"), QString(), QString(), QStringLiteral("2024-03-07 00:00:00")},
             {QStringLiteral("A4"), QString(), QString(), QStringLiteral("2024-13-01")}});
    grid.setColFormat(1, QStringLiteral("yyyy-mm-dd"));
    grid.setColDataType(1, 7);
    auto shown = [this](int row, int col) { return grid.Cell(VSFlexGrid::CellTextDisplay, row, col).toString(); };
    EXPECT_EQ(shown(1, 4), QStringLiteral("2024/3/5"));
    EXPECT_EQ(shown(2, 4), QStringLiteral("2024/3/6 14:30"));
    EXPECT_EQ(shown(3, 4), QStringLiteral("2024/3/7")) << "a date at midnight shows no time";
    // Month 13 makes this no date although it has the shape of one, so it must not be rolled over
    // into the next year.
    EXPECT_EQ(shown(4, 4), QStringLiteral("2024-13-01")) << "no date: the text as it is";
    EXPECT_EQ(shown(1, 1), QStringLiteral("2024-03-05")) << "the column's own format wins";
    EXPECT_EQ(shown(2, 1), QStringLiteral("A2"));
    EXPECT_EQ(grid.TextMatrix(2, 4), QStringLiteral("2024-03-06 14:30:05"));
    ValueConverter::setShortDateFormat(QString());
    ValueConverter::setTimeFormat(QString());
}

TEST_F(ListGrid, LoadArrayFillsFromTheFirstNonFixedColumnAndConvertsValues)
{
    const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0));
    const QDateTime afternoon(QDate(2024, 3, 6), QTime(14, 30, 5));
    // The values are given record by record, four to a record, in the order of the field names.
    Recordset rs({QStringLiteral("单号"), QStringLiteral("金额"), QStringLiteral("日期"), QStringLiteral("备注")},
                 {QStringLiteral("A1"), 12.5, midnight, QVariant(),
                  QStringLiteral("A2"), 3, afternoon, QStringLiteral("加急"),
                  QStringLiteral("A3"), 0.1 + 0.2, QVariant(), QString()});
    addRows({{QStringLiteral("old")}});

    grid.LoadArray(rs);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(column(1), QStringList({"A1", "A2", "A3"}));
    // 0.1 + 0.2 is 0.30000000000000004 as a double; the grid stores it as 0.3, without the
    // rounding noise.
    EXPECT_EQ(column(2), QStringList({"12.5", "3", "0.3"}));
    // A time of midnight is dropped from the stored text, and a null value becomes an empty text.
    EXPECT_EQ(column(3), QStringList({"2024-03-05", "2024-03-06 14:30:05", ""}));
    EXPECT_EQ(column(4), QStringList({"", "加急", ""}));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("单号")) << "titles stay";
    EXPECT_EQ(grid.Row(), 1);

    // From the current record on, as GetRows gives them; the grid widens when the fields need it.
    grid.setCols(3);
    rs.MoveNext();
    grid.LoadArray(rs);
    // Four fields starting at column 1 need columns 0 to 4, so the three columns set above grow to
    // five.
    EXPECT_EQ(grid.Cols(), 5);
    EXPECT_EQ(column(1), QStringList({"A2", "A3"}));
    // The same two records come again, which shows that the load before left the recordset on its
    // current record.
    grid.LoadArray(rs.GetRows());
    EXPECT_EQ(column(4), QStringList({"加急", ""}));
}

TEST_F(ListGrid, KeepsALongListCompact)
{
    QVector<QVariant> cells;
    qint64 rawBytes = 0;
    for (int r = 0; r < 20000; ++r) {
        const QStringList row{QStringLiteral("QX2024%1").arg(r, 6, 10, QLatin1Char('0')), QStringLiteral("粤B%1").arg(r),
                              QString::number(r * 1.5), QStringLiteral("张三汽修")};
        for (const QString& text : row) {
            cells << text;
            // QString holds UTF-16, two bytes for each of these characters. Row 0 has 12 + 3 + 1 +
            // 4 = 20 characters, so it counts as 40 bytes. The limit below allows the same amount
            // again for whatever else the cells need.
            rawBytes += text.size() * 2;
        }
    }
    grid.LoadArray(Recordset({"a", "b", "c", "d"}, cells));
    EXPECT_LT(grid.cellMemoryUsage(), 2 * rawBytes);
}

TEST_F(ListGrid, SubtotalsSumEachGroupIntoOneRowAndAGrandTotal)
{
    addRows({{"A1", "粤B1", "10"}, {"A2", "粤B1", "5.5"}, {"A3", "粤B2", "7"}, {"A4", "粤B3", "x"}});
    for (int r = 1; r < grid.Rows(); ++r)
        grid.setTextMatrix(r, 4, QString::number(r));
    grid.setRow(3);  // A3

    // The second pass, for column 4, fills the subtotal rows the first one made and adds no new
    // ones. The group passes run before the grand total, which leaves subtotal rows out: 10 + 5.5
    // + 7 = 22.5, not double that.
    for (int t : {3, 4})
        grid.Subtotal(VSFlexGrid::SubtotalSum, 2, t, QString(), -1, 128, true, QStringLiteral("%s小计"), 2, true);
    for (int t : {3, 4})
        grid.Subtotal(VSFlexGrid::SubtotalSum, -1, t, QString(), 0xFFFF80, -1, true, QStringLiteral("合计"));

    EXPECT_EQ(column(1), QStringList({"A1", "A2", "粤B1小计", "A3", "粤B2小计", "A4", "粤B3小计", "合计"}));
    EXPECT_EQ(column(2), QStringList({"粤B1", "粤B1", "", "粤B2", "", "粤B3", "", ""}));
    // The text x counts as 0, so its group still gets a row, with the sum 0.
    EXPECT_EQ(column(3), QStringList({"10", "5.5", "15.5", "7", "7", "x", "0", "22.5"}));
    EXPECT_EQ(column(4), QStringList({"1", "2", "3", "3", "3", "4", "4", "10"}));
    EXPECT_TRUE(grid.IsSubtotal(3));
    EXPECT_FALSE(grid.IsSubtotal(4));
    EXPECT_EQ(grid.Cell(VSFlexGrid::CellForeColor, 3, 1, 3, 5).toUInt(), 128u);
    EXPECT_EQ(grid.Cell(VSFlexGrid::CellBackColor, 8, 5).toUInt(), 0xFFFF80u);
    EXPECT_TRUE(grid.Cell(VSFlexGrid::CellFontBold, 8, 3).toBool());
    EXPECT_NE(grid.Cell(VSFlexGrid::CellForeColor, 2, 1).toUInt(), 128u);
    // A subtotal row was inserted above A3, so its row number went from 3 to 4 and the cursor
    // moved along with it.
    EXPECT_EQ(grid.TextMatrix(grid.Row(), 1), QStringLiteral("A3")) << "the cursor stays on its document";

    grid.Subtotal(VSFlexGrid::SubtotalClear);
    EXPECT_EQ(column(1), QStringList({"A1", "A2", "A3", "A4"}));

    // Position 1 puts the total above the rows it sums, so it takes row 1 and pushes A1 down to
    // row 2.
    grid.setSubtotalPosition(1);
    grid.Subtotal(VSFlexGrid::SubtotalSum, -1, 3, QStringLiteral("0.00"), -1, -1, false, QStringLiteral("合计"));
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("22.50"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("A1"));

    // Without totalOnly a group runs while the texts from the first non-fixed column to the group
    // column agree; its row repeats them and is named in the group column.
    grid.Subtotal(VSFlexGrid::SubtotalClear);
    grid.setSubtotalPosition(0);
    for (int r = 1; r < grid.Rows(); ++r)
        grid.setTextMatrix(r, 1, r < 4 ? QStringLiteral("甲") : QStringLiteral("乙"));
    // Columns 1 and 2 together make the group: rows 1 and 2 agree in both and count 2, the other
    // two rows stand alone and count 1. Counting takes the x as a row like the others, unlike
    // summing.
    grid.Subtotal(VSFlexGrid::SubtotalCount, 2, 3, QString(), -1, -1, false, QStringLiteral("%s共"));
    EXPECT_EQ(column(1), QStringList({"甲", "甲", "甲", "甲", "甲", "乙", "乙"}));
    EXPECT_EQ(column(2), QStringList({"粤B1", "粤B1", "粤B1共", "粤B2", "粤B2共", "粤B3", "粤B3共"}));
    EXPECT_EQ(column(3), QStringList({"10", "5.5", "2", "7", "1", "x", "1"}));
}

TEST_F(ListGrid, SortsByDataTypeAndLeavesSubtotalRowsInPlace)
{
    addRows({{"b", "", "10", "2024-1-5"}, {"a", "", "9", "2023-12-31"}, {"c", "", "100", "2024-01-10"},
             {"d", "", "", ""}, {"e", "", "1", "2020-01-01"}, {"f", "", "2", "2021-01-01"}});
    // Rows are sorted only within their run, b, a, c above and e, f below; none may cross the
    // subtotal row.
    grid.setIsSubtotal(4, true);  // "d" splits the rows into two runs
    grid.setColDataType(3, 5);
    grid.setColDataType(4, 7);
    grid.setRow(2);  // "a"

    struct Case { int col; int order; QStringList expected; };
    // The amounts 10, 9 and 100 tell the orders apart: by value they give a, b, c, as text b, c,
    // a. The dates do the same, since 2024-01-10 comes before 2024-1-5 as text but after it as a
    // date. Each case starts from the rows as the case before left them.
    const std::vector<Case> cases{
        {3, VSFlexGrid::SortGenericAscending, {"a", "b", "c", "d", "e", "f"}},
        {3, VSFlexGrid::SortGenericDescending, {"c", "b", "a", "d", "f", "e"}},
        {3, VSFlexGrid::SortStringAscending, {"b", "c", "a", "d", "e", "f"}},
        {4, VSFlexGrid::SortGenericAscending, {"a", "b", "c", "d", "e", "f"}},
        {4, VSFlexGrid::SortGenericDescending, {"c", "b", "a", "d", "f", "e"}},
    };
    for (const Case& c : cases) {
        grid.setCol(c.col);
        grid.setSort(c.order);
        EXPECT_EQ(column(1), c.expected) << "column " << c.col << " order " << c.order;
        // The cursor stays with its record: a changes rows from case to case, and Row() has to
        // follow it.
        EXPECT_EQ(grid.TextMatrix(grid.Row(), 1), QStringLiteral("a"));
    }
}

TEST_F(ListGrid, SelectedRowsFollowTheSelectionMode)
{
    addRows({{"A1"}, {"A2"}, {"A3"}, {"A4"}});
    grid.Select(2, 1, 3, 2);
    EXPECT_EQ(grid.SelectedRows(), 2);
    EXPECT_EQ(grid.SelectedRow(1), 3);

    grid.setSelectionMode(VSFlexGrid::SelectionListBox);
    // Changing to list box mode takes over the range selected before, rows 2 to 3, and the calls
    // below edit it row by row.
    EXPECT_TRUE(grid.IsSelected(2));
    grid.setIsSelected(2, false);
    grid.setIsSelected(4, true);
    grid.setIsSelected(1, true);
    EXPECT_EQ(grid.SelectedRows(), 3);
    // The selected rows are numbered from the top down, not in the order they were added: 1 was
    // added last but comes first.
    EXPECT_EQ((QList<int>{grid.SelectedRow(0), grid.SelectedRow(1), grid.SelectedRow(2)}), (QList<int>{1, 3, 4}));

    // Clearing the selection's formats leaves the other rows' colours.
    grid.setCell(VSFlexGrid::CellBackColor, 1, 1, 4, 5, 255);
    // Rows 1, 3 and 4 are selected at this point, so only row 2 keeps the colour 255. The texts
    // are not touched.
    grid.Clear(VSFlexGrid::ClearSelection, VSFlexGrid::ClearFormatting);
    EXPECT_EQ(grid.Cell(VSFlexGrid::CellBackColor, 1, 2).toUInt(), grid.BackColor());
    EXPECT_EQ(grid.Cell(VSFlexGrid::CellBackColor, 2, 2).toUInt(), 255u);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("A1"));

    grid.setSelectionMode(VSFlexGrid::SelectionByRow);
    // Leaving list box mode drops the rows marked one by one; from here on the selection follows
    // the cursor.
    EXPECT_FALSE(grid.IsSelected(4));
    grid.setRow(3);
    EXPECT_EQ(grid.SelectedRows(), 1);
    EXPECT_EQ(grid.SelectedRow(0), 3);
}

TEST_F(ListGrid, CursorWaitsOnTheTitleRowWhileThereAreNoDataRows)
{
    addRows({{"A1"}, {"A2"}, {"A3"}});
    QSignalSpy moved(&grid, &VSFlexGrid::AfterRowColChange);
    grid.setRow(3);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 1);
    EXPECT_EQ(moved.at(0).at(2).toInt(), 3);

    grid.setRows(grid.FixedRows());
    // With no data rows left the cursor goes to row 0, and it returns to the first data row as
    // soon as there is one. The title row does not count as selected.
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.SelectedRows(), 0);
    addRows({{"B1"}, {"B2"}});
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(moved.count(), 1) << "emptying and reloading the rows is no cursor move";

    grid.RemoveItem(1);
    // The row under the cursor was removed, so B2 moves up into row 1 and the cursor is on it.
    EXPECT_EQ(grid.TextMatrix(grid.Row(), 1), QStringLiteral("B2"));
}
