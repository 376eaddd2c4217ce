/*
 * Checks how a colour scheme stored as XML for a program paints the rows of a list grid and fills
 * its legend. A test builds the XML from Rule values, stores it in the account set database, lets
 * ListColorScheme apply it to the fixture's grid, and compares the result as short strings of
 * letters, one string a row. The grid, the legend and the colour object are shared within a test,
 * so colours and legend entries pile up over several calls unless the test clears them. Messages
 * are caught by ScriptedDialogs, whose count tells whether a failure was reported.
 */
#include "ListColorScheme.h"

#include "AccountSetFixture.h"
#include "ColorLegend.h"
#include "DialogService.h"
#include "ListGridOle.h"
#include "RenderScheme.h"
#include "RenderSchemeStore.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"

#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The program the schemes are stored under; kList + 1 stands for a program that has none.
constexpr int kList = 500006;

// One color element of the XML. A field left as {} is a null text and its attribute is omitted,
// whereas "" is written as an empty attribute, which is how a rule for empty cells is expressed.
struct Rule
{
    Rule(const QString& compare, const QString& value, const QString& forevalue = {}, const QString& mode = {},
         const QString& logic = {}, const QString& caption = {})
        : compare(compare), value(value), forevalue(forevalue), mode(mode), logic(logic), caption(caption)
    {
    }

    QString compare;
    QString value;
    QString forevalue;
    QString mode;
    QString logic;
    QString caption;
};

QString attribute(const char* name, const QString& value)
{
    // The value is escaped because the operator "<>" would otherwise break the XML; it is written
    // as &lt;&gt;.
    return value.isNull() ? QString() : QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value.toHtmlEscaped());
}

// A scheme as the designer stores it; a null text leaves the attribute out.
QString schemeXml(const QList<QPair<QString, QList<Rule>>>& groups)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?><map><report><render>");
    for (const auto& [title, rules] : groups) {
        xml += QStringLiteral("<colorscheme%1>").arg(attribute("title", title));
        // All six attributes go into one arg call, which fills the places in a single pass, so a
        // percent sign in a rule's text cannot be taken for a place marker.
        for (const Rule& r : rules)
            xml += QStringLiteral("<color%1%2%3%4%5%6/>")
                       .arg(attribute("compare", r.compare), attribute("value", r.value), attribute("forevalue", r.forevalue),
                            attribute("mode", r.mode), attribute("logic", r.logic), attribute("caption", r.caption));
        xml += QStringLiteral("</colorscheme>");
    }
    return xml + QStringLiteral("</render></report></map>");
}

// What each row of the fixture grid shows, one character a column: '.' the grid's own colour,
// else the letter of the colour set.
using Paint = QStringList;

// Colours are packed with red in the lowest byte: 255 is pure red, 128 << 8 is a green of 128, and
// 0xFF0000, or 16711680, is pure blue. The scheme text "0,128" therefore equals kGreen, its absent
// third part counting as 0.
const quint32 kRed = 255;
const quint32 kGreen = 128 << 8;
const quint32 kBlue = 0xFF0000;

// An unexpected colour becomes '?', so that it shows up in the comparison instead of passing for
// an unpainted cell.
QChar letter(quint32 color, quint32 gridColor)
{
    if (color == gridColor)
        return QLatin1Char('.');
    if (color == kRed)
        return QLatin1Char('r');
    if (color == kGreen)
        return QLatin1Char('g');
    if (color == kBlue)
        return QLatin1Char('b');
    return QLatin1Char('?');
}

// A list of four orders by state and its total row, under the program kList.
class ListColorSchemeTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A fatal failure in the base SetUp leaves just that function, so it has to be asked for
        // here before going on without a database.
        if (HasFatalFailure())
            return;
        // The column positions matter to the tests: 1 is the order number, 2 the state, 3 the
        // amount and 4 the document id. Column 0 is the fixed one and stays unpainted in all
        // expected pictures.
        grid.setFormatString(QStringLiteral("行号|单号|单据状态|金额|单据ID"));
        const QStringList states{QStringLiteral("已审核"), QStringLiteral("填单"), QString(), QStringLiteral("作废")};
        // The first arg replaces %1 in all three places, so the first row reads 1, WX1, 已审核, 10,
        // 1. The third order has no state, which gives the rules an empty cell to match.
        for (int i = 0; i < states.size(); ++i)
            grid.AddItem(QStringLiteral("%1\tWX%1\t%2\t%3\t%1").arg(i + 1).arg(states[i]).arg((i + 1) * 10));
        // Adds the grand total of column 3 below the orders, 10 + 20 + 30 + 40. With the title row
        // and four orders that makes six rows, the total being row 5.
        grid.Subtotal(VSFlexGrid::SubtotalSum, -1, 3, QString(), -1, -1, false, QStringLiteral("合计"));
        ASSERT_EQ(grid.Rows(), 6);
    }

    void store(const QString& xml)
    {
        // Storing again replaces the program's scheme, so a test can change it between two calls.
        RenderSchemeStore schemes(&db());
        ASSERT_TRUE(schemes.write(kList, xml)) << schemes.lastError().toStdString();
    }

    Paint paint(int setting)
    {
        const bool back = setting == VSFlexGrid::CellBackColor;
        Paint rows;
        // Starts below the title rows, so the number of strings depends on FixedRows: five with
        // one title row, four with two.
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            QString row;
            for (int c = 0; c < grid.Cols(); ++c) {
                const bool fixed = c < grid.FixedCols();
                // Fixed and data columns have different colours of their own, so each cell is
                // compared with the one that applies to its column.
                const quint32 own = back ? (fixed ? grid.BackColorFixed() : grid.BackColor())
                                         : (fixed ? grid.ForeColorFixed() : grid.ForeColor());
                row += letter(grid.Cell(setting, r, c).toUInt(), own);
            }
            rows << row;
        }
        return rows;
    }
    Paint backs() { return paint(VSFlexGrid::CellBackColor); }
    Paint fores() { return paint(VSFlexGrid::CellForeColor); }

    QStringList legendTexts() const
    {
        QStringList texts;
        // Entries count from 1; element 0 is the hidden pattern and carries no rule.
        for (int i = 1; i <= legend.count(); ++i)
            texts << legend.lblSign(i)->text();
        return texts;
    }

    VSFlexGrid grid;
    ColorLegend legend;
    // Holds the address of the legend and must stay declared after it, so that the legend is built
    // first and destroyed last.
    ListColorScheme colors{&legend};
};

// Four orders and the total row, five columns each, all in the grid's own colours.
const Paint kUnpainted{".....", ".....", ".....", ".....", "....."};

} // namespace

TEST_P(ListColorSchemeTest, RulesPaintTheRowsOrTheCellsWhoseTextMatches)
{
    // The mode is read without regard to case or outer blanks, and the full-width operator works
    // like "<>". Compared texts are taken as they are, so a trailing blank prevents a match. The
    // total row stays unpainted even where its empty state would satisfy the rule.
    const struct {
        const char* what;
        Rule rule;
        Paint backs;
        Paint fores;
    } cases[] = {
        {"a whole row from the first data column", {"已审核", "255,0,0"}, {".rrrr", ".....", ".....", ".....", "....."}, kUnpainted},
        {"a colour number", {"作废", "255"}, {".....", ".....", ".....", ".rrrr", "....."}, kUnpainted},
        {"only the cell", {"已审核", "255", {}, " Cell "}, {"..r..", ".....", ".....", ".....", "....."}, kUnpainted},
        {"every other row, an empty cell too", {"已审核", "0,128", {}, {}, "＜＞"},
         {".....", ".gggg", ".gggg", ".gggg", "....."}, kUnpainted},
        {"text colour of the cells that differ", {"已审核", {}, "0,0,255", "cell", "<>"},
         kUnpainted, {".....", "..b..", "..b..", "..b..", "....."}},
        {"an empty cell", {"", "0,128,0"}, {".....", ".....", ".gggg", ".....", "....."}, kUnpainted},
        {"no match", {"审核", "255"}, kUnpainted, kUnpainted},
        {"texts compare exactly", {"已审核 ", "255"}, kUnpainted, kUnpainted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the colours of the case before and keeps the texts, so that each picture shows one
        // rule alone.
        grid.Clear(VSFlexGrid::ClearEverywhere, VSFlexGrid::ClearFormatting);
        store(schemeXml({{QStringLiteral("单据状态"), {c.rule}}}));
        ScriptedDialogs dialogs;
        EXPECT_TRUE(colors.sfSetColorScheme(kList, &grid, &system()));
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_EQ(backs(), c.backs);
        EXPECT_EQ(fores(), c.fores);
    }
}

TEST_P(ListColorSchemeTest, ALaterRuleWinsForTheColoursItSets)
{
    // Row 1 first gets a red back and blue text; the second rule sets just a back colour, so the
    // back turns green and the text stays blue. Row 2 gets a red state cell, which the group for
    // 单号 then covers by painting the whole row green.
    store(schemeXml({{QStringLiteral("单据状态"),
                      {{"已审核", "255,0,0", "0,0,255"}, {"已审核", "0,128"}, {"填单", "255", {}, "cell"}}},
                     {QStringLiteral("单号"), {{"WX2", "0,128"}}}}));
    ASSERT_TRUE(colors.sfSetColorScheme(kList, &grid, &system()));
    EXPECT_EQ(backs(), (Paint{".gggg", ".gggg", ".....", ".....", "....."})) << "the second group after the first";
    EXPECT_EQ(fores(), (Paint{".bbbb", ".....", ".....", ".....", "....."}));
}

// A scheme of ten thousand rules colours the list by every one of them, in their order; a scheme
// that a hand has split over two render sections is read whole.
TEST_P(ListColorSchemeTest, ALongSchemeColoursByEveryRuleInItsOrder)
{
    QList<Rule> states;
    // Odd rules paint 填单 red and even ones name a state that no row has, such as 已审核0. The rule
    // added after the loop turns 填单 green, which shows only if the order of the rules is kept to
    // the end.
    for (int i = 0; i < 9'998; ++i)
        states << Rule(i % 2 ? QStringLiteral("填单") : QStringLiteral("已审核%1").arg(i), i % 2 ? QStringLiteral("255,0,0") : QStringLiteral("0,128"));
    states << Rule(QStringLiteral("填单"), QStringLiteral("0,128"), {}, {}, {}, QStringLiteral("最后"));
    QString xml = schemeXml({{QStringLiteral("单据状态"), states}});
    // Adds a second report section before the closing map tag, holding one more rule. With the
    // 9,999 rules of the first section this makes 10,000, and its cell mode paints just the order
    // number of row 4.
    xml.insert(xml.lastIndexOf(QStringLiteral("</map>")),
               QStringLiteral("<report><render><colorscheme title=\"单号\"><color compare=\"WX4\" value=\"16711680\" mode=\"cell\"/>"
                              "</colorscheme></render></report>"));
    store(xml);
    ASSERT_TRUE(colors.colourLoadedList(kList, &grid, &system()));
    EXPECT_EQ(backs(), (Paint{".....", ".gggg", ".....", ".b...", "....."})) << "the last rule for 填单 wins; 已审核<n> matches no row";
    ASSERT_EQ(legend.count(), 10'000);
    // Entry 9,999 shows the rule's own caption; entry 10,000 has none and is named from the column
    // title and the compared text.
    EXPECT_EQ(legend.lblSign(9'999)->text(), QStringLiteral("最后"));
    EXPECT_EQ(legend.lblSign(10'000)->text(), QStringLiteral("单号WX4"));

    RenderScheme scheme;
    ASSERT_TRUE(RenderScheme::fromXml(xml, &scheme));
    ASSERT_EQ(scheme.groups.size(), 2);
    EXPECT_EQ(scheme.groups[1].title, QStringLiteral("单号"));
    ASSERT_EQ(scheme.ruleCount(), 10'000);
    // Samples every 997th rule, from 0 to 9,970, to show that the order of the parsed rules
    // matches the order they were written in.
    for (int i = 0; i < 9'998; i += 997)
        EXPECT_EQ(scheme.groups[0].rules[i].compare, states[i].compare) << i;
    EXPECT_EQ(scheme.groups[0].rules.last().caption, QStringLiteral("最后"));
}

TEST_P(ListColorSchemeTest, TheTotalRowIsColouredOnlyWhenItsRowIsAskedFor)
{
    store(schemeXml({{QStringLiteral("单据状态"), {{"", "255"}}}}));
    ASSERT_TRUE(colors.sfSetColorScheme(kList, &grid, &system()));
    EXPECT_EQ(backs(), (Paint{".....", ".....", ".rrrr", ".....", "....."})) << "the total row's state is empty too";
    // Asking for row 5 by number paints the total row, which the pass over the whole list leaves
    // out.
    ASSERT_TRUE(colors.sfSetColorSchemeByRow(kList, &grid, 5, &system()));
    EXPECT_EQ(backs(), (Paint{".....", ".....", ".rrrr", ".....", ".rrrr"}));

    // The scheme changes but nothing is cleared, so the red of rows 3 and 5 must survive.
    // Colouring one row touches neither the other rows nor, without a match, the row itself.
    store(schemeXml({{QStringLiteral("单据状态"), {{"已审核", "0,128"}}}}));
    ASSERT_TRUE(colors.sfSetColorSchemeByRow(kList, &grid, 2, &system()));
    EXPECT_EQ(backs(), (Paint{".....", ".....", ".rrrr", ".....", ".rrrr"})) << "row 2 does not match";
    ASSERT_TRUE(colors.sfSetColorSchemeByRow(kList, &grid, 1, &system()));
    EXPECT_EQ(backs(), (Paint{".gggg", ".....", ".rrrr", ".....", ".rrrr"}));
}

TEST_P(ListColorSchemeTest, TheLegendShowsEveryRuleOfEveryTitledGroup)
{
    // The rules cover each way an entry gets its text: title and compared text joined, 不等于 put
    // between them for "<>", a caption used instead with its blanks kept, and the "=" inside "x=1"
    // written as 等于. A group whose column is not in the grid still gets its entry, while the group
    // without a title gets none.
    store(schemeXml({{QStringLiteral("单据状态"),
                      {{"已审核", "255,0,0", {}, {}, "<>"}, {"已审核", {}, "0,0,255"}, {"作废", "0,128", {}, {}, {}, " 已作废单据 "}}},
                     {QStringLiteral("没有的列"), {{"x=1", "255"}}},
                     {QString(), {{"已审核", "0,128"}}},
                     {QStringLiteral("金额"), {{"0", {}, {}, {}, "＜＞"}}}}));
    ASSERT_TRUE(colors.sfSetColorDemo(kList, &grid, &system()));
    EXPECT_EQ(legendTexts(), (QStringList{"单据状态不等于已审核", "单据状态已审核", " 已作废单据 ", "没有的列x等于1", "金额不等于0"}));
    // The second rule has just a text colour, so its square shows that blue. The fifth rule sets
    // no colour at all and its square is left unchecked.
    const QList<quint32> fills{kRed, kBlue, kGreen, kRed};
    for (int i = 1; i <= fills.size(); ++i) {
        QFrame* square = legend.shapeSign(i);
        EXPECT_EQ(square->palette().color(QPalette::Window), ListGridOle::toColor(fills[i - 1], square->palette())) << i;
    }
    // The legend is never shown in the test, so isVisible would be false throughout; isVisibleTo
    // tells what would appear if it were.
    EXPECT_FALSE(legend.shapeSign(0)->isVisibleTo(&legend));
    EXPECT_FALSE(legend.lblSign(0)->isVisibleTo(&legend));
    EXPECT_TRUE(legend.lblSign(5)->isVisibleTo(&legend));
    EXPECT_EQ(legend.lblSign(5)->objectName(), QStringLiteral("lblSign(5)"));
    EXPECT_EQ(legend.shapeSign(6), nullptr);

    // The list builds it once; a second build meets the entries already there.
    ScriptedDialogs dialogs;
    // The build is refused with a message and the five entries stay as they were.
    EXPECT_FALSE(colors.sfSetColorDemo(kList, &grid, &system()));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("sfSelColor:")));
    EXPECT_EQ(legend.count(), 5);
}

TEST_P(ListColorSchemeTest, WithoutASchemeNothingIsColouredAndTheLegendStaysEmpty)
{
    ScriptedDialogs dialogs;
    // Creates the row that the UPDATE statements below overwrite; they put in texts which
    // RenderSchemeStore did not write.
    store(schemeXml({{QStringLiteral("单据状态"), {{"已审核", "255"}}}}));
    for (const QString& text : {QStringLiteral(""), QStringLiteral("<map><report>"), QStringLiteral("不是XML")}) {
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_billattribute SET data_source = '%1' WHERE ProgID = %2 AND attribute = 'render'")
                             .arg(text)
                             .arg(kList)));
        EXPECT_TRUE(colors.sfSetColorScheme(kList, &grid, &system()));
        EXPECT_TRUE(colors.sfSetColorSchemeByRow(kList, &grid, 1, &system()));
        EXPECT_TRUE(colors.sfSetColorDemo(kList, &grid, &system()));
    }
    // A valid scheme is back in place, so the next call paints nothing because of the program
    // number and not because of a broken text.
    store(schemeXml({{QStringLiteral("单据状态"), {{"已审核", "255"}}}}));
    EXPECT_TRUE(colors.sfSetColorScheme(kList + 1, &grid, &system())) << "another program's scheme";
    EXPECT_EQ(backs(), kUnpainted);
    EXPECT_EQ(legend.count(), 0);

    // A widget of another type is passed over quietly: the calls succeed, show no message and add
    // no legend entry.
    QLabel notAGrid;
    EXPECT_TRUE(colors.sfSetColorScheme(kList, &notAGrid, &system()));
    EXPECT_TRUE(colors.sfSetColorSchemeByRow(kList, &notAGrid, 1, &system()));
    EXPECT_TRUE(colors.sfSetColorDemo(kList, &notAGrid, &system()));
    EXPECT_EQ(legend.count(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(ListColorSchemeTest, AColourThatIsNoColourIsShownAndTheColoursBeforeItStay)
{
    // The faulty colour stands between two good rules, so the picture shows where the work stops:
    // row 1 is painted, row 4 is never reached.
    store(schemeXml({{QStringLiteral("单据状态"), {{"已审核", "255"}, {"填单", "红色"}, {"作废", "255"}}}}));
    ScriptedDialogs dialogs;
    EXPECT_FALSE(colors.sfSetColorScheme(kList, &grid, &system()));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("sfSelColor:")));
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("红色")));
    EXPECT_EQ(dialogs.last().icon, DialogService::Critical);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("提示："));
    EXPECT_EQ(backs(), (Paint{".rrrr", ".....", ".....", ".....", "....."}));

    // The legend stops at the same rule, with a message of its own and the one entry made before
    // it.
    EXPECT_FALSE(colors.sfSetColorDemo(kList, &grid, &system()));
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(legend.count(), 1);
}

// After each load the list colours its rows by the scheme as it is then; the legend comes from the
// first load's scheme only, once, and a scheme changed later does not build it again.
TEST_P(ListColorSchemeTest, EachLoadColoursTheRowsAndTheFirstMakesTheLegend)
{
    ScriptedDialogs dialogs;
    store(schemeXml({{QStringLiteral("单据状态"), {{"已审核", "255"}}}}));
    ASSERT_TRUE(colors.colourLoadedList(kList, &grid, &system()));
    EXPECT_EQ(backs(), (Paint{".rrrr", ".....", ".....", ".....", "....."}));
    EXPECT_EQ(legendTexts(), QStringList{"单据状态已审核"});

    // Stands in for a fresh load, so that the second picture holds no colours of the first scheme.
    grid.Clear(VSFlexGrid::ClearEverywhere, VSFlexGrid::ClearFormatting);
    store(schemeXml({{QStringLiteral("单据状态"), {{"填单", "0,128"}, {"作废", "255"}}}}));
    ASSERT_TRUE(colors.colourLoadedList(kList, &grid, &system()));
    EXPECT_EQ(backs(), (Paint{".....", ".gggg", ".....", ".rrrr", "....."}));
    EXPECT_EQ(legendTexts(), QStringList{"单据状态已审核"});
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A legend that failed is not tried again either; the rows' failure is told at every load.
    ColorLegend otherLegend;
    // A new object is needed because the one-time build of the legend is remembered per
    // ListColorScheme, and colors has already used its own.
    ListColorScheme failing{&otherLegend};
    store(schemeXml({{QStringLiteral("单据状态"), {{"填单", "红色"}}}}));
    EXPECT_FALSE(failing.colourLoadedList(kList, &grid, &system()));
    // The first load reports twice, once for the rows and once for the legend. The second load
    // adds a single message, bringing the count to three, since the legend is not attempted again.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown().first().text.contains(QStringLiteral("红色")));
    EXPECT_FALSE(failing.colourLoadedList(kList, &grid, &system()));
    EXPECT_EQ(dialogs.shown().size(), 3);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("红色")));
}

// A title over several title rows is their texts joined, a text merged over rows counted once.
TEST_P(ListColorSchemeTest, AColumnIsNamedByItsTitleRowsJoined)
{
    // Turns the first order into a second title row, whose state and amount are then overwritten
    // with title texts.
    grid.setFixedRows(2);
    grid.setTextMatrix(0, 2, QStringLiteral("单据"));
    grid.setTextMatrix(1, 2, QStringLiteral("状态"));
    grid.setTextMatrix(0, 3, QStringLiteral("金额"));
    grid.setTextMatrix(1, 3, QStringLiteral("金额"));
    EXPECT_EQ(ListColorScheme::columnTitle(&grid, 2), QStringLiteral("单据状态"));
    EXPECT_EQ(ListColorScheme::columnTitle(&grid, 3), QStringLiteral("金额"));
    // The titles name the columns as joined: 单据 and 状态 give 单据状态, and the doubled 金额 counts once.
    // The remaining rows start with the 填单 order, which turns red, followed by the order with
    // amount 30, which turns green.
    store(schemeXml({{QStringLiteral("单据状态"), {{"填单", "255"}}}, {QStringLiteral("金额"), {{"30", "0,128"}}}}));
    ASSERT_TRUE(colors.sfSetColorScheme(kList, &grid, &system()));
    const Paint painted = backs();
    EXPECT_EQ(painted, (Paint{".rrrr", ".gggg", ".....", "....."})) << "the first order is in the title rows now";
}

GD_INSTANTIATE_DB_TEST(ListColorSchemeTest);
