/*
 * Runs the send tools against recording channels and checks the calls that reached them, the
 * message boxes shown and the errors kept. Most tests loop over a table: a case sets up the
 * channel list or settings.sms, resets the recorder, makes a ScriptedDialogs, then runs Init and
 * Action on a tool and compares the journal and boxes with the expected lists. Because the channel
 * list, the setting and the recorder outlast a single case, each loop sets again whatever its
 * cases change. The last two tests check what the tools say of themselves and which programs offer
 * them.
 */
#include "SendToolsFixture.h"

#include "AppSettings.h"
#include "ClassRegistry.h"
#include "DialogService.h"
#include "IError.h"
#include "IToolUI.h"
#include "ListGridRowSource.h"
#include "Recordset.h"
#include "ProgramTools.h"
#include "SMSSend.h"
#include "SystemObject.h"
#include "ToolParameter.h"
#include "ToolParameters.h"
#include "VSFlexGrid.h"
#include "jqGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QString First = QStringLiteral("testsms.First");
const QString Second = QStringLiteral("testsms.Second");
// Written in the form that boxes() produces: title, icon number and text, joined by bars.
const QString NoChannel = QStringLiteral("提示：|64|短息接口不存在，请联系供应商！");

// A list grid with one title row: titles, then rows of tab-separated cells. In list-box mode
// with no row marked it has no selection; `marked` marks rows (counted from the first data row
// as 1).
std::unique_ptr<VSFlexGrid> listGrid(const QString& titles, const QStringList& rows, const QList<int>& marked = {})
{
    auto grid = std::make_unique<VSFlexGrid>();
    grid->setFormatString(titles);
    for (const QString& row : rows)
        grid->AddItem(row);
    // Entering list-box mode marks the current row; the case decides what is marked.
    grid->setSelectionMode(VSFlexGrid::SelectionListBox);
    // Each data row is set, also to false, so that no mark survives from entering list-box mode.
    // Rows count from the top of the grid, so with one title row {2, 3} means the second and third
    // data rows.
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
        grid->setIsSelected(row, marked.contains(row));
    return grid;
}

std::unique_ptr<jqGrid> lineGrid(const QString& titles, const QList<QStringList>& lines)
{
    auto grid = std::make_unique<jqGrid>();
    grid->setFormatString(titles);
    // The rows must exist before the cells are filled. Two lines need FirstDataRow() + 2 rows,
    // since the title rows count as well.
    grid->setRows(int(lines.size()) + grid->FirstDataRow());
    for (int i = 0; i < lines.size(); ++i)
        for (int col = 0; col < lines.at(i).size(); ++col)
            grid->SetCell(i + grid->FirstDataRow(), col, lines.at(i).at(col));
    return grid;
}

// A list's rows read a block at a time, as a long list reads them from the database: "手机"
// numbers 13000000000 + row.
class PhoneRowSource : public ListGridRowSource
{
public:
    explicit PhoneRowSource(int rows) : m_rows(rows) {}
    int count(QString*) override { return m_rows; }
    bool read(int offset, int limit, Recordset* out, QString*) override
    {
        QVector<QVariant> cells;
        // The upper bound cuts the last block short: offset 900 with limit 200 out of 1000 rows
        // gives rows 900 to 999. An offset past the end gives no cells, and read() still answers
        // true.
        for (int row = offset; row < qMin(m_rows, offset + limit); ++row)
            cells << QString::number(13000000000LL + row);
        *out = Recordset(QStringList{QStringLiteral("手机")}, cells);
        return true;
    }

private:
    int m_rows;
};

QVariant object(QObject* o)
{
    // The explicit type stores the grid as a plain QObject pointer whatever its class. The variant
    // does not own it, so the caller has to keep the grid alive.
    return QVariant::fromValue<QObject*>(o);
}

// Adds nothing to the fixture; it gives the parameterised tests a suite name of their own.
class SendToolsTest : public SendToolsFixture
{
};

// Which numbers reach the channel, from the grids and items the editor hands over: a table over
// the ways a form can show them. Every send goes to the one channel, attended, with no text and
// the company as sender.
TEST_P(SendToolsTest, NumbersGatheredFromTheFormsGrids)
{
    const QString orderTitles = QStringLiteral("行号|维修单号|送修人|手机号码|车牌号");
    // Rows 1 and 3 share a number, row 2 has none and row 4 has spaces around and inside its
    // number. The cases below use this to show that duplicates stay, blanks drop out and nothing
    // is trimmed.
    const QStringList orderRows = {QStringLiteral("1\tWX1\t张三\t13900000001\t京A1"), QStringLiteral("2\tWX2\t李四\t\t京A2"),
                                   QStringLiteral("3\tWX3\t王五\t13900000001\t京A3"),
                                   QStringLiteral("4\tWX4\t赵六\t 139 0000 0004 \t京A4")};
    struct Case
    {
        const char* name;
        const char* tool;
        // Fills the parameters; grids made here live until the case ends.
        std::function<void(ToolParameters&, std::vector<std::unique_ptr<QWidget>>&)> fill;
        // The numbers expected at the channel, joined by commas exactly as they are sent.
        QString mobiles;
    };
    const Case cases[] = {
        {"every data row in row order, blanks skipped, twice found twice, cells as they stand", "SMSSend",
         [&](ToolParameters& p, auto& keep) {
             keep.push_back(listGrid(orderTitles, orderRows));
             p.Add(QStringLiteral("vs"), object(keep.back().get()));
         },
         QStringLiteral("13900000001,13900000001, 139 0000 0004 ")},
        {"two selected rows, one of them blank", "SMSSend",
         [&](ToolParameters& p, auto& keep) {
             // Row 2 has no number, so only row 3 contributes, and the unmarked rows 1 and 4 stay
             // out.
             keep.push_back(listGrid(orderTitles, orderRows, {2, 3}));
             p.Add(QStringLiteral("vs"), object(keep.back().get()));
         },
         QStringLiteral("13900000001")},
        {"the current row of a list that selects by row", "SMSSend",
         [&](ToolParameters& p, auto& keep) {
             auto grid = listGrid(orderTitles, orderRows);
             // Leaving list-box mode makes the current row the selection. Row 4 is set afterwards,
             // so its number is expected alone, spaces included.
             grid->setSelectionMode(VSFlexGrid::SelectionByRow);
             grid->setRow(4);
             keep.push_back(std::move(grid));
             p.Add(QStringLiteral("vs"), object(keep.back().get()));
         },
         QStringLiteral(" 139 0000 0004 ")},
        {"手机 in a data row marks no column", "SMSSend",
         [&](ToolParameters& p, auto& keep) {
             // The word stands in a cell while the title reads 联系电话. Only titles decide the
             // column, so the 13900000009 below it is not picked up either.
             keep.push_back(listGrid(QStringLiteral("行号|联系电话"), {QStringLiteral("1\t手机"), QStringLiteral("2\t13900000009")}));
             p.Add(QStringLiteral("vs"), object(keep.back().get()));
         },
         QString()},
        {"the first column whose title holds 手机", "SMSSend",
         [&](ToolParameters& p, auto& keep) {
             // Both titles contain 手机, so the leftmost column wins and 13900000012 is left out.
             keep.push_back(listGrid(QStringLiteral("行号|车主手机|手机号码"), {QStringLiteral("1\t13900000011\t13900000012")}));
             p.Add(QStringLiteral("vs"), object(keep.back().get()));
         },
         QStringLiteral("13900000011")},
        {"two grids: the first one's numbers, then the second one's", "SMSSend",
         [&](ToolParameters& p, auto& keep) {
             keep.push_back(listGrid(orderTitles, orderRows, {1}));
             p.Add(QStringLiteral("vs"), object(keep.back().get()));
             // Growing the vector moves the unique_ptrs but not the widgets, so the pointer
             // already stored under "vs" stays valid. This grid has no selection and gives both
             // its rows, while the first gives only its marked row.
             keep.push_back(lineGrid(QStringLiteral("行号|姓名|手机"), {{"1", "甲", "13700000001"}, {"2", "乙", "13700000002"}}));
             p.Add(QStringLiteral("jqGrid1"), object(keep.back().get()));
         },
         QStringLiteral("13900000001,13700000001,13700000002")},
        {"no grid gives numbers: the first item named with 手机", "SMSSend",
         [&](ToolParameters& p, auto& keep) {
             keep.push_back(listGrid(QStringLiteral("行号|单号"), {QStringLiteral("1\tWX1")}));
             p.Add(QStringLiteral("vs"), object(keep.back().get()));
             // This name does not contain 手机, so the item is passed over. 客户手机 is the first that
             // does, and its value goes out whole, comma included; 手机2 comes too late to count.
             p.Add(QStringLiteral("联系电话"), QStringLiteral("010-1"));
             p.Add(QStringLiteral("客户手机"), QStringLiteral("13600000001,13600000002"));
             p.Add(QStringLiteral("手机2"), QStringLiteral("13600000003"));
         },
         QStringLiteral("13600000001,13600000002")},
        {"a long list not read to its end yet: every row it matches", "SMSSend",
         [&](ToolParameters& p, auto& keep) {
             auto grid = listGrid(QStringLiteral("行号|手机"), {});
             QString error;
             EXPECT_TRUE(grid->LoadSource(std::make_unique<PhoneRowSource>(1000), &error)) << error.toStdString();
             // A full load would make 1001 rows, 1000 of data and one of titles. Fewer prove that
             // the grid has read only a part, so the tool has to obtain the rest itself for the
             // expected list to match.
             EXPECT_LT(grid->Rows(), 1001);
             keep.push_back(std::move(grid));
             p.Add(QStringLiteral("vs"), object(keep.back().get()));
         },
         [] {
             // This lambda is called on the spot and yields 13000000000 to 13000000999 in row
             // order.
             QStringList all;
             for (int row = 0; row < 1000; ++row)
                 all << QString::number(13000000000LL + row);
             return all.join(QLatin1Char(','));
         }()},
        {"nothing to send: the window opens with no numbers", "SMSSend", [](ToolParameters&, auto&) {}, QString()},
        {"a value that is no control is passed over", "SMSSend",
         [](ToolParameters& p, auto&) { p.Add(QStringLiteral("vs"), QStringLiteral("13900000001")); }, QString()},
        {"form tool: only the first grid is looked at", "clsFormSend",
         [&](ToolParameters& p, auto& keep) {
             // The first grid has no 手机 title, so it gives no numbers. The form tool then turns to
             // the named item and not to the second grid, although that one holds numbers.
             keep.push_back(lineGrid(QStringLiteral("行号|项目编码|项目名称"), {{"1", "X1", "换油"}}));
             p.Add(QStringLiteral("jqGrid1(0)"), object(keep.back().get()));
             keep.push_back(listGrid(orderTitles, orderRows));
             p.Add(QStringLiteral("vs"), object(keep.back().get()));
             p.Add(QStringLiteral("手机号码"), QStringLiteral("13500000001"));
         },
         QStringLiteral("13500000001")},
        {"form tool: the first grid's numbers", "clsFormSend",
         [&](ToolParameters& p, auto& keep) {
             // Rows 1 and 4 are marked, and their numbers take precedence over the item 手机号码 that
             // is also present.
             keep.push_back(listGrid(orderTitles, orderRows, {1, 4}));
             p.Add(QStringLiteral("vs"), object(keep.back().get()));
             p.Add(QStringLiteral("手机号码"), QStringLiteral("13500000001"));
         },
         QStringLiteral("13900000001, 139 0000 0004 ")},
    };

    // The list tool reads its channel from the file and the form tool from settings.sms. Both name
    // the same channel here, so one expectation serves the whole table.
    writeChannels({{QStringLiteral("加载"), First}});
    system().AppSettings()->setItem(QStringLiteral("settings.sms"), First);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSmsChannel::reset();
        ScriptedDialogs dialogs;
        std::unique_ptr<QObject> object(createTool(QStringLiteral("textnotify.") + QLatin1String(c.tool)));
        auto* tool = qobject_cast<IToolUI*>(object.get());
        ASSERT_TRUE(tool);
        // Declared inside the loop so that the grids live through Init and Action and are gone
        // before the next case.
        std::vector<std::unique_ptr<QWidget>> keep;
        c.fill(*tool->Parameters(), keep);
        const bool listTool = QLatin1String(c.tool) == QLatin1String("SMSSend");
        EXPECT_TRUE(tool->Init(&system(), 500004, 7));
        EXPECT_FALSE(tool->Action(QStringLiteral("ignored")));
        // The channel learns the program number from the list tool but 0 from the form tool. The
        // empty place between the two bars is the message text, which shows that the argument of
        // Action did not get through.
        EXPECT_EQ(RecordingSmsChannel::journal(),
                  (QStringList{QStringLiteral("%1 Init %2").arg(First).arg(listTool ? 500004 : 0),
                               QStringLiteral("%1 Send %2||%3|true").arg(First, c.mobiles, companyName()),
                               QStringLiteral("%1 Clear").arg(First)}));
        // One window is expected in every case. With no numbers this is a list holding one empty
        // string, not an empty list.
        EXPECT_EQ(RecordingSmsChannel::windowsShown(), QStringList{c.mobiles});
        EXPECT_EQ(boxes(dialogs), QStringList());
        EXPECT_TRUE(tool->Error()->Description().isEmpty());
    }
}

// The channel list of the configuration file: only entries switched on with exactly "true" or
// "加载" send, in file order, each window after the other; a refusing channel ends the round.
TEST_P(SendToolsTest, TheListToolSendsThroughEveryActiveChannel)
{
    const auto sent = [](const QString& channel) {
        // Leaves %1 where the company name belongs, for the loop below to fill in: "testsms.First
        // Send ||%1|true".
        return QStringList{channel + QStringLiteral(" Init 500041"), channel + QStringLiteral(" Send ||") + QStringLiteral("%1|true"),
                           channel + QStringLiteral(" Clear")};
    };
    struct Case
    {
        const char* name;
        QList<QPair<QString, QString>> entries;
        // Refers to the channel testsms.First, whatever its place in the list.
        bool firstRefuses;
        QStringList calls;
        QStringList boxes;
    };
    const QString refused = QStringLiteral("提示：|16|余额不足");
    const Case cases[] = {
        {"another active text, then 加载", {{QStringLiteral("卸载"), First}, {QStringLiteral("加载"), Second}}, false, sent(Second), {}},
        {"True differs from true", {{QStringLiteral("True"), First}, {QStringLiteral("true"), Second}}, false, sent(Second), {}},
        {"both active, in file order", {{QStringLiteral("true"), Second}, {QStringLiteral("加载"), First}}, false,
         sent(Second) + sent(First), {}},
        {"the first refuses: shown, not cleared, the second not tried",
         {{QStringLiteral("加载"), First}, {QStringLiteral("加载"), Second}}, true,
         {First + QStringLiteral(" Init 500041"), First + QStringLiteral(" Send ||%1|true")}, {refused}},
        {"an empty list", {}, false, {}, {NoChannel}},
        {"nothing switched on", {{QString(), First}, {QStringLiteral("false"), Second}}, false, {}, {NoChannel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the list of the previous case. A fatal assertion inside this helper ends only
        // the helper, not the test.
        writeChannels(c.entries);
        RecordingSmsChannel::reset();
        if (c.firstRefuses) {
            RecordingSmsChannel::sendAnswers().insert(First, false);
            RecordingSmsChannel::errorTexts().insert(First, QStringLiteral("余额不足"));
        }
        ScriptedDialogs dialogs;
        SMSSend tool;
        tool.Init(&system(), 500041, 0);
        EXPECT_FALSE(tool.Action(QString()));
        QStringList expected;
        // Only the Send lines carry a %1. Calling arg() on an Init or Clear line would make Qt
        // print a warning about a missing place marker.
        for (const QString& call : c.calls)
            expected << (call.contains(QLatin1String("%1")) ? call.arg(companyName()) : call);
        EXPECT_EQ(RecordingSmsChannel::journal(), expected);
        EXPECT_EQ(boxes(dialogs), c.boxes);
    }
}

TEST_P(SendToolsTest, AnUnreadableConfigurationFileHasNoChannels)
{
    writeChannels({{QStringLiteral("加载"), First}});
    // Three elements are opened and none is closed, so the file cannot parse. The active channel
    // written just before must not be used, and the user sees the same box as for an empty list.
    ASSERT_TRUE(programFolder().writeConfigText("<configuration><system><messages>"));
    ScriptedDialogs dialogs;
    SMSSend tool;
    tool.Init(&system(), 500004, 0);
    EXPECT_FALSE(tool.Action(QString()));
    EXPECT_EQ(boxes(dialogs), QStringList{NoChannel});
    EXPECT_TRUE(RecordingSmsChannel::journal().isEmpty());
}

// The form tool's one channel comes from settings.sms.
TEST_P(SendToolsTest, TheFormToolSendsThroughTheConfiguredChannel)
{
    struct Case
    {
        const char* name;
        QVariant setting;
        bool refuses;
        QStringList calls;
        QStringList boxes;
    };
    // A null setting and an empty string have to stay distinct through the settings store, because
    // each leads to its own message. A refusal leaves Init and Send in the journal without the
    // closing Clear.
    const Case cases[] = {
        {"no setting", QVariant(), false, {}, {NoChannel}},
        {"an empty setting", QString(), false, {}, {QStringLiteral("提示：|64|未配置短息接口参数！")}},
        {"a channel", Second, false,
         {Second + QStringLiteral(" Init 0"), Second + QStringLiteral(" Send ||%1|true"), Second + QStringLiteral(" Clear")}, {}},
        {"a channel that refuses", Second, true, {Second + QStringLiteral(" Init 0"), Second + QStringLiteral(" Send ||%1|true")},
         {QStringLiteral("提示：|16|号码有误")}},
    };
    // The channel list plays no part.
    writeChannels({{QStringLiteral("加载"), First}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSmsChannel::reset();
        if (c.refuses) {
            RecordingSmsChannel::sendAnswers().insert(Second, false);
            RecordingSmsChannel::errorTexts().insert(Second, QStringLiteral("号码有误"));
        }
        // Set in every round, so that no case sees the channel of the one before it.
        system().AppSettings()->setItem(QStringLiteral("settings.sms"), c.setting);
        ScriptedDialogs dialogs;
        std::unique_ptr<QObject> object(createTool(QStringLiteral("textnotify.clsFormSend")));
        auto* tool = qobject_cast<IToolUI*>(object.get());
        ASSERT_TRUE(tool);
        // The tool is given program 500005, yet the journal is expected to show Init 0: the form
        // tool does not pass its program on.
        tool->Init(&system(), 500005, 3);
        EXPECT_FALSE(tool->Action(QString()));
        QStringList expected;
        for (const QString& call : c.calls)
            expected << (call.contains(QLatin1String("%1")) ? call.arg(companyName()) : call);
        EXPECT_EQ(RecordingSmsChannel::journal(), expected);
        EXPECT_EQ(boxes(dialogs), c.boxes);
    }
}

// A class that is no channel cannot send: the tool keeps why in its error holder, where the
// editor that runs it finds the reason to report, and shows nothing itself.
TEST_P(SendToolsTest, AChannelThatCannotBeCreatedIsReportedToTheEditor)
{
    // This class can be created but is no channel, unlike testsms.NoSuchClass, which is not
    // registered at all. The two cases therefore fail at different steps and give different
    // reasons.
    ClassRegistry::instance().add<QObject>(QStringLiteral("testsms.NotAChannel"));
    const struct
    {
        const char* classId;
        const char* reasonHolds;
    } cases[] = {{"testsms.NoSuchClass", "testsms.NoSuchClass"}, {"testsms.NotAChannel", "不是短信接口"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classId);
        // A working channel follows the bad one. The empty journal expected below proves that the
        // failure ends the round before that channel is tried.
        writeChannels({{QStringLiteral("加载"), QString::fromLatin1(c.classId)}, {QStringLiteral("加载"), First}});
        RecordingSmsChannel::reset();
        ScriptedDialogs dialogs;
        SMSSend tool;
        tool.Init(&system(), 500004, 0);
        EXPECT_FALSE(tool.Action(QString()));
        EXPECT_TRUE(tool.Error()->Description().contains(QString::fromUtf8(c.reasonHolds)))
            << tool.Error()->Description().toStdString();
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(RecordingSmsChannel::journal().isEmpty());

        // The next run starts with an empty holder.
        writeChannels({{QStringLiteral("加载"), First}});
        // The same tool object runs again, so this shows both that the channel list is read anew
        // on each Action and that the earlier error is cleared.
        EXPECT_FALSE(tool.Action(QString()));
        EXPECT_TRUE(tool.Error()->Description().isEmpty());
    }
}

// What the tools tell about themselves and the parameters they start with.
TEST_P(SendToolsTest, ToolsDescribeThemselves)
{
    const struct
    {
        const char* classId;
        const char* author;
        const char* description;
        bool clears;
    } cases[] = {{"textnotify.SMSSend", "Quillonsoft", "手机短信", true},
                 {"textnotify.clsFormSend", "Veltrasoft", "单据类手机短信工具", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classId);
        std::unique_ptr<QObject> object(createTool(QString::fromLatin1(c.classId)));
        auto* tool = qobject_cast<IToolUI*>(object.get());
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->Author(), QString::fromUtf8(c.author));
        EXPECT_EQ(tool->Version(), QStringLiteral("5.0.1"));
        EXPECT_EQ(tool->FriendlyName(), QStringLiteral("手机短信"));
        EXPECT_EQ(tool->Description(), QString::fromUtf8(c.description));
        ASSERT_TRUE(tool->Parameters());
        // A new tool starts with exactly one parameter, rowupdate with value 0. Items count from
        // 1.
        ASSERT_EQ(tool->Parameters()->Count(), 1);
        EXPECT_EQ(tool->Parameters()->Item(1)->Name(), QStringLiteral("rowupdate"));
        EXPECT_EQ(tool->Parameters()->Item(1)->Value(), QVariant(0));
        ASSERT_TRUE(tool->Error());
        EXPECT_TRUE(tool->Error()->Description().isEmpty());
        EXPECT_TRUE(tool->Init(&system(), 500004, 1));
        EXPECT_EQ(tool->Clear(), c.clears);

        ToolParameters given;
        tool->setParameters(&given);
        // Comparing addresses shows that the tool keeps the caller's object itself and not a copy.
        // Since it lives on the stack here, the tool must not delete it.
        EXPECT_EQ(tool->Parameters(), &given);
    }
}

// The rows an account set is made with offer the send tools on every list that shows 手机号码 and
// on the repair order's entry form.
TEST_P(SendToolsTest, TheInstalledRowsOfferTheSendTools)
{
    const struct
    {
        int program;
        const char* classId;
    } rows[] = {{500004, "textnotify.SMSSend"}, {500014, "textnotify.SMSSend"}, {500031, "textnotify.SMSSend"},
                {500041, "textnotify.SMSSend"}, {500051, "textnotify.SMSSend"}, {200063, "textnotify.SMSSend"},
                {500005, "textnotify.clsFormSend"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.program);
        ProgramTools tools(&system(), row.program);
        ASSERT_TRUE(tools.load()) << tools.lastError().toStdString();
        // Each comparison adds 0 or 1, so the expected 1 fails for a missing row and for a
        // duplicate alike.
        int offered = 0;
        for (const ProgramTools::Entry& entry : tools.entries())
            offered += entry.classId == QLatin1String(row.classId) && entry.menuName == QStringLiteral("手机短信");
        EXPECT_EQ(offered, 1);
    }
}

// GoogleTest runs TEST_P bodies only for a suite that has been instantiated with parameters, so
// the tests above depend on this line.
GD_INSTANTIATE_DB_TEST(SendToolsTest);

} // namespace
