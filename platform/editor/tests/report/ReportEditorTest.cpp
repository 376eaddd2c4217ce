/*
 * Starts report editors the way a host does, by class identifier and an Ux_Init call by name, and
 * checks what passes between host, editor and report. The reports are test doubles that log each
 * call in a static list, and a recording host collects the signals the editor sends. The fixture
 * registers the classes, fills the program table and grants rights before signing in, since the
 * editors look all of these up. Tests cover the start order, event forwarding, tools, printing,
 * refused starts and the alert window, which holds one report per tab.
 */
#include "AccountSetFixture.h"
#include "ClassRegistry.h"
#include "DialogService.h"
#include "EditorClasses.h"
#include "LogLevel.h"
#include "MenuExec.h"
#include "ParameterCollection.h"
#include "PrintData.h"
#include "RecordingHost.h"
#include "ScriptedDialogs.h"
#include "TestReport.h"
#include "UserAccounts.h"
#include "alert/oalert.h"
#include "print/PrintPreview.h"
#include "report/ReportEditor.h"
#include "report/ReportEditorClasses.h"
#include "report/oReport.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include <memory>

namespace {

// The id reappears in the names the tests expect, such as rpt900101.txt for the saved form status.
constexpr int reportProgram = 900101;
constexpr int documentProgram = 900102;
constexpr int secondReport = 900103;
// Has a program row like the others but gets no rights, so it must be missing wherever the user's
// reports are listed.
constexpr int forbiddenReport = 900104;

// Holds one editor at a time together with the host that listens to it; start() replaces the
// editor.
class ReportEditorTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Editors, reports and tools are all created by identifier, so their classes must be in
        // the registry before a test starts anything.
        registerEditorClasses(ClassRegistry::instance());
        registerReportEditorClasses(ClassRegistry::instance());
        ClassRegistry::instance().add<TestReport>(QStringLiteral("test.TestReport"));
        // A plain widget that can be created but is no report, for the start that has to fail on
        // the form's type.
        ClassRegistry::instance().add<QWidget>(QStringLiteral("test.PlainWidget"));
        ClassRegistry::instance().add<TestReportTool>(QStringLiteral("test.ReportTool"));
        // Type 101 marks the reports and 100 the document; the editor's choice between its two
        // detail events follows from this.
        const struct { int id, type; const char* name; const char* classId; } programs[] = {
            {reportProgram, 101, "工具出入流水帐", "test.TestReport"},
            {documentProgram, 100, "维修单", "test.PlainWidget"},
            {secondReport, 101, "车辆项目提醒", "test.TestReport"},
            {forbiddenReport, 101, "会员到期", "test.TestReport"}};
        for (const auto& program : programs) {
            ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progClsID) "
                                                  "VALUES (:id, :type, :name, :cls)"))
                          .bind(QStringLiteral(":id"), program.id)
                          .bind(QStringLiteral(":type"), program.type)
                          .bind(QStringLiteral(":name"), QString::fromUtf8(program.name))
                          .bind(QStringLiteral(":cls"), QString::fromLatin1(program.classId))
                          .Execute(),
                      1);
            if (program.id != forbiddenReport)
                grant(program.id, {UserRights::Open, UserRights::Print});
        }
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        // The log and the prepared answers are static and outlive a test, so each test starts by
        // putting them back to a report that starts and prints.
        TestReport::calls().clear();
        TestReport::initAnswer() = true;
        TestReport::printAnswer() = true;
        TestReport::printFile().clear();
    }

    void TearDown() override
    {
        // Destroyed here and not with the fixture's members, which would come after the base class
        // has torn down the system the editor was given.
        editor.reset(); // takes its preview windows along
        AccountSetFixture::TearDown();
    }

    // Sets the whole list of rights for the administrator, so an empty set withdraws what was
    // granted before.
    void grant(int progId, const QSet<int>& rights)
    {
        QString error;
        ASSERT_TRUE(UserAccounts::setRights(db(), adminId(), progId, rights, &error)) << error.toStdString();
    }

    // Creates the editor by class identifier and starts it by name, with the arguments its
    // program type gets from the host.
    bool start(const QString& classId, int progId, ParameterCollection* parameters = nullptr)
    {
        QString error;
        // The new object is created before reset() destroys the previous editor. An unknown
        // identifier, or a class that is no EditorBase, leaves the pointer null and ends the start
        // below.
        editor.reset(qobject_cast<EditorBase*>(ClassRegistry::instance().create(classId, nullptr, &error)));
        EXPECT_NE(editor, nullptr) << error.toStdString();
        if (!editor)
            return false;
        // The host has to listen before Ux_Init runs, or it would miss what the report says during
        // its Init.
        host.watch(editor.get());
        SystemObject* sys = &system();
        // Two separate results: invoked tells whether a method with this signature was found, ok
        // is the editor's own answer. Failed starts are expected to give true and false.
        bool ok = false;
        bool invoked = false;
        // This class takes no menu title, so its caption has to come from the program's name; the
        // others show the title passed in.
        if (classId == QLatin1String("vqEdit.oeditrpt")) {
            invoked = QMetaObject::invokeMethod(editor.get(), "Ux_Init", Q_RETURN_ARG(bool, ok), Q_ARG(SystemObject*, sys),
                                                Q_ARG(int, progId), Q_ARG(ParameterCollection*, parameters));
        } else {
            invoked = QMetaObject::invokeMethod(editor.get(), "Ux_Init", Q_RETURN_ARG(bool, ok), Q_ARG(SystemObject*, sys),
                                                Q_ARG(int, progId), Q_ARG(QString, QStringLiteral("菜单标题")),
                                                Q_ARG(ParameterCollection*, parameters));
        }
        EXPECT_TRUE(invoked) << classId.toStdString();
        return ok;
    }

    // Null when the current editor is not a ReportEditor, as the cast checks the real type.
    ReportEditor* reportEditor() const { return qobject_cast<ReportEditor*>(editor.get()); }

    // Declared before the editor, so it would also be destroyed after it and can receive signals
    // up to the end.
    RecordingHost host;
    std::unique_ptr<EditorBase> editor;
};

TEST_P(ReportEditorTest, EachEditorStartsItsReportInTheOrderReportsRelyOn)
{
    const struct { const char* classId; const char* title; } editors[] = {
        {"vqEdit.oReport", "菜单标题"},
        {"vqEdit.oeditrpt", "工具出入流水帐"},
        {"vqReportCtl.oEditRpt", "菜单标题"},
        {"vqEdit.oquery", "菜单标题"}};
    for (const auto& row : editors) {
        SCOPED_TRACE(row.classId);
        // The log is shared by all four passes; without clearing it the exact comparison below
        // would see earlier calls too.
        TestReport::calls().clear();
        ParameterCollection parameters;
        parameters.Add(QStringLiteral("工具ID"), 12);
        ASSERT_TRUE(start(QString::fromLatin1(row.classId), reportProgram, &parameters));
        // The design parameters come before Init and the caller's parameters after it. The form
        // status is restored before Refresh, which comes last, once everything is set.
        EXPECT_EQ(TestReport::calls(),
                  (QStringList{QStringLiteral("setDesignParameters"), QStringLiteral("Init(system,900101)"),
                               QStringLiteral("setParameters"), QStringLiteral("DoGetFormStatus(rpt900101.txt)"),
                               QStringLiteral("Refresh")}));
        // Compares addresses: the report works on the caller's own collection, not a copy, so the
        // collection has to live as long as the report uses it.
        EXPECT_EQ(TestReport::last()->Parameters(), &parameters);
        EXPECT_EQ(editor->extendcontrol(), TestReport::last().data());
        EXPECT_EQ(reportEditor()->caption(), QString::fromUtf8(row.title));
        // What the report said during Init reached the host.
        EXPECT_EQ(host.last("message"), QVariantList{QStringLiteral("报表已初始化")});

        TestReport::calls().clear();
        QMetaObject::invokeMethod(editor.get(), "Clear");
        // The form status is saved first, while the report still holds its state, and only then is
        // the report cleared.
        EXPECT_EQ(TestReport::calls(),
                  (QStringList{QStringLiteral("DoSaveFormStatus(rpt900101.txt)"), QStringLiteral("Clear")}));
        EXPECT_EQ(editor->extendcontrol(), nullptr);
        // Otherwise the Init message of this pass could satisfy the check in the next one.
        host.clear();
    }
}

TEST_P(ReportEditorTest, ReportEventsReachTheHostByNameAndPosition)
{
    ASSERT_TRUE(start(QStringLiteral("vqEdit.oReport"), reportProgram));
    TestReport* report = TestReport::last();
    ParameterCollection parameters;
    // Drops the messages of the start, so that the list of names below holds just the three events
    // sent here.
    host.clear();

    emit report->ErrMessage(QStringLiteral("查询失败"), LogLevelError, QStringLiteral("工具"));
    // One signal leads to two host events, depending on the target program's type. A report gets
    // detailerpt without the second argument, so the 5 is dropped; a document gets detaile and
    // keeps its 7.
    emit report->Detaile(secondReport, 5, &parameters);   // towards a report
    emit report->Detaile(documentProgram, 7, &parameters); // towards a document
    const QVariant parametersArg = QVariant::fromValue(&parameters);
    EXPECT_EQ(host.names(), (QList<QByteArray>{"errmessage", "detailerpt", "detaile"}));
    // The level arrives as a plain number, 8 for LogLevelError.
    EXPECT_EQ(host.last("errmessage"), (QVariantList{QStringLiteral("查询失败"), 8, QStringLiteral("工具")}));
    EXPECT_EQ(host.last("detailerpt"), (QVariantList{secondReport, parametersArg}));
    EXPECT_EQ(host.last("detaile"), (QVariantList{documentProgram, QVariant(7), parametersArg}));
}

TEST_P(ReportEditorTest, PopupToolCommandOffersTheProgramsToolsWhereTheReportSays)
{
    ASSERT_TRUE(start(QStringLiteral("vqEdit.oReport"), reportProgram));
    TestReport* report = TestReport::last();
    bool cancel = true;
    {
        // A program without tools says so.
        ScriptedDialogs dialogs;
        emit report->Command(QStringLiteral("popuptool"), QStringLiteral("150,300"), reportProgram, &cancel);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().first().text, QStringLiteral("当前程序没有可用的工具！"));
    }
    // Adds one tool for the program after the editor has started; the next popup must find it, so
    // the tools are looked up when the command arrives.
    ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder)"
                                          " VALUES (:prog, 'test.ReportTool', 'R01', '导出会员', 1)"))
                  .bind(QStringLiteral(":prog"), reportProgram)
                  .Execute(),
              1);
    QStringList offered;
    QPoint shownAt;
    // Takes the place of the real popup, which would wait for a user. It records what is offered
    // and where, then picks the tool by its object name, built from the table name and the menu
    // code. Returning null means nothing was chosen.
    MenuExec::setHook([&](QMenu& menu, const QPoint& at) -> QAction* {
        shownAt = at;
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            offered << action->text();
            if (action->objectName() == QLatin1String("xt_objectstool:R01"))
                chosen = action;
        }
        return chosen;
    });
    TestReport::calls().clear();
    emit report->Command(QStringLiteral("popuptool"), QStringLiteral("150,300"), reportProgram, &cancel);
    // The hook holds references to locals of this test and must be gone before they are.
    MenuExec::setHook({});
    EXPECT_EQ(offered, (QStringList{QStringLiteral("导出会员")}));
    // The report's position text is in units of 15 per pixel: 150 / 15 = 10 and 300 / 15 = 20,
    // taken relative to the report and turned into screen coordinates.
    EXPECT_EQ(shownAt, report->mapToGlobal(QPoint(10, 20)));
    // The log holds the tool's Init and nothing else, so the popup made no further logged call to
    // the report.
    EXPECT_EQ(TestReport::calls(), (QStringList{QStringLiteral("Tool.Init(%1,0)").arg(reportProgram)}));
}

// A tool that answers False and keeps no reason has told the user itself (or, as the text-message
// tools, answers False after its work): the editor reports no failure of its own.
TEST_P(ReportEditorTest, AToolThatKeepsNoReasonIsNotReported)
{
    ASSERT_TRUE(start(QStringLiteral("vqEdit.oReport"), reportProgram));
    TestReport* report = TestReport::last();
    ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder)"
                                          " VALUES (:prog, 'test.ReportTool', 'R01', '手机短信', 1)"))
                  .bind(QStringLiteral(":prog"), reportProgram)
                  .Execute(),
              1);
    MenuExec::setHook([](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions())
            if (action->objectName() == QLatin1String("xt_objectstool:R01"))
                return action;
        return nullptr;
    });
    // A static answer shared with other tests, set back below. No ASSERT stands between the two
    // lines, so the restoring line is reached.
    TestReportTool::actionAnswer() = false;
    // The count at the end must cover just the tool run, not the start of the editor.
    host.clear();
    bool cancel = true;
    emit report->Command(QStringLiteral("popuptool"), QStringLiteral("150,300"), reportProgram, &cancel);
    MenuExec::setHook({});
    TestReportTool::actionAnswer() = true;
    EXPECT_EQ(host.count("errmessage"), 0);
}

TEST_P(ReportEditorTest, FailedStartsLeaveNothingBehind)
{
    // Each row breaks one condition and keeps the others intact. Where the text is null only the
    // number of messages is checked, not the wording.
    const struct { const char* what; int progId; bool initAnswer; bool openRight; const char* text; } cases[] = {
        {"unknown program", 999999, true, true, nullptr},
        {"no open right", reportProgram, true, false, "当前菜单没有操作权限！"},
        {"form is no report", documentProgram, true, true, "类[test.PlainWidget]不是报表"},
        {"Init refuses", reportProgram, false, true, "报表[菜单标题]初始化失败"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Set anew for each row, because the row without the right would otherwise spoil the ones
        // after it.
        grant(reportProgram, row.openRight ? QSet<int>{UserRights::Open} : QSet<int>{});
        TestReport::initAnswer() = row.initAnswer;
        host.clear();
        EXPECT_FALSE(start(QStringLiteral("vqEdit.oReport"), row.progId));
        // The editor object itself still exists after a refusal; it is the report inside it that
        // must be gone.
        EXPECT_EQ(editor->extendcontrol(), nullptr);
        // Exactly one message: a failure reported at two levels would show here as 2.
        ASSERT_EQ(host.count("errmessage"), 1);
        if (row.text) {
            EXPECT_EQ(host.last("errmessage").value(0).toString(), QString::fromUtf8(row.text));
        }
        // With no report there is nothing to refresh, so the action must stay disabled.
        EXPECT_FALSE(reportEditor()->action(QStringLiteral("refresh"))->isEnabled());
    }
}

TEST_P(ReportEditorTest, PrintingNeedsThePrintRightAndPreviewsTheReportsPrintFile)
{
    // Open without Print lets the report start, so the refusal that follows comes from the print
    // command.
    grant(reportProgram, {UserRights::Open});
    ASSERT_TRUE(start(QStringLiteral("vqEdit.oReport"), reportProgram));
    {
        ScriptedDialogs dialogs;
        dialogs.answer(DialogService::OK);
        EXPECT_FALSE(reportEditor()->runCommand(QStringLiteral("preview")));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("没有打印报表的权限！"));
    }
    // The right is checked before the report is asked to print, so the report's print code does
    // not run.
    EXPECT_FALSE(TestReport::calls().contains(QStringLiteral("DoPrint(false)")));

    grant(reportProgram, {UserRights::Open, UserRights::Print});
    ASSERT_TRUE(start(QStringLiteral("vqEdit.oReport"), reportProgram));
    PrintData data;
    // One page with one field gives a real print file, which is why the preview is expected to
    // show one sheet.
    data.Page(1)->Field(QStringLiteral("标题"), QStringLiteral("工具出入流水帐"));
    const QString file = programFolder().path() + QStringLiteral("/n900101.txt");
    ASSERT_TRUE(data.SaveToFile(file));
    // Names the file the report hands over; the editor then opens it in a preview window that is
    // its child.
    TestReport::printFile() = file;
    EXPECT_TRUE(reportEditor()->runCommand(QStringLiteral("preview")));
    EXPECT_TRUE(TestReport::calls().contains(QStringLiteral("DoPrint(false)")));
    auto* preview = editor->findChild<PrintPreview*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->sheetCount(), 1);

    // A report that prints itself is left to it; one that does not print and names no file says so.
    TestReport::printFile().clear();
    // With the file name blank but the report answering true, the command counts as done and no
    // preview is needed.
    EXPECT_TRUE(reportEditor()->runCommand(QStringLiteral("print")));
    // Now both signs of success are missing, the answer and the file, which leads to the message
    // below.
    TestReport::printAnswer() = false;
    ScriptedDialogs dialogs;
    EXPECT_FALSE(reportEditor()->runCommand(QStringLiteral("preview")));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("当前报表没有可打印的内容！"));
}

TEST_P(ReportEditorTest, AlertWindowListsTheAlertReportsTheUserMayOpenInOrder)
{
    QString classId = QStringLiteral("vqEdit.oalert");
    QString error;
    // Created by hand because start() passes a program title or a fixed list of arguments that
    // this window's Ux_Init does not take.
    auto* alert = qobject_cast<oalert*>(ClassRegistry::instance().create(classId, nullptr, &error));
    ASSERT_NE(alert, nullptr) << error.toStdString();
    editor.reset(alert);
    host.watch(alert);
    SystemObject* sys = &system();
    // Starts as true, so that the false checked below can only come from the window's answer.
    bool ok = true;

    // No alert rows: the window refuses to start and says why.
    ASSERT_TRUE(QMetaObject::invokeMethod(alert, "Ux_Init", Q_RETURN_ARG(bool, ok), Q_ARG(SystemObject*, sys),
                                          Q_ARG(int, 0)));
    EXPECT_FALSE(ok);
    EXPECT_EQ(host.last("errmessage").value(0).toString(), QStringLiteral("当前系统无任何可预警的报表"));

    // The forbidden report has the lowest order and would come first if rights were ignored, and
    // the last row is switched off by inActive. That leaves orders 1 and 2, so secondReport's tab
    // precedes reportProgram's although its row is inserted later.
    const struct { int progId, order, inActive; } rows[] = {
        {reportProgram, 2, 0}, {forbiddenReport, 0, 0}, {secondReport, 1, 0}, {documentProgram, 3, 1}};
    for (const auto& row : rows) {
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_alert (ProgID, lOrder, inActive) VALUES (?, ?, ?)"))
                      .addValue(row.progId).addValue(row.order).addValue(row.inActive).Execute(),
                  1);
    }
    ParameterCollection parameters;
    // The same window is started again after its refusal, this time through the form of Ux_Init
    // that also takes parameters.
    ASSERT_TRUE(QMetaObject::invokeMethod(alert, "Ux_Init", Q_RETURN_ARG(bool, ok), Q_ARG(SystemObject*, sys),
                                          Q_ARG(int, 0), Q_ARG(ParameterCollection*, &parameters)));
    ASSERT_TRUE(ok);
    ASSERT_EQ(alert->tabs()->count(), 2);
    EXPECT_EQ(alert->tabs()->tabText(0), QStringLiteral("车辆项目提醒"));
    EXPECT_EQ(alert->tabs()->tabText(1), QStringLiteral("工具出入流水帐"));
    // The first tab is visible at once, so its report has already been started.
    ASSERT_NE(alert->reportAt(0), nullptr);
    EXPECT_EQ(alert->reportAt(0)->progId(), secondReport);
    EXPECT_EQ(alert->reportAt(1), nullptr) << "a tab's report starts when the tab is first shown";

    alert->tabs()->setCurrentIndex(1);
    ASSERT_NE(alert->reportAt(1), nullptr);
    EXPECT_EQ(alert->reportAt(1)->progId(), reportProgram);
    host.clear();
    // The report started most recently is the one behind the second tab, so this shows that a
    // report started late is connected to the host as well.
    emit TestReport::last()->Message(QStringLiteral("共3条记录"));
    EXPECT_EQ(host.last("message"), QVariantList{QStringLiteral("共3条记录")});

    TestReport::calls().clear();
    QMetaObject::invokeMethod(alert, "Clear");
    // Both tabs have been shown by now, so there are two running reports and each gets its own
    // Clear before the tabs are removed.
    EXPECT_EQ(TestReport::calls().count(QStringLiteral("Clear")), 2);
    EXPECT_EQ(alert->tabs()->count(), 0);
}

// Parameterised tests run only through an instantiation, so without this line none of the tests
// above would be executed.
GD_INSTANTIATE_DB_TEST(ReportEditorTest);

} // namespace
