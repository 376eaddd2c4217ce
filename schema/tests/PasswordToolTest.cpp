#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "DatabaseError.h"
#include "PasswordHash.h"
#include "SecurityObject.h"
#include "ToolSetsTest.h"
#include "UserAccounts.h"

namespace {

// Characters no keyboard types, which a paste or an editor brings unseen: refused in a password as
// a control character is, each inside an otherwise good one.
struct Untypable
{
    const char* what;
    char32_t c;
};
const Untypable untypables[] = {
    {"a zero-width space", 0x200B},
    {"a zero-width joiner", 0x200D},
    {"a left-to-right mark", 0x200E},
    {"a right-to-left override", 0x202E},
    {"a byte-order mark inside", 0xFEFF},
    {"a soft hyphen", 0x00AD},
    {"a tag character outside the basic plane", 0xE0001},
    {"a line separator", 0x2028},
    {"a paragraph separator", 0x2029},
    {"a private-use character", 0xE000},
    {"a private-use character outside the basic plane", 0xF0000},
    {"U+FFFF", 0xFFFF},
    {"a noncharacter", 0xFDD0},
    {"an unassigned code point", 0x0378},
    {"the replacement character", 0xFFFD},
};

QByteArray lineWith(char32_t c)
{
    // Not through fromUcs4, which would take a lone U+FEFF for a byte-order mark and drop it.
    return "Pa55-" + QStringView(QChar::fromUcs4(c)).toUtf8() + "-word\n";
}

QString untypableText(const QString& what)
{
    return what + QStringLiteral("含有键盘打不出的字符（零宽空格、方向标记等格式字符，行或段落分隔符，"
                                 "私用区字符，未分配的码位，或替换字符 U+FFFD）");
}

} // namespace

// A user's password set anew through the account-set tool, on each backend, for a shop whose only
// login's password is forgotten: the old one is not asked, and the program's own sign-in takes the
// new one. Sets 001 (in the system database) and 002 (in its own) each have the administrator boss.
class PasswordToolTest : public ToolSetsTest
{
protected:
    void SetUp() override
    {
        ToolSetsTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        create(QStringLiteral("001"), {});
        create(QStringLiteral("002"), {});
        QString error;
        ASSERT_GT(UserAccounts::createUser(setDb(QStringLiteral("002")), QStringLiteral("clerk"), QStringLiteral("Clerk-Pa55"),
                                           false, {}, &error),
                  0)
            << error.toStdString();
    }

    // The sign-in's own check, as the sign-in window makes it.
    bool signsIn(const QString& code, const QString& user, const QString& password)
    {
        SecurityObject security(&setDb(code));
        security.setUserName(user);
        return security.Login(password);
    }

    // The users of both sets by set and name, every column, the stored passwords among them.
    QMap<QString, QStringList> users()
    {
        QMap<QString, QStringList> rows;
        for (const QString& code : {QStringLiteral("001"), QStringLiteral("002")}) {
            for (const QStringList& row : everyRow(setDb(code), QStringLiteral("su_user"), QStringLiteral("id")))
                rows.insert(code + QLatin1Char('/') + row.filter(QStringLiteral("username=")).value(0), row);
        }
        return rows;
    }

    QString storedHash(const QString& code, const QString& user)
    {
        return setDb(code)
            .Command(QStringLiteral("SELECT passwordhash FROM su_user WHERE username = :name"))
            .bind(QStringLiteral(":name"), user)
            .Scalar()
            .toString();
    }

    QString file(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("password.txt"));
        QFile made(path);
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        made.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

// Set anew from standard input or a file, in the system database or a set's own, the password
// signs in and the old one is refused; it is stored as creation and 修改密码 store it, and 修改密码
// takes it as the old password. Every other user of either set keeps every column as it was.
TEST_P(PasswordToolTest, TheNewPasswordSignsInAndTheOldOneIsRefused)
{
    struct Case
    {
        const char* what;
        QString code;
        QString user;
        QString old;
        QString password;
        QByteArray bytes;  // the file's or the input's
        bool fromFile;
    };
    const Case cases[] = {
        {"the set in the system database, from standard input", QStringLiteral("001"), QStringLiteral("boss"),
         QStringLiteral("Boss-Pa55"), QStringLiteral("New Pa55"), "New Pa55\n", false},
        {"a set in its own database, from a file written on another system", QStringLiteral("002"), QStringLiteral("clerk"),
         QStringLiteral("Clerk-Pa55"), QStringLiteral("新密码-2024"), "\xef\xbb\xbf新密码-2024\r\nsecond line\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMap<QString, QStringList> others = users();
        const QString key = c.code + QStringLiteral("/username=") + c.user;
        ASSERT_EQ(others.remove(key), 1);
        QStringList arguments{QStringLiteral("--code"), c.code, QStringLiteral("--set-password"), c.user};
        arguments << (c.fromFile ? QStringList{QStringLiteral("--password-file"), file(c.bytes)}
                                 : QStringList{QStringLiteral("--password-stdin")});
        ASSERT_EQ(tool(arguments, c.fromFile ? QByteArray() : c.bytes), 0) << output.toStdString();
        EXPECT_EQ(said, QStringLiteral("帐套[%1]用户[%2]的密码已经重新设定\n").arg(c.code, c.user));
        EXPECT_EQ(output, QString());

        EXPECT_TRUE(signsIn(c.code, c.user, c.password));
        EXPECT_FALSE(signsIn(c.code, c.user, c.old));
        const QString stored = storedHash(c.code, c.user);
        EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHash::DefaultIterations)))
            << stored.toStdString();
        QMap<QString, QStringList> after = users();
        after.remove(key);
        EXPECT_EQ(after, others);

        SecurityObject security(&setDb(c.code));
        security.setUserName(c.user);
        ASSERT_TRUE(security.Login(c.password));
        EXPECT_TRUE(security.ChangePassword(c.password, QStringLiteral("Third-Pa55")));
        EXPECT_TRUE(signsIn(c.code, c.user, QStringLiteral("Third-Pa55")));
    }
}

// A set or a user that is not there, and a call the tool cannot take, change nothing and say so.
// A user who is not there is told before the password is asked: no password comes, and asked,
// the tool would say that it is empty. The user is named as the sign-in names it, case and all.
TEST_P(PasswordToolTest, AMissingSetOrUserOrAWrongCallChangesNothingAndSaysSo)
{
    const QMap<QString, QStringList> before = users();
    const QStringList stdinLine{QStringLiteral("--password-stdin")};
    const QStringList boss{QStringLiteral("--set-password"), QStringLiteral("boss")};
    struct Case
    {
        const char* what;
        QStringList arguments;
        QByteArray input;
        int code;
        QString said;  // exactly, after the tool's name
    };
    const Case cases[] = {
        {"a set that is not there", QStringList{QStringLiteral("--code"), QStringLiteral("009")} + boss + stdinLine, {}, 1,
         QStringLiteral("找不到帐套[009]\n")},
        {"a user that is not there", QStringList{QStringLiteral("--set-password"), QStringLiteral("bob")} + stdinLine, {}, 1,
         QStringLiteral("帐套[001]中没有用户[bob]，密码没有改\n")},
        {"a user of the other set", QStringList{QStringLiteral("--set-password"), QStringLiteral("clerk")} + stdinLine, {}, 1,
         QStringLiteral("帐套[001]中没有用户[clerk]，密码没有改\n")},
        {"a user named in other letters", QStringList{QStringLiteral("--code"), QStringLiteral("002"), QStringLiteral("--set-password"),
                                                      QStringLiteral("BOSS")} + stdinLine,
         {}, 1, QStringLiteral("帐套[002]中没有用户[BOSS]，密码没有改\n")},
        {"an empty password", boss + stdinLine, "\n", 1, QStringLiteral("用户[boss]的新密码不能为空\n")},
        {"a password the sign-in window would cut", boss + stdinLine, "New-Pa55 \n", 1,
         QStringLiteral("用户[boss]的新密码不能以空格开头或结尾：登录窗口不计首尾的空格，这样的密码无法登录\n")},
        {"a password on the command line", boss + QStringList{QStringLiteral("New-Pa55")}, {}, 2,
         QStringLiteral("多余的参数：New-Pa55；密码不能写在命令行上\n")},
        {"no user", QStringList{QStringLiteral("--set-password"), QString()} + stdinLine, "New-Pa55\n", 2,
         QStringLiteral("--set-password 后面须是用户名\n")},
        {"two password sources", boss + stdinLine + QStringList{QStringLiteral("--password-file"), QStringLiteral("p.txt")},
         "New-Pa55\n", 2, QStringLiteral("--password-file 与 --password-stdin 只能用一个\n")},
        {"two modes", boss + stdinLine + QStringList{QStringLiteral("--upgrade")}, "New-Pa55\n", 2,
         QStringLiteral("--upgrade、--set-password 只能用一个\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tool(c.arguments, c.input), c.code);
        EXPECT_EQ(output, QStringLiteral("garagedesk-newaccount: ") + c.said);
        EXPECT_EQ(said, QString());
    }
    EXPECT_EQ(users(), before);
    EXPECT_TRUE(signsIn(QStringLiteral("001"), QStringLiteral("boss"), QStringLiteral("Boss-Pa55")));
}

// A password the sign-in window could never take is refused at once and in the tool's words, and
// the old one stays: read from a file that is no plain file (a FIFO nobody writes to, a device
// without end, a folder) or larger than any password's line, or holding a NUL, another control
// character, a character no keyboard types, bytes that are not UTF-8 (a surrogate written out among
// them) or more characters than the window's box takes. A NUL in standard input does not end the
// password there.
TEST_P(PasswordToolTest, APasswordTheSignInWindowCannotTakeIsRefusedAtOnceAndTheOldOneStays)
{
    const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString control = QStringLiteral("用户[boss]的新密码含有登录窗口无法输入的字符（制表符、回车、空字符等控制字符）");
    const QString notUtf8 = QStringLiteral("用户[boss]的新密码不是 UTF-8 编码的文字，登录窗口无法输入");
    const QString tooLong = QStringLiteral("用户[boss]的新密码超过%1个字符，登录窗口无法输入").arg(SecurityObject::LongestPassword);
    const QString notPlain = QStringLiteral("不是普通文件（是文件夹、管道或设备），没有读它：请给一个文件的路径");
    struct Case
    {
        const char* what;
        QString path;      // the password file, else
        QByteArray bytes;  // the file's (when `path` is empty and `fromFile`) or the input's
        bool fromFile;
        QString said;
    };
    QList<Case> cases = {
        {"a FIFO nobody writes to", fifo, {}, true, QStringLiteral("密码文件 ") + fifo + QLatin1Char(' ') + notPlain},
        {"a device without end", QStringLiteral("/dev/zero"), {}, true, QStringLiteral("密码文件 /dev/zero ") + notPlain},
        {"a folder", m_dir.path(), {}, true, QStringLiteral("密码文件 ") + m_dir.path() + QLatin1Char(' ') + notPlain},
        {"a file larger than any password's line", {}, QByteArray(200 * 1024, 'a'), true,
         QStringLiteral("超过 128 KB，密码文件不会这么大，没有读它：请看看是不是选错了文件")},
        {"a NUL in standard input", {}, QByteArray("st\0din-Pa55\n", 12), false, control},
        {"a NUL in a file", {}, QByteArray("fi\0le-Pa55\n", 11), true, control},
        {"a tab", {}, "Tab\tPa55\n", false, control},
        {"a carriage return inside", {}, "CR\rPa55\r\n", true, control},
        {"a delete", {}, "Del\x7fPa55\n", false, control},
        {"bytes that are not UTF-8", {}, "GBK-\xd0\xc2\xc3\xdc\xc2\xeb\n", true, notUtf8},
        {"a character cut off at the end", {}, "Cut-\xe4\xb8", false, notUtf8},
        {"a surrogate written out", {}, "Sur-\xed\xa0\x80-Pa55\n", true, notUtf8},
        {"one character more than the box takes", {}, QByteArray(SecurityObject::LongestPassword + 1, 'a') + '\n', true,
         tooLong},
        {"a line of NULs without end", {}, QByteArray(200 * 1024, '\0'), false, tooLong},
    };
    for (const Untypable& u : untypables)
        cases.append({u.what, {}, lineWith(u.c), cases.size() % 2 == 0, untypableText(QStringLiteral("用户[boss]的新密码"))});
    const QMap<QString, QStringList> before = users();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList arguments{QStringLiteral("--set-password"), QStringLiteral("boss")};
        if (c.fromFile)
            arguments << QStringLiteral("--password-file") << (c.path.isEmpty() ? file(c.bytes) : c.path);
        else
            arguments << QStringLiteral("--password-stdin");
        // A tool that waited for the FIFO's writer is ended and fails the test; it may not hang it.
        EXPECT_EQ(tool(arguments, c.fromFile ? QByteArray() : c.bytes, 10000), 1);
        EXPECT_TRUE(output.contains(c.said)) << output.toStdString();
        expectOwnWords(output);
        EXPECT_EQ(said, QString());
    }
    EXPECT_EQ(users(), before);
    EXPECT_TRUE(signsIn(QStringLiteral("001"), QStringLiteral("boss"), QStringLiteral("Boss-Pa55")));
}

// Any password one can type in the sign-in window's box is taken, from a file or from standard
// input: Chinese characters and punctuation, up to exactly as many characters as the box takes.
TEST_P(PasswordToolTest, EveryPasswordTheBoxTakesIsSetAndSignsIn)
{
    const QString pattern = QStringLiteral("新密码，含标点！“引号”Pa55-#@ ");
    QString longest;
    while (longest.size() < SecurityObject::LongestPassword)
        longest += pattern;
    longest.truncate(SecurityObject::LongestPassword - 1);
    longest += QLatin1Char('X');
    ASSERT_EQ(longest.size(), SecurityObject::LongestPassword);
    // An ideographic space and a character outside the basic plane, as an input method types them.
    const QString shortOne = QStringLiteral("修改·密码：2024（新）　𠀀");
    for (const bool fromFile : {true, false}) {
        for (const QString& password : {shortOne, longest}) {
            SCOPED_TRACE(testing::Message() << (fromFile ? "from a file, " : "from standard input, ") << password.size()
                                            << " characters");
            const QByteArray line = password.toUtf8() + '\n';
            QStringList arguments{QStringLiteral("--code"), QStringLiteral("002"), QStringLiteral("--set-password"),
                                  QStringLiteral("clerk")};
            arguments << (fromFile ? QStringList{QStringLiteral("--password-file"), file(line)}
                                   : QStringList{QStringLiteral("--password-stdin")});
            ASSERT_EQ(tool(arguments, fromFile ? QByteArray() : line), 0) << output.toStdString();
            EXPECT_EQ(said, QStringLiteral("帐套[002]用户[clerk]的密码已经重新设定\n"));
            EXPECT_TRUE(signsIn(QStringLiteral("002"), QStringLiteral("clerk"), password));
            EXPECT_FALSE(signsIn(QStringLiteral("002"), QStringLiteral("clerk"), password.chopped(1)));
        }
    }
}

// A store the database refuses — the user's row held past the wait by another session, on the
// server by a lock on the row, on the file database by another writer — leaves the old password
// and is told in the tool's words, the database's own in the log. The password is in no output
// and in no log, nor is what it is stored as.
TEST_P(PasswordToolTest, AStoreTheDatabaseRefusesIsToldInItsOwnWordsAndThePasswordIsNowhere)
{
    ConnectionSettings quick = testDb().settings();
    if (isPg())
        quick.options += QStringLiteral(" options='-c lock_timeout=200'");
    TempProgramFolder folder(quick);
    std::unique_ptr<Database> holder = testDb().openAnother();
    ASSERT_TRUE(holder->BeginTrans());
    if (isPg()) {
        ASSERT_TRUE(holder->Command(QStringLiteral("SELECT id FROM su_user WHERE username = 'boss' FOR UPDATE")).Recordset().isValid());
    }
    const QString password = QStringLiteral("Secret-新-77");
    QString shown;
    const QStringList arguments{QStringLiteral("--config"), folder.configFile(), QStringLiteral("--set-password"),
                                QStringLiteral("boss"), QStringLiteral("--password-stdin")};
    EXPECT_EQ(runTool(arguments, (password + QLatin1Char('\n')).toUtf8(), &output, toolEnvironment(quick), &shown), 1);
    ASSERT_TRUE(holder->RollbackTrans());

    expectOwnWords(output);
    EXPECT_TRUE(output.startsWith(QStringLiteral("garagedesk-newaccount: 帐套[001]用户[boss]的密码没有改\n详情：")
                                  + (isPg() ? DatabaseError::lockWaitText() : DatabaseError::busyText())))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("数据库或系统的原话已写入日志 ") + folder.path())) << output.toStdString();
    const QString log = toolLog(folder.configFile());
    EXPECT_TRUE(log.contains(isPg() ? QStringLiteral("lock timeout") : QStringLiteral("locked"))) << log.toStdString();
    EXPECT_EQ(shown, QString());
    for (const QString& text : {output, log})
        EXPECT_FALSE(text.contains(password) || text.contains(QStringLiteral("pbkdf2"))) << text.toStdString();
    EXPECT_TRUE(signsIn(QStringLiteral("001"), QStringLiteral("boss"), QStringLiteral("Boss-Pa55")));
    EXPECT_FALSE(signsIn(QStringLiteral("001"), QStringLiteral("boss"), password));

    // Once the row is free, the same call sets it; nothing it says or logs holds the password.
    EXPECT_EQ(runTool(arguments, (password + QLatin1Char('\n')).toUtf8(), &output, toolEnvironment(quick), &shown), 0)
        << output.toStdString();
    EXPECT_TRUE(signsIn(QStringLiteral("001"), QStringLiteral("boss"), password));
    for (const QString& text : {output, shown, toolLog(folder.configFile())})
        EXPECT_FALSE(text.contains(password)) << text.toStdString();
}

// An administrator's password the sign-in window could never take makes no set: the tool says why
// at once, as it does for a user's password set anew, for each character no keyboard types too.
TEST(NewAccountPasswordTest, MakesNoSetWithAPasswordTheSignInWindowCannotTake)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString output;
    const QString fifo = folder.filePath(QStringLiteral("password.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QStringList base{QStringLiteral("--driver"), QStringLiteral("sqlite"),
                           QStringLiteral("--file"), folder.filePath(QStringLiteral("data.db")),
                           QStringLiteral("--admin"), QStringLiteral("boss")};
    const QStringList stdinLine{QStringLiteral("--password-stdin")};
    struct Case
    {
        const char* what;
        QStringList arguments;
        QByteArray input;
        QString said;
    };
    QList<Case> cases = {
        {"a FIFO nobody writes to", base + QStringList{QStringLiteral("--password-file"), fifo}, {},
         "不是普通文件（是文件夹、管道或设备），没有读它"},
        {"a NUL", base + stdinLine, QByteArray("Boss\0Pa55\n", 10), "管理员[boss]的密码含有登录窗口无法输入的字符"},
        {"a tab", base + stdinLine, "Boss\tPa55\n", "管理员[boss]的密码含有登录窗口无法输入的字符"},
        {"bytes that are not UTF-8", base + stdinLine, "Boss-\xff\n", "管理员[boss]的密码不是 UTF-8 编码的文字，登录窗口无法输入"},
        {"more characters than the box takes", base + stdinLine, QByteArray(32768, 'a') + '\n',
         "管理员[boss]的密码超过32767个字符，登录窗口无法输入"},
    };
    for (const Untypable& u : untypables)
        cases.append({u.what, base + stdinLine, lineWith(u.c), untypableText(QStringLiteral("管理员[boss]的密码"))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runTool(c.arguments, c.input, &output, QProcessEnvironment::systemEnvironment(), nullptr, 10000), 1);
        expectOwnWords(output);
        EXPECT_TRUE(output.contains(c.said)) << output.toStdString();
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("data.db"))));
    }
}

GD_INSTANTIATE_DB_TEST(PasswordToolTest);
