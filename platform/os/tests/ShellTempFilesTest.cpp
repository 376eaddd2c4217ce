/*
 * Checks which inputs Shell::open passes on and how TempFiles cleans names and creates files. The
 * ShellTest fixture installs a handler that records each URL, so its table starts no program. The
 * ShellDesktop test sets no such handler and listens one step later, at QDesktopServices, with its
 * own xdg-mime placed first on PATH. These hooks and PATH belong to the whole process, so each is
 * cleared or restored at the end of the test that sets it.
 */
#include "Shell.h"
#include "TempFiles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The blank and the Chinese characters make the file's path differ from its encoded URL,
        // so the table covers both spellings of one file.
        QFile file(m_dir.filePath(QStringLiteral("说明 1.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The lambda holds this fixture's address, so it must not stay installed once the test is
        // over. It answers true, which lets a false from Shell::open mean that the input was
        // refused.
        Shell::setHandler([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override { Shell::setHandler({}); }

    QTemporaryDir m_dir;
    QList<QUrl> opened;
};

TEST_F(ShellTest, PassesOnOnlyRealFilesAndSafeAddresses)
{
    const QString file = m_dir.filePath(QStringLiteral("说明 1.txt"));
    const struct {
        QString input;
        QUrl url;  // empty: refused
    } rows[] = {
        {file, QUrl::fromLocalFile(file)},
        {QUrl::fromLocalFile(file).toString(), QUrl::fromLocalFile(file)},
        {QStringLiteral("https://example.com/help?a=1"), QUrl(QStringLiteral("https://example.com/help?a=1"))},
        {QStringLiteral("HTTP://example.com"), QUrl(QStringLiteral("http://example.com"))},
        {QStringLiteral("mailto:service@example.com"), QUrl(QStringLiteral("mailto:service@example.com"))},
        {m_dir.filePath(QStringLiteral("missing.txt")), {}},
        {QStringLiteral("file:///nonexistent/x.txt"), {}},
        {m_dir.path(), {}},
        {QStringLiteral("ftp://example.com/x"), {}},
        {QStringLiteral("javascript:alert(1)"), {}},
        {QStringLiteral("http:///no-host"), {}},
        {QStringLiteral("C:\\help\\manual.chm"), {}},
        {QStringLiteral("rm -rf ~"), {}},
        {QString(), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input.toStdString());
        // The rows share one list, so a URL left from the row before would spoil both checks
        // below.
        opened.clear();
        EXPECT_EQ(Shell::open(row.input), !row.url.isEmpty());
        // A refusal has to show twice: open returns false, and nothing has reached the handler.
        if (row.url.isEmpty())
            EXPECT_TRUE(opened.isEmpty());
        else
            EXPECT_EQ(opened, QList<QUrl>{row.url});
    }
}

// Stands in for the desktop's launcher of files.
class Launcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> launched;

public slots:
    // QDesktopServices calls this by its name through the meta-object, so it has to be a slot of a
    // Q_OBJECT class and its name must match the "open" given to setUrlHandler.
    void open(const QUrl& url) { launched << url; }
};

// The desktop's launcher takes any file and only then finds no program for it, unseen; a file of
// a type the desktop names no program for is not handed to it, so that the caller can tell where
// the file is. A type it names a program for goes to the launcher.
TEST(ShellDesktop, AFileNoProgramOpensIsNotHandedToTheLauncher)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("维修委托单.xlsx"));
    QFile slip(file);
    ASSERT_TRUE(slip.open(QIODevice::WriteOnly));
    slip.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("bin")));
    const QByteArray path = qgetenv("PATH");
    // Put in front, the test's bin folder wins over an installed xdg-mime, while other tools are
    // still found through the rest of PATH.
    qputenv("PATH", QFile::encodeName(dir.filePath(QStringLiteral("bin"))) + ':' + path);
    Launcher launcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &launcher, "open");
    const struct
    {
        const char* answer;  // what the desktop's tool names for the type
        bool opened;
    } cases[] = {{"", false}, {"calc.desktop", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The script is rewritten for each case: for the second one it prints "calc.desktop", for
        // the first just an empty line.
        QFile tool(dir.filePath(QStringLiteral("bin/xdg-mime")));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly | QIODevice::Truncate));
        tool.write(QByteArray("#!/bin/sh\necho '") + c.answer + "'\n");
        // Closing writes out the buffered text and lets the script be run, which a system may
        // refuse for a file still open for writing.
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        launcher.launched.clear();
        EXPECT_EQ(Shell::open(file), c.opened);
        // Comparing whole lists also catches a file launched twice or under another URL.
        EXPECT_EQ(launcher.launched, c.opened ? QList<QUrl>{QUrl::fromLocalFile(file)} : QList<QUrl>{});
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    qputenv("PATH", path);
}

TEST(TempFiles, PlainFileNameKeepsOnlyAPlainName)
{
    // Slashes, backslashes and a drive's colon all end a folder part, and what follows the last of
    // them is the name. "." and ".." name folders and give nothing, so "a/.." is empty too, while
    // "..." is an ordinary name.
    const struct {
        const char* name;
        const char* plain;
    } rows[] = {
        {"001.mnu", "001.mnu"},
        {"图标 1.ico", "图标 1.ico"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\win.ini", "win.ini"},
        {"/etc/passwd", "passwd"},
        {"C:\\temp\\menu\\a.mnu", "a.mnu"},
        {"C:a.mnu", "a.mnu"},
        {"menu/", ""},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"a/..", ""},
        {"C:", ""},
        {"...", "..."},
        {".hidden", ".hidden"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TempFiles::PlainFileName(QString::fromUtf8(row.name)), QString::fromUtf8(row.plain));
    }
    // A null character would end a C string in the table, so this name is built by hand. It must
    // be refused whole, not cut to "a".
    EXPECT_EQ(TempFiles::PlainFileName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), QString());
}

TEST(TempFiles, TempFileNameCreatesNewEmptyFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Neither "temp" nor "icon" exists yet, so both levels have to be made; the second call finds
    // them there and must still succeed.
    const QString folder = dir.filePath(QStringLiteral("temp/icon"));
    ASSERT_TRUE(TempFiles::MakeDirs(folder));
    EXPECT_TRUE(TempFiles::MakeDirs(folder));

    QSet<QString> names;
    for (int i = 0; i < 3; ++i) {
        // Each round asks with the same arguments while the earlier files remain, so a new name is
        // needed every time.
        const QString name = TempFiles::TempFileName(folder, QStringLiteral("nav"), QStringLiteral("mnu"));
        ASSERT_FALSE(name.isEmpty());
        const QFileInfo info(name);
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), QDir(folder).absolutePath());
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("nav")));
        EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".mnu")));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 3);

    // A prefix or an extension that would lead out of the folder, or a folder that does not exist,
    // gives an empty name.
    EXPECT_TRUE(TempFiles::TempFileName(folder, QStringLiteral("../x"), {}).isEmpty());
    EXPECT_TRUE(TempFiles::TempFileName(folder, QStringLiteral("x"), QStringLiteral("/../y")).isEmpty());
    EXPECT_TRUE(TempFiles::TempFileName(dir.filePath(QStringLiteral("missing")), QStringLiteral("x")).isEmpty());
    // Still the three files from the loop: the refused calls left none behind in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

} // namespace

#include "ShellTempFilesTest.moc"
