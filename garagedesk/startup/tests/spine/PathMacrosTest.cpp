/*
 * Checks the helpers that turn configured text into paths, numbers and switches, then the reader
 * of the configuration file that holds such text. The helper rows go through one function that
 * picks the helper by a word and returns its result as text, so a single table covers them all.
 * The configuration tests write small XML files into a temporary folder and load them by path. The
 * program folder is process-wide state, set before the path rows and reset after them.
 */
#include "TestDatabase.h"
#include "bCommon.h"
#include "clsConfig.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TextRow
{
    // The kinds null-number and null-bool pass an empty QVariant and ignore the input column.
    const char* kind;  // expand, full, number, bool
    QString input;
    QString expected;  // {app}, {year} and {yy} stand for the program folder and the year
};

QString evaluate(const TextRow& row)
{
    const QString kind = QString::fromLatin1(row.kind);
    if (kind == QLatin1String("expand"))
        return ExpandPath(row.input, false);
    if (kind == QLatin1String("full"))
        return FullPath(row.input);
    if (kind == QLatin1String("number"))
        return QString::number(LeadingNumber(row.input));
    if (kind == QLatin1String("null-number"))
        return QString::number(LeadingNumber(QVariant()));
    if (kind == QLatin1String("bool"))
        return ToBoolean(row.input) ? QStringLiteral("on") : QStringLiteral("off");
    // Reached by null-bool, but also by any kind not matched above, so a new kind needs its own
    // branch before this line.
    return ToBoolean(QVariant()) ? QStringLiteral("on") : QStringLiteral("off");
}

} // namespace

TEST(PathMacros, ExpandFullPathLeadingNumberAndBooleanText)
{
    const QString app = QStringLiteral("/opt/Garage Desk");
    // Set with a trailing slash while app has none, and the expected paths still have one slash
    // after the folder.
    SetProgramFolder(app + QStringLiteral("/"));
    const QString year = QString::number(QDate::currentDate().year());
    // In 2031 the first row gives {app}/Data/2031.mdb: blanks are trimmed, macros match in any
    // case and backslashes become slashes. Two leading backslashes keep a server path, while one
    // alone is placed under the program folder. Blank input stays empty instead of becoming the
    // folder. FullPath leaves %year% as it is. Numbers stop at the first character that does not
    // fit, so 3.9 gives 3, and too large a value is held at 2147483647.
    const TextRow rows[] = {
        {"expand", QStringLiteral("  %App.Path%\\Data\\%YEAR%.mdb "), QStringLiteral("{app}/Data/{year}.mdb")},
        {"expand", QStringLiteral("reports\\%shortyear%"), QStringLiteral("{app}/reports/{yy}")},
        {"expand", QStringLiteral("%ShortYear%-%year%"), QStringLiteral("{app}/{yy}-{year}")},
        {"expand", QStringLiteral("\\\\server\\share\\x.db"), QStringLiteral("//server/share/x.db")},
        {"expand", QStringLiteral("\\single\\x"), QStringLiteral("{app}/single/x")},
        {"expand", QStringLiteral("/var/lib/x.db"), QStringLiteral("/var/lib/x.db")},
        {"expand", QStringLiteral("C:\\Data\\x.db"), QStringLiteral("C:/Data/x.db")},
        {"expand", QStringLiteral("   "), QString()},
        {"full", QStringLiteral("  Shop.Config "), QStringLiteral("{app}/Shop.Config")},
        {"full", QStringLiteral("%year%\\a.cfg"), QStringLiteral("{app}/%year%/a.cfg")},
        {"full", QStringLiteral(" /etc/garage/a.cfg "), QStringLiteral("/etc/garage/a.cfg")},
        {"number", QStringLiteral("  42abc"), QStringLiteral("42")},
        {"number", QStringLiteral("300 px"), QStringLiteral("300")},
        {"number", QStringLiteral("abc"), QStringLiteral("0")},
        {"number", QString(), QStringLiteral("0")},
        {"number", QStringLiteral("-7"), QStringLiteral("-7")},
        {"number", QStringLiteral("3.9"), QStringLiteral("3")},
        {"number", QStringLiteral("99999999999"), QStringLiteral("2147483647")},
        {"null-number", QString(), QStringLiteral("0")},
        {"bool", QStringLiteral(" False "), QStringLiteral("off")},
        {"bool", QStringLiteral("0"), QStringLiteral("off")},
        {"bool", QString(), QStringLiteral("off")},
        {"bool", QStringLiteral("1"), QStringLiteral("on")},
        {"bool", QStringLiteral("yes"), QStringLiteral("on")},
        {"null-bool", QString(), QStringLiteral("off")},
    };
    for (const TextRow& row : rows) {
        QString expected = row.expected;
        expected.replace(QStringLiteral("{app}"), app)
            .replace(QStringLiteral("{year}"), year)
            .replace(QStringLiteral("{yy}"), year.right(2));
        EXPECT_EQ(evaluate(row), expected) << row.kind << " of " << row.input.toStdString();
    }
    // Later tests in the same process would otherwise inherit this folder.
    SetProgramFolder(QString());
}

TEST(PathMacros, MakeDirsCreatesEveryLevelAndAcceptsAnExistingFolder)
{
    QTemporaryDir dir;
    // Outside Windows a backslash is an ordinary character in a file name. The check with forward
    // slashes therefore proves three nested folders, not one oddly named one.
    const QString nested = dir.filePath(QStringLiteral("temp\\mode\\menu"));
    EXPECT_TRUE(MakeDirs(nested));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("temp/mode/menu"))).exists());
    EXPECT_TRUE(MakeDirs(dir.path()));
}

namespace {

struct ConfigRow
{
    // Pasted in unescaped, so it must be well-formed XML; a null text leaves the element empty and
    // shows the defaults.
    QString settings;  // the inner XML of <settings>
    int treeWidth;
    int splashDelay;
    bool autoRegister;
    bool autoResize;
};

} // namespace

TEST(ConfigFile, ReadsItsValuesWithTheirDefaults)
{
    // The tree width comes from an attribute: "300abc" gives 300, while both 10 and "wide" end at
    // 30. The two switches differ when absent, off for autoregister and on for autoresize, but
    // "yes" or "abc" turns neither on. A delay of 70000 would not fit 16 bits and must come back
    // whole.
    const ConfigRow rows[] = {
        {QString(), 30, 0, false, true},
        {QStringLiteral("<treeWidth default=\"10\"/><splashdelay>2500</splashdelay>"), 30, 2500, false, true},
        {QStringLiteral("<treeWidth default=\"300abc\"/><autoregister>TRUE </autoregister>"), 300, 0, true, true},
        {QStringLiteral("<treeWidth default=\"wide\"/><autoregister>yes</autoregister><autoresize>0</autoresize>"), 30, 0,
         false, false},
        {QStringLiteral("<autoregister>1</autoregister><autoresize>false</autoresize>"), 30, 0, true, false},
        {QStringLiteral("<autoresize>true</autoresize><splashdelay>70000</splashdelay>"), 30, 70000, false, true},
        {QStringLiteral("<autoresize>abc</autoresize>"), 30, 0, false, false},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("garagedesk.exe.Config"));
    for (const ConfigRow& row : rows) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("<configuration><system><settings>%1</settings></system></configuration>")
                       .arg(row.settings)
                       .toUtf8());
        // Closing flushes the buffered text; Init opens the file by its path and could otherwise
        // read an incomplete one.
        file.close();
        // A new object for each row, so a value kept from the row before cannot pass for a
        // default.
        clsConfig config;
        ASSERT_TRUE(config.Init(path));
        EXPECT_EQ(config.ConfigFileName(), path);
        EXPECT_EQ(config.TreeWidth(), row.treeWidth) << row.settings.toStdString();
        EXPECT_EQ(config.SplashDelay(), row.splashDelay) << row.settings.toStdString();
        EXPECT_EQ(config.AutoRegister(), row.autoRegister) << row.settings.toStdString();
        EXPECT_EQ(config.AutoResize(), row.autoResize) << row.settings.toStdString();
        ASSERT_NE(config.XML(), nullptr);
        // The document is there after Init and must be gone after Clear, when XML returns null.
        config.Clear();
        EXPECT_EQ(config.XML(), nullptr);
    }
}

TEST(ConfigFile, BrokenOrMissingFileDoesNotLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.Config"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<configuration><system>");
    file.close();
    // One object serves both failures: XML that ends before its tags are closed, and a path
    // without a file.
    clsConfig config;
    EXPECT_FALSE(config.Init(path));
    EXPECT_FALSE(config.Init(dir.filePath(QStringLiteral("missing.Config"))));
}
