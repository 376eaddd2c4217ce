/*
 * Drives the colour-scheme designer through its named widgets and checks what reaches the
 * database. The fixture signs in a clerk with chosen rights and lays out a small grid, from which
 * the designer takes the columns and cell values it offers. Tests either build a scheme in the
 * dialog or put XML into xt_billattribute first, then call save() and read the row back through a
 * separate XML reader. Messages to the user are caught by scripted dialogs and compared word for
 * word. The last two tests need no database and check RenderScheme's colour and legend functions
 * on plain tables.
 */
#include "AccountSetFixture.h"
#include "Database.h"
#include "DialogService.h"
#include "RenderDesigner.h"
#include "RenderScheme.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "UserAccounts.h"
#include "VSFlexGrid.h"
#include "XmlHelper.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int listProgram = 980105;
constexpr int otherProgram = 980106;

// One rule as a list sees it: the group's title, then compare, logic, value, forevalue, mode, caption.
using ReadRule = QStringList;

// Reads a stored scheme with the paths and calls the lists use, independent of the designer's own
// reader, so that a wrong element or attribute name cannot hide on both sides.
QList<ReadRule> readAsTheListsDo(const QString& text)
{
    // Text that does not parse gives the same empty list as a scheme without rules, so a
    // comparison with expected rules fails instead of the reader stopping the test.
    QList<ReadRule> rules;
    XmlHelper xml;
    xml.Initialize(99);
    if (!xml.OpenFromString(text))
        return rules;
    const QString groups = QStringLiteral("//map/report/render/colorscheme");
    // XPath positions count from 1, so both loops run from 1 up to and including the node count.
    for (int g = 1; g <= xml.NodeCount(groups); ++g) {
        const QString group = groups + QStringLiteral("[%1]").arg(g);
        const QString title = xml.ReadAttribute(group, QStringLiteral("title")).toString();
        for (int r = 1; r <= xml.NodeCount(group + QStringLiteral("/color")); ++r) {
            // The second rule of the first group, for instance, is read at
            // //map/report/render/colorscheme[1]/color[2].
            const QString path = group + QStringLiteral("/color[%1]").arg(r);
            ReadRule rule{title};
            // This order fixes the order of the expected lists in the tests. An attribute that
            // yields no value turns into an empty string, so missing and blank look alike to a
            // comparison.
            for (const char* name : {"compare", "logic", "value", "forevalue", "mode", "caption"})
                rule << xml.ReadAttribute(path, QString::fromLatin1(name)).toString();
            rules << rule;
        }
    }
    return rules;
}

// Each test starts with a signed-in clerk who may open and edit the list program, and with a grid
// of two title rows and four data rows.
class RenderDesignerTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the code below would go on with no usable database.
        if (HasFatalFailure() || IsSkipped())
            return;
        grantClerk({UserRights::Open, UserRights::Edit});
        // A list grid as the lists lay it out: a row-number column, a title merged over two rows,
        // a title split over two rows, a hidden id column.
        grid.setFixedRows(2);
        grid.setFixedCols(1);
        grid.setCols(5);
        grid.setRows(6);
        // A column counts as merged when both title rows hold the same text and is offered once
        // under it. Where they differ the two are joined: 金额 over 收款 becomes 金额收款.
        const QStringList titles0{"行号", "单据状态", "金额", "金额", "单据ID"};
        const QStringList titles1{"行号", "单据状态", "收款", "欠款", "单据ID"};
        for (int col = 0; col < 5; ++col) {
            grid.setTextMatrix(0, col, titles0[col]);
            grid.setTextMatrix(1, col, titles1[col]);
        }
        // The repeated state and the empty cell are deliberate: four rows must lead to just two
        // values offered for comparison.
        const QStringList states{"已审核", "未审核", "已审核", ""};
        for (int row = 2; row < 6; ++row)
            grid.setTextMatrix(row, 1, states[row - 2]);
        grid.setColHidden(4, true);
    }

    // Stores the rights first and signs in afterwards, so the session starts with the new set. A
    // failed ASSERT here leaves this helper but not the calling test.
    void grantClerk(const QSet<int>& rights)
    {
        QString error;
        ASSERT_TRUE(UserAccounts::setRights(db(), clerkId(), listProgram, rights, &error)) << error.toStdString();
        ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
    }

    void store(int progId, const QString& text)
    {
        // The key is derived from the program id, 980105 giving 105, so the two programs get
        // different rows. A second call for the same program would repeat the key, so a test that
        // stores twice has to delete the first row before.
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_billattribute (autoid, ProgID, attribute, data_source)"
                                              " VALUES (:id, :prog, 'render', :text)"))
                      .bind(QStringLiteral(":id"), progId - 980000)
                      .bind(QStringLiteral(":prog"), progId)
                      .bind(QStringLiteral(":text"), text)
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }

    // Returns one entry per row, not just the first text, so that a save which adds a second row
    // instead of replacing the first shows up in the size. No row gives an empty list.
    QStringList stored(int progId)
    {
        Recordset rows = db().Command(QStringLiteral("SELECT data_source FROM xt_billattribute"
                                                     " WHERE ProgID = :prog AND attribute = 'render'"))
                             .bind(QStringLiteral(":prog"), progId)
                             .Recordset();
        QStringList texts;
        for (int row = 0; row < rows.RecordCount(); ++row)
            texts << rows.value(row, 0).toString();
        return texts;
    }

    // A missing widget is recorded as a failure, but the null pointer is still returned and
    // callers use it at once. Names and widget types here must therefore match the designer's.
    template <typename T>
    T* widget(RenderDesigner& designer, const char* name)
    {
        T* found = designer.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Looks for push buttons; the colour button btnBack is a tool button and has to be clicked
    // through widget() directly.
    void click(RenderDesigner& designer, const char* name) { widget<QPushButton>(designer, name)->click(); }

    ScriptedDialogs dialogs;
    // Designers receive a plain pointer to this grid. As a fixture member it outlives the
    // designers, which are locals of the test bodies.
    VSFlexGrid grid;
};

TEST_P(RenderDesignerTest, NewSchemeIsStoredAsTheListsReadIt)
{
    RenderDesigner designer(&system(), listProgram, &grid);
    ASSERT_TRUE(designer.load());
    EXPECT_EQ(designer.findChild<QListWidget*>("lstGroup")->count(), 0);

    // The columns on offer carry the titles the lists match; the hidden id column is not offered.
    auto* title = widget<QComboBox>(designer, "cboTitle");
    QStringList offered;
    for (int i = 0; i < title->count(); ++i)
        offered << title->itemText(i);
    EXPECT_EQ(offered, (QStringList{"单据状态", "金额收款", "金额欠款"}));

    // Adding a column starts it with one rule, ready to edit; its values are offered to compare.
    click(designer, "btnAddGroup");
    ASSERT_EQ(designer.currentGroup(), 0);
    ASSERT_EQ(designer.currentRule(), 0);
    // The same box is used again after the second rule is added: the editing widgets stay in place
    // and follow the current rule.
    auto* compare = widget<QComboBox>(designer, "cboCompare");
    // Each distinct cell text of the column is expected once, in row order, with the blank cell
    // left out.
    QStringList values;
    for (int i = 0; i < compare->count(); ++i)
        values << compare->itemText(i);
    EXPECT_EQ(values, (QStringList{"已审核", "未审核"}));
    compare->setCurrentText(QStringLiteral("已审核"));
    // Entry 1 is the unequal comparison; it is stored as "<>", as the expected rule at the end
    // shows.
    widget<QComboBox>(designer, "cboLogic")->setCurrentIndex(1);
    // The handler must be in place before btnBack is clicked, because it is what answers the
    // colour dialog that the click opens. The chosen red ends up in the scheme as "255,0,0".
    dialogs.onModal([](QWidget* window) {
        auto* dialog = qobject_cast<QColorDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(QColor(255, 0, 0));
        dialog->accept();
    });
    widget<QToolButton>(designer, "btnBack")->click();
    widget<QLineEdit>(designer, "txtCaption")->setText(QStringLiteral("未审核单据"));

    click(designer, "btnAddRule");
    // These characters all have a meaning in XML, so the value survives storing and reading only
    // if it is escaped on the way out.
    compare->setCurrentText(QStringLiteral("A&B<\"x\">'"));
    widget<QLineEdit>(designer, "txtFore")->setText(QStringLiteral("0,0,255"));
    // Entry 1 of the mode box is stored as "cell"; the first rule keeps the initial entry and is
    // stored with an empty mode.
    widget<QComboBox>(designer, "cboMode")->setCurrentIndex(1);

    // A rule added by mistake and a second column that is dropped again leave no trace.
    click(designer, "btnAddRule");
    // The rule just added is the current one, so the delete removes it and leaves the two real
    // rules.
    click(designer, "btnDelRule");
    click(designer, "btnAddGroup");
    // The first column already has a group, so the new group starts with the next title on offer.
    EXPECT_EQ(title->currentText(), QStringLiteral("金额收款"));
    click(designer, "btnDelGroup");

    auto* table = widget<QTableWidget>(designer, "vsRule");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("未审核单据"));
    // With no caption entered, the table shows a text made of title, logic and value. That text is
    // for display: the stored caption of this rule is expected to stay empty.
    EXPECT_EQ(table->item(1, 5)->text(), QStringLiteral("单据状态等于A&B<\"x\">'"));

    ASSERT_TRUE(designer.save());
    // A successful save also closes the dialog as accepted.
    EXPECT_EQ(designer.result(), QDialog::Accepted);
    const QStringList texts = stored(listProgram);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(readAsTheListsDo(texts[0]),
              (QList<ReadRule>{{"单据状态", "已审核", "<>", "255,0,0", "", "", "未审核单据"},
                               {"单据状态", "A&B<\"x\">'", "=", "", "0,0,255", "cell", ""}}));
}

TEST_P(RenderDesignerTest, StoredSchemeIsEditedAndItsRowReplaced)
{
    // As an older designer wrote it: full-width logic, a spaced mode, colour numbers, and elements
    // the lists do not read.
    store(listProgram, QStringLiteral(
        "<?xml version=\"1.0\"?><map><report><name>x</name><render>"
        "<colorscheme title=\"单据状态\" width=\"3\">"
        "<color compare=\"已审核\" logic=\"＜＞\" value=\"255\" mode=\" Cell \" caption=\"\"/>"
        "<color compare=\"作废\" value=\"8421504\"/>"
        "</colorscheme><colorscheme title=\"金额欠款\"><color compare=\"0\" forevalue=\"0,128\"/></colorscheme>"
        "</render></report></map>"));
    // A row of another program, there to prove that saving replaces just the row of the program
    // being edited.
    store(otherProgram, QStringLiteral("<map/>"));

    RenderDesigner designer(&system(), listProgram, &grid);
    ASSERT_TRUE(designer.load());
    auto* groups = widget<QListWidget>(designer, "lstGroup");
    ASSERT_EQ(groups->count(), 2);
    EXPECT_EQ(groups->item(1)->text(), QStringLiteral("金额欠款"));
    designer.selectGroup(0);
    designer.selectRule(0);
    // Full-width signs are recognised as the unequal comparison, and the mode is matched without
    // regard to case or surrounding spaces. Only the display is normalised: the stored spelling
    // has to come back unchanged below.
    EXPECT_EQ(widget<QComboBox>(designer, "cboLogic")->currentText(), QStringLiteral("不等于"));
    EXPECT_EQ(widget<QComboBox>(designer, "cboMode")->currentText(), QStringLiteral("单元格"));
    EXPECT_EQ(widget<QTableWidget>(designer, "vsRule")->item(0, 5)->text(), QStringLiteral("单据状态不等于已审核"));

    // The later rule wins where both match, so the user puts the void mark last.
    designer.selectRule(1);
    widget<QComboBox>(designer, "cboCompare")->setCurrentText(QStringLiteral("已作废"));
    // Moving a rule up takes the selection along, from position 1 to 0, so further edits would
    // still apply to the same rule.
    click(designer, "btnUp");
    EXPECT_EQ(designer.currentRule(), 0);
    designer.selectGroup(1);
    // A new title renames the current group and its list entry; the group's rules stay with it.
    widget<QComboBox>(designer, "cboTitle")->setCurrentText(QStringLiteral("金额收款"));
    EXPECT_EQ(groups->item(1)->text(), QStringLiteral("金额收款"));

    ASSERT_TRUE(designer.save());
    const QStringList texts = stored(listProgram);
    ASSERT_EQ(texts.size(), 1);
    // What the user did not touch returns exactly as stored: the full-width logic, the padded
    // mode, the two-part colour, and the missing logic, which reads as blank and is not turned
    // into "=".
    EXPECT_EQ(readAsTheListsDo(texts[0]),
              (QList<ReadRule>{{"单据状态", "已作废", "", "8421504", "", "", ""},
                               {"单据状态", "已审核", "＜＞", "255", "", " Cell ", ""},
                               {"金额收款", "0", "", "", "0,128", "", ""}}));
    EXPECT_EQ(stored(otherProgram), QStringList{"<map/>"});

    // Reopened, the designer shows what was saved.
    RenderDesigner again(&system(), listProgram, &grid);
    ASSERT_TRUE(again.load());
    RenderScheme expected;
    // The stored text is parsed independently of the second designer, so the comparison checks
    // what that designer loaded and not merely that two loads agree.
    ASSERT_TRUE(RenderScheme::fromXml(texts[0], &expected));
    EXPECT_EQ(again.scheme(), expected);
}

TEST_P(RenderDesignerTest, SavingNeedsTheEditRightOnTheProgram)
{
    // Replaces the rights given in SetUp, dropping Edit. Opening the designer must still work.
    grantClerk({UserRights::Open, UserRights::Print});
    RenderDesigner designer(&system(), listProgram, &grid);
    ASSERT_TRUE(designer.load());
    auto* save = widget<QPushButton>(designer, "btnSave");
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(save->toolTip(), QStringLiteral("没有修改着色方案的权限！"));

    // Goes past the disabled button and calls the methods directly, which shows that save() checks
    // the right itself and does not rely on the button's state.
    designer.addGroup();
    EXPECT_FALSE(designer.save());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有修改着色方案的权限！"));
    EXPECT_TRUE(stored(listProgram).isEmpty());
}

TEST_P(RenderDesignerTest, RefusesWhatTheListsCouldNotUseAndStoresNothing)
{
    // Covers a blank title, a colour word, a part above 255 and a fourth part. With no title to
    // quote, the first message names the column by its position; the others quote title, rule
    // number and the text as entered.
    const struct {
        const char* title;
        const char* back;
        const char* fore;
        const char* message;
    } cases[] = {
        {"", "", "", "第1个着色列没有列标题！"},
        {"单据状态", "红色", "", "“单据状态”第1条规则的颜色“红色”无效：请写颜色值或“红,绿,蓝”（各为0-255）。"},
        {"单据状态", "", "256,0,0", "“单据状态”第1条规则的颜色“256,0,0”无效：请写颜色值或“红,绿,蓝”（各为0-255）。"},
        {"单据状态", "1,2,3,4", "", "“单据状态”第1条规则的颜色“1,2,3,4”无效：请写颜色值或“红,绿,蓝”（各为0-255）。"},
    };
    for (const auto& c : cases) {
        // Built without a grid, so no titles are on offer and the title comes from the text set
        // here. A fresh designer per case keeps a refused entry from affecting the next one.
        RenderDesigner designer(&system(), listProgram, nullptr);
        ASSERT_TRUE(designer.load());
        designer.addGroup();
        widget<QComboBox>(designer, "cboTitle")->setCurrentText(QString::fromUtf8(c.title));
        widget<QLineEdit>(designer, "txtBack")->setText(QString::fromUtf8(c.back));
        widget<QLineEdit>(designer, "txtFore")->setText(QString::fromUtf8(c.fore));
        EXPECT_FALSE(designer.save()) << c.message;
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
        // A refused save must not close the dialog as accepted, so the user can correct the entry.
        EXPECT_NE(designer.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(stored(listProgram).isEmpty());
}

// Every rule is tested on every row at each load of the list: a scheme is saved with at most
// MaxRules of them.
TEST_P(RenderDesignerTest, ASchemeIsSavedWithAtMostMaxRulesRules)
{
    for (const int rules : {RenderScheme::MaxRules, RenderScheme::MaxRules + 1}) {
        SCOPED_TRACE(rules);
        RenderScheme scheme;
        // Rules alternate between two groups, 1001 becoming 501 and 500. Each group alone is far
        // below the limit, so the refusal shows that the total over the whole scheme is what
        // counts.
        scheme.groups = {{QStringLiteral("单据状态"), {}}, {QStringLiteral("金额收款"), {}}};
        for (int i = 0; i < rules; ++i)
            scheme.groups[i % 2].rules << RenderRule{QString::number(i), QStringLiteral("255,0,0"), {}, {}, {}, {}};
        // Clears the row of the previous pass, whose key store() would otherwise repeat. Zero
        // deleted rows is fine, as on the first pass there is nothing to remove.
        ASSERT_GE(db().Command(QStringLiteral("DELETE FROM xt_billattribute WHERE ProgID = :prog"))
                      .bind(QStringLiteral(":prog"), listProgram)
                      .Execute(),
                  0);
        store(listProgram, scheme.toXml());
        RenderDesigner designer(&system(), listProgram, &grid);
        // An oversized scheme still loads, so the user can open it and delete rules; the limit
        // applies on saving.
        ASSERT_TRUE(designer.load());
        const bool fits = rules <= RenderScheme::MaxRules;
        EXPECT_EQ(designer.save(), fits);
        if (!fits) {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("着色方案最多保存1000条规则，现有1001条，请删除一些规则。"));
            EXPECT_EQ(stored(listProgram), QStringList{scheme.toXml()}) << "the stored scheme stays as it was";
        }
    }
}

TEST_P(RenderDesignerTest, UnreadableStoredTextIsReportedAndReplaced)
{
    // Two elements are left open, so the text is not well-formed XML.
    store(listProgram, QStringLiteral("<map><report>"));
    RenderDesigner designer(&system(), listProgram, &grid);
    // Loading succeeds in spite of the bad text: the user is warned and starts from an empty
    // scheme.
    ASSERT_TRUE(designer.load());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("保存的着色方案无法识别，保存后将被替换。"));
    EXPECT_TRUE(designer.scheme().groups.isEmpty());
    designer.addGroup();
    widget<QLineEdit>(designer, "txtBack")->setText(QStringLiteral("0,255"));
    ASSERT_TRUE(designer.save());
    ASSERT_EQ(stored(listProgram).size(), 1);
    // The two-part colour is stored as typed, not filled up to three parts. The title comes from
    // the first column on offer, and "=" is the logic a new rule starts with.
    EXPECT_EQ(readAsTheListsDo(stored(listProgram)[0]),
              (QList<ReadRule>{{"单据状态", "", "=", "0,255", "", "", ""}}));
}

TEST_P(RenderDesignerTest, ShowsTheRulesWithTheirColoursAndLegend)
{
    store(listProgram, QStringLiteral(
        "<map><report><render><colorscheme title=\"单据状态\">"
        "<color compare=\"已审核\" logic=\"&lt;&gt;\" value=\"255,200,200\" caption=\"\"/>"
        "<color compare=\"作废\" logic=\"=\" value=\"\" forevalue=\"128,128,128\" mode=\"cell\" caption=\"已作废单据\"/>"
        "</colorscheme><colorscheme title=\"金额欠款\"><color compare=\"0\" logic=\"&lt;&gt;\" value=\"255,255,0\"/>"
        "</colorscheme></render></report></map>"));
    RenderDesigner designer(&system(), listProgram, &grid);
    ASSERT_TRUE(designer.load());
    // Button widths and the scroll bar's visibility mean something only after the window has been
    // laid out, so it is shown and awaited first.
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));

    auto* table = widget<QTableWidget>(designer, "vsRule");
    ASSERT_EQ(table->rowCount(), 2);
    // Samples the middle pixel of a 14 by 14 icon, where the fill is found and not an edge.
    auto swatchColor = [&](int row, int col) {
        return table->item(row, col)->icon().pixmap(14, 14).toImage().pixelColor(7, 7);
    };
    EXPECT_EQ(swatchColor(0, 2), QColor(255, 200, 200));
    EXPECT_EQ(swatchColor(1, 3), QColor(128, 128, 128));
    // The second rule has a blank back colour, so its cell carries no icon at all, not a white or
    // black one.
    EXPECT_TRUE(table->item(1, 2)->icon().isNull());
    // The legend's square as the lists fill it: the back colour, else the text colour.
    EXPECT_EQ(swatchColor(0, 5), QColor(255, 200, 200));
    EXPECT_EQ(swatchColor(1, 5), QColor(128, 128, 128));
    EXPECT_EQ(table->item(1, 4)->text(), QStringLiteral("单元格"));
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("单据状态不等于已审核"));
    // Every caption fits its button, and the rules fit the table without scrolling sideways.
    for (QPushButton* b : designer.findChildren<QPushButton*>())
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->objectName().toStdString();
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());

    // A picture is written only when this variable names a folder; an ordinary run skips it.
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(designer.grab().save(folder + QStringLiteral("/render-designer.png")));
    }
}

GD_INSTANTIATE_DB_TEST(RenderDesignerTest);

TEST(RenderScheme, ColoursAsTheListsTakeThem)
{
    // The first part is the low byte, so "255" is 0x0000FF and "0,0,255" is 0xFF0000. Missing or
    // blank parts count as 0: " 1 , ,3 " gives 1 + 3 * 65536 = 0x030001. A single number may also
    // hold a whole colour, up to 16777215; one more is refused.
    const struct {
        const char* text;
        bool ok;
        quint32 color;
    } cases[] = {
        {"255", true, 0x0000FF},          {"255,0", true, 0x0000FF},   {"0,128", true, 0x008000},
        {"0,0,255", true, 0xFF0000},      {"16711680", true, 0xFF0000}, {" 1 , ,3 ", true, 0x030001},
        {"", false, 0},                   {"abc", false, 0},           {"1,2,3,4", false, 0},
        {"16777216", false, 0},           {"-1", false, 0},            {"0,300", false, 0},
    };
    for (const auto& c : cases) {
        quint32 color = 0;
        EXPECT_EQ(RenderScheme::parseColor(QString::fromUtf8(c.text), &color), c.ok) << c.text;
        // The colour is compared only for accepted texts; for refused ones the test expects
        // nothing of the output value.
        if (c.ok) {
            EXPECT_EQ(color, c.color) << c.text;
        }
    }
    // Takes the bytes from low to high: 0x20, 0x40, 0x80 become 32, 64, 128.
    EXPECT_EQ(RenderScheme::colorText(0x804020), QStringLiteral("32,64,128"));
}

TEST(RenderScheme, LegendTextsAsTheListsShowThem)
{
    // A caption of spaces counts as blank and gives way to the built text. Blank logic puts title
    // and value side by side with no word between. A real caption replaces the built text, but its
    // "=" is still written out as 等于.
    const struct {
        const char* logic;
        const char* compare;
        const char* caption;
        const char* legend;
    } cases[] = {
        {"<>", "已审核", "", "单据状态不等于已审核"},
        {"＜＞", "已审核", " ", "单据状态不等于已审核"},
        {"", "已审核", "", "单据状态已审核"},
        {"=", "转委托单", "", "单据状态等于转委托单"},
        {"=", "x", "a=b", "a等于b"},
    };
    for (const auto& c : cases) {
        RenderRule rule;
        rule.logic = QString::fromUtf8(c.logic);
        rule.compare = QString::fromUtf8(c.compare);
        rule.caption = QString::fromUtf8(c.caption);
        EXPECT_EQ(RenderScheme::legendText(QStringLiteral("单据状态"), rule), QString::fromUtf8(c.legend)) << c.legend;
    }
}

} // namespace
