/*
 * Brings the program up step by step, from the command line to the open main window, and takes it
 * down again. Main creates the run's global objects in the order they depend on each other:
 * configuration, log, database, security, system, then the account set, the sign-in and the
 * windows. Once the log is installed, a step that fails shows its reason and leaves through
 * endRun, while exceptions go to one handler that names the step under way. ShutDown releases the
 * objects and copes with a start that got only part of the way. The windows are reached through
 * replaceable functions in startupWindows.
 */
#include "bMain.h"

#include "AccountSet.h"
#include "AccountSetChoice.h"
#include "AccountSetSchema.h"
#include "AppInfo.h"
#include "AppSettings.h"
#include "ClassRegistry.h"
#include "CommandLine.h"
#include "Database.h"
#include "DialogService.h"
#include "ErrorInfo.h"
#include "LogBoxes.h"
#include "LogSettings.h"
#include "LogWriter.h"
#include "Logging.h"
#include "PluginRunner.h"
#include "ProgramFile.h"
#include "QtTranslations.h"
#include "SecurityObject.h"
#include "SetMemory.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "ThemeManager.h"
#include "UserSettings.h"
#include "ValueConverter.h"
#include "XmlHelper.h"
#include "bCommon.h"
#include "clsConfig.h"
#include "dLinkLabel.h"
#include "frmLogin.h"
#include "frmSplash.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <memory>

// These globals live as long as the run. Main creates the objects, and ShutDown deletes them and
// sets the pointers back to null. A null pointer means that its step has not been reached, which
// code such as runConfigured tests before using gSystem.
QString gConfigFile;
clsConfig* gConfig = nullptr;
LogSettings* gLogSettings = nullptr;
LogWriter* gLogWriter = nullptr;
Database* gDatabase = nullptr;
SecurityObject* gSecurity = nullptr;
SystemObject* gSystem = nullptr;
QString gHelpFile;

namespace {

// The lock is kept outside Main because it has to last for the whole run: destroying the QLockFile
// releases it. ShutDown resets it last.
std::unique_ptr<QLockFile>& instanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

// A guarded pointer, because the splash window deletes itself when it closes. Closing it a second
// time then finds null and does nothing.
QPointer<frmSplash>& splashWindow()
{
    static QPointer<frmSplash> splash;
    return splash;
}

// A start-up failure that ends the run through the catch-all handler.
struct StartupFault : std::exception
{
    // The text is stored as UTF-8 bytes inside the exception, so the pointer from what() stays
    // valid as long as the exception does. Main's handler decodes it as UTF-8 again.
    explicit StartupFault(const QString& text) : m_text(text.toUtf8()) {}
    const char* what() const noexcept override { return m_text.constData(); }
    QByteArray m_text;
};

// Hidden files count as missing, as the configuration file of an installation never is one.
bool isNormalFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

// A cfg option decides alone, and its file is not checked here but by Main. A value with a
// separator is taken as a path; a bare name is looked for in the program folder. Without the
// option, a program named "shop" tries shop.exe.Config first and then raDurod.exe.Config. An empty
// result means none was found.
QString findConfigFile(const CommandLine& commandLine, const QString& programFolder, const QString& programName)
{
    const CommandLineOption cfg = commandLine.Item(QStringLiteral("cfg"));
    if (cfg.Exists()) {
        const QString value = cfg.Value();
        if (value.contains(QLatin1Char('\\')) || value.contains(QLatin1Char('/')))
            return QString(value).replace(QLatin1Char('\\'), QLatin1Char('/'));
        return ExpandPath(programFolder + QLatin1Char('/') + value, false);
    }
    for (const QString& name : {programName + QStringLiteral(".exe.Config"), QStringLiteral("raDurod.exe.Config")}) {
        const QString candidate = ExpandPath(programFolder + QLatin1Char('/') + name, false);
        if (isNormalFile(candidate))
            return candidate;
    }
    return QString();
}

// Connects the hooks that windows use to the log, the plug-ins and the path macros. It has to run
// before the sign-in window opens. The plug-in hook hands back the text of sfDoPlugUI, which
// carries the veto at run point 302.
void installWindowServices()
{
    StartupHooks::setLogHandler([](const QString& text, int level, const QString& title) { Log(text, level, title); });
    StartupHooks::setActionHandler(
        [](const QString& message, int progId, const QString& title) { Logging::LogAction(message, progId, title); });
    StartupHooks::setPluginRunner([](int runPoint) { return sfDoPlugUI(runPoint); });
    StartupHooks::setPathExpander([](const QString& path, bool keepRelative) { return ExpandPath(path, keepRelative); });
}

// Needs an initialised gSystem and gConfig. It runs before the account set is chosen because later
// steps use its results: the application title heads their messages, and SetMemory finds its
// folders under the temporary path.
void applySettings(const QString& programFolder)
{
    AppSettings* settings = gSystem->AppSettings();
    AppInfo* info = gSystem->AppInfo();
    gHelpFile = ExpandPath(settings->Item(QStringLiteral("help")).toString(), false);
    // Set before the theme is looked up, since the theme folder below is built from AppPath.
    info->setAppPath(programFolder);
    info->setConfigFileName(gConfigFile);
    info->setAppTitle(settings->Item(QStringLiteral("application.appname")).toString());
    // The setting may be a file of the Language folder or an alias, so it is reduced to an alias
    // first. When neither is given, languageFor falls back to a Chinese locale.
    QtTranslations::install(QtTranslations::languageFor(QtTranslations::aliasOf(
        QDir(programFolder).filePath(QStringLiteral("Language")), settings->Item(QStringLiteral("language")).toString())));
    if (!info->AppTitle().isEmpty())
        DialogService::setApplicationTitle(info->AppTitle());
    // The installation's own date and time formats, kept by the options window; none keeps the
    // locale's date and "HH:mm:ss".
    ValueConverter::setShortDateFormat(settings->Item(QStringLiteral("settings.shortdateformat")).toString());
    ValueConverter::setTimeFormat(settings->Item(QStringLiteral("settings.timeformat")).toString());

    const QVariant temporary = gConfig->XML()->ReadNode(QStringLiteral("/configuration/system/temporarypath"));
    // Only a missing node brings the default, for example "/opt/app/temp/" for a program in
    // /opt/app.
    info->setTempPath(temporary.isNull() ? programFolder + QStringLiteral("/temp/") : temporary.toString());

    const QString theme = settings->Item(QStringLiteral("settings.theme")).toString();
    const QString themeFolder = info->AppPath() + QStringLiteral("/themes/") + theme;
    // A theme that is named but has no folder is passed over without a message, and the start goes
    // on.
    if (!theme.isEmpty() && QFileInfo(themeFolder).isDir())
        gSystem->Theme()->Load(theme, themeFolder);
}

// Steps 12: the chosen set's own database, when it has one. The failure is logged and shown.
bool openAccountSetDatabase(QString* failure)
{
    const QString name = gSystem->AccountSet()->DatabaseName();
    // A set without a database name stays on the connection that Main has already opened.
    if (name.isEmpty())
        return true;
    const QString title = gSystem->GetText(QStringLiteral("/main/prompt"), gSystem->AppInfo()->AppTitle());
    if (!gDatabase->OpenDatabase(name)) {
        QString text = gSystem->GetText(QStringLiteral("/main/emptydatabase"),
                                        QStringLiteral("不能打开数据库[") + name + QStringLiteral("]连接，程序不能继续!"));
        // A text from the language file can carry the placeholder, while the built-in wording
        // already holds the name. The replacement therefore changes only the former.
        text.replace(QStringLiteral("%DBName%"), name);
        Log(text, LogLevelError, title);
        *failure = text;
        return false;
    }
    if (!gDatabase->Connect()) {
        Log(gDatabase->Errors().Description(), LogLevelError, title);
        *failure = gDatabase->Errors().Description();
        return false;
    }
    return true;
}

// No form opens on a set this build's upgrade has not brought up; its tables would
// refuse the forms' saves one by one.
bool accountSetIsUpToDate(QString* failure)
{
    const AccountSet* set = gSystem->AccountSet();
    // The set is named in the message by its SetName, or by Name when that is empty. The function
    // called here is the global one of AccountSetSchema.h, which differs from this one only in its
    // first letter.
    if (AccountSetIsUpToDate(*gDatabase, set->SetName().isEmpty() ? set->Name() : set->SetName(), failure))
        return true;
    Log(*failure, LogLevelError, gSystem->GetText(QStringLiteral("/main/prompt"), gSystem->AppInfo()->AppTitle()));
    return false;
}

QString versionText()
{
    return ProgramFile::version().toString();
}

// The window gives no result of its own back: Main reads the outcome from gSecurity afterwards.
void defaultSignIn()
{
    frmLogin window(gSystem, gSecurity);
    DialogService::showModal(&window);
}

// Shown without blocking, so Main goes on loading behind it. The window is not deleted here, since
// WA_DeleteOnClose does that.
void defaultShowSplash()
{
    auto* splash = new frmSplash(gSystem);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splashWindow() = splash;
    splash->Timer1->start();
    splash->show();
}

void defaultCloseSplash(int delay)
{
    frmSplash* splash = splashWindow();
    if (!splash)
        return;
    // Zero or less closes the window at once; Main's error handler passes -1 for this. A longer
    // delay is given to the window's own timer, which is started again with it.
    if (delay < 1) {
        splash->close();
        return;
    }
    splash->Timer1->setInterval(delay);
    splash->Timer1->start();
}

// Shows a failure of a step that ends the run. Several steps only log their failure; the user
// would otherwise see the program vanish without a word.
void showFailure(const QString& text, int icon, const QString& title)
{
    if (!text.isEmpty())
        DialogService::MsgBox(text, icon, title);
}

// The account-set steps write their failure to the log (twice, for a missing set) and the run
// then ends with one message of its own: the log writer keeps its boxes meanwhile.
class LogBoxesHeld
{
public:
    // The user's setting is read in the initialiser, before the body switches the boxes off. Read
    // later, it would always be false and the destructor would leave the boxes off for the rest of
    // the run.
    LogBoxesHeld() : m_show(gLogSettings && gLogSettings->showToUser())
    {
        if (gLogSettings)
            gLogSettings->setShowToUser(false);
    }
    ~LogBoxesHeld()
    {
        if (gLogSettings)
            gLogSettings->setShowToUser(m_show);
    }
    // A copy would restore the setting a second time, at the wrong moment.
    LogBoxesHeld(const LogBoxesHeld&) = delete;
    LogBoxesHeld& operator=(const LogBoxesHeld&) = delete;

private:
    bool m_show;
};

bool chooseAccountSetQuietly(QString* failure)
{
    // The guard lasts until the return, so the boxes are back on by the time Main shows the one
    // failure message.
    const LogBoxesHeld held;
    return ChooseAccountSet(failure);
}

bool openAccountSetDatabaseQuietly(QString* failure)
{
    const LogBoxesHeld held;
    return openAccountSetDatabase(failure);
}

bool accountSetIsUpToDateQuietly(QString* failure)
{
    const LogBoxesHeld held;
    return accountSetIsUpToDate(failure);
}

// The result is always false, so that a failing step in Main can clean up and return in one
// statement.
bool endRun()
{
    ShutDown();
    return false;
}

} // namespace

// Returned by reference, so entries can be replaced before Main runs. The main window and the
// alert window have no default: Main treats a missing main window as a fault and simply leaves out
// a missing alert window.
StartupWindows& startupWindows()
{
    static StartupWindows windows{defaultSignIn, defaultShowSplash, defaultCloseSplash, {}, {}};
    return windows;
}

// The name combines the program name with 16 hex digits of a hash of the full program path. Starts
// of the same executable therefore meet at one lock file, while copies in different folders get
// different ones and can run side by side.
QString InstanceLockPath(const QString& programFolder, const QString& programName)
{
    const QByteArray key = QCryptographicHash::hash(QDir(programFolder).absoluteFilePath(programName).toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    return QDir::temp().filePath(QStringLiteral("%1-%2.lock").arg(programName, QString::fromLatin1(key)));
}

// Returns true with the main window open and the run's objects still alive, so they remain to be
// released by ShutDown when the run ends. On false the run is over, and whatever had been created
// is released already.
bool Main(const QStringList& arguments)
{
    // Holds the step under way. It is set before each stage because the handlers at the end show
    // it as the place where the start broke off.
    QString step;
    // A guarded pointer, declared outside the try block so that the error handling can still
    // delete the window, or find null if it has already gone.
    QPointer<QWidget> mainWindow;
    StartupWindows& windows = startupWindows();
    try {
        step = QStringLiteral("正在读取命令行参数...");
        const QFileInfo program(arguments.value(0));
        const QString programFolder = program.absolutePath();
        const QString programName = program.completeBaseName();
        // Comes before the configuration file is looked for, since ExpandPath and FullPath resolve
        // against this folder.
        SetProgramFolder(programFolder);
        ClassRegistry::instance().setProgramFolder(programFolder);
        auto commandLine = std::make_unique<CommandLine>();
        commandLine->Parse(arguments.mid(1));
        commandLine->setFlag(true);

        gConfigFile = findConfigFile(*commandLine, programFolder, programName);
        // Checked again here because a file named by the cfg option comes back from findConfigFile
        // unchecked.
        if (gConfigFile.isEmpty() || !isNormalFile(gConfigFile)) {
            DialogService::MsgBox(QStringLiteral("找不到参数文件，软件不能继续运行！"), DialogService::Critical,
                                  QStringLiteral("错误："));
            return false;
        }

        const CommandLineOption multiThread = commandLine->Item(QStringLiteral("MultiThread"));
        // The single-instance check applies only when the option is given with the exact value
        // "false"; otherwise several instances may run at once.
        if (multiThread.Exists() && multiThread.Value() == QLatin1String("false")) {
            auto lock = std::make_unique<QLockFile>(InstanceLockPath(programFolder, programName));
            // Zero keeps the lock from being judged stale by its age. The lock is held for the
            // whole run, much longer than QLockFile's default of 30 seconds.
            lock->setStaleLockTime(0);
            // Does not wait: a lock held by another instance is reported at once.
            if (!lock->tryLock(0)) {
                DialogService::MsgBox(QStringLiteral("程序正在运行，不能启动另一个主窗体"), DialogService::Information,
                                      QStringLiteral("提示："));
                return false;
            }
            instanceLock() = std::move(lock);
        }
        commandLine.reset();

        gConfig = new clsConfig;
        if (!gConfig->Init(FullPath(gConfigFile))) {
            DialogService::MsgBox(QStringLiteral("程序错误，初始化参数文件") + gConfigFile + QStringLiteral("出错!"),
                                  DialogService::Critical, QStringLiteral("错误："));
            delete gConfig;
            gConfig = nullptr;
            // This early exit releases the configuration and the lock by hand, as they are all
            // that exists so far.
            instanceLock().reset();
            return false;
        }

        step = QStringLiteral("初始化Log配置..");
        // The log is set up before the first plug-ins because RunPlugins reports its failures only
        // there. It starts without a security object, which needs the database and is handed over
        // further down.
        gLogSettings = new LogSettings;
        gLogWriter = new LogWriter;
        gLogWriter->Open(gConfigFile);
        gLogWriter->Init(programFolder, *gLogSettings);
        Logging::install(gLogWriter, nullptr);
        LogBoxes::install();
        installWindowServices();

        step = QStringLiteral("正在运行<初始化插件>...");
        // The database, security and system objects do not exist yet, so plug-ins at this point
        // see a null system.
        RunPlugins(100);

        step = QStringLiteral("正在初始化数据库...");
        gDatabase = new Database;
        if (!gDatabase->Open(gConfigFile, true)) {
            showFailure(gDatabase->Errors().Description(), DialogService::Critical, QStringLiteral("错误"));
            return endRun();
        }
        if (!gDatabase->Connect()) {
            DialogService::MsgBox(gDatabase->Errors().Description(), DialogService::Critical, QStringLiteral("错误"));
            return endRun();
        }

        step = QStringLiteral("正在初始化系统...");
        gSecurity = new SecurityObject(gDatabase);
        gSystem = new SystemObject;
        Logging::setSecurity(gSecurity);
        if (!gSystem->Init(gDatabase, gConfigFile, programFolder)) {
            DialogService::MsgBox(gSystem->LastError()->Description(), DialogService::Exclamation,
                                  QStringLiteral("提示："));
            return endRun();
        }
        // A language file that cannot be used does not stop the start. The warning is logged and
        // the built-in texts given to GetText serve as fallbacks.
        if (!gSystem->languageError().isEmpty())
            Log(gSystem->languageError(), LogLevelWarning);
        applySettings(programFolder);

        step = QStringLiteral("帐套信息读取..");
        QString failure;
        // The account-set steps build on one another: the set must be chosen before its database
        // can be opened, and the schema check reads that database.
        if (!chooseAccountSetQuietly(&failure)) {
            showFailure(failure, DialogService::Exclamation,
                        gSystem->GetText(QStringLiteral("/main/prompt"), gSystem->AppInfo()->AppTitle()));
            return endRun();
        }

        step = QStringLiteral("正在读取数据库内容...");
        if (!openAccountSetDatabaseQuietly(&failure)) {
            showFailure(failure, DialogService::Critical,
                        gSystem->GetText(QStringLiteral("/main/prompt"), gSystem->AppInfo()->AppTitle()));
            return endRun();
        }

        step = QStringLiteral("正在检查帐套的数据库版本...");
        if (!accountSetIsUpToDateQuietly(&failure)) {
            showFailure(failure, DialogService::Critical,
                        gSystem->GetText(QStringLiteral("/main/prompt"), gSystem->AppInfo()->AppTitle()));
            return endRun();
        }

        // The set's identity, which names what the workstation remembers of it, is there from here on.
        SetMemory::carryToSet(*gSystem);

        gLogSettings->setApplication(gSystem->AppInfo()->AppTitle());
        Log(QStringLiteral("系统正常启动,登录操作"), LogLevelInformation);

        step = QStringLiteral("正在用户设置..");
        // An empty entry skips the sign-in window, and the run then goes on only if gSecurity
        // already reports a signed-in user.
        if (windows.signIn)
            windows.signIn();
        QCoreApplication::processEvents();

        const QString userName = gSecurity->UserName();
        const QString setName = gSystem->AccountSet()->Name();
        // Two separate tests: not being logged in counts as a failed sign-in, while logged in with
        // an empty user name counts as cancelled. Both end the run before anything is recorded as
        // a successful sign-in.
        if (!gSecurity->LoggedIn()) {
            Log(QStringLiteral("操作员") + userName + QStringLiteral("登录失败"), LogLevelInformation);
            return endRun();
        }
        Log(QStringLiteral("操作员") + userName + QStringLiteral("成功登录") + setName, LogLevelInformation);
        if (userName.isEmpty()) {
            Log(QStringLiteral("操作员已取消登录"), LogLevelInformation);
            return endRun();
        }

        // The installation's version is there only where an installation wrote it; an empty one
        // is left out rather than recorded as nothing.
        const QString installed =
            UserSettings::GetSetting(UserSettings::applicationName(gSystem), QStringLiteral("main"), QStringLiteral("ISVERSION"));
        Logging::LogAction(QStringLiteral("成功登录[") + setName + QStringLiteral("]！")
                      + gDatabase->ServerTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ')
                      + QStringLiteral("主控台版本:") + versionText()
                      + (installed.isEmpty() ? QString() : QStringLiteral(" 安装版本:") + installed),
                  0);
        gSecurity->AfterLogin();

        Log(QStringLiteral("加载splash窗体中..."), LogLevelInformation);
        step = QStringLiteral("正在加载显示Splash窗体..");
        if (windows.showSplash)
            windows.showSplash();
        // Lets the splash window paint before the plug-ins and the main window occupy this thread.
        QCoreApplication::processEvents();

        step = QStringLiteral("正在运行<加载插件>...");
        // Signed in and with the account set open, plug-ins at this point get the current period
        // and the set's name as parameters.
        RunPlugins(101);

        Log(QStringLiteral("加载主工作窗体中..."), LogLevelInformation);
        step = QStringLiteral("正在加载主程序(main)...");
        // Thrown rather than returned through endRun, because the splash window is already up and
        // the handler below closes it before showing the message.
        if (!windows.openMainWindow)
            throw StartupFault(QStringLiteral("主窗体不可用"));
        mainWindow = windows.openMainWindow();
        if (!mainWindow)
            throw StartupFault(QStringLiteral("主窗体加载失败"));

        if (windows.closeSplash)
            windows.closeSplash(gConfig->SplashDelay());

        const QString alertShow =
            UserSettings::GetSetting(UserSettings::applicationName(gSystem), QStringLiteral("settings"),
                                     QStringLiteral("alertshow"), QStringLiteral("0"));
        // The alert window opens while the setting is 0, and also when it is missing or holds no
        // leading number. A value such as "1" keeps it away.
        if (LeadingNumber(alertShow) == 0 && windows.openAlertWindow)
            windows.openAlertWindow(mainWindow);
        return true;
    } catch (const std::exception& e) {
        step += QStringLiteral(";错误原因:") + QString::fromUtf8(e.what());
    } catch (...) {
        step += QStringLiteral(";错误原因:未知错误");
    }

    // Closed first, so the splash window does not stand over the error message. The call has its
    // own try block because an exception here would skip the message and the shut-down.
    try {
        if (windows.closeSplash)
            windows.closeSplash(-1);
    } catch (...) {
    }
    DialogService::MsgBox(QStringLiteral("主程序执行过程中发生错误\r\n\r\n") + step, DialogService::Critical,
                          QStringLiteral("错误:"));
    // A main window left alive would run on objects the shut-down is about to release.
    if (mainWindow)
        delete mainWindow.data();
    return endRun();
}

// Releases users before the things they use, so the order matters. Each delete accepts null, which
// lets the function serve a start that failed halfway, and the pointers are nulled so that a
// second call finds nothing left to delete.
void ShutDown()
{
    // Only a signed-in user is logged out. This comes first, while the database, the system object
    // and the log are all still there.
    if (gSecurity && !gSecurity->UserName().isEmpty()) {
        Logging::LogAction(QStringLiteral("正在注销用户并退出系统！"), 0);
        gSecurity->Logout();
    }
    if (gSystem)
        gSystem->Close(0);
    // The log holds the security object from Main, so it must let go before that object is
    // deleted.
    Logging::setSecurity(nullptr);
    // The system object goes before the security object, and both before the database they were
    // set up with.
    delete gSystem;
    gSystem = nullptr;
    delete gSecurity;
    gSecurity = nullptr;
    delete gDatabase;
    gDatabase = nullptr;
    if (gConfig)
        gConfig->Clear();
    delete gConfig;
    gConfig = nullptr;
    // The log is detached from its writer, and the message boxes from the log, before the writer
    // is deleted. The settings go after the writer, which was initialised with them.
    Logging::uninstall();
    LogBoxes::uninstall();
    delete gLogWriter;
    gLogWriter = nullptr;
    delete gLogSettings;
    gLogSettings = nullptr;
    // Released last, so that another instance cannot start while this one is still closing its
    // objects.
    instanceLock().reset();
}

// Puts a text into the status link of the main window. Nothing happens for a mode other than 0,
// before the system object exists, or while no window named frmMain with a lnkMessage label is
// open.
void SetStatusPrompt(const QString& Text, int Mode)
{
    if (Mode != 0 || !gSystem)
        return;
    dLinkLabel* link = nullptr;
    // The window is found by its object name among the top-level windows, so this code needs no
    // pointer to it and no knowledge of its class.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frmMain"))
            link = window->findChild<dLinkLabel*>(QStringLiteral("lnkMessage"));
        if (link)
            break;
    }
    if (!link)
        return;
    const QString caption = gSystem->AppSettings()->Item(QStringLiteral("application.caption")).toString();
    const QString prompt = gSystem->GetText(QStringLiteral("/mdimain/statusbar/prompt"),
                                            QStringLiteral("【") + caption + QStringLiteral("】"));
    // An empty text shows the waiting prompt. With the built-in wordings and the caption "Shop" it
    // reads "【Shop】Ready...", while the text "Saving" gives "【Shop】Saving".
    link->setCaption(Text.isEmpty() ? prompt + gSystem->GetText(QStringLiteral("/mdimain/statusbar/wait"),
                                                                 QStringLiteral("Ready..."))
                                    : prompt + Text);
}
