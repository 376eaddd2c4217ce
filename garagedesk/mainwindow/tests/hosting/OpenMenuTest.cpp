/*
 * Opens menu codes in a loaded main window and checks what comes of them: an editor in a tab, an
 * editor in a window of its own, or a message and nothing else. A test first writes program and
 * menu rows, then calls open() and compares its result with the last dialog, the tab keys, the
 * host windows and the starts noted by the recording editor. The start page has a tab too, so one
 * tab key means that no editor tab is open. The recorded starts, the start result, the start hook
 * and the add-on runner are static, so a test has to set them before the opening they are meant
 * for.
 */
#include "HostingFixture.h"

#include "ClassRegistry.h"
#include "EditorClasses.h"
#include "EditorPages.h"
#include "ParameterCollection.h"
#include "ShadowLabel.h"
#include "UserAccounts.h"
#include "clsRecent.h"
#include "frmEdit.h"
#include "frmMain.h"

#include <QRegularExpression>
#include <QWidget>

namespace {

// Adds nothing to the fixture; it gives the tests below a suite name that can be instantiated by
// itself.
class OpenMenuTest : public HostingFixture
{
};

// A code without a row is refused with a message. A group row counts as opened, yet it shows the
// navigation page, adds no tab and stays out of the recent list.
TEST_P(OpenMenuTest, MissingRowAndGroupRow)
{
    // Kept from before the refused openings, to show that they leave the location label as it was.
    const QString location = window().controls().lbl[1]->Caption();
    // A code that would change the statement if it were pasted into it finds nothing, like any other.
    for (const QString& code : {QStringLiteral("7777"), QStringLiteral("' or '1'='1")}) {
        EXPECT_FALSE(open(code));
        EXPECT_EQ(dialogs().last().text, QStringLiteral("当前菜单功能不存在！"));
    }
    EXPECT_EQ(window().controls().lbl[1]->Caption(), location);

    addMenu(QStringLiteral("60"), QStringLiteral("仓库"), 0, false);
    EXPECT_TRUE(open(QStringLiteral("60")));
    EXPECT_TRUE(window().controls().picTable->isVisible());
    EXPECT_EQ(tabKeys().size(), 1);
    EXPECT_EQ(window().recentList().ItemsCount(), 0);
}

// The clerk takes the administrator's place before the opening. The empty start list shows that
// the right is checked before an editor is started, not after.
TEST_P(OpenMenuTest, RefusesWithoutTheRight)
{
    addProgram(500001, 100, QStringLiteral("5001"), QStringLiteral("维修单"));
    ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
    EXPECT_FALSE(open(QStringLiteral("5001")));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("当前菜单没有操作权限！"));
    EXPECT_TRUE(RecordingEditor::starts.isEmpty());
    EXPECT_EQ(tabKeys().size(), 1);
}

// One row of the table below: a program type, whether it is opened with option s, and the class
// and argument count its start must show.
struct TypeCase
{
    int progType;
    bool separate;
    const char* classId;
    int arity;
};

// The place can change the component as well as the argument count: type 103 starts oEditRpt in a
// tab but oquery in a window, and type 220 takes three arguments in a tab but two in a window.
TEST_P(OpenMenuTest, EachProgramTypeStartsItsEditor)
{
    const TypeCase cases[] = {
        {100, false, "vqEdit.oedit", 5},         {105, false, "vqEdit.oedit", 5},
        {101, false, "vqEdit.oReport", 4},       {102, false, "vqEdit.oeditrpt", 3},
        {103, false, "vqReportCtl.oEditRpt", 4}, {220, false, "vqEdit.oalert", 3},
        {100, true, "vqEdit.oedit", 5},          {103, true, "vqEdit.oquery", 4},
        {220, true, "vqEdit.oalert", 2},
    };
    int progId = 500100;
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.progType << (c.separate ? " window" : " tab"));
        ++progId;
        // The last two digits of the program number, padded to two places, complete the code:
        // 500101 gives "5001" and the ninth case, 500109, gives "5009". Codes therefore stay
        // distinct within the group "50".
        const QString code = QStringLiteral("50%1").arg(progId % 100, 2, 10, QLatin1Char('0'));
        addProgram(progId, c.progType, code, QStringLiteral("程序%1").arg(progId), c.separate ? QStringLiteral("s") : QString());
        bool inWindow = false;
        ASSERT_TRUE(open(code, &inWindow));
        EXPECT_EQ(inWindow, c.separate);
        ASSERT_FALSE(RecordingEditor::starts.isEmpty());
        // The list grows over the loop, so the last entry belongs to this case only if its editor
        // really started; the program number compared below would expose a leftover from the case
        // before.
        const RecordingEditor::Start start = RecordingEditor::starts.last();
        EXPECT_EQ(start.classId, QString::fromLatin1(c.classId));
        EXPECT_EQ(start.arity, c.arity);
        EXPECT_EQ(start.progId, progId);
        if (c.arity == 4) {
            EXPECT_EQ(start.caption, QStringLiteral("程序%1").arg(progId));
        }
        if (c.separate) {
            ASSERT_FALSE(hostWindows().isEmpty());
            EXPECT_EQ(hostWindows().last()->windowTitle(), QStringLiteral("程序%1").arg(progId));
        } else {
            EXPECT_TRUE(tabKeys().last().startsWith(code + QLatin1Char('-')));
            QWidget* editor = window().pages().moControl();
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(editor->isVisible());
        }
    }
}

// Type 104 has no editor, and programs 590005 and 590006 have one that fails to start. Both
// failures are tried in a tab and in a window, and the checks at the end cover what the four
// attempts leave together.
TEST_P(OpenMenuTest, NoComponentOrFailedStartLeavesNothingBehind)
{
    addProgram(500104, 104, QStringLiteral("5001"), QStringLiteral("未完成"));
    addProgram(500105, 104, QStringLiteral("5002"), QStringLiteral("未完成窗口"), QStringLiteral("s"));
    addProgram(590005, 100, QStringLiteral("5003"), QStringLiteral("失败"));
    addProgram(590006, 100, QStringLiteral("5004"), QStringLiteral("失败窗口"), QStringLiteral("s"));

    EXPECT_FALSE(open(QStringLiteral("5001")));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("该菜单功能未完成！"));
    EXPECT_FALSE(open(QStringLiteral("5002")));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("该菜单功能未完成！"));

    RecordingEditor::startResult = false;
    // The reason is raised while the start is still running, before it returns false, so the
    // window must hold on to it and append it to its own message after the line break.
    RecordingEditor::duringStart = [](RecordingEditor* editor) { editor->raise(QStringLiteral("errmessage"), {QStringLiteral("没有单据格式"), 8, QString()}); };
    EXPECT_FALSE(open(QStringLiteral("5003")));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("初始化控件Init()时出错<590005>\r\n没有单据格式"));
    EXPECT_TRUE(logged.contains(QStringLiteral("1:初始化控件Init()时出错<590005>")));
    // Told once, by that message: the editor's reason is no second error record (a second box).
    EXPECT_EQ(dialogs().texts().filter(QStringLiteral("没有单据格式")).size(), 1);
    // Records have the form "level:text", so the pattern finds levels 4 and 8, while the level 1
    // record checked above passes.
    EXPECT_TRUE(logged.filter(QRegularExpression(QStringLiteral("^[48]:"))).isEmpty()) << logged.join(u'|').toStdString();
    EXPECT_FALSE(open(QStringLiteral("5004")));

    EXPECT_EQ(tabKeys(), QStringList{QStringLiteral("start")});
    EXPECT_TRUE(hostWindows().isEmpty());
    EXPECT_EQ(window().pages().pageCount(), 0);
    EXPECT_TRUE(window().controls().picTable->isVisible());
}

// Page 3 is in front when 5001 is asked for again. Its option a leads back to page 1 instead of to
// a fourth page.
TEST_P(OpenMenuTest, OptionABringsTheOpenTabForward)
{
    addProgram(500001, 105, QStringLiteral("5001"), QStringLiteral("单据列表"), QStringLiteral("a"));
    addProgram(500002, 100, QStringLiteral("5002"), QStringLiteral("维修单"));
    ASSERT_TRUE(open(QStringLiteral("5001")));
    ASSERT_TRUE(open(QStringLiteral("5002")));
    ASSERT_TRUE(open(QStringLiteral("5002")));  // without a: a second tab
    EXPECT_EQ(tabKeys(), (QStringList{QStringLiteral("start"), QStringLiteral("5001-1"), QStringLiteral("5002-2"),
                                      QStringLiteral("5002-3")}));

    // The tree is shown, so each opening joins the recent list (the same item once).
    EXPECT_EQ(window().recentList().ItemsCount(), 2);
    EXPECT_EQ(window().recentList().Data(0), QStringLiteral("5002"));

    // False here means that no new editor was opened; it is no failure, as the checks on the
    // active page show.
    EXPECT_FALSE(open(QStringLiteral("5001")));
    EXPECT_EQ(tabKeys().size(), 4);
    EXPECT_EQ(window().pages().activeHolderIndex(), 1);
    EXPECT_EQ(window().pages().moControl(), window().pages().editor(1));
    EXPECT_TRUE(window().pages().holder(1)->isVisible());
    EXPECT_FALSE(window().pages().holder(3)->isVisible());
}

// Option letters are case-sensitive: s asks for a window, while S=big is handed to the editor
// under its own name.
TEST_P(OpenMenuTest, OptionsBecomeParametersOfThatOpeningOnly)
{
    addProgram(500001, 100, QStringLiteral("5001"), QStringLiteral("维修单"),
               QStringLiteral("s r=2 w=9000 h=6000 l=0 t=300 S=big x=7"));
    addProgram(500002, 100, QStringLiteral("5002"), QStringLiteral("结算单"));
    bool inWindow = false;
    ASSERT_TRUE(open(QStringLiteral("5001"), &inWindow));
    EXPECT_TRUE(inWindow);
    // Option r is stored twice, as runmode and under its own letter, and the entry carries the
    // number of the program it was given for.
    EXPECT_EQ(window().EditorParameters()->value(QStringLiteral("object.commandlines.runmode")).toString(), QStringLiteral("2"));
    EXPECT_EQ(window().EditorParameters()->Item(QStringLiteral("object.commandlines.r")).Attribute(), 500001);
    for (const char* hostOption : {"w", "h", "l", "t"})
        EXPECT_FALSE(window().EditorParameters()->Exists(QStringLiteral("object.commandlines.") + QLatin1String(hostOption)));

    ASSERT_EQ(hostWindows().size(), 1);
    frmEdit* host = hostWindows().first();
    // The options are in twips, 15 to a pixel: 9000 gives 600, 6000 gives 400 and t=300 gives 20.
    EXPECT_EQ(host->width(), 600);
    EXPECT_EQ(host->height(), 400);
    EXPECT_EQ(host->y(), 20);
    EXPECT_EQ(RecordingEditor::starts.last().parameters,
              (QStringList{QStringLiteral("menu.caption=维修单"), QStringLiteral("vID=0"),
                           QStringLiteral("object.commandlines.runmode=2"), QStringLiteral("object.commandlines.r=2"),
                           QStringLiteral("object.commandlines.S=big"), QStringLiteral("object.commandlines.x=7")}));

    // The next program's editor sees none of the first one's options.
    ASSERT_TRUE(open(QStringLiteral("5002")));
    EXPECT_TRUE(RecordingEditor::starts.last().parameters.isEmpty());

    // A window without size or position options opens over the main window, most of its size
    // and centred on it, rather than at a fixed 800×560 wherever the desktop puts it. (The test
    // screen is 800×600: the main window is made to fit it.)
    window().setGeometry(10, 10, 760, 540);
    window().show();
    // Here l=0 does not count as a position, so the window is still centred.
    addProgram(500003, 100, QStringLiteral("5003"), QStringLiteral("结算单窗口"), QStringLiteral("s l=0"));
    ASSERT_TRUE(open(QStringLiteral("5003")));
    ASSERT_EQ(hostWindows().size(), 2);
    const QRect page = hostWindows().last()->frameGeometry();
    const QRect main = window().frameGeometry();
    EXPECT_TRUE(main.contains(page)) << page.x() << "," << page.y() << " " << page.width() << "x" << page.height();
    EXPECT_GE(page.width(), main.width() * 8 / 10);
    EXPECT_GE(page.height(), main.height() * 8 / 10);
    // Two pixels of play allow for halves lost when whole-pixel sizes are centred.
    EXPECT_LE(qAbs(page.center().x() - main.center().x()), 2);
    EXPECT_LE(qAbs(page.center().y() - main.center().y()), 2);
}

TEST_P(OpenMenuTest, AddOnRunnerOnlyForItsProgramNumber)
{
    QList<int> shown;
    // The handler is static and holds a reference to the local list, so it has to be cleared
    // before this test returns.
    frmMain::setPluginRunWindow([&shown](int progId, const QString&, QWidget*) { shown.append(progId); });
    addProgram(500050, 50, QStringLiteral("5001"), QStringLiteral("其他"));
    EXPECT_TRUE(open(QStringLiteral("990101")));
    EXPECT_TRUE(open(QStringLiteral("5001")));
    frmMain::setPluginRunWindow({});
    // A single entry shows that 5001, of type 50, did not go through the runner although its
    // opening returned true.
    EXPECT_EQ(shown, QList<int>{100027});
    EXPECT_EQ(tabKeys().size(), 1);

    // Without the runner window in the build the item says so.
    open(QStringLiteral("990101"));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("该菜单功能未完成！"));
}

TEST_P(OpenMenuTest, ProgramRowWithoutProgramOpensNothing)
{
    addMenu(QStringLiteral("5009"), QStringLiteral("孤立菜单"), 0, true);
    // Grants the right for program number 0, so that the refusal comes from the missing program
    // and not from a missing right.
    ASSERT_TRUE(UserAccounts::setRights(db(), adminId(), 0, {UserRights::Open}));
    EXPECT_FALSE(open(QStringLiteral("5009")));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("该菜单功能未完成！"));
    EXPECT_EQ(tabKeys().size(), 1);
}

TEST_P(OpenMenuTest, RealEditorsAreStartedThroughTheirOwnUxInit)
{
    // The real components: their reasons for not starting reach the user, which shows that each
    // Ux_Init was found and called with the arguments of its type.
    registerEditorClasses(ClassRegistry::instance());
    addProgram(500220, 220, QStringLiteral("5001"), QStringLiteral("预警"));
    addProgram(500100, 100, QStringLiteral("5002"), QStringLiteral("没有表单"));
    addProgram(500101, 101, QStringLiteral("5003"), QStringLiteral("没有报表"), QStringLiteral("s"));
    for (const char* code : {"5001", "5002", "5003"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(open(QString::fromLatin1(code)));
        EXPECT_TRUE(dialogs().last().text.startsWith(QStringLiteral("初始化控件Init()时出错<")));
        // This text would mean that Ux_Init was not found. The line break checked next shows that
        // a reason follows the general message.
        EXPECT_FALSE(dialogs().last().text.contains(QStringLiteral("组件不支持Ux_Init")));
        EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("\r\n")));
    }
    EXPECT_TRUE(dialogs().texts().contains(QStringLiteral("初始化控件Init()时出错<500220>\r\n当前系统无任何可预警的报表")));
    EXPECT_EQ(tabKeys().size(), 1);
    EXPECT_TRUE(hostWindows().isEmpty());
}

// Parameterised tests run only through an instantiation, so without this line none of the cases
// above would be executed.
GD_INSTANTIATE_DB_TEST(OpenMenuTest);

} // namespace
