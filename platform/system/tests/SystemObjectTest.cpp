/*
 * Exercises the system object as the hub for settings, periods, rights, message texts, account
 * sets, the action log, language texts and configuration. The first group runs on a prepared
 * account set database: tests change rows in SQL, sign users in, and check that the answers
 * follow. The second group needs only a temporary program folder: a test writes its language or
 * configuration files first and then calls Init(), which reads them. Many cases check that
 * something absent gives an empty, null or default answer rather than a failure.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <optional>

#include "AccountSet.h"
#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "AppSettings.h"
#include "Database.h"
#include "ErrorInfo.h"
#include "MessageTexts.h"
#include "ProgramRecord.h"
#include "UserAccounts.h"
#include "UserDirectory.h"

// Adds nothing to the fixture; it gives these tests a suite name of their own for TEST_P and the
// instantiation.
class SystemObjectTest : public AccountSetFixture
{
};

TEST_P(SystemObjectTest, SettingsAreFoundWhateverTheLetterCase)
{
    struct Case
    {
        QString key;
        QString section;
        QString value;
        QString displayText;
    };
    // The section is part of the key: "menubm" exists under "system" but not under "cop". Spaces
    // around a key are ignored, and the display text differs from the value only where the value
    // is an id.
    const Case cases[] = {
        {QStringLiteral("menubm"), QStringLiteral("system"), QStringLiteral("22222"), QStringLiteral("22222")},
        {QStringLiteral("MENUBM"), QStringLiteral("System"), QStringLiteral("22222"), QStringLiteral("22222")},
        {QStringLiteral("byyj"), QStringLiteral("cop"), QStringLiteral("15"), QStringLiteral("15")},
        {QStringLiteral(" Bz "), QStringLiteral("SYSTEM"), QStringLiteral("1"), QStringLiteral("人民币")},  // the home currency by its id
        {QStringLiteral("nosuchkey"), QStringLiteral("system"), QString(), QString()},
        {QStringLiteral("menubm"), QStringLiteral("cop"), QString(), QString()},
    };
    // Read one by one, and from a snapshot of them all.
    for (const bool held : {false, true}) {
        // Optional, so that one loop body serves both ways of reading. When filled it lives for
        // the whole pass and ends with it, before the update further down.
        std::optional<SystemSettings::Snapshot> snapshot;
        if (held)
            snapshot.emplace(system().systemSettings());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key.toStdString() + " / " + c.section.toStdString() + (held ? " / held" : ""));
            const Setting s = system().Setting(c.key, c.section);
            EXPECT_EQ(s.Value(), c.value);
            EXPECT_EQ(s.DisplayText(), c.displayText);
            // Can be derived from the value because no case has a setting that is present but
            // empty.
            EXPECT_EQ(s.Exists(), !c.value.isEmpty());
            // The second way to ask must agree with the first.
            EXPECT_EQ(system().SettingValue(0, c.key, c.section).Value(), c.value);
        }
    }
    // Read afresh: a setting changed by another window shows at once.
    exec(QStringLiteral("UPDATE xt_accinformation SET item_value = '3' WHERE item_code = 'menubm'"));
    EXPECT_EQ(system().Setting(QStringLiteral("menubm"), QStringLiteral("system")).Value(), QStringLiteral("3"));

    // A snapshot keeps what it read until it ends; the next one reads the table again.
    {
        const SystemSettings::Snapshot snapshot(system().systemSettings());
        EXPECT_EQ(system().Setting(QStringLiteral("menubm"), QStringLiteral("system")).Value(), QStringLiteral("3"));
        exec(QStringLiteral("UPDATE xt_accinformation SET item_value = '4' WHERE item_code = 'menubm'"));
        // The table already says 4, but the snapshot still answers 3, and it ignores letter case
        // just as a direct read does.
        EXPECT_EQ(system().Setting(QStringLiteral("MenuBM"), QStringLiteral("system")).Value(), QStringLiteral("3"));
    }
    // The closing brace ended the snapshot, so this reads the table and sees 4.
    EXPECT_EQ(system().Setting(QStringLiteral("menubm"), QStringLiteral("system")).Value(), QStringLiteral("4"));
    const SystemSettings::Snapshot snapshot(system().systemSettings());
    // Module data can be read while a snapshot is open, and the setting asked for after it is
    // still right.
    EXPECT_EQ(system().ModuleInfo(QStringLiteral("system"), 0).ClosingDay(), 31);
    EXPECT_EQ(system().Setting(QStringLiteral("menubm"), QStringLiteral("system")).Value(), QStringLiteral("4"));
}

TEST_P(SystemObjectTest, ModuleInfoGivesTheModulesPeriod)
{
    const QDate today = QDate::currentDate();
    // Periods are written as year times 100 plus month: March 2024 is 2024 * 100 + 3 = 202403.
    const int current = today.year() * 100 + today.month();
    // The letters after the number check that only the leading digits are taken, giving 202312.
    exec(QStringLiteral("INSERT INTO xt_accinformation (system_code, item_code, item_value)"
                        " VALUES ('ST', 'period', '202312abc')"));
    struct Case
    {
        QString module;
        int period;
    };
    const Case cases[] = {
        {QStringLiteral("system"), current},
        {QStringLiteral("SYSTEM"), current},
        {QStringLiteral("st"), 202312},             // its own section; the leading number counts
        {QStringLiteral("QX"), current},             // no period of its own: the system's
    };
    for (const Case& c : cases)
        EXPECT_EQ(system().ModuleInfo(c.module, 0).CurrentPeriod(), c.period) << c.module.toStdString();
    EXPECT_EQ(system().ModuleInfo(QStringLiteral("system")).ClosingDay(), 31);
    // One month back. Within a year that is minus 1 (202403 to 202402); in January it is minus 89,
    // since 202401 - 89 = 202312.
    const int closed = today.month() == 1 ? current - 89 : current - 1;
    EXPECT_EQ(system().ModuleInfo(QStringLiteral("system")).LastClosedPeriod(), closed);

    // Removes the system's period and the ST one together, so there is nothing left to fall back
    // on and the period is 0.
    exec(QStringLiteral("DELETE FROM xt_accinformation WHERE item_code = 'period'"));
    EXPECT_EQ(system().ModuleInfo(QStringLiteral("system")).CurrentPeriod(), 0);
}

TEST_P(SystemObjectTest, RightsAreThoseOfTheSignedInUser)
{
    // Without a user every right is refused, not granted by default.
    EXPECT_FALSE(system().Rights(clerkProgram).HasRight(1));  // nobody signed in yet

    ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
    // The clerk may open and print this program but has neither the add nor the edit right, so
    // single rights are told apart.
    const UserRights clerk = system().Rights(clerkProgram);
    EXPECT_TRUE(clerk.HasRight(1));
    EXPECT_TRUE(clerk.CanPrint());
    EXPECT_FALSE(clerk.CanAdd());
    EXPECT_FALSE(clerk.CanEdit());
    EXPECT_FALSE(clerk.HasRight(7));
    // Rights belong to one program; what the clerk has for clerkProgram does not carry over to
    // another.
    EXPECT_FALSE(system().Rights(500005).HasRight(1));

    // Signing in over the clerk's session is enough; the rights asked for next are the
    // administrator's.
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    const UserRights admin = system().Rights(clerkProgram);
    // The administrator has rights 1 to 8 for the same program, including right 7, which the clerk
    // lacks.
    for (int right = 1; right <= 8; ++right)
        EXPECT_TRUE(admin.HasRight(right)) << right;
}

TEST_P(SystemObjectTest, MessageTextsFollowTheSignedInUser)
{
    // The text belongs to the clerk's id alone, so whoever is signed in decides whether it is
    // found.
    exec(QStringLiteral("INSERT INTO su_messagetexts (id, textno, textvalue) VALUES (%1, 2012, '3,5')").arg(clerkId()));
    ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
    EXPECT_EQ(system().MessageTexts()->Item(2012), QStringLiteral("3,5"));
    // A number without a row gives an empty text.
    EXPECT_TRUE(system().MessageTexts()->Item(2016).isEmpty());
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    // Asked again after the change of user: the clerk's text must not linger.
    EXPECT_TRUE(system().MessageTexts()->Item(2012).isEmpty());
}

TEST_P(SystemObjectTest, AccountSetLoadsByCodeOrNameWithinItsAttribute)
{
    AccountSet* set = system().AccountSet();
    // An empty code leaves the set without a name.
    set->setCode(QString());
    EXPECT_TRUE(set->Name().isEmpty());

    for (const QString& key : {QStringLiteral("001"), QStringLiteral("默认帐套")}) {
        set->setCode(key);
        // Before Load() the name is simply the key that was set, be it the code or the name.
        EXPECT_EQ(set->Name(), key);
        ASSERT_TRUE(set->Load(set->Name())) << set->lastError().toStdString();
        // Both keys lead to the same record, so the code is 001 even when the name was used to
        // find it.
        EXPECT_EQ(set->SetCode(), QStringLiteral("001"));
        EXPECT_TRUE(set->DatabaseName().isEmpty());
        EXPECT_EQ(set->CompanyName(), QStringLiteral("测试汽修厂"));
        EXPECT_EQ(set->Phone(), QStringLiteral("0571-88888888"));
    }
    // Starts as true, so the check below proves that Load() wrote false into it.
    bool ok = true;
    EXPECT_FALSE(set->Load(QStringLiteral("002"), &ok));
    EXPECT_FALSE(ok);
    // The attribute stays set and narrows every later Load(): the set 001, found above, is no
    // longer found. That is why these checks come last.
    set->setAttribute(QStringLiteral("branch"));
    EXPECT_FALSE(set->Load(QStringLiteral("001")));
    // A quote in the attribute is a value like any other.
    set->setAttribute(QStringLiteral("a'b"));
    EXPECT_FALSE(set->Load(QStringLiteral("001")));
    // Load() gives false both for no match and for a broken statement; the empty error description
    // shows that the quote did not break the SQL.
    EXPECT_TRUE(db().Errors().Description().isEmpty());
}

TEST_P(SystemObjectTest, ProgramRecordAndUserDirectory)
{
    // The spaces around the class name are there on purpose: ClassName() must return it trimmed.
    exec(QStringLiteral("UPDATE xt_objects SET progClsID = ' addonconfig.clsParameter ', progCommandLine = 'r=1'"
                        " WHERE ProgID = 100027"));
    ProgramRecord record(system().Database());
    ASSERT_TRUE(record.Load(100027)) << record.lastError().toStdString();
    EXPECT_EQ(record.ClassName(), QStringLiteral("addonconfig.clsParameter"));
    EXPECT_EQ(record.CommandLine(), QStringLiteral("r=1"));
    EXPECT_EQ(record.ProgType(), 50);
    EXPECT_FALSE(record.Load(999999));
    // A failed Load() clears the record, so data of program 100027 cannot pass for that of the
    // missing one.
    EXPECT_TRUE(record.ClassName().isEmpty());

    exec(QStringLiteral("UPDATE su_user SET inactive = 1 WHERE id = %1").arg(clerkId()));
    const UserList users = UserDirectory(system().Database()).Users();
    // The inactive clerk is left out, which leaves the administrator alone in the list.
    ASSERT_EQ(users.Count(), 1);
    // Items count from 1; asking past the end gives an empty entry.
    EXPECT_EQ(users.Item(1).UserName, adminName());
    EXPECT_TRUE(users.Item(2).UserName.isEmpty());
}

TEST_P(SystemObjectTest, LogActionWritesTheSignedInUser)
{
    // An action can be logged before anyone has signed in; its row then has no user id.
    ASSERT_TRUE(system().LogAction(QStringLiteral("系统启动"), 0));
    ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
    // The first text ends up in acDescription and the third in acManipulation, as the row read
    // below shows.
    ASSERT_TRUE(system().LogAction(QStringLiteral("修改当用户密码"), 100027, QStringLiteral("口令")));

    ::Recordset rs = db().Command(QStringLiteral("SELECT progid, acUserID, acUserName, acManipulation, acDescription,"
                                                 " acDate, aclevel FROM SU_Action ORDER BY acUserName"))
                         .Recordset();
    // Exactly the two logged actions; signing in adds no row of its own. The test relies on the
    // row without a user sorting ahead of the clerk's.
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_TRUE(rs.Fields(QStringLiteral("acUserID")).isNull());
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(QStringLiteral("progid")).toInt(), 100027);
    EXPECT_EQ(rs.Fields(QStringLiteral("acUserID")).toInt(), clerkId());
    EXPECT_EQ(rs.Fields(QStringLiteral("acUserName")).toString(), clerkName());
    EXPECT_EQ(rs.Fields(QStringLiteral("acManipulation")).toString(), QStringLiteral("口令"));
    EXPECT_EQ(rs.Fields(QStringLiteral("acDescription")).toString(), QStringLiteral("修改当用户密码"));
    EXPECT_FALSE(rs.Fields(QStringLiteral("acDate")).isNull());
    EXPECT_EQ(rs.Fields(QStringLiteral("aclevel")).toInt(), 48);
}

GD_INSTANTIATE_DB_TEST(SystemObjectTest);

// Configuration and language files need no database.
class SystemObjectFilesTest : public ::testing::Test
{
protected:
    // Call it before init(), which makes the system object read the file. The alias goes into the
    // header, so that a configuration can name the language by it as well as by file name.
    void writeLanguage(const QString& file, const QString& alias, const QString& body)
    {
        // Opening for writing does not create missing folders, so the Language folder must already
        // be there.
        QFile out(folder.filePath(QStringLiteral("Language/") + file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Both values are filled in by one arg() call, so a percent sign followed by a digit in an
        // alias would not be taken for a placeholder.
        out.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<language><information>"
                                 "<name alias=\"%1\">语言</name></information>%2</language>")
                      .arg(alias, body)
                      .toUtf8());
    }
    // Writes the configuration first, since Init() reads it. May be called repeatedly in one test;
    // each call starts from the new settings.
    bool init(const QMap<QString, QString>& settings)
    {
        folder.writeConfig(sqlite(), settings);
        return system.Init(&db, folder.configFile(), folder.path());
    }
    static ConnectionSettings sqlite()
    {
        ConnectionSettings s;
        s.driver = QStringLiteral("sqlite");
        s.file = QStringLiteral("data.db");
        return s;
    }

    // Members are destroyed in reverse order: the system object goes before the database whose
    // address it was given, and the folder goes last.
    TempProgramFolder folder;
    Database db;
    SystemObject system;
};

// Without a look-up of its own, typed text stands as typed, whatever the control held before
// (a grid cell hands over its text from before the edit).
TEST_F(SystemObjectFilesTest, LookupTextKeepsWhatWasTyped)
{
    for (const auto& [typed, before] : {std::pair{"20", "15"}, std::pair{"张三", ""}, std::pair{"", "旧"}}) {
        // The id and the text start with values that no case expects, so a call that left them
        // alone would fail.
        QVariant id = 7;
        QString shown = QStringLiteral("x");
        // The fourth argument is the text from before the edit. With "20" typed over "15", both
        // results must be "20".
        EXPECT_TRUE(system.LookupText(QString::fromUtf8(typed), QString(), QString(), QString::fromUtf8(before), id, shown));
        EXPECT_EQ(shown, QString::fromUtf8(typed));
        EXPECT_EQ(id.toString(), QString::fromUtf8(typed));
    }
}

TEST_F(SystemObjectFilesTest, GetTextReadsTheConfiguredLanguageOrGivesTheDefault)
{
    // The empty prompt element separates a text that is present but empty from one that is
    // missing.
    writeLanguage(QStringLiteral("zh-CN.xml"), QStringLiteral("简体中文"),
                  QStringLiteral("<main><emptyzt>没有帐套</emptyzt><prompt></prompt></main>"
                                 "<mdimain><statusbar><wait>就绪</wait></statusbar></mdimain>"));
    struct Case
    {
        QString language;  // as the configuration names it: file name or alias
        QString key;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("zh-CN.xml"), QStringLiteral("/main/emptyzt"), QStringLiteral("没有帐套")},
        {QStringLiteral("简体中文"), QStringLiteral("/mdimain/statusbar/wait"), QStringLiteral("就绪")},
        {QStringLiteral("zh-CN.xml"), QStringLiteral("/main/prompt"), QString()},           // present but empty
        {QStringLiteral("zh-CN.xml"), QStringLiteral("/main/EMPTYZT"), QStringLiteral("默认")},  // keys are exact
        {QStringLiteral("zh-CN.xml"), QStringLiteral("/main/missing"), QStringLiteral("默认")},
        {QString(), QStringLiteral("/main/emptyzt"), QStringLiteral("默认")},               // no language chosen
        {QStringLiteral("../zh-CN.xml"), QStringLiteral("/main/emptyzt"), QStringLiteral("没有帐套")},  // never leaves the folder
        {QStringLiteral("fr.xml"), QStringLiteral("/main/emptyzt"), QStringLiteral("默认")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString() + " " + c.key.toStdString());
        // No language means that the entry is left out altogether, not written as an empty one.
        QMap<QString, QString> settings;
        if (!c.language.isEmpty())
            settings.insert(QStringLiteral("language"), c.language);
        // Init() succeeds even for fr.xml: a language file that cannot be read does not stop the
        // start-up.
        ASSERT_TRUE(init(settings));
        // The default stands in only when the key is not found; a text that is present but empty
        // comes back empty.
        EXPECT_EQ(system.GetText(c.key, QStringLiteral("默认")), c.expected);
        // Only a named file that cannot be read is worth telling the start-up about.
        EXPECT_EQ(system.languageError().isEmpty(), c.language != QStringLiteral("fr.xml"));
    }
}

TEST_F(SystemObjectFilesTest, ALanguageFileTooDeepIsReportedAndTheDefaultsServe)
{
    QString deep;
    // Runs maxDepth + 1 times, so the nesting exceeds the limit by the a elements alone, even
    // before the language root is counted.
    for (int level = 0; level <= LanguageTexts::maxDepth; ++level)
        deep += QStringLiteral("<a>");
    deep += QStringLiteral("x");
    for (int level = 0; level <= LanguageTexts::maxDepth; ++level)
        deep += QStringLiteral("</a>");
    // A good text stands in front of the deep part. Getting the default for it below shows that
    // the whole file is dropped, not just the part after the limit.
    writeLanguage(QStringLiteral("deep.xml"), QStringLiteral("深"), QStringLiteral("<main><emptyzt>没有帐套</emptyzt></main>") + deep);
    ASSERT_TRUE(init({{QStringLiteral("language"), QStringLiteral("deep.xml")}}));
    // The message names the file, so that the user can tell which one is at fault.
    EXPECT_TRUE(system.languageError().contains(QStringLiteral("deep.xml"))) << system.languageError().toStdString();
    EXPECT_EQ(system.GetText(QStringLiteral("/main/emptyzt"), QStringLiteral("默认")), QStringLiteral("默认"));
}

TEST_F(SystemObjectFilesTest, AppSettingsByDottedKey)
{
    ASSERT_TRUE(init({{QStringLiteral("settings.theme"), QStringLiteral("blue")},
                      {QStringLiteral("application.appname"), QStringLiteral("汽修管家")},
                      {QStringLiteral("attrib"), QString()},
                      {QStringLiteral("help"), QStringLiteral("help/index.chm")},
                      {QStringLiteral("界面.颜色"), QStringLiteral("红")}}));
    AppSettings* settings = system.AppSettings();
    EXPECT_EQ(settings->Item(QStringLiteral("settings.theme")).toString(), QStringLiteral("blue"));
    // Letter case does not matter in any part of the dotted key.
    EXPECT_EQ(settings->Item(QStringLiteral("Application.AppName")).toString(), QStringLiteral("汽修管家"));
    EXPECT_EQ(settings->Item(QStringLiteral("help")).toString(), QStringLiteral("help/index.chm"));
    // A null value means that the key is absent, so a caller can tell that from an entry left
    // empty.
    EXPECT_FALSE(settings->Item(QStringLiteral("attrib")).isNull());  // present, empty
    EXPECT_TRUE(settings->Item(QStringLiteral("attrib")).toString().isEmpty());
    EXPECT_TRUE(settings->Item(QStringLiteral("application.caption")).isNull());
    // An empty part between or after the dots matches nothing; it is not skipped to reach the
    // neighbouring name.
    EXPECT_TRUE(settings->Item(QStringLiteral("settings..theme")).isNull());
    EXPECT_TRUE(settings->Item(QStringLiteral("settings.")).isNull());
    EXPECT_TRUE(settings->Item(QStringLiteral("settings.them")).isNull());  // a name is matched whole
    EXPECT_TRUE(settings->Item(QStringLiteral("settings.themes")).isNull());
    EXPECT_EQ(settings->Item(QStringLiteral("界面.颜色")).toString(), QStringLiteral("红"));

    // A key that was not in the configuration can be added, and it is then found in another letter
    // case too.
    settings->setItem(QStringLiteral("settings.AutoResize"), QStringLiteral("false"));
    EXPECT_EQ(settings->Item(QStringLiteral("settings.autoresize")).toString(), QStringLiteral("false"));
}

TEST_F(SystemObjectFilesTest, InitFailsWithAReasonOnABrokenConfiguration)
{
    // Both elements are left open, so the file is not well-formed XML.
    ASSERT_TRUE(folder.writeConfigText("<configuration><system>"));
    // Starts as true, so that a false afterwards must come from Init().
    bool ok = true;
    EXPECT_FALSE(system.Init(&db, folder.configFile(), folder.path(), &ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(system.LastError()->Description().isEmpty());
    // A null database is refused with a reason instead of being used. The result flag can be left
    // out, as here.
    EXPECT_FALSE(system.Init(nullptr, folder.configFile(), folder.path()));
    EXPECT_FALSE(system.LastError()->Description().isEmpty());
}
