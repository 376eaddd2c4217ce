/*
 * Exercises the editor from outside: opening forms, commands and rights, audits, tools, export,
 * printing, menus and the status line. A test starts the editor with open(), usually clears
 * TestJournal and host so the start leaves no entries, then runs a command or emits a form signal
 * and compares journal, host events and dialogs. Modal windows and menus would block the test, so
 * lambdas given to dialogs.onModal() and MenuExec::setHook() answer them. Values set through
 * TestForm::script() steer how the form behaves and carry over to later open() calls in the same
 * test.
 */
#include "OeditFixture.h"
#include "TestForms.h"

#include "AccountSetFixture.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "ListGridQuerySource.h"
#include "DialogService.h"
#include "EditorClasses.h"
#include "LogLevel.h"
#include "MenuExec.h"
#include "OpenMode.h"
#include "ParameterCollection.h"
#include "PickerService.h"
#include "RecordingHost.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "UserAccounts.h"
#include "VSFlexGrid.h"
#include "ListGridView.h"
#include "RenderDesigner.h"
#include "RenderScheme.h"
#include "oedit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QDate>
#include <QStandardPaths>
#include <QFormLayout>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

#include <zip.h>

#include <iostream>
#include <memory>

namespace {

// The text of one member of a zip archive; empty when it is not there.
QString zipMember(const QString& archive, const char* member)
{
    int error = 0;
    // Archive names in these tests hold Chinese characters, so the path is converted to the file
    // system's own encoding for the C library.
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return QString();
    QByteArray data;
    zip_stat_t stat;
    if (zip_stat(zip, member, 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(zip, member, 0)) {
            // The buffer takes the uncompressed size from zip_stat. A short read, or -1 on error,
            // differs from that size and clears it, so a damaged member gives an empty text and
            // not a partial one.
            data.resize(qsizetype(stat.size));
            if (zip_fread(file, data.data(), stat.size) != zip_int64_t(stat.size))
                data.clear();
            zip_fclose(file);
        }
    }
    zip_close(zip);
    return QString::fromUtf8(data);
}

TEST_P(OeditTest, OpensTheFormOfTheProgramInTheOrderFormsExpect)
{
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    ASSERT_TRUE(form());
    // SetUp emptied the journal, so this is the complete start. Comparing the whole list fixes the
    // order and rules out extra calls: design parameters before Init, the panel set up before the
    // first Refresh, and the panel filled with document 5 at the end.
    EXPECT_EQ(TestJournal::calls(),
              (QStringList{"setDesignParameters", QStringLiteral("Init:%1:5").arg(EntryProgram),
                           QStringLiteral("Panel.Init:%1").arg(EntryProgram), "Refresh", "DoGetFormStatus",
                           "Panel.Refresh:5"}));

    TestJournal::calls().clear();
    editor->Clear();
    // The form's status is saved while the form is still filled; Clear comes after it, and then
    // the editor lets go of the form.
    EXPECT_EQ(TestJournal::calls(), (QStringList{"DoSaveFormStatus", "Clear"}));
    EXPECT_EQ(editor->extendcontrol(), nullptr);
}

TEST_P(OeditTest, ListOpensWithoutEntryCommandsAndNewModeStartsADocument)
{
    ASSERT_TRUE(open(ListProgram, 0, OpenModePlain));
    // A null action means the program does not offer the command at all, unlike a disabled action,
    // which is present but cannot be triggered.
    EXPECT_EQ(editor->action("new"), nullptr);
    EXPECT_NE(editor->action("refresh"), nullptr);

    TestJournal::calls().clear();
    // This open() replaces the list's editor after the journal was cleared. New mode calls FileNew
    // in place of Refresh and leaves the editor editing, so save is enabled and new is not.
    ASSERT_TRUE(open(EntryProgram, 0, OpenModeNew));
    EXPECT_TRUE(TestJournal::calls().contains("FileNew"));
    EXPECT_FALSE(TestJournal::calls().contains("Refresh"));
    EXPECT_TRUE(editor->isEditing());
    EXPECT_TRUE(editor->action("save")->isEnabled());
    EXPECT_FALSE(editor->action("new")->isEnabled());
}

TEST_P(OeditTest, AListOffersTheEntryCommandsItAnswersAndNeverEditsInPlace)
{
    // Has the same type, 105, as the fixture's list program. The difference in offered commands
    // thus comes from the form class edtest.BrowseList and not from the program type.
    constexpr int BrowseProgram = 990003;
    ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progCommandLine,"
                                          " progClsID) VALUES (:id, 105, '浏览', '', 'edtest.BrowseList')"))
                  .bind(QStringLiteral(":id"), BrowseProgram)
                  .Execute(),
              1);
    QString error;
    // The grant in SetUp ran before this program existed, so the rights are granted again before
    // it is opened.
    ASSERT_TRUE(UserAccounts::grantAllPrograms(db(), adminId(), &error)) << error.toStdString();
    ASSERT_TRUE(open(BrowseProgram, 0, OpenModePlain));

    // No row is current (GetID 0): the list itself says so when edit or delete finds none.
    for (const char* key : {"new", "edit", "delete", "previous", "next"}) {
        ASSERT_NE(editor->action(key), nullptr) << key;
        EXPECT_TRUE(editor->action(key)->isEnabled()) << key;
    }
    for (const char* key : {"save", "cancel", "first", "last", "check", "uncheck"})
        EXPECT_EQ(editor->action(key), nullptr) << key;

    TestJournal::calls().clear();
    const struct {
        const char* key;
        const char* call;
    } commands[] = {{"new", "FileNew"}, {"edit", "FileEdit"}, {"delete", "FileDelete"},
                    {"previous", "RecordPrevious"}, {"next", "RecordNext"}};
    // The journal is not cleared between rounds, which does no harm because the five expected
    // calls have different names. After edit as after new, the editor must stay out of the editing
    // state, or new would become disabled.
    for (const auto& c : commands) {
        editor->action(c.key)->trigger();
        EXPECT_TRUE(TestJournal::calls().contains(c.call)) << c.key;
        EXPECT_FALSE(editor->isEditing()) << c.key;
        EXPECT_TRUE(editor->action("new")->isEnabled()) << c.key;
    }
}

TEST_P(OeditTest, UnknownProgramOrClassFailsWithAReason)
{
    EXPECT_FALSE(open(123456, 0, OpenModePlain));
    // The failure is reported exactly once. The editor object itself still exists after a failed
    // start, which is why it can be asked for its form here.
    EXPECT_EQ(host.count("errmessage"), 1);
    EXPECT_EQ(editor->extendcontrol(), nullptr);
}

TEST_P(OeditTest, RelaysFormEventsByNameAndPosition)
{
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    TestForm* f = form();
    ParameterCollection extra;
    struct Case
    {
        // Raises one form signal. The name and args beside it are what the host must then have
        // recorded, the name in lower case: Detaile arrives as detaile.
        std::function<void()> raise;
        QByteArray name;
        QVariantList args;
    };
    const QList<Case> cases = {
        {[&] { emit f->Message("正在修改单据中..."); }, "message", {QStringLiteral("正在修改单据中...")}},
        {[&] { emit f->ErrMessage("坏了", LogLevelError, "错误："); },
         "errmessage",
         {QStringLiteral("坏了"), int(LogLevelError), QStringLiteral("错误：")}},
        {[&] { emit f->Detaile(700, 9, &extra); }, "detaile", {700, 9, QVariant::fromValue(&extra)}},
        {[&] { emit f->filenew(701, &extra); }, "filenew", {701, QVariant::fromValue(&extra)}},
        {[&] { emit f->fileedit(702, 11, &extra); }, "fileedit", {702, 11, QVariant::fromValue(&extra)}},
        {[&] { emit f->EditForm(703, 12, &extra, OpenModeEdit); }, "editform",
         {703, 12, QVariant::fromValue(&extra), int(OpenModeEdit)}},
        {[&] { emit f->SendMessage(EntryProgram, 1025, "5", 2); }, "sendmessage", {EntryProgram, 1025, QStringLiteral("5"), 2}},
    };
    for (const Case& c : cases) {
        host.clear();
        c.raise();
        // Since host was just cleared, a list with one name shows that the signal was relayed once
        // and that nothing else went out with it.
        ASSERT_EQ(host.names(), QList<QByteArray>{c.name});
        const QVariantList got = host.last(c.name);
        ASSERT_EQ(got.size(), c.args.size()) << c.name.constData();
        for (int i = 0; i < got.size(); ++i) {
            // Pointers are compared as objects, because two different pointers would both turn
            // into empty text and count as equal. Other values are compared as text, so an enum
            // relayed as an int still matches.
            if (c.args[i].metaType() == QMetaType::fromType<ParameterCollection*>())
                EXPECT_EQ(got[i].value<QObject*>(), c.args[i].value<QObject*>()) << c.name.constData() << i;
            else
                EXPECT_EQ(got[i].toString(), c.args[i].toString()) << c.name.constData() << i;
        }
    }

    // The opposite direction, from host to form. Starting at -1 makes the 0 below proof that the
    // call was made and returned a value.
    int result = -1;
    QMetaObject::invokeMethod(editor.get(), "IMessageUI_PostMessage", Q_RETURN_ARG(int, result), Q_ARG(int, 1),
                              Q_ARG(int, 1025), Q_ARG(QString, "8"), Q_ARG(QVariant, 6));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(TestJournal::calls().last(), "PostMessage:1:1025:8:6");
}

TEST_P(OeditTest, CommandsWithoutTheRightAreRefusedWithTheReason)
{
    // Has to come before open(), so that the editor sets up its actions for a clerk who may open
    // documents and nothing more.
    grantOnly(EntryProgram, {UserRights::Open});
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    const struct {
        const char* key;
        const char* reason;
        const char* call;
    } cases[] = {
        {"new", "没有新建单据的权限！", "FileNew"},
        {"edit", "没有修改单据的权限！", "FileEdit"},
        {"delete", "没有删除单据的权限！", "FileDelete"},
        {"check", "没有审核单据的权限！", "Check"},
        {"print", "没有打印单据的权限！", "DoPrint"},
    };
    for (const auto& c : cases) {
        TestJournal::calls().clear();
        // Run by name because triggering a disabled QAction does nothing in Qt, so the refusal box
        // would not be reached that way. The same reason is expected in the box and in the
        // button's tooltip.
        EXPECT_FALSE(editor->runCommand(QString::fromLatin1(c.key))) << c.key;
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.reason)) << c.key;
        EXPECT_FALSE(TestJournal::calls().contains(c.call)) << c.key;
        EXPECT_FALSE(editor->action(c.key)->isEnabled()) << c.key;
        EXPECT_EQ(editor->action(c.key)->toolTip(), QString::fromUtf8(c.reason)) << c.key;
    }
    // The list's own audit button reaches the editor as a Command and meets the same test.
    TestJournal::calls().clear();
    bool cancel = false;
    // The loop ended with the print refusal, so the audit text in the last box can come only from
    // this signal.
    emit form()->Command("check", 1, EntryProgram, &cancel);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有审核单据的权限！"));
    EXPECT_FALSE(TestJournal::calls().contains("Check"));
}

TEST_P(OeditTest, AuditRunsInOrderAndReportsTheNewState)
{
    // Inserted in reverse: the auditor numbered 2 goes in first. The journal below still shows
    // 写入审核 with mode 3 before 通过审核 with mode 7, so lNumber decides the sequence.
    addAuditor(EntryProgram, 2, "edtest.AuditPass", "7");
    addAuditor(EntryProgram, 1, "edtest.AuditWrite", "3");
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    TestJournal::calls().clear();
    host.clear();

    ASSERT_TRUE(editor->runCommand("check"));
    EXPECT_EQ(TestJournal::calls(),
              (QStringList{"Check", QStringLiteral("写入审核:%1:5:0:3").arg(EntryProgram),
                           QStringLiteral("通过审核:%1:5:0:7").arg(EntryProgram), "DoSetStatus:change:true"}));
    // Read from the database after the run, so the first auditor's write was kept once the second
    // had passed.
    EXPECT_EQ(mark(EntryProgram), QStringLiteral("写入审核"));
    // The document id travels as text. The last value is 14 after check and 15 after uncheck, so a
    // receiver can tell the two apart.
    EXPECT_EQ(host.last("sendmessage"), (QVariantList{EntryProgram, 1025, QStringLiteral("5"), 14}));
    EXPECT_TRUE(editor->action("uncheck")->isEnabled());

    host.clear();
    ASSERT_TRUE(editor->runCommand("uncheck"));
    EXPECT_EQ(host.last("sendmessage"), (QVariantList{EntryProgram, 1025, QStringLiteral("5"), 15}));
}

TEST_P(OeditTest, FailingAuditorStopsTheRunAndLeavesNothingBehind)
{
    addAuditor(EntryProgram, 1, "edtest.AuditWrite", "1");
    addAuditor(EntryProgram, 2, "edtest.AuditFail", "2");
    // This auditor would pass. Its absence from the journal below shows that the run ends at the
    // refusal of number 2.
    addAuditor(EntryProgram, 3, "edtest.AuditPass", "3");
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    TestJournal::calls().clear();
    host.clear();

    EXPECT_FALSE(editor->runCommand("check"));
    EXPECT_EQ(TestJournal::calls(),
              (QStringList{"Check", QStringLiteral("写入审核:%1:5:0:1").arg(EntryProgram),
                           QStringLiteral("拒绝审核:%1:5:0:2").arg(EntryProgram)}));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据拒绝审核ver:2.1失败"));
    // AuditWrite had already run, as the journal shows, so an empty mark means its write was
    // undone when the later auditor refused.
    EXPECT_EQ(mark(EntryProgram), QString());
    // The undo must also close the transaction; left open, it would take in the next command's
    // writes.
    EXPECT_FALSE(db().InTransaction());
    EXPECT_EQ(host.count("sendmessage"), 0);
}

TEST_P(OeditTest, WithoutRegisteredAuditorsOnlyAFormThatAuditedItselfCountsAsAudited)
{
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    host.clear();
    // The number of boxes before the command, against which the check below finds exactly one
    // more.
    const auto shown = dialogs.shown().size();
    EXPECT_FALSE(editor->runCommand("check"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据失败：没有登记审核类"));
    // One box: the host does not show the same failure again as an error.
    EXPECT_EQ(dialogs.shown().size(), shown + 1);
    EXPECT_EQ(host.count("errmessage"), 0);
    EXPECT_EQ(host.count("sendmessage"), 0);
    EXPECT_FALSE(db().InTransaction());

    // Set before the next open(), so the new form starts with it. There are still no auditors for
    // the program, and check now succeeds on the strength of what the form did itself.
    TestForm::script().auditsItself = true;
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    host.clear();
    ASSERT_TRUE(editor->runCommand("check"));
    EXPECT_EQ(host.last("sendmessage"), (QVariantList{EntryProgram, 1025, QStringLiteral("5"), 14}));
    ASSERT_TRUE(editor->runCommand("uncheck"));
    EXPECT_EQ(host.last("sendmessage"), (QVariantList{EntryProgram, 1025, QStringLiteral("5"), 15}));
}

TEST_P(OeditTest, ListCommandAuditsTheEntryProgramAndAsksTheListToRefreshTheRow)
{
    // Registered for the entry program although the list is what gets opened. The program named in
    // the Command signal picks the auditors, and document 4 is the one the list was opened with.
    addAuditor(EntryProgram, 1, "edtest.AuditPass", "0");
    ASSERT_TRUE(open(ListProgram, 4, OpenModePlain));
    TestJournal::calls().clear();
    bool cancel = false;
    emit form()->Command("check", 1, EntryProgram, &cancel);
    EXPECT_EQ(TestJournal::calls().last(), "DoSetStatus:change:true");
    // The message carries the entry program's id, not the list's, since that is the program whose
    // document changed.
    EXPECT_EQ(host.last("sendmessage"), (QVariantList{EntryProgram, 1025, QStringLiteral("4"), 14}));
}

TEST_P(OeditTest, ToolChosenFromTheMenuRunsOnTheCurrentDocument)
{
    ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder)"
                                          " VALUES (:prog, 'edtest.Tool', 'T01', '作废', 1)"))
                  .bind(QStringLiteral(":prog"), ListProgram)
                  .Execute(),
              1);
    ASSERT_TRUE(open(ListProgram, 4, OpenModePlain));

    QStringList offered;
    // The tool's action is named after its table and menu code, joined by a colon. The hook reads
    // this variable by reference, so assigning a new name later changes the choice without setting
    // a new hook.
    QString choose = QStringLiteral("xt_objectstool:T01");
    MenuExec::setHook([&](QMenu& menu, const QPoint&) -> QAction* {
        offered.clear();
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator())
                offered << action->text();
            if (action->objectName() == choose)
                chosen = action;
        }
        // Null when no action has the wanted name, which is what closing a menu without choosing
        // gives.
        return chosen;
    });

    bool cancel = true;
    emit form()->Command("tool", "x=150,y=300", ListProgram, &cancel);
    // Separators were left out, so the list holds the built-in entry followed by the tool
    // registered above, under its menuName.
    EXPECT_EQ(offered, (QStringList{"显示全部记录", "作废"}));
    EXPECT_TRUE(TestJournal::calls().contains(QStringLiteral("Tool.Init:%1:4").arg(ListProgram)));
    // Sent after the tool has run on document 4, with 6 as the last value.
    EXPECT_EQ(host.last("sendmessage"), (QVariantList{ListProgram, 1025, QStringLiteral("4"), 6}));

    // The built-in entry reaches the form's Action instead of starting a registered tool.
    choose = QStringLiteral("displayall");
    emit form()->Command("tool", "x=150,y=300", ListProgram, &cancel);
    EXPECT_EQ(TestJournal::calls().last(), "Action:displayall");

    TestJournal::calls().clear();
    // Runs a tool straight from its menu code with no menu in between. The journal was cleared, so
    // the single entry also shows that nothing else was called.
    emit form()->Command("onpopuptool", "T01", ListProgram, &cancel);
    EXPECT_EQ(TestJournal::calls(), (QStringList{QStringLiteral("Tool.Init:%1:4").arg(ListProgram)}));
}

// A tool that refused has shown its reason; the editor adds no box of its own. A tool that failed
// with a reason in its error holder has that reason reported.
TEST_P(OeditTest, AToolThatRefusedIsNotReportedAgain)
{
    ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder)"
                                          " VALUES (:prog, 'edtest.Tool', 'T01', '作废', 1)"))
                  .bind(QStringLiteral(":prog"), ListProgram)
                  .Execute(),
              1);
    ASSERT_TRUE(open(ListProgram, 4, OpenModePlain));
    const struct
    {
        // Three endings are told apart: done with nothing shown, refused with the tool's own box
        // and no errmessage, and failed with one errmessage and no box.
        TestTool::Outcome outcome;
        bool done;
        QStringList boxes;
        int errmessages;
    } cases[] = {
        {TestTool::Done, true, {}, 0},
        {TestTool::Refused, false, {QStringLiteral("不能作废")}, 0},
        {TestTool::Failed, false, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.outcome));
        // The outcome is static and shared by the tools created later, so it is set before the
        // run.
        TestTool::outcome() = c.outcome;
        host.clear();
        // Taking the texts from this position on leaves just the boxes of the present run,
        // whatever earlier rounds have shown.
        const qsizetype before = dialogs.texts().size();
        EXPECT_EQ(editor->runTool(QStringLiteral("T01")), c.done);
        EXPECT_EQ(dialogs.texts().mid(before), c.boxes);
        EXPECT_EQ(host.count("errmessage"), c.errmessages);
        if (c.errmessages > 0) {
            EXPECT_EQ(host.last("errmessage").value(0).toString(), QStringLiteral("数据库连接已断开"));
        }
    }
    // The fixture's SetUp does not reset this value, so it is put back here; otherwise the failure
    // would carry over into later tests in the same process.
    TestTool::outcome() = TestTool::Done;
}

TEST_P(OeditTest, ClosingWithUnsavedChangesAsksFirst)
{
    // Yes closes the form if the save succeeds. The last row shows why the saves and closes
    // columns differ: FileSave is called, fails, and the form stays open with its changes.
    const struct {
        int answer;
        bool saveSucceeds;
        bool closes;
        bool saves;
    } cases[] = {
        {DialogService::Cancel, true, false, false},
        {DialogService::No, true, true, false},
        {DialogService::Yes, true, true, true},
        {DialogService::Yes, false, false, true},
    };
    for (const auto& c : cases) {
        // Opened afresh for each answer, since an earlier round may have closed the form.
        ASSERT_TRUE(open(EntryProgram, 5, OpenModeEdit));
        TestForm::script().dirty = true;
        TestForm::script().saveSucceeds = c.saveSucceeds;
        TestJournal::calls().clear();
        host.clear();
        // The answer is queued before the signal, because the question is asked while UnLoad is
        // still being handled.
        dialogs.answer(c.answer);
        bool close = true;
        emit form()->UnLoad(&close);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("单据已经修改，是否保存？"));
        // Whether the form closes is read from the unload event the host received, not from the
        // flag passed with the signal.
        EXPECT_EQ(host.count("unload"), c.closes ? 1 : 0) << c.answer << c.saveSucceeds;
        EXPECT_EQ(TestJournal::calls().contains("FileSave"), c.saves) << c.answer;
        if (!c.closes) {
            EXPECT_NE(editor->extendcontrol(), nullptr);
        }
    }
}

TEST_P(OeditTest, SaveFailureKeepsTheFormEditing)
{
    ASSERT_TRUE(open(EntryProgram, 5, OpenModeEdit));
    ASSERT_TRUE(editor->isEditing());
    TestForm::script().saveSucceeds = false;
    // A failed save must leave both the editing state and the save button as they were, so the
    // user can try again. The second attempt then ends the editing.
    EXPECT_FALSE(editor->runCommand("save"));
    EXPECT_TRUE(editor->isEditing());
    EXPECT_TRUE(editor->action("save")->isEnabled());
    TestForm::script().saveSucceeds = true;
    EXPECT_TRUE(editor->runCommand("save"));
    EXPECT_FALSE(editor->isEditing());
}

TEST_P(OeditTest, GridMenuCommandsActOnTheGridTheListHandsOver)
{
    // The clerk may open the list but not print. Copying a cell and choosing columns work without
    // the print right; the export at the end does not.
    grantOnly(ListProgram, {UserRights::Open});
    ASSERT_TRUE(open(ListProgram, 0, OpenModePlain));
    // Stands outside the form, so a command can find it only through the signal's argument. It is
    // wrapped as a plain QObject pointer.
    VSFlexGrid grid;
    grid.setRows(3);
    grid.setCols(3);
    grid.setTextMatrix(0, 1, QStringLiteral("车牌号"));
    grid.setTextMatrix(0, 2, QStringLiteral("车主"));
    grid.setTextMatrix(2, 2, QStringLiteral("张三"));
    // Copying takes the current cell, here row 2 and column 2, which holds 张三.
    grid.setRow(2);
    grid.setCol(2);
    const QVariant handed = QVariant::fromValue<QObject*>(&grid);
    bool cancel = false;

    emit form()->Command("copycell", handed, ListProgram, &cancel);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("张三"));

    QStringList offered;
    // Given before the command, since the dialog opens inside the emit and would wait for an
    // answer. Box chkCol(1) belongs to grid column 1, so 车牌号 is the column that gets hidden.
    dialogs.onModal([&](QWidget* window) {
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            offered << box->text();
        window->findChild<QCheckBox*>(QStringLiteral("chkCol(1)"))->setChecked(false);
        qobject_cast<QDialog*>(window)->accept();
    });
    emit form()->Command("showvslist", handed, ListProgram, &cancel);
    // Column 0 has no title in this grid and is not offered.
    EXPECT_EQ(offered, (QStringList{"车牌号", "车主"}));
    EXPECT_TRUE(grid.ColHidden(1));
    EXPECT_FALSE(grid.ColHidden(2));

    // Saving the grid as a file is an export: without the print right it is refused before any
    // file dialog shows.
    emit form()->Command("saveasxls", handed, ListProgram, &cancel);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有打印和导出的权限！"));
}

TEST_P(OeditTest, SavedSpreadsheetHoldsTheVisibleColumnsWithTheirTexts)
{
    ASSERT_TRUE(open(ListProgram, 0, OpenModePlain));
    VSFlexGrid grid;
    grid.setRows(3);
    grid.setCols(4);
    // Columns 0 and 3 are to stay out of the file, so 车牌号 becomes sheet column A and 金额 column B.
    const QStringList titles{"行号", "车牌号", "金额", "单据ID"};
    for (int col = 0; col < 4; ++col)
        grid.setTextMatrix(0, col, titles[col]);
    grid.setTextMatrix(1, 1, QStringLiteral("粤B12345"));
    grid.setTextMatrix(1, 2, QStringLiteral("128.5"));
    grid.setTextMatrix(2, 1, QStringLiteral("京A·0001"));
    grid.setTextMatrix(2, 2, QStringLiteral("000123"));  // a code: its zeros must survive
    grid.setColHidden(3, true);

    // The user's documents folder, as the desktop names it.
    QTemporaryDir home;
    // Kept so the variable can be put back. A null value means it was not set, which is different
    // from set but empty, and decides between unsetting and restoring below.
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    QFile dirs(home.filePath(QStringLiteral("user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + home.filePath(QStringLiteral("文档")).toUtf8() + "\"\n");
    dirs.close();
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // Read while the temporary folder is in force, so it names the 文档 folder written above and not
    // the real user's.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    const QString path = programFolder().path() + QStringLiteral("/车辆清单.xlsx");
    QString proposed;
    dialogs.onModal([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        // Taken before selectFile() replaces the editor's proposal with the path this test uses.
        proposed = dialog->selectedFiles().value(0);
        dialog->selectFile(path);
        // accept() is protected in QFileDialog, so it is called through QDialog, where it is
        // public; being virtual, it still runs the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();  // as the save button does, with the dialog's own checks
    });
    bool cancel = false;
    emit form()->Command("saveasxls", QVariant::fromValue<QObject*>(&grid), ListProgram, &cancel);
    // Restored before the checks that follow, because a failing ASSERT would leave the test and
    // keep the temporary setting for later ones.
    if (configHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configHome);

    // Proposed: the list's name and the day, in the documents folder; afterwards the clerk is told
    // where the file went.
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), documents);
    // The proposal for program 990002 is 测试990002, an underscore, the day as eight digits and
    // .xlsx.
    EXPECT_EQ(QFileInfo(proposed).fileName(),
              QStringLiteral("测试%1_%2.xlsx").arg(ListProgram).arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    EXPECT_TRUE(dialogs.last().text.contains(path)) << dialogs.last().text.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, and these four bytes open the archive's first local header.
    EXPECT_TRUE(file.read(4) == QByteArray("PK\x03\x04", 4));
    file.close();
    // Texts are looked for in the shared strings, numbers in the sheet. Finding 000123 here means
    // it was stored as text; as a number it would have become 123.
    const QString strings = zipMember(path, "xl/sharedStrings.xml");
    for (const char* text : {"车牌号", "金额", "粤B12345", "京A·0001", "000123"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    // The row-number column and the hidden id column stay out; amounts are numbers, not text.
    EXPECT_FALSE(strings.contains(QStringLiteral("单据ID")));
    EXPECT_FALSE(strings.contains(QStringLiteral("行号")));
    const QString sheet = zipMember(path, "xl/worksheets/sheet1.xml");
    // Grid row 1 lies below the title row and becomes sheet row 2, and 金额 is column B, hence B2.
    // The style attribute is optional in the format, so both spellings are accepted.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B2\" s=\"0\"><v>128.5</v></c>"))
                || sheet.contains(QStringLiteral("<c r=\"B2\"><v>128.5</v></c>")))
        << sheet.toStdString();
}

TEST_P(OeditTest, SavedSpreadsheetHoldsTheRowsTheListHadNotReadYet)
{
    ASSERT_TRUE(open(ListProgram, 0, OpenModePlain));
    ASSERT_TRUE(db().Command(QStringLiteral("CREATE TABLE exported (id integer, plate varchar(20))")).Execute() >= 0);
    // The recursion counts from 1 to 2000 and adds 10000, so the plates run from P10001 to P12000.
    ASSERT_TRUE(db().Command(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                                            " INSERT INTO exported (id, plate) SELECT i, 'P' || (10000 + i) FROM n"))
                    .Execute()
                >= 0);
    VSFlexGrid grid;
    grid.setFormatString(QStringLiteral("行号|单据ID|车牌号"));
    // Leaves just the title row; the data rows come from the source loaded below.
    grid.setRows(1);
    QString error;
    ASSERT_TRUE(grid.LoadSource(std::make_unique<ListGridQuerySource>(
                                    &db(), QStringLiteral("SELECT id, plate FROM exported ORDER BY id"), QVariantMap{}),
                                &error));
    // A precondition of the test: rows must still be unread at this point, or finding the last
    // plate in the file would prove nothing about the export fetching them.
    ASSERT_TRUE(grid.canFetchMore());

    const QString path = programFolder().path() + QStringLiteral("/全部车辆.xlsx");
    dialogs.onModal([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    bool cancel = false;
    emit form()->Command("saveasxls", QVariant::fromValue<QObject*>(&grid), ListProgram, &cancel);
    const QString strings = zipMember(path, "xl/sharedStrings.xml");
    EXPECT_TRUE(strings.contains(QStringLiteral("P10001")));
    // One title row and 2000 data rows. The export read the remainder into the grid itself, so the
    // grid has grown as well as the file.
    EXPECT_EQ(grid.Rows(), 2001);
    EXPECT_TRUE(strings.contains(QStringLiteral("P12000"))) << "the last row, never read before the export";
}

TEST_P(OeditTest, RenderCommandOpensTheColourSchemeOfTheListAndReloadsIt)
{
    ASSERT_TRUE(open(ListProgram, 0, OpenModePlain));
    VSFlexGrid grid;
    grid.setRows(3);
    grid.setCols(3);
    grid.setTextMatrix(0, 1, QStringLiteral("车牌号"));
    grid.setTextMatrix(0, 2, QStringLiteral("单据状态"));
    grid.setTextMatrix(1, 2, QStringLiteral("已审核"));

    QString shown;
    dialogs.onModal([&](QWidget* window) {
        // Stored outside the lambda because an ASSERT inside it ends only the lambda. The check
        // after the command then shows whether the designer appeared.
        shown = window->objectName();
        auto* designer = qobject_cast<RenderDesigner*>(window);
        ASSERT_NE(designer, nullptr);
        EXPECT_EQ(designer->progId(), ListProgram);
        // The group is added first so that the title, the comparison value and the colour below
        // have a group to go into.
        designer->addGroup();
        designer->findChild<QComboBox*>("cboTitle")->setCurrentText(QStringLiteral("单据状态"));
        designer->findChild<QComboBox*>("cboCompare")->setCurrentText(QStringLiteral("已审核"));
        designer->findChild<QLineEdit*>("txtBack")->setText(QStringLiteral("0,255,0"));
        designer->findChild<QPushButton*>("btnSave")->click();
    });
    TestJournal::calls().clear();
    bool cancel = false;
    emit form()->Command("Render", QVariant::fromValue<QObject*>(&grid), ListProgram, &cancel);
    EXPECT_EQ(shown, QStringLiteral("frmRender"));
    // Saving the scheme makes the editor refresh the list once, so the new colours show.
    EXPECT_EQ(TestJournal::calls(), QStringList{"Refresh"});
    // The scheme is kept as XML in the program's render attribute. It is read back from the table
    // and parsed, so the test covers what was stored and not what the designer held.
    const QString stored = db().Command(QStringLiteral("SELECT data_source FROM xt_billattribute"
                                                       " WHERE ProgID = :prog AND attribute = 'render'"))
                               .bind(QStringLiteral(":prog"), ListProgram)
                               .Scalar()
                               .toString();
    RenderScheme scheme;
    ASSERT_TRUE(RenderScheme::fromXml(stored, &scheme));
    // The sizes are asserted before indexing, since a failed EXPECT would go on and read past the
    // end of an empty list.
    ASSERT_EQ(scheme.groups.size(), 1);
    EXPECT_EQ(scheme.groups[0].title, QStringLiteral("单据状态"));
    ASSERT_EQ(scheme.groups[0].rules.size(), 1);
    EXPECT_EQ(scheme.groups[0].rules[0].value, QStringLiteral("0,255,0"));

    // Cancelled: nothing is reloaded.
    TestJournal::calls().clear();
    // No new handler is given for this designer, so nothing presses btnSave.
    emit form()->Command("Render", QVariant::fromValue<QObject*>(&grid), ListProgram, &cancel);
    EXPECT_TRUE(TestJournal::calls().isEmpty());
}

TEST_P(OeditTest, EditorShowsEveryToolbarCommandWithItsPanel)
{
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    // What an entry form puts on screen: captioned boxes in Chinese.
    auto* fields = new QFormLayout(form());
    for (const char* caption : {"车牌号：", "车主名称：", "送修日期：", "维修类别："})
        fields->addRow(QString::fromUtf8(caption), new QLineEdit(QStringLiteral("粤B12345"), form()));
    // Wide enough for the whole toolbar; a narrower window would push buttons into Qt's overflow
    // menu and fail the checks below.
    editor->resize(1000, 480);
    editor->show();
    // Visibility and geometry are settled only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));

    QToolBar* toolBar = editor->toolBar();
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        QWidget* button = toolBar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << action->objectName().toStdString();
        EXPECT_TRUE(button->isVisible()) << action->objectName().toStdString();
        // A button partly outside the bar's rectangle would be cut off. The width check after it
        // does the same for the caption, measured in the button's own font.
        EXPECT_TRUE(toolBar->rect().contains(button->geometry())) << action->objectName().toStdString();
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(action->text()));
    }
    EXPECT_TRUE(editor->propertyPanel()->isVisible());
    keepPicture(editor.get(), "oedit-entry");
}

TEST_P(OeditTest, PickerRequestToOpenACardGoesOutFromTheEditorInUse)
{
    // Fetched before the editor starts, while the 车辆 picker further down is fetched after.
    // Together they cover both orders.
    PickerService* picker = system().Picker(QStringLiteral("客户"));
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    ParameterCollection extra;
    emit picker->EditForm(703, 12, &extra, OpenModeNew);
    EXPECT_EQ(host.last("editform"), (QVariantList{703, 12, QVariant::fromValue(&extra), int(OpenModeNew)}));

    // Another editor started since is the one in use: the first stays silent.
    {
        // Started directly and not watched by host, so the count of zero below concerns the first
        // editor alone. Starting it is enough to make it the one in use.
        oedit second;
        ASSERT_TRUE(second.Ux_Init(&system(), ListProgram, 0, OpenModePlain, nullptr));
        host.clear();
        emit picker->EditForm(703, 13, &extra, OpenModeEdit);
        EXPECT_EQ(host.count("editform"), 0);
        // Ends the second editor's turn before the block destroys it, after which requests go to
        // the first again.
        second.Clear();
    }

    // That editor gone (a card opened from the picker and closed again), the first answers again;
    // so it does for a picker first used after it started.
    host.clear();
    emit picker->EditForm(703, 14, &extra, OpenModeEdit);
    EXPECT_EQ(host.last("editform"), (QVariantList{703, 14, QVariant::fromValue(&extra), int(OpenModeEdit)}));
    PickerService* later = system().Picker(QStringLiteral("车辆"));
    // Cleared so the event checked next can come only from the later picker.
    host.clear();
    emit later->EditForm(704, 15, &extra, OpenModeNew);
    EXPECT_EQ(host.last("editform"), (QVariantList{704, 15, QVariant::fromValue(&extra), int(OpenModeNew)}));
}

TEST_P(OeditTest, ToolsButtonDropsTheMenuBelowItselfOnEveryForm)
{
    for (int program : {EntryProgram, ListProgram}) {
        ASSERT_TRUE(open(program, 5, OpenModePlain));
        editor->resize(1000, 480);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        QList<QPoint> shownAt;
        MenuExec::setHook([&](QMenu&, const QPoint& at) -> QAction* {
            shownAt << at;
            // Null counts as closing the menu without a choice, so no tool runs and the position
            // is the one thing observed.
            return nullptr;
        });
        QWidget* button = editor->toolBar()->widgetForAction(editor->action("tools"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // The expected point is the button's lower left corner in screen coordinates. A list of
        // exactly one point also shows that a click opens the menu once.
        EXPECT_EQ(shownAt, (QList<QPoint>{button->mapToGlobal(QPoint(0, button->height()))})) << program;
        // The hook refers to shownAt, which ends with this round, so it must be dropped here.
        MenuExec::setHook({});
    }
}

TEST_P(OeditTest, RightClickOnAListGridShowsTheGridMenuAndRunsTheChoice)
{
    const struct {
        bool mayPrint;
        bool exportEnabled;
    } rightsCases[] = {{true, true}, {false, false}};
    // The order of the cases matters: the first runs as the administrator signed in by SetUp, and
    // grantOnly() then signs in the clerk, who stays the user from there on.
    for (const auto& r : rightsCases) {
        if (!r.mayPrint)
            grantOnly(ListProgram, {UserRights::Open});
        ASSERT_TRUE(open(ListProgram, 0, OpenModePlain));
        // A list passes its grid along with every press, as the master-data lists do.
        auto* grid = new VSFlexGrid(form());
        grid->setRows(3);
        grid->setCols(3);
        grid->setTextMatrix(0, 1, QStringLiteral("车牌号"));
        grid->setTextMatrix(2, 2, QStringLiteral("张三"));
        grid->setRow(2);
        grid->setCol(2);
        grid->setGeometry(0, 0, 400, 200);
        // Passes the grid's press on as the form's own signal with the grid attached, which is how
        // the editor learns which grid was clicked. With the form as context, the connection ends
        // when the form does.
        QObject::connect(grid, &VSFlexGrid::MouseDown, form(), [this, grid](int button, int shift, float x, float y) {
            emit form()->VsMouseDown(button, shift, x, y, grid);
        });
        editor->resize(800, 400);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        // The mouse has to hit the inner view's viewport, which receives the clicks, and not the
        // grid widget around it.
        auto* view = grid->findChild<ListGridView*>();
        ASSERT_NE(view, nullptr);

        QStringList offered;
        bool exportEnabled = false;
        QPoint shownAt;
        int shows = 0;
        // Empty while the places are checked, so the hook picks no action and the menu closes; it
        // is filled for the copy at the end.
        QString choose;
        MenuExec::setHook([&](QMenu& menu, const QPoint& at) -> QAction* {
            ++shows;
            shownAt = at;
            offered.clear();
            QAction* chosen = nullptr;
            for (QAction* action : menu.actions()) {
                offered << (action->isSeparator() ? QStringLiteral("-") : action->text());
                // Noted while the menu exists, because its actions may be gone once the command
                // returns.
                if (action->text() == QStringLiteral("另存为Excel文件"))
                    exportEnabled = action->isEnabled();
                if (!choose.isEmpty() && action->text() == choose)
                    chosen = action;
            }
            return chosen;
        });

        // Rows, titles and the corner alike; another button shows nothing.
        const struct {
            int row;
            int col;
            Qt::MouseButton button;
            int menus;
        } places[] = {
            {2, 2, Qt::RightButton, 1}, {0, 1, Qt::RightButton, 1}, {0, 0, Qt::RightButton, 1}, {2, 1, Qt::LeftButton, 0},
        };
        for (const auto& p : places) {
            // Reset for each click, so the left button's expected 0 is not spoiled by the menus
            // before it.
            shows = 0;
            const QPoint at = view->cellRect(p.row, p.col).center();
            QTest::mouseClick(view->viewport(), p.button, Qt::NoModifier, at);
            EXPECT_EQ(shows, p.menus) << p.row << "," << p.col;
            if (p.menus) {
                // The click is given in viewport coordinates and the menu position in screen
                // coordinates, hence the mapping.
                EXPECT_EQ(shownAt, view->viewport()->mapToGlobal(at)) << p.row << "," << p.col;
                // The entries are the same with and without the print right; only the enabled
                // state of the export entry changes.
                EXPECT_EQ(offered, (QStringList{"复制单元格", "选择显示列", "-", "另存为Excel文件", "-", "表格着色器设置"}));
                EXPECT_EQ(exportEnabled, r.exportEnabled);
            }
        }

        // Emptied so that 张三 from the previous round cannot pass for a fresh copy.
        QApplication::clipboard()->clear();
        choose = QStringLiteral("复制单元格");
        // The clicks above may have moved the current cell, so it is set again before copying.
        grid->setRow(2);
        grid->setCol(2);
        QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, view->cellRect(2, 2).center());
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("张三"));
        MenuExec::setHook({});
    }
}

TEST_P(OeditTest, PrintShowsOnlyPrintDataTheFormWroteAndSaysWhenThereIsNone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("990002.txt"));
    QStringList presented;
    // Replaces the showing of print files by a record of mode and path. The handler is static and
    // captures locals of this test, so it is removed at the end.
    EditorBase::setPrintFileHandler([&](QWidget*, const QString& path, bool preview) {
        presented << (preview ? QStringLiteral("preview:") : QStringLiteral("print:")) + path;
        return true;
    });
    const QString noData = QStringLiteral("当前窗体没有可打印的数据！");
    const QString notWritten = QStringLiteral("没有可打印的数据：打印数据文件“%1”没有生成！").arg(file);
    const struct {
        const char* name;
        bool named;
        bool writes;
        bool stale;  // a file an earlier print left
        bool answer;
        QString message;  // empty: the file is shown
    } cases[] = {
        {"names nothing", false, false, false, false, noData},
        {"names a file it does not write", true, false, false, false, notWritten},
        {"names a file an earlier print left", true, false, true, false, notWritten},
        {"writes and answers True", true, true, false, true, QString()},
        {"writes and answers False, as a list does", true, true, false, false, QString()},
    };
    for (const auto& c : cases) {
        QFile::remove(file);
        if (c.stale) {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old data");
            // Flushed before the time is set, since a buffered write reaching the disk on close
            // would give the file a new modification time.
            ASSERT_TRUE(old.flush());
            // An hour back, so the stale file is clearly older than the print about to run and can
            // be told from one it wrote.
            ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        // An empty name stands for a form that names no file, which has a message of its own apart
        // from a named file that was not written.
        TestForm::script().printName = c.named ? file : QString();
        TestForm::script().printWrites = c.writes;
        TestForm::script().printAnswer = c.answer;
        // The list shows no current document; it is asked all the same.
        ASSERT_TRUE(open(ListProgram, 0, OpenModePlain));
        EXPECT_TRUE(editor->action("preview")->isEnabled()) << c.name;
        EXPECT_TRUE(editor->action("print")->isEnabled()) << c.name;
        presented.clear();
        const int shownBefore = int(dialogs.shown().size());
        // Success follows from a freshly written file, not from the form's answer: in the last
        // case the form answers False and the preview is still shown.
        EXPECT_EQ(editor->runCommand("preview"), c.message.isEmpty()) << c.name;
        if (c.message.isEmpty()) {
            EXPECT_EQ(presented, QStringList{"preview:" + file}) << c.name;
            EXPECT_EQ(int(dialogs.shown().size()), shownBefore) << c.name;
        } else {
            EXPECT_TRUE(presented.isEmpty()) << c.name;
            EXPECT_EQ(dialogs.last().text, c.message) << c.name;
        }
    }
    EditorBase::setPrintFileHandler({});
}

// A form whose print data could not be read from the database has told the clerk so, in the data
// layer's words: the editor adds no box saying that no file was made (an earlier print's file
// stands there), the status line says what the data layer said, and the next print that reads
// shows its file and leaves the status line empty.
TEST_P(OeditTest, APrintTheDatabaseFailedIsToldInTheDataLayersWords)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("990001.txt"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier print");
    ASSERT_TRUE(old.flush());
    // Makes the file clearly older than the print. It exists throughout, so a check for mere
    // existence would wrongly show it.
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    QStringList presented;
    EditorBase::setPrintFileHandler([&](QWidget*, const QString& path, bool) {
        presented << path;
        return true;
    });
    TestForm::script().printName = file;
    // The form is told to write as well as to read, so what keeps the file from being shown is the
    // failing query alone.
    TestForm::script().printWrites = true;
    TestForm::script().printReads = QStringLiteral("SELECT plate FROM edtest_no_such_table");
    ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
    host.clear();
    const int shownBefore = int(dialogs.shown().size());

    EXPECT_FALSE(editor->runCommand("preview"));
    // Taken straight after the command, before another statement can replace the error text.
    const QString words = db().Errors().Description();
    // With an empty text the status line check below would prove nothing.
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(int(dialogs.shown().size()), shownBefore);
    EXPECT_TRUE(presented.isEmpty());
    EXPECT_EQ(host.last("message"), QVariantList{words});

    // A query that succeeds, so the same form now writes its file and the preview goes through.
    TestForm::script().printReads = QStringLiteral("SELECT 1");
    host.clear();
    EXPECT_TRUE(editor->runCommand("preview"));
    EXPECT_EQ(presented, QStringList{file});
    EXPECT_EQ(int(dialogs.shown().size()), shownBefore);
    // Expects a message event with empty text. As host was cleared, this differs from no event at
    // all, which would leave the old words standing.
    EXPECT_EQ(host.last("message"), QVariantList{QString()});
    EditorBase::setPrintFileHandler({});
}

// What the editor put on the status line of the page, an audit run that stopped or a command
// refused, goes once the next command has done its work, where it stayed until a form said
// something of its own.
TEST_P(OeditTest, TheStatusLineDropsAFailureOnceTheNextCommandSucceeds)
{
    const struct
    {
        const char* name;
        const char* failure;
        bool refused;  // a command the user may not run; else an audit without auditors
    } cases[] = {
        {"audit", "审核数据失败：没有登记审核类", false},
        {"refusal", "没有新建单据的权限！", true},
    };
    // The audit case has to run first, because grantOnly() leaves the clerk signed in for whatever
    // follows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refused)
            grantOnly(EntryProgram, {UserRights::Open});
        ASSERT_TRUE(open(EntryProgram, 5, OpenModePlain));
        host.clear();
        // Either command ends in false, one stopped by the clerk's rights and the other for want
        // of an auditor, and both put their reason on the status line.
        EXPECT_FALSE(editor->runCommand(c.refused ? "new" : "check"));
        EXPECT_EQ(host.last("message"), QVariantList{QString::fromUtf8(c.failure)});
        EXPECT_TRUE(editor->runCommand("refresh"));
        // The successful refresh sends an empty text, which wipes the failure left by the command
        // before it.
        EXPECT_EQ(host.last("message"), QVariantList{QString()});
    }
}

// GoogleTest runs TEST_P bodies only for an instantiated suite, so without this line none of the
// tests above would run.
GD_INSTANTIATE_DB_TEST(OeditTest);

} // namespace
