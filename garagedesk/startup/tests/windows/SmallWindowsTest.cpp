/*
 * Drives the tips, about and splash windows and the helpers for translucency, modal showing, help
 * and shell opening inside a private environment. The fixture is built anew for each test:
 * WindowTestSupport swaps in an empty user hive and captures log lines, ScriptedDialogs records
 * the message boxes, and a temporary folder serves as the application folder. The windows read
 * their configuration through the fixture's SystemObject, so settings, tip files and configuration
 * items have to be written before the window that reads them is constructed.
 */
#include "WindowTestSupport.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "DialogService.h"
#include "HelpShell.h"
#include "ScriptedDialogs.h"
#include "Shell.h"
#include "SystemObject.h"
#include "UserSettings.h"
#include "bMain.h"
#include "bTransForm.h"
#include "clsShowModal.h"
#include "frmAbout.h"
#include "frmSplash.h"
#include "frmTips.h"
#include "dLinkLabel.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

const QString kWindowsApp = QStringLiteral("garagedesk-windows-test");

class SmallWindowsTest : public ::testing::Test
{
protected:
    // User settings are kept under the application name, so the name set here must be the one the
    // tests pass to UserSettings. The application path has to be the folder writeTips writes to,
    // or frmTips would not find Tips.txt.
    void SetUp() override
    {
        system.AppSettings()->setItem(QStringLiteral("application.appname"), kWindowsApp);
        system.AppInfo()->setAppPath(folder.path());
    }
    // Opened without text mode, so the \r\n pairs in the content reach the file unchanged. The
    // file object closes on return, which puts the content on disk before a window is built.
    // ASSERT_TRUE needs a function that returns void.
    void writeTips(const QByteArray& content)
    {
        QFile f(folder.filePath(QStringLiteral("Tips.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // These helpers find widgets by object name, so a widget renamed in a window must be renamed
    // here as well.
    QString tipText(frmTips& w) { return w.findChild<QTextEdit*>(QStringLiteral("txtTips"))->toPlainText(); }
    QString counter(frmTips& w) { return w.findChild<QLabel*>(QStringLiteral("lblCount"))->text(); }
    QString label(QWidget& w, const QString& name) { return w.findChild<QLabel*>(name)->text(); }

    // Declaration order matters: support is built first and destroyed last, so the private hive
    // and the log capture are in place for the whole life of the SystemObject.
    WindowTestSupport support;
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    SystemObject system;
};

TEST_F(SmallWindowsTest, TipsSkipCommentsWrapAndRememberTheIndex)
{
    // Three of these lines are tips. The quote after a leading blank marks a comment, and the
    // empty and blank lines are dropped; the quote inside "it's" is kept, and the written \n
    // becomes a line break.
    writeTips("first\r\n 'comment\r\n\r\n   \r\nit's a\\nb\r\nthird\r\n");
    // Index 5 lies past the three tips, so the window is expected to start again at the first one.
    UserSettings::SaveSetting(kWindowsApp, QStringLiteral("settings"), QStringLiteral("tipindex"), QStringLiteral("5"));
    {
        frmTips w(&system);
        EXPECT_EQ(w.tips().size(), 3);
        EXPECT_EQ(tipText(w), QStringLiteral("first"));
        EXPECT_EQ(counter(w), QStringLiteral("1/3"));
        w.btn_Click(0);
        EXPECT_EQ(tipText(w), QStringLiteral("it's a\nb"));
        EXPECT_EQ(counter(w), QStringLiteral("2/3"));
        // From 2/3 the two clicks go to 3/3 and then wrap round to 1/3.
        w.btn_Click(0);
        w.btn_Click(0);
        EXPECT_EQ(counter(w), QStringLiteral("1/3"));
        w.btn_Click(0);
        // The click before this one moved on to the second tip, which is why index 2 is expected
        // in the hive below and 2/3 in a window opened afterwards.
        w.btn_Click(1);
    }
    EXPECT_EQ(UserSettings::GetSetting(kWindowsApp, QStringLiteral("settings"), QStringLiteral("tipindex")), QStringLiteral("2"));
    EXPECT_EQ(UserSettings::GetSetting(kWindowsApp, QStringLiteral("settings"), QStringLiteral("tipsshow")), QStringLiteral("0"));
    frmTips again(&system);
    EXPECT_EQ(counter(again), QStringLiteral("2/3"));
}

// Without a tips file the window stays empty and a click shows "0" without a message box. With a
// tip present, a stored index of 0 is reported as a loading error, unlike the too large index of
// the test before.
TEST_F(SmallWindowsTest, TipsWithoutAFileOrWithABadIndex)
{
    {
        frmTips w(&system);
        EXPECT_EQ(tipText(w), QString());
        EXPECT_EQ(counter(w), QString());
        w.btn_Click(0);
        EXPECT_EQ(tipText(w), QStringLiteral("0"));
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    writeTips("one\n");
    UserSettings::SaveSetting(kWindowsApp, QStringLiteral("settings"), QStringLiteral("tipindex"), QStringLiteral("0"));
    frmTips bad(&system);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("加载时错误，原因：")));
}

// The first window runs with no installed version in the settings and must log nothing. The second
// finds ISVERSION and must both show and log it.
TEST_F(SmallWindowsTest, AboutTexts)
{
    system.AppSettings()->setItem(QStringLiteral("application.developer"), QStringLiteral("某某软件"));
    system.AppSettings()->setItem(QStringLiteral("application.webhome"), QStringLiteral("https://example.org"));
    {
        frmAbout w(&system);
        // The build's own version and the program file's description, in the program's words.
        EXPECT_EQ(label(w, QStringLiteral("lblVersion")), QStringLiteral("版本:%1 标准版").arg(QStringLiteral(GD_PROJECT_VERSION)));
        EXPECT_NE(QStringLiteral(GD_PROJECT_VERSION), QStringLiteral("0.0.0"));
        EXPECT_TRUE(label(w, QStringLiteral("lblDescription")).startsWith(QStringLiteral("汽车维修管理系统主程序\r\n")));
        EXPECT_EQ(label(w, QStringLiteral("lblTitle(0)")), kWindowsApp);
        EXPECT_EQ(label(w, QStringLiteral("lblProduct")), QStringLiteral("程序制作：某某软件"));
        EXPECT_TRUE(label(w, QStringLiteral("lblDescription")).endsWith(QStringLiteral("\r\n xml   parser：6.0\r\n")));
        EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("ImgLogo"))->isHidden());
        auto* web = w.findChild<dLinkLabel*>(QStringLiteral("dlnkWeb"));
        EXPECT_EQ(web->Caption(), QStringLiteral("升级网站:https://example.org"));
        EXPECT_EQ(web->Url(), QStringLiteral("https://example.org"));
        EXPECT_TRUE(support.logged.isEmpty());

        w.StartSysInfo();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("此时系统信息不可用"));
    }
    UserSettings::SaveSetting(kWindowsApp, QStringLiteral("main"), QStringLiteral("ISVERSION"), QStringLiteral("3.2"));
    frmAbout installed(&system);
    EXPECT_TRUE(label(installed, QStringLiteral("lblVersion")).endsWith(QStringLiteral(" 标准版 安装版本: 3.2")));
    // WindowTestSupport records entries as level:text, so the leading 1 is the log level.
    // Comparing the whole list also proves that nothing else was logged.
    EXPECT_EQ(support.logged, QStringList{QStringLiteral("1:安装版本：3.2")});
}

// Widths are measured with the window's own font, so the test does not depend on the fonts
// installed. The full width must return the path unchanged, and a width of 1 must report failure
// through ok.
TEST_F(SmallWindowsTest, CompactPathShrinksTheMiddleFirst)
{
    frmAbout w(&system);
    const QString path = QStringLiteral("/home/someone/programs/garagedesk/bin");
    const QFontMetrics metrics(w.font());
    bool ok = false;
    EXPECT_EQ(w.CompactPath(path, metrics.horizontalAdvance(path), &ok), path);
    EXPECT_TRUE(ok);
    // Only the width of this text is used. The result need not equal it; it must keep the last
    // folder and contain "..".
    const QString target = QStringLiteral("/home/../../../bin");
    const QString shortened = w.CompactPath(path, metrics.horizontalAdvance(target), &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(shortened.endsWith(QStringLiteral("/bin"))) << shortened.toStdString();
    EXPECT_TRUE(shortened.contains(QStringLiteral(".."))) << shortened.toStdString();
    w.CompactPath(path, 1, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(SmallWindowsTest, SplashSizesTranslucencyAndTimer)
{
    // Each row holds a name length, its font size in points and its label height; both sizes
    // shrink as the name grows.
    const std::tuple<int, double, int> sizes[] = {{8, 21.75, 29}, {9, 16.75, 23}, {13, 14.75, 20}, {17, 12.75, 18}};
    for (const auto& [length, points, height] : sizes) {
        EXPECT_EQ(frmSplash::nameFontSize(length), points) << length;
        EXPECT_EQ(frmSplash::nameLabelHeight(length), height) << length;
    }
    QWidget window;
    const std::pair<int, int> opacity[] = {{100, 255}, {150, 255}, {50, 127}, {0, 0}};
    for (const auto& [alpha, byteValue] : opacity) {
        // SetTranslucency takes its argument by reference and writes the capped value back, so it
        // needs a variable of its own: 150 comes back as 100.
        int value = alpha;
        EXPECT_TRUE(SetTranslucency(&window, value));
        EXPECT_EQ(qRound(window.windowOpacity() * 255), byteValue) << alpha;
        EXPECT_LE(value, 100);
    }

    frmSplash splash(&system);
    EXPECT_FALSE(splash.Timer1->isActive());
    EXPECT_DOUBLE_EQ(splash.windowOpacity(), 1.0) << "no splashalpha element: not made translucent";
    EXPECT_EQ(label(splash, QStringLiteral("lblProductName_B(2)")), kWindowsApp);
    // The three labels of the name lie on one another: the name reads once.
    splash.show();
    // Pending events are handled first so that the labels have their final geometry when it is
    // read.
    QCoreApplication::processEvents();
    const QRect name = splash.findChild<QLabel*>(QStringLiteral("lblProductName_B(2)"))->geometry();
    for (const char* under : {"lblProductName_B(0)", "lblProductName_B(1)"})
        EXPECT_EQ(splash.findChild<QLabel*>(QString::fromLatin1(under))->geometry(), name) << under;
    splash.hide();
    const QString user = frmSplash::currentUserName();
    EXPECT_FALSE(user.isEmpty());
    EXPECT_TRUE(label(splash, QStringLiteral("lblLicenseTo")).endsWith(user));
    splash.show();
    // The constructor leaves the timer stopped, so the test starts it itself. The short interval
    // lets the splash hide well within the two seconds allowed; qWaitFor keeps events running
    // meanwhile.
    splash.Timer1->setInterval(1);
    splash.Timer1->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 2000));
}

TEST_F(SmallWindowsTest, ShowModalDisablesOnlyTheOwnerUntilTheFormGoes)
{
    QWidget owner;
    QWidget other;
    owner.show();
    other.show();
    QWidget form;
    // Both flags start at the opposite of what is expected, so the test fails if the modal
    // callback never runs.
    bool ownerWasEnabled = true;
    bool otherWasEnabled = false;
    dialogs.onModal([&](QWidget* shown) {
        ownerWasEnabled = owner.isEnabled();
        otherWasEnabled = other.isEnabled();
        shown->hide();
    });
    clsShowModal modal;
    modal.ShowModal(&form, &owner);
    EXPECT_FALSE(ownerWasEnabled);
    EXPECT_TRUE(otherWasEnabled);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(modal.MsgResponse(), 1);
}

TEST_F(SmallWindowsTest, HelpAndShellOpen)
{
    QList<QUrl> opened;
    // The handler records addresses instead of opening a viewer, and returning true reports
    // success to the caller.
    Shell::setHandler([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    const QString helpPath = folder.filePath(QStringLiteral("help.html"));
    const std::pair<QString, QString> rows[] = {
        {QString(), QStringLiteral("无法显示帮助目录，该工程没有相关联的帮助。")},
        {helpPath, QStringLiteral("无法显示帮助目录，没有找到该工程相关联的帮助文件。")},
    };
    // Row one has no help file configured. Row two names a file that does not exist yet; it is
    // created after the loop, and an empty file is enough for ShowHelp to open it.
    for (const auto& [path, message] : rows) {
        gHelpFile = path;
        ShowHelp();
        EXPECT_EQ(dialogs.last().text, message);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("提示:"));
    }
    QFile help(helpPath);
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    ShowHelp();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(), helpPath);

    // ShellOpen takes these two by non-const reference, so literals cannot be passed.
    QString operation = QStringLiteral("open");
    qintptr owner = 0;
    EXPECT_EQ(ShellOpen(QStringLiteral("https://example.org"), 1, QString(), QString(), operation, owner), QString());
    EXPECT_EQ(ShellOpen(folder.filePath(QStringLiteral("missing.doc")), 1, QString(), QString(), operation, owner),
              QStringLiteral("File not found"));
    // The missing file gives shell code 2, which ShellOpenErrorNumber turns into 53.
    EXPECT_EQ(LastShellOpenError().number, 53);
    // The handler refers to the local list and gHelpFile is global, so both are reset before the
    // test ends.
    Shell::setHandler({});
    gHelpFile.clear();
}

} // namespace
