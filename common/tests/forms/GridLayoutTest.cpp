/*
 * Saves grid layouts to a settings file, restores them into freshly designed grids and checks what
 * arrives. Sections hold one property each, with a key per column, and carry a suffix made from
 * the grid's object name, so that name has to be set before any save or restore. The third
 * argument of both calls chooses between widths only (true) and the full layout (false). Many
 * tests seed the file by hand with WriteSetting and then look at what a restore makes of it:
 * formats, sort order, subtotals and totals. The fixture's design and fill give them the same four
 * columns and three data rows.
 */
#include "GridLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "IniFile.h"
#include "LayoutFile.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"

namespace {

struct SuffixCase
{
    const char* objectName;
    const char* suffix;
};

class GridSuffixTest : public ::testing::TestWithParam<SuffixCase> {};

// The suffix is appended to section names, as in VsColWidth_VsMx_0. A grid named plain Vs, in
// either case shown, gets none; an index follows with an underscore, and any other name is kept in
// its own spelling: VsMx(0) becomes _VsMx_0.
TEST_P(GridSuffixTest, NameAndIndexMakeTheSuffix)
{
    VSFlexGrid grid;
    grid.setObjectName(QString::fromUtf8(GetParam().objectName));
    EXPECT_EQ(GridSectionSuffix(&grid), QString::fromUtf8(GetParam().suffix));
}

// Vs(2) and Vs2 have to stay apart, since one form may hold both: the index gives _2, the name
// gives _Vs2.
INSTANTIATE_TEST_SUITE_P(Names, GridSuffixTest,
                         ::testing::Values(SuffixCase{"Vs", ""}, SuffixCase{"vs", ""}, SuffixCase{"Vs(2)", "_2"},
                                           SuffixCase{"VS1", "_VS1"}, SuffixCase{"VsMx(0)", "_VsMx_0"},
                                           SuffixCase{"Vs2", "_Vs2"}, SuffixCase{"明细", "_明细"}));

// Gives each test an empty temporary folder and a path in it, and serves as the base of the format
// tests further down.
class GridLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("oEdit200021.txt"));
    }

    // Column 0 numbers the rows; 1 category, 2 name, 3 amount.
    static void design(VSFlexGrid& grid, const QString& name = QStringLiteral("Vs"))
    {
        grid.setObjectName(name);
        grid.setCols(4);
        grid.setFixedCols(1);
        grid.setFixedRows(1);
        // One row in all, and that one fixed: a designed grid has a header and no data until fill
        // runs.
        grid.setRows(1);
        // Several tests rely on these numbers as the sign of an untouched column, 1200 for column
        // 1 and 1500 for column 2.
        const int widths[] = {300, 1200, 1500, 900};
        for (int col = 0; col < 4; ++col)
            grid.setColWidth(col, widths[col]);
    }

    // Tabs separate the cells. The amounts give the sums expected later: 10 + 5 = 15 for 配件, 20
    // for 工时 and 35 in total. With the header the grid then has four rows.
    static void fill(VSFlexGrid& grid)
    {
        grid.AddItem(QStringLiteral("1\t配件\t机油\t10"));
        grid.AddItem(QStringLiteral("2\t配件\t滤芯\t5"));
        grid.AddItem(QStringLiteral("3\t工时\t保养\t20"));
    }

    QTemporaryDir dir;
    QString file;
};

TEST_F(GridLayoutTest, HiddenColumnKeepsItsLastVisibleWidth)
{
    VSFlexGrid grid;
    design(grid);
    grid.setColWidth(2, 2000);
    // This first save puts 2000 into the file. The second one meets width 0 and must set the
    // hidden mark without writing 0 over the 2000, or the width to show the column with again
    // would be lost.
    SaveGridLayout(file, &grid, true);
    grid.setColWidth(2, 0);
    SaveGridLayout(file, &grid, true);

    EXPECT_EQ(ReadSetting(file, QStringLiteral("VsIsHidden"), QStringLiteral("VsCol2")), QStringLiteral("1"));
    EXPECT_EQ(ReadSetting(file, QStringLiteral("VsColWidth"), QStringLiteral("VsCol2")), QStringLiteral("2000"));
    EXPECT_EQ(ReadSetting(file, QStringLiteral("VsIsColMerge"), QStringLiteral("VsCol2")), QString());  // widths only

    VSFlexGrid other;
    design(other);
    RestoreGridLayout(file, &other, true, nullptr);
    // The hidden mark wins over the stored width of 2000.
    EXPECT_EQ(other.ColWidth(2), 0);
    EXPECT_EQ(other.ColWidth(1), 1200);
}

// The file knows columns 0 to 3. A grid of six columns keeps its own width for column 5, and a
// grid of two takes the width of column 1 without growing to fit the keys for columns 2 and 3.
TEST_F(GridLayoutTest, ColumnsTheFileDoesNotKnowKeepTheirDesign)
{
    VSFlexGrid grid;
    design(grid);
    grid.setColWidth(1, 2222);
    SaveGridLayout(file, &grid, true);

    VSFlexGrid wider;
    design(wider);
    wider.setCols(6);
    wider.setColWidth(5, 777);
    RestoreGridLayout(file, &wider, true, nullptr);
    EXPECT_EQ(wider.ColWidth(1), 2222);
    EXPECT_EQ(wider.ColWidth(5), 777);

    VSFlexGrid narrower;
    design(narrower);
    narrower.setCols(2);
    RestoreGridLayout(file, &narrower, true, nullptr);
    EXPECT_EQ(narrower.Cols(), 2);
    EXPECT_EQ(narrower.ColWidth(1), 2222);
}

TEST_F(GridLayoutTest, FullLayoutRoundTrips)
{
    VSFlexGrid grid;
    design(grid);
    fill(grid);
    grid.setMergeCol(1, true);
    grid.setColDataType(3, 5);
    grid.setColFormat(3, QStringLiteral("#,##0"));
    grid.setColAlignment(2, VSFlexGrid::AlignCenterCenter);
    // Row 1 is the first data row, whose height stands for all data rows in the file; the header
    // in row 0 has a height of its own.
    grid.setRowHeight(1, 400);
    grid.setRowHeight(0, 500);
    grid.setFrozenCols(1);
    SaveGridLayout(file, &grid, false);

    VSFlexGrid other;
    design(other);
    // Filled before the restore, so that there are data rows to take the stored height.
    fill(other);
    RestoreGridLayout(file, &other, false, nullptr);
    EXPECT_TRUE(other.MergeCol(1));
    EXPECT_FALSE(other.MergeCol(2));
    EXPECT_EQ(other.ColDataType(3), 5);
    EXPECT_EQ(other.ColFormat(3), QStringLiteral("#,##0"));
    EXPECT_EQ(other.ColAlignment(2), int(VSFlexGrid::AlignCenterCenter));
    EXPECT_EQ(other.RowHeight(3), 400);  // every data row takes the first one's height
    EXPECT_EQ(other.RowHeight(0), 500);
    EXPECT_EQ(other.FrozenCols(), 1);
}

// A save that keeps the grid's view writes the sort the rows are in, and gives back the decimals,
// value kinds, group and total marks its last full restore read; without a restore it leaves
// those keys as the file has them. A plain full save writes none of them.
TEST_F(GridLayoutTest, AViewKeepingSaveKeepsTheSortAndWhatTheFileAskedFor)
{
    // These values have to be in the file before the restore below, because the later save gives
    // back what that restore read.
    WriteSetting(file, QStringLiteral("VsIsGroupOn"), QStringLiteral("VsCol1"), QStringLiteral("1"));
    WriteSetting(file, QStringLiteral("VsIsTotalOn"), QStringLiteral("VsCol3"), QStringLiteral("1"));
    WriteSetting(file, QStringLiteral("VsColDataType"), QStringLiteral("VsCol3"), QStringLiteral("5"));
    WriteSetting(file, QStringLiteral("VsColFormat"), QStringLiteral("VsCol3"), QStringLiteral("#,##0.00"));
    WriteSetting(file, QStringLiteral("VsColFormat_Xs"), QStringLiteral("VsCol3"), QStringLiteral("2"));
    WriteSetting(file, QStringLiteral("VsColValDataType"), QStringLiteral("VsCol2"), QStringLiteral("3"));
    VSFlexGrid grid;
    design(grid);
    fill(grid);
    RestoreGridLayout(file, &grid, false, nullptr);
    // The restore added subtotal and total rows, as column 1 is grouped and column 3 totalled.
    // Clearing them leaves the three data rows for the sort, and the marks must still be in the
    // file after the save.
    grid.Subtotal(VSFlexGrid::SubtotalClear);
    // setSort works on the current column, so the column has to be chosen first.
    grid.setCol(2);
    grid.setSort(VSFlexGrid::SortGenericDescending);
    SaveGridLayout(file, &grid, false, {.viewKeys = true});
    // Reads the key of one column from the given section; a missing key comes back as an empty
    // string.
    auto stored = [this](const char* section, int col) {
        return ReadSetting(file, QString::fromLatin1(section), QStringLiteral("VsCol%1").arg(col));
    };
    // The sort's own number is stored under the column sorted by, here 2 for generic descending,
    // and 0 under the others.
    EXPECT_EQ(stored("VsIsSort", 2), QStringLiteral("2"));
    EXPECT_EQ(stored("VsIsSort", 1), QStringLiteral("0"));
    EXPECT_EQ(stored("VsIsGroupOn", 1), QStringLiteral("1"));
    EXPECT_EQ(stored("VsIsTotalOn", 3), QStringLiteral("1"));
    EXPECT_EQ(stored("VsIsTotalOn", 2), QStringLiteral("0"));
    EXPECT_EQ(stored("VsColFormat_Xs", 3), QStringLiteral("2"));
    EXPECT_EQ(stored("VsColValDataType", 2), QStringLiteral("3"));

    VSFlexGrid next;
    design(next);
    fill(next);
    RestoreGridLayout(file, &next, false, nullptr);
    EXPECT_EQ(next.TextMatrix(1, 2), QStringLiteral("滤芯")) << "sorted by name, descending";
    // Compared as a number, so that the decimals of the column's format do not matter: 10 + 5 + 20
    // = 35.
    EXPECT_EQ(next.TextMatrix(next.Rows() - 1, 3).toDouble(), 35) << "and totalled as the file asked";

    // A grid that never read the file writes only the sort it is in.
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    WriteSetting(other, QStringLiteral("VsIsTotalOn"), QStringLiteral("VsCol3"), QStringLiteral("1"));
    WriteSetting(other, QStringLiteral("VsIsSort"), QStringLiteral("VsCol1"), QStringLiteral("1"));
    VSFlexGrid fresh;
    design(fresh);
    fill(fresh);
    SaveGridLayout(other, &fresh, false, {.viewKeys = true});
    EXPECT_EQ(ReadSetting(other, QStringLiteral("VsIsTotalOn"), QStringLiteral("VsCol3")), QStringLiteral("1"));
    // The grid has not been sorted yet, so the save leaves the stored sort alone instead of
    // clearing it.
    EXPECT_EQ(ReadSetting(other, QStringLiteral("VsIsSort"), QStringLiteral("VsCol1")), QStringLiteral("1"));
    fresh.setCol(3);
    fresh.setSort(VSFlexGrid::SortNumericAscending);
    SaveGridLayout(other, &fresh, false, {.viewKeys = true});
    // Once the grid has a sort of its own, the old column is set back to 0. Without that the file
    // would name two sort columns.
    EXPECT_EQ(ReadSetting(other, QStringLiteral("VsIsSort"), QStringLiteral("VsCol1")), QStringLiteral("0"));
    EXPECT_EQ(ReadSetting(other, QStringLiteral("VsIsSort"), QStringLiteral("VsCol3")), QStringLiteral("3"));

    // A new file is needed here: in the old one the keys would already stand and hide whether this
    // save wrote them.
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    SaveGridLayout(plain, &next, false);
    EXPECT_EQ(ReadSetting(plain, QStringLiteral("VsIsSort"), QStringLiteral("VsCol2")), QString());
    EXPECT_EQ(ReadSetting(plain, QStringLiteral("VsIsTotalOn"), QStringLiteral("VsCol3")), QString());
}

TEST_F(GridLayoutTest, FirstFullRestoreWritesTheDesignLayout)
{
    VSFlexGrid grid;
    design(grid, QStringLiteral("VsMx(0)"));
    const QString fresh = dir.filePath(QStringLiteral("new/Car200021.txt"));
    // The folder is made beforehand, so the file alone is missing when the restore looks for it.
    QDir().mkpath(dir.filePath(QStringLiteral("new")));
    RestoreGridLayout(fresh, &grid, true, nullptr);
    EXPECT_FALSE(QFile::exists(fresh));  // a widths-only restore never writes
    RestoreGridLayout(fresh, &grid, false, nullptr);
    ASSERT_TRUE(QFile::exists(fresh));
    // 1500 is the design width of column 2, found under the section with the suffix of VsMx(0).
    EXPECT_EQ(ReadSetting(fresh, QStringLiteral("VsColWidth_VsMx_0"), QStringLiteral("VsCol2")), QStringLiteral("1500"));
    EXPECT_EQ(ReadSetting(fresh, QStringLiteral("Vs_VsMx_0"), QStringLiteral("VsFixedCols")), QStringLiteral("0"));
}

TEST_F(GridLayoutTest, TwoGridsOfOneFormKeepTheirOwnSections)
{
    VSFlexGrid vs, vs2;
    design(vs);
    design(vs2, QStringLiteral("Vs2"));
    vs.setColWidth(1, 1111);
    vs2.setColWidth(1, 2222);
    SaveGridLayout(file, &vs, false);
    SaveGridLayout(file, &vs2, false);
    // Both widths are spoiled after the saves, so the values checked below can have come from the
    // file alone.
    vs.setColWidth(1, 5);
    vs2.setColWidth(1, 5);
    RestoreGridLayout(file, &vs, true, nullptr);
    RestoreGridLayout(file, &vs2, true, nullptr);
    EXPECT_EQ(vs.ColWidth(1), 1111);
    EXPECT_EQ(vs2.ColWidth(1), 2222);
}

// A stored number counts by its leading part, as the files have always been read: what follows it
// is ignored, a value without one reads as 0, and a negative width leaves the design's.
TEST_F(GridLayoutTest, StoredNumbersCountByTheirLeadingPart)
{
    // Some cases traced: .15E+4 is 0.15 times 10000, so 1500; 1500.9 loses its fraction; in
    // 1500e+x the exponent has no digits and is ignored. In "- 15" the space parts the sign from
    // the digits, so there is no number and the width is 0, whereas -15 is a negative number and
    // leaves the design's 1200. Full-width digits do not count as digits.
    const struct {
        const char* stored;
        int width;
    } cases[] = {
        {"1500", 1500},     {" \t1500", 1500},  {"1500twips", 1500}, {"+1500", 1500},  {"1500.9", 1500},
        {"1.5e3", 1500},    {".15E+4", 1500},    {"1500e", 1500},     {"1500e+x", 1500}, {"1500.", 1500},
        {"abc", 0},         {"", 0},             {".", 0},            {"-", 0},          {"１５００", 0},
        {"-15", 1200},      {"- 15", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteSetting(file, QStringLiteral("VsColWidth"), QStringLiteral("VsCol1"), QString::fromUtf8(c.stored));
        // A new grid per case, or the -15 case would find the width of the case before it instead
        // of the design's 1200.
        VSFlexGrid grid;
        design(grid);
        RestoreGridLayout(file, &grid, true, nullptr);
        EXPECT_EQ(grid.ColWidth(1), c.width);
    }
}

// One stored format with the settings that may recut its decimals. A null pointer means the key is
// not written at all, which differs from writing an empty value.
struct FormatCase
{
    int dataType;
    const char* stored;
    const char* decimals;   // VsColFormat_Xs, nullptr: none
    const char* valueKind;  // VsColValDataType, nullptr: none
    bool byVersion;
    const char* expected;
};

// GridLayoutTest already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in Test a second time.
class GridFormatTest : public GridLayoutTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(GridFormatTest, StoredFormatBecomesTheColumnFormat)
{
    const FormatCase& c = GetParam();
    WriteSetting(file, QStringLiteral("VsColDataType"), QStringLiteral("VsCol3"), QString::number(c.dataType));
    WriteSetting(file, QStringLiteral("VsColFormat"), QStringLiteral("VsCol3"), QString::fromUtf8(c.stored));
    if (c.decimals)
        WriteSetting(file, QStringLiteral("VsColFormat_Xs"), QStringLiteral("VsCol3"), QString::fromUtf8(c.decimals));
    if (c.valueKind)
        WriteSetting(file, QStringLiteral("VsColValDataType"), QStringLiteral("VsCol3"), QString::fromUtf8(c.valueKind));
    VSFlexGrid grid;
    design(grid);
    // A format that no case expects. It lets the cases with an empty result show that the restore
    // cleared the format and did not merely leave it alone.
    grid.setColFormat(3, QStringLiteral("0.0000"));
    GridLayoutOptions options;
    options.cutFormatByVersion = c.byVersion;
    RestoreGridLayout(file, &grid, false, nullptr, options);
    EXPECT_EQ(grid.ColFormat(3), QString::fromUtf8(c.expected));
}

// The stored decimals replace what follows the point: with 3, #,##0.00 becomes #,##0.###, and with
// 0 the point goes too. Spaces around a format are dropped, and an empty format stays empty
// whatever the decimals say. Cutting by version also rewrites the whole-number part, so the same
// format with 3 becomes #,###.###.
INSTANTIATE_TEST_SUITE_P(
    Formats, GridFormatTest,
    ::testing::Values(FormatCase{5, "#,##0.00", "0", nullptr, false, "#,##0"},
                      FormatCase{5, "#,##0.00", "3", nullptr, false, "#,##0.###"},
                      FormatCase{0, " 0.0 ", "2", nullptr, false, "0.##"},
                      FormatCase{5, "#,##0.00", nullptr, "0", false, "#,##0.00"},  // no kind: stands whole
                      FormatCase{5, "#,##0.00", nullptr, "9", false, "#,##0.00"},
                      FormatCase{5, "", "2", nullptr, false, ""},
                      FormatCase{8, "#,###.00", nullptr, nullptr, false, ""},  // "###" on a text column
                      FormatCase{8, "yyyy-MM-dd", nullptr, nullptr, false, "yyyy-MM-dd"},
                      FormatCase{5, "#,##0.00", "3", nullptr, true, "#,###.###"},
                      FormatCase{5, "#,##0.00", "0", nullptr, true, "#,###"}));

TEST_F(GridLayoutTest, OneGroupColumnPutsItsCaptionInTheFirstVisibleColumn)
{
    WriteSetting(file, QStringLiteral("VsIsGroupOn"), QStringLiteral("VsCol1"), QStringLiteral("1"));
    WriteSetting(file, QStringLiteral("VsIsTotalOn"), QStringLiteral("VsCol3"), QStringLiteral("1"));
    // Hiding the grouped column moves the captions to column 2, the first visible one after the
    // row numbers.
    WriteSetting(file, QStringLiteral("VsIsHidden"), QStringLiteral("VsCol1"), QStringLiteral("1"));
    VSFlexGrid grid;
    design(grid);
    fill(grid);
    RestoreGridLayout(file, &grid, false, nullptr);

    QStringList captions;
    // Starts below the header and collects each subtotal row as caption=sum, so one comparison
    // checks the text, the sums and the order of the groups.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, 2).endsWith(QStringLiteral("小计")))
            captions << grid.TextMatrix(row, 2) + QLatin1Char('=') + grid.TextMatrix(row, 3);
    EXPECT_EQ(captions, QStringList({QStringLiteral("配件小计=15"), QStringLiteral("工时小计=20")}));
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 2), QStringLiteral("合计"));
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 3).toDouble(), 35);
}

TEST_F(GridLayoutTest, NoTotalColumnMeansNoTotalRows)
{
    WriteSetting(file, QStringLiteral("VsIsGroupOn"), QStringLiteral("VsCol1"), QStringLiteral("1"));
    VSFlexGrid grid;
    design(grid);
    fill(grid);
    RestoreGridLayout(file, &grid, false, nullptr);
    // The header and the three data rows: grouping without a column to total adds nothing.
    EXPECT_EQ(grid.Rows(), 4);
}

TEST_F(GridLayoutTest, PanelOptionsHoldDrawingAndReadColourAndWrap)
{
    WriteSetting(file, QStringLiteral("VsIsGroupOn"), QStringLiteral("VsCol1"), QStringLiteral("1"));
    WriteSetting(file, QStringLiteral("VsIsTotalOn"), QStringLiteral("VsCol3"), QStringLiteral("1"));
    // Settings of the grid as a whole share the section Vs, unlike the column settings above,
    // which have a section per property.
    WriteSetting(file, QStringLiteral("Vs"), QStringLiteral("VsGridColor"), QStringLiteral("255"));
    WriteSetting(file, QStringLiteral("Vs"), QStringLiteral("VsWordWrap"), QStringLiteral("1"));
    GridLayoutOptions panel;
    panel.holdRedraw = true;
    panel.sortOnlyWithDataRows = true;
    panel.boldTotals = false;
    panel.gridColorAndWordWrap = true;

    VSFlexGrid grid;
    design(grid);
    fill(grid);
    // Set to a known mode first, because the restore holds drawing back and has to return the grid
    // to the mode it found.
    grid.setRedraw(VSFlexGrid::RedrawBuffered);
    ASSERT_TRUE(RestoreGridLayout(file, &grid, false, nullptr, panel));
    EXPECT_EQ(grid.Redraw(), int(VSFlexGrid::RedrawBuffered));
    EXPECT_EQ(grid.GridColor(), 255u);
    EXPECT_TRUE(grid.WordWrap());
    // Column 1 is visible here, so the caption stands in it and not in column 2 as in the test
    // with the hidden column.
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 1), QStringLiteral("合计"));
    EXPECT_FALSE(grid.Cell(VSFlexGrid::CellFontBold, grid.Rows() - 1, 3).toBool());

    // Without data rows the panel leaves the current column; the lists step through every column.
    VSFlexGrid empty;
    // Designed but not filled, so the grid has its header and no data rows.
    design(empty);
    empty.setCol(1);
    RestoreGridLayout(file, &empty, false, nullptr, panel);
    EXPECT_EQ(empty.Col(), 1);
    RestoreGridLayout(file, &empty, false, nullptr);
    // Column 3 is the last one, where stepping through the columns ends.
    EXPECT_EQ(empty.Col(), 3);
}

}  // namespace
