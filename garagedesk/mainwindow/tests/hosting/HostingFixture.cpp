/*
 * Gives the hosting tests a signed-in administrator and a loaded main window on a test database,
 * and collects what the program logs. SetUp redirects the process-wide state (registry folder, log
 * and action handlers, system pointer, editor classes) before it builds the window, and TearDown
 * removes the windows before it puts that state back. The helpers add programs to the menu, open
 * them and read the resulting windows and tabs.
 */
#include "HostingFixture.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "ClassRegistry.h"
#include "EditorClasses.h"
#include "MessageBroadcast.h"
#include "Registry.h"
#include "StartupHooks.h"
#include "UserAccounts.h"
#include "UserRights.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "bMain.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqVSTabCtl.h"

#include <QApplication>
#include <QPointer>

void HostingFixture::SetUp()
{
    AccountSetFixture::SetUp();
    if (HasFatalFailure())
        return;
    // Kept so that TearDown can restore it; until then user settings go to the fixture's own
    // folder.
    m_oldHive = Registry::userFolder();
    Registry::setUserFolder(m_hive.path());
    // The handlers capture this fixture, so TearDown must remove them before it is destroyed. A
    // text X logged at level 2 is stored as "2:X".
    StartupHooks::setLogHandler([this](const QString& text, int level, const QString&) {
        logged.append(QStringLiteral("%1:%2").arg(level).arg(text));
    });
    StartupHooks::setActionHandler([this](const QString& message, int progId, const QString&) {
        actions.append(QStringLiteral("%1:%2").arg(progId).arg(message));
    });
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    system().AppInfo()->setAppPath(programFolder().path());
    system().AppInfo()->setTempPath(programFolder().path() + QStringLiteral("/temp"));
    system().AppSettings()->setItem(QStringLiteral("application.appname"), QStringLiteral("garagedesk"));
    gSystem = &system();
    RecordingEditor::reset();
    // Done before the window exists, so whatever it opens finds the recording editors. TearDown
    // registers the editor classes again for the tests that follow.
    RecordingEditor::registerEverywhere();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_window = std::make_unique<frmMain>(&system(), &security());
    // The default would run the start-up's ShutDown when the window unloads; a test's window must
    // not end the test run.
    m_window->setShutDown([] {});
    ASSERT_TRUE(m_window->Form_Load()) << m_window->loadFailure().toStdString();
}

void HostingFixture::TearDown()
{
    // Deleting one window may take others with it: hold them by guarded pointers.
    QList<QPointer<frmEdit>> hosts;
    // Goes through all top-level widgets, unlike hostWindows(), so hidden host windows are deleted
    // too.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* host = qobject_cast<frmEdit*>(window))
            hosts.append(host);
    }
    for (const QPointer<frmEdit>& host : hosts)
        delete host.data();
    m_window.reset();
    // Destroys objects waiting on deleteLater now, while the system pointer, the handlers and the
    // database they may use are still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_dialogs.reset();
    registerEditorClasses(ClassRegistry::instance());
    RecordingEditor::reset();
    gSystem = nullptr;
    StartupHooks::setLogHandler({});
    StartupHooks::setActionHandler({});
    Registry::setUserFolder(m_oldHive);
    AccountSetFixture::TearDown();
}

void HostingFixture::addMenu(const QString& menuCode, const QString& name, int progId, bool program)
{
    // The parent is the first two characters of a longer code: "5001" goes under "50", while "50"
    // itself gets an empty parent. A negative result from Execute is a failure.
    ASSERT_TRUE(db().Command(QStringLiteral("INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, "
                                            "systemcode, menuIsMajor, menuIsmx, progID) VALUES (:code, :name, :parent, "
                                            "1, 2, 'system', 1, :mx, :prog)"))
                        .bind(QStringLiteral(":code"), menuCode)
                        .bind(QStringLiteral(":name"), name)
                        .bind(QStringLiteral(":parent"), menuCode.size() > 2 ? menuCode.left(2) : QString())
                        .bind(QStringLiteral(":mx"), program ? 1 : 0)
                        .bind(QStringLiteral(":prog"), progId)
                        .Execute()
                >= 0)
        << db().Errors().Description().toStdString();
}

void HostingFixture::addProgram(int progId, int progType, const QString& menuCode, const QString& name,
                                const QString& commandLine, const QString& classId)
{
    // The group "50" is added once, with the first program. Menu codes should therefore start with
    // 50, or their parent is a group this helper does not create.
    if (!m_groupAdded) {
        addMenu(QStringLiteral("50"), QStringLiteral("测试模块"), 0, false);
        m_groupAdded = true;
    }
    ASSERT_TRUE(db().Command(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, "
                                            "progCommandLine, progClsID) VALUES (:id, :type, :name, 'system', :cmd, :cls)"))
                        .bind(QStringLiteral(":id"), progId)
                        .bind(QStringLiteral(":type"), progType)
                        .bind(QStringLiteral(":name"), name)
                        .bind(QStringLiteral(":cmd"), commandLine)
                        .bind(QStringLiteral(":cls"), classId)
                        .Execute()
                >= 0)
        << db().Errors().Description().toStdString();
    addMenu(menuCode, name, progId, true);
    QString error;
    // The signed-in administrator gets every right on the new program; a test that needs a refusal
    // takes them away again.
    ASSERT_TRUE(UserAccounts::setRights(db(), adminId(), progId, UserRights::all(), &error)) << error.toStdString();
}

bool HostingFixture::open(const QString& menuCode, bool* inWindow)
{
    // The flag goes both ways: the caller's value is passed in and OpenMenu's answer is handed
    // back. Without a pointer it starts as false and the answer is dropped.
    bool separate = inWindow ? *inWindow : false;
    const bool result = m_window->OpenMenu(menuCode, separate, true);
    if (inWindow)
        *inWindow = separate;
    return result;
}

QList<frmEdit*> HostingFixture::hostWindows() const
{
    QList<frmEdit*> list;
    for (QObject* window : MessageBroadcast::windows()) {
        // Hidden hosts are left out, so the list holds only separate windows a user would see.
        if (auto* host = qobject_cast<frmEdit*>(window); host && host->isVisible())
            list.append(host);
    }
    return list;
}

QStringList HostingFixture::tabKeys() const
{
    QStringList keys;
    VsTabCollection* tabs = m_window->controls().jqVSTab->Tabs();
    // Tabs are numbered from 1, and the keys come back in tab order.
    for (int i = 1; i <= tabs->Count(); ++i)
        keys.append(tabs->Item(i)->Key());
    return keys;
}
