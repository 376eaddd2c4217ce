#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "AccountSetFixture.h"
#include "AppSettings.h"
#include "ConnectionConfigFile.h"
#include "Database.h"
#include "FileWriteCap.h"
#include "Letterhead.h"
#include "Money.h"
#include "NewAccountTool.h"
#include "PasswordHash.h"
#include "ToolSetsTest.h"
#include "UserAccounts.h"
#include "UserRights.h"

// The account-set tool as the start script runs it: a fresh program folder, SQLite.
class NewAccountToolTest : public ::testing::Test
{
protected:
    int run(const QStringList& arguments, const QByteArray& input = QByteArray())
    {
        return runTool(arguments, input, &output);
    }
    QString config() const { return folder.filePath(QStringLiteral("garagedesk.exe.Config")); }

    QTemporaryDir folder;
    QString output;
};

TEST_F(NewAccountToolTest, WritesTheDatabaseElementAndCreatesTheSet)
{
    {
        QFile existing(config());
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("<configuration><system><application><phone>0571-1234</phone></application>"
                       "<settings><theme>blue</theme></settings></system></configuration>");
    }
    const QStringList arguments{QStringLiteral("--config"), config(), QStringLiteral("--set-database"),
                                QStringLiteral("--driver"), QStringLiteral("sqlite"),
                                QStringLiteral("--file"), folder.filePath(QStringLiteral("data.db")),
                                QStringLiteral("--admin"), QStringLiteral("boss"), QStringLiteral("--password-stdin"),
                                QStringLiteral("--demo")};
    ASSERT_EQ(run(arguments, "Boss-Pa55\n"), 0) << output.toStdString();

    ConnectionSettings settings;
    QString error;
    ASSERT_TRUE(ConnectionConfigFile::read(config(), &settings, &error)) << error.toStdString();
    EXPECT_EQ(settings.file, folder.filePath(QStringLiteral("data.db")));
    QFile written(config());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.contains("file=\"" + QFile::encodeName(folder.filePath(QStringLiteral("data.db"))) + '"'))
        << "an absolute path stays as given";
    EXPECT_TRUE(text.contains("<theme>blue</theme>"));  // the rest of the file is kept
    EXPECT_FALSE(text.contains("Boss-Pa55"));
    // The demonstration gives the header a web address; the installation's own hotline stays.
    AppSettings header;
    ASSERT_TRUE(header.load(config()));
    EXPECT_EQ(header.Item(QStringLiteral("application.phone")).toString(), QStringLiteral("0571-1234"));
    EXPECT_FALSE(header.Item(QStringLiteral("application.webhome")).toString().trimmed().isEmpty());

    Database db;
    ASSERT_TRUE(db.openWith(settings));
    const int boss = UserAccounts::userId(db, QStringLiteral("boss"));
    ASSERT_GT(boss, 0);
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("Boss-Pa55"),
                                     db.Command(QStringLiteral("SELECT passwordhash FROM su_user WHERE id = :id"))
                                         .bind(QStringLiteral(":id"), boss)
                                         .Scalar()
                                         .toString()));
    // The demonstration's shop is listed as its documents print it.
    Letterhead printed;
    Letterhead listed;
    ASSERT_TRUE(Letterhead::read(db, &printed, &error)) << error.toStdString();
    ASSERT_TRUE(Letterhead::registered(db, QStringLiteral("001"), &listed, &error)) << error.toStdString();
    EXPECT_EQ(printed.company, QStringLiteral("安顺汽车维修服务中心"));
    EXPECT_EQ(listed, printed);
    db.Close();

    // The start script runs it on every first start: an existing set is left alone.
    const QStringList again{QStringLiteral("--config"), config(), QStringLiteral("--admin"), QStringLiteral("boss"),
                            QStringLiteral("--password-stdin")};
    EXPECT_EQ(run(again + QStringList{QStringLiteral("--skip-existing")}, "other\n"), 0) << output.toStdString();
    EXPECT_EQ(run(again, "other\n"), 1);
}

// The start script upgrades the set it made on every later start: the steps a set lacks are
// applied, to the system database and to a set kept in a database of its own; nothing is asked.
TEST_F(NewAccountToolTest, UpgradeAppliesTheStepsTheSetsLack)
{
    const QString systemFile = folder.filePath(QStringLiteral("data.db"));
    ASSERT_EQ(run({QStringLiteral("--config"), config(), QStringLiteral("--set-database"), QStringLiteral("--driver"),
                   QStringLiteral("sqlite"), QStringLiteral("--file"), systemFile, QStringLiteral("--admin"),
                   QStringLiteral("boss"), QStringLiteral("--password-stdin")},
                  "Boss-Pa55\n"),
              0)
        << output.toStdString();
    ASSERT_EQ(run({QStringLiteral("--config"), config(), QStringLiteral("--code"), QStringLiteral("002"),
                   QStringLiteral("--database"), QStringLiteral("second"), QStringLiteral("--admin"),
                   QStringLiteral("boss"), QStringLiteral("--password-stdin")},
                  "Boss-Pa55\n"),
              0)
        << output.toStdString();
    const QStringList files{systemFile, folder.filePath(QStringLiteral("second.db"))};
    auto steps = [](const QString& file) {
        Database db;
        ConnectionSettings settings;
        settings.driver = QStringLiteral("sqlite");
        settings.file = file;
        EXPECT_TRUE(db.openWith(settings)) << file.toStdString();
        return db.Command(QStringLiteral("SELECT COUNT(*) FROM xt_upgrade")).Scalar().toInt();
    };
    QList<int> complete;
    for (const QString& file : files) {
        complete << steps(file);
        Database db;
        ConnectionSettings settings;
        settings.driver = QStringLiteral("sqlite");
        settings.file = file;
        ASSERT_TRUE(db.openWith(settings));
        // Two steps that only update rows, so that applying them again is harmless.
        ASSERT_EQ(db.Command(QStringLiteral("DELETE FROM xt_upgrade WHERE version IN ('075', '078')")).Execute(), 2);
    }
    EXPECT_EQ(run({QStringLiteral("--config"), config(), QStringLiteral("--upgrade")}, QByteArray()), 0) << output.toStdString();
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(steps(files.at(i)), complete.at(i)) << files.at(i).toStdString();
    // Run again, there is nothing left to apply.
    EXPECT_EQ(run({QStringLiteral("--config"), config(), QStringLiteral("--upgrade")}, QByteArray()), 0) << output.toStdString();
    EXPECT_EQ(run({QStringLiteral("--upgrade")}, QByteArray()), 2);
}

TEST_F(NewAccountToolTest, NeverTakesThePasswordFromTheCommandLine)
{
    const QStringList base{QStringLiteral("--driver"), QStringLiteral("sqlite"),
                           QStringLiteral("--file"), folder.filePath(QStringLiteral("data.db")),
                           QStringLiteral("--admin"), QStringLiteral("boss")};
    EXPECT_EQ(run(base + QStringList{QStringLiteral("--password"), QStringLiteral("x")}), 2);
    EXPECT_EQ(run(base + QStringList{QStringLiteral("--password-stdin"), QStringLiteral("Boss-Pa55")}), 2);
    // An empty password is refused as well, and one with a space at an end, which the sign-in
    // window drops from what is typed: it could never sign in.
    EXPECT_EQ(run(base + QStringList{QStringLiteral("--password-stdin")}, "\n"), 1);
    EXPECT_EQ(run(base + QStringList{QStringLiteral("--password-stdin")}, "Boss-Pa55 \n"), 1);
    EXPECT_TRUE(output.contains(QStringLiteral("管理员[boss]的密码不能以空格开头或结尾"))) << output.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("data.db"))));
}

// Whatever goes wrong, the tool says it in its own words: the system's or the database's text only
// follows them. Nothing it names was made.
TEST_F(NewAccountToolTest, SaysEveryTroubleInItsOwnWords)
{
    const QString missingConfig = folder.filePath(QStringLiteral("none.Config"));
    const QString fifo = folder.filePath(QStringLiteral("fifo.Config"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString noElement = folder.filePath(QStringLiteral("bare.Config"));
    const QString noDatabase = folder.filePath(QStringLiteral("nodb.Config"));
    for (const auto& [file, text] : {std::pair{noElement, "<configuration><system/></configuration>"},
                                     {noDatabase, "<configuration><system><database driver='sqlite' file='none.db'/>"
                                                  "</system></configuration>"}}) {
        QFile config(file);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(text);
    }
    const QStringList create{QStringLiteral("--admin"), QStringLiteral("boss"), QStringLiteral("--password-stdin")};
    expectRefusals({
        {"an unknown option", QStringList{QStringLiteral("--password"), QStringLiteral("x")} + create, 2, "--password"},
        {"an option without its value", create + QStringList{QStringLiteral("--code")}, 2, "--code"},
        {"a value for a switch", create + QStringList{QStringLiteral("--demo=yes")}, 2, "--demo"},
        {"no configuration file", {QStringLiteral("--config"), missingConfig, QStringLiteral("--upgrade")}, 1, "none.Config"},
        {"no database element", {QStringLiteral("--config"), noElement, QStringLiteral("--upgrade")}, 1, "bare.Config"},
        {"no database file", {QStringLiteral("--config"), noDatabase, QStringLiteral("--upgrade")}, 1, "none.db"},
        // Answered at once, where reading a FIFO waited for a writer.
        {"a FIFO for the configuration", {QStringLiteral("--config"), fifo, QStringLiteral("--upgrade")}, 1, "不是普通文件"},
        {"a FIFO to name the database in",
         QStringList{QStringLiteral("--config"), fifo, QStringLiteral("--set-database"), QStringLiteral("--driver"),
                     QStringLiteral("sqlite"), QStringLiteral("--file"), folder.filePath(QStringLiteral("none.db"))} + create,
         1, "不是普通文件"},
        {"a folder for the configuration", {QStringLiteral("--config"), folder.path(), QStringLiteral("--upgrade")}, 1,
         "不是普通文件"},
        {"a file where a folder should be",
         QStringList{QStringLiteral("--driver"), QStringLiteral("sqlite"), QStringLiteral("--file"),
                     noElement + QStringLiteral("/none/data.db")} + create,
         1, "bare.Config 是文件，不是文件夹"},
        {"a port that is no number",
         QStringList{QStringLiteral("--driver"), QStringLiteral("pgsql"), QStringLiteral("--port"), QStringLiteral("abc"),
                     QStringLiteral("--dbname"), QStringLiteral("garagedesk")} + create,
         2, "--port abc"},
        {"a port past the last", QStringList{QStringLiteral("--driver"), QStringLiteral("pgsql"), QStringLiteral("--port"),
                                             QStringLiteral("99999"), QStringLiteral("--dbname"), QStringLiteral("garagedesk")} + create,
         2, "--port 99999"},
        {"no server", QStringList{QStringLiteral("--driver"), QStringLiteral("pgsql"), QStringLiteral("--host"),
                                  QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("1"),
                                  QStringLiteral("--dbname"), QStringLiteral("garagedesk")} + create,
         1, "127.0.0.1:1"},
    }, [&](const QStringList& arguments) { return run(arguments, "Boss-Pa55\n"); }, output);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("none.db"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("none"))));
}

// A password file named for the server that libpq could not use is named as such, before the
// server is asked (which would only say that no password was supplied); the configuration file
// is not written.
TEST_F(NewAccountToolTest, NamesAPasswordFileThatCannotServe)
{
    const QString passfile = folder.filePath(QStringLiteral("pg.pass"));
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    auto file = [&](const QByteArray& content, QFile::Permissions permissions) {
        return [=] {
            QFile made(passfile);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.write(content);
            made.close();
            ASSERT_TRUE(made.setPermissions(permissions));
        };
    };
    struct Case
    {
        const char* what;
        std::function<void()> make;
        const char* said;
    };
    const Case cases[] = {
        {"missing", [] {}, "不存在"},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(passfile)); }, "不是普通文件"},
        {"readable by others", file("*:*:*:*:secret\n", ownerOnly | QFile::ReadGroup | QFile::ReadOther), "0600"},
        {"empty", file("", ownerOnly), "是空的"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(passfile).removeRecursively();
        QFile::remove(passfile);
        c.make();
        const QStringList arguments{QStringLiteral("--config"), config(), QStringLiteral("--set-database"),
                                    QStringLiteral("--driver"), QStringLiteral("pgsql"), QStringLiteral("--host"),
                                    QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("1"),
                                    QStringLiteral("--dbname"), QStringLiteral("garagedesk"), QStringLiteral("--passfile"),
                                    passfile, QStringLiteral("--admin"), QStringLiteral("boss"),
                                    QStringLiteral("--password-stdin")};
        EXPECT_EQ(run(arguments, "Boss-Pa55\n"), 1);
        expectOwnWords(output);
        EXPECT_TRUE(output.contains(QStringLiteral("数据库密码文件 ") + passfile)) << output.toStdString();
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.said))) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("no password supplied"))) << output.toStdString();
        EXPECT_FALSE(QFile::exists(config()));
    }
}

// --set-database names the database in the configuration file only once the set stands in it: a
// set that was not made leaves the file as it was, or absent.
TEST_F(NewAccountToolTest, WritesTheDatabaseElementOnlyOnceTheSetStands)
{
    const QString existing = folder.filePath(QStringLiteral("data.db"));
    ASSERT_EQ(run({QStringLiteral("--driver"), QStringLiteral("sqlite"), QStringLiteral("--file"), existing,
                   QStringLiteral("--admin"), QStringLiteral("boss"), QStringLiteral("--password-stdin")},
                  "Boss-Pa55\n"),
              0)
        << output.toStdString();
    const QByteArray before = "<configuration><system><database driver=\"sqlite\" file=\"old.db\"/>"
                              "<settings><theme>blue</theme></settings></system></configuration>";
    struct Case
    {
        const char* what;
        QString file;
    };
    const Case cases[] = {{"a file where a folder should be", existing + QStringLiteral("/none/data.db")},
                          {"a database that holds a set already", existing}};
    for (const Case& c : cases) {
        for (const bool configExists : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (configExists ? ", configuration file" : ", no configuration file"));
            QFile::remove(config());
            if (configExists) {
                QFile file(config());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(before);
            }
            EXPECT_EQ(run({QStringLiteral("--config"), config(), QStringLiteral("--set-database"), QStringLiteral("--driver"),
                           QStringLiteral("sqlite"), QStringLiteral("--file"), c.file, QStringLiteral("--admin"),
                           QStringLiteral("boss"), QStringLiteral("--password-stdin")},
                          "Boss-Pa55\n"),
                      1);
            expectOwnWords(output);
            QFile file(config());
            EXPECT_EQ(file.exists(), configExists);
            if (configExists) {
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(file.readAll(), before);
            }
        }
    }

    // A configuration file it could not write (its folder is a file) is found before the set is made.
    const QString made = folder.filePath(QStringLiteral("new.db"));
    EXPECT_EQ(run({QStringLiteral("--config"), existing + QStringLiteral("/garagedesk.exe.Config"), QStringLiteral("--set-database"),
                   QStringLiteral("--driver"), QStringLiteral("sqlite"), QStringLiteral("--file"), made,
                   QStringLiteral("--admin"), QStringLiteral("boss"), QStringLiteral("--password-stdin")},
                  "Boss-Pa55\n"),
              1);
    expectOwnWords(output);
    EXPECT_TRUE(output.contains(QStringLiteral("无法写入参数文件"))) << output.toStdString();
    EXPECT_FALSE(QFile::exists(made));
}

// The configuration file is replaced whole: a write that fails part-way (a full disk) leaves the
// shop's file as it was.
TEST_F(NewAccountToolTest, AWriteThatFailsPartWayLeavesTheConfigurationFileAsItWas)
{
    const QString data = folder.filePath(QStringLiteral("data.db"));
    const QStringList set{QStringLiteral("--driver"), QStringLiteral("sqlite"), QStringLiteral("--file"), data,
                          QStringLiteral("--admin"), QStringLiteral("boss"), QStringLiteral("--password-stdin")};
    ASSERT_EQ(run(set, "Boss-Pa55\n"), 0) << output.toStdString();
    // Larger than the cap below, which the set's database, only read, stays under.
    const QByteArray before = "<configuration><system><database driver=\"sqlite\" file=\"old.db\"/><settings><note>"
                              + QByteArray(200000, 'x') + "</note></settings></system></configuration>";
    {
        QFile file(config());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    {
        FileWriteCap cap(100000);
        ASSERT_TRUE(cap.active());
        EXPECT_EQ(run(QStringList{QStringLiteral("--config"), config(), QStringLiteral("--set-database"),
                                  QStringLiteral("--skip-existing")} + set,
                      "Boss-Pa55\n"),
                  1);
    }
    expectOwnWords(output);
    EXPECT_TRUE(output.contains(QStringLiteral("无法写入参数文件"))) << output.toStdString();
    QFile file(config());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    EXPECT_TRUE(after == before) << "the file holds " << after.size() << " bytes of " << before.size();
}

// The first step of a shop, typed in a fresh program folder: the tool makes the data folder, and
// writes the path into the configuration as it was given, taken from the configuration's folder,
// so the program folder moved elsewhere still opens its set, for the program and for the tool.
TEST_F(NewAccountToolTest, TheFirstStepMakesTheDataFolderAndTheSetMovesWithItsFolder)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("shop")));
    const QString shopConfig = folder.filePath(QStringLiteral("shop/garagedesk.exe.Config"));
    // Typed elsewhere than in the program folder: the path is the shell's, from the current folder.
    const QString given = QDir::current().relativeFilePath(folder.filePath(QStringLiteral("shop/data/shop.db")));
    QString said;
    ASSERT_EQ(runTool({QStringLiteral("--config"), shopConfig, QStringLiteral("--set-database"), QStringLiteral("--driver"),
                       QStringLiteral("sqlite"), QStringLiteral("--file"), given, QStringLiteral("--admin"),
                       QStringLiteral("boss"), QStringLiteral("--password-stdin"), QStringLiteral("--company"),
                       QStringLiteral("新城汽修厂")},
                      "Boss-Pa55\n", &output, QProcessEnvironment::systemEnvironment(), &said),
              0)
        << output.toStdString();
    EXPECT_EQ(said, QStringLiteral("帐套[001]已经建立，管理员：boss\n"));
    EXPECT_EQ(output, QString());
    QFile written(shopConfig);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("file=\"data/shop.db\""));

    ASSERT_TRUE(QDir(folder.path()).rename(QStringLiteral("shop"), QStringLiteral("moved")));
    const QString movedConfig = folder.filePath(QStringLiteral("moved/garagedesk.exe.Config"));
    Database db;
    ASSERT_TRUE(db.Open(movedConfig) && db.Connect()) << db.Errors().detail().toStdString();
    EXPECT_EQ(db.settings().file, folder.filePath(QStringLiteral("moved/data/shop.db")));
    Letterhead printed;
    QString error;
    ASSERT_TRUE(Letterhead::read(db, &printed, &error)) << error.toStdString();
    EXPECT_EQ(printed.company, QStringLiteral("新城汽修厂"));
    db.Close();
    EXPECT_EQ(run({QStringLiteral("--config"), movedConfig, QStringLiteral("--upgrade")}), 0) << output.toStdString();
}

// A shop's set made after the demonstration's gives the main window's header the shop's own
// telephone as its hotline, or none, in place of the demonstration's hotline and web address; an
// installation's own header texts stay.
TEST_F(NewAccountToolTest, AShopsSetAfterTheDemonstrationTakesTheDemonstrationsHotlineAway)
{
    const QStringList admin{QStringLiteral("--admin"), QStringLiteral("boss"), QStringLiteral("--password-stdin")};
    const auto make = [&](const QString& file, const QStringList& more) {
        ASSERT_EQ(run(QStringList{QStringLiteral("--config"), config(), QStringLiteral("--set-database"), QStringLiteral("--driver"),
                                  QStringLiteral("sqlite"), QStringLiteral("--file"), folder.filePath(file)}
                          + admin + more,
                      "Boss-Pa55\n"),
                  0)
            << output.toStdString();
    };
    const auto header = [&](const char* key) {
        AppSettings settings;
        EXPECT_TRUE(settings.load(config()));
        return settings.Item(QStringLiteral("application.") + QLatin1String(key)).toString();
    };
    struct Case
    {
        const char* what;
        QByteArray before;  // the configuration before the demonstration, empty: none
        QStringList shop;
        QString phone;
        QString webhome;
    };
    const Case cases[] = {
        {"the shop's telephone", {}, {QStringLiteral("--phone"), QStringLiteral("0571-12345678")},
         QStringLiteral("服务热线：0571-12345678"), QString()},
        {"no telephone", {}, {QStringLiteral("--company"), QStringLiteral("新城汽修厂")}, QString(), QString()},
        {"the installation's own", "<configuration><system><application><phone>热线 0571-1234</phone>"
                                   "<webhome>www.shop.example</webhome></application></system></configuration>",
         {QStringLiteral("--phone"), QStringLiteral("0571-12345678")}, QStringLiteral("热线 0571-1234"),
         QStringLiteral("www.shop.example")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(config());
        QDir(folder.filePath(QStringLiteral("data"))).removeRecursively();
        if (!c.before.isEmpty()) {
            QFile file(config());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.before);
        }
        make(QStringLiteral("data/garagedesk.db"), {QStringLiteral("--demo")});
        if (c.before.isEmpty()) {
            EXPECT_EQ(header("phone"), QStringLiteral("服务热线：400-000-0000"));
        }
        make(QStringLiteral("data/shop.db"), c.shop);
        EXPECT_EQ(header("phone"), c.phone);
        EXPECT_EQ(header("webhome"), c.webhome);
    }
}

// The system's texts of what stands in the way of a file are English and name no folder; the
// tool's detail says which file or folder it is and what is wrong with it.
void expectNoSystemText(const QString& output, const QString& folder)
{
    QString rest = output;
    rest.remove(QRegularExpression(QRegularExpression::escape(folder) + QStringLiteral("\\S*")));
    rest.remove(QRegularExpression(QStringLiteral("--[a-z-]+")));
    rest.remove(QStringLiteral("garagedesk-newaccount"));
    EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")))) << output.toStdString();
}

TEST_F(NewAccountToolTest, SaysWhatStandsInTheWayOfAFileInItsOwnWords)
{
    const QString plain = folder.filePath(QStringLiteral("plain"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no database\n");
    }
    const QString missingSet = folder.filePath(QStringLiteral("gone.cf"));
    {
        QFile file(missingSet);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<configuration><system><database driver='sqlite' file='gone/data.db'/></system></configuration>");
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    const QByteArray noFolder = "文件夹 " + QFile::encodeName(folder.filePath(QStringLiteral("none"))) + " 不存在";
    const QByteArray goneFolder = "文件夹 " + QFile::encodeName(folder.filePath(QStringLiteral("gone"))) + " 不存在";
    const QStringList create{QStringLiteral("--admin"), QStringLiteral("boss"), QStringLiteral("--password-stdin")};
    auto database = [&](const QString& file) {
        return QStringList{QStringLiteral("--driver"), QStringLiteral("sqlite"), QStringLiteral("--file"), file} + create;
    };
    const QList<RefusedCall> calls{
        {"a folder given as the file", database(folder.filePath(QStringLiteral("folder"))), 1, "folder 是文件夹，不是文件"},
        {"a file where a folder should be", database(plain + QStringLiteral("/data/data.db")), 1, "plain 是文件，不是文件夹"},
        {"a file that is no database", database(plain), 1, "plain 不是数据库文件"},
        {"a configuration in a folder that is not there",
         QStringList{QStringLiteral("--config"), folder.filePath(QStringLiteral("none/g.cf")), QStringLiteral("--set-database")}
             + database(folder.filePath(QStringLiteral("data.db"))),
         1, noFolder.constData()},
        {"a set whose folder is gone", {QStringLiteral("--config"), missingSet, QStringLiteral("--upgrade")}, 1,
         goneFolder.constData()},
    };
    expectRefusals(calls, [&](const QStringList& arguments) {
        const int code = run(arguments, "Boss-Pa55\n");
        expectNoSystemText(output, folder.path());
        return code;
    }, output);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("data.db"))));
}

// A folder the user may not write in, and a database file the user may not write, are named as
// such. Root may write anywhere: run as root, the tool runs as the unprivileged user nobody, as a
// clerk's login would.
TEST_F(NewAccountToolTest, SaysWhatTheUserMayNotWriteInItsOwnWords)
{
    QStringList runner;
    if (::geteuid() == 0) {
        runner = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                  QStringLiteral("--clear-groups"), QStringLiteral(GARAGEDESK_NEWACCOUNT_TOOL)};
        QProcess probe;
        probe.setStandardOutputFile(QProcess::nullDevice());
        probe.start(runner.constFirst(), runner.mid(1) + QStringList{QStringLiteral("--help")});
        if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            GTEST_SKIP() << "run as root, which writes every folder, and the user nobody cannot run "
                         << GARAGEDESK_NEWACCOUNT_TOOL << " through setpriv";
        // The folders above the test's own must let that user through, or every case names the
        // first of them instead of the folder it is about.
        QProcess reach;
        reach.start(runner.constFirst(), runner.mid(1, 3) + QStringList{QStringLiteral("test"), QStringLiteral("-d"), folder.path()});
        if (!reach.waitForFinished(60000) || reach.exitStatus() != QProcess::NormalExit || reach.exitCode() != 0)
            GTEST_SKIP() << "run as root, and the user nobody cannot reach the temporary folder " << folder.path().toStdString();
    }
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ReadOther | QFile::ExeOther));
    const QString locked = folder.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("locked")));
    const QString readOnly = locked + QStringLiteral("/data.db");
    ASSERT_EQ(run({QStringLiteral("--driver"), QStringLiteral("sqlite"), QStringLiteral("--file"), readOnly,
                   QStringLiteral("--admin"), QStringLiteral("boss"), QStringLiteral("--password-stdin")},
                  "Boss-Pa55\n"),
              0)
        << output.toStdString();
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(readOnly, readable));
    ASSERT_TRUE(QFile::setPermissions(locked, readable | QFile::ExeOwner | QFile::ExeOther));
    // So that the temporary folder can be removed by a user who is not root.
    const auto unlock = qScopeGuard([&] { QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    struct Case
    {
        const char* what;
        QString file;
        QString said;
    };
    const Case cases[] = {
        {"a new file", locked + QStringLiteral("/new.db"), QStringLiteral("没有在文件夹 %1 中建立文件的权限").arg(locked)},
        {"a new folder", locked + QStringLiteral("/data/new.db"), QStringLiteral("没有在文件夹 %1 中建立文件夹的权限").arg(locked)},
        {"a file to write", readOnly, QStringLiteral("没有读写 %1 的权限").arg(readOnly)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList arguments{QStringLiteral("--driver"), QStringLiteral("sqlite"), QStringLiteral("--file"), c.file,
                                    QStringLiteral("--admin"), QStringLiteral("boss"), QStringLiteral("--password-stdin")};
        QProcess tool;
        if (runner.isEmpty())
            tool.start(QStringLiteral(GARAGEDESK_NEWACCOUNT_TOOL), arguments);
        else
            tool.start(runner.constFirst(), runner.mid(1) + arguments);
        tool.write("Boss-Pa55\n");
        tool.closeWriteChannel();
        ASSERT_TRUE(tool.waitForFinished(60000));
        output = QString::fromUtf8(tool.readAllStandardError());
        EXPECT_EQ(tool.exitCode(), 1) << output.toStdString();
        expectOwnWords(output);
        expectNoSystemText(output, folder.path());
        EXPECT_TRUE(output.contains(c.said)) << output.toStdString();
    }
    EXPECT_FALSE(QFile::exists(locked + QStringLiteral("/data")));
}

// --help is the tool's own words throughout: each option on a line of its own, what it does
// under it.
TEST_F(NewAccountToolTest, HelpIsInItsOwnWords)
{
    QString help;
    ASSERT_EQ(runTool({QStringLiteral("--help")}, QByteArray(), &output, QProcessEnvironment::systemEnvironment(), &help), 0);
    static const QRegularExpression chinese(QStringLiteral("\\p{Han}"));
    static const QRegularExpression option(QStringLiteral("^  (-\\w, )?--[a-z-]+( <\\p{Han}+>)?$"));
    const QStringList lines = help.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_GT(lines.size(), 40);
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains(chinese) || option.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("\n  --import-lists <文件>\n"))) << help.toStdString();
}

// The tool's upgrade as a shop runs it after an update, on each backend: from the settlements an
// older build left, a step changes the rows it means and leaves every other row as it was.
class UpgradeToolTest : public AccountSetFixture
{
protected:
    QList<QStringList> everyRow(const QString& table, const QString& key) { return ::everyRow(db(), table, key); }

    // Runs the tool's upgrade on the configuration that names this test's database.
    int upgrade()
    {
        return runTool({QStringLiteral("--config"), programFolder().configFile(), QStringLiteral("--upgrade")},
                       QByteArray(), &output, toolEnvironment(testDb().settings()));
    }

    QString output;
};

// A settlement audited before the audit wrote what it owes owes its whole amount after the
// upgrade; one that a collection has touched (its sign, or amounts of its own), one not audited
// and one that owes already keep every column as they were.
TEST_P(UpgradeToolTest, SettlementsAuditedEarlierOweTheirWholeAmountAndNoOtherRowChanges)
{
    struct Settlement
    {
        const char* why;
        const char* smark;
        int sign;
        const char* status;
        const char* total;     // 费用合计
        const char* owed;      // 折后费用
        const char* received;  // 收款合计
        const char* allowed;   // 扣款合计
        const char* voucher;   // 代金券
        const char* rate;      // the four discount rates the first collection fixes
        bool broughtAlong;
    };
    const Settlement settlements[] = {
        {"audited, nothing collected", "02", 1, "已审核", "300", "0", "0", "0", "0", "100", true},
        {"audited, its collections cancelled", "02", 1, "已审核", "440.5", "0", "0", "0", "0", "100", true},
        {"collected at a due of 0", "02", 9, "已收款", "300", "0", "0", "0", "0", "0", false},
        {"partly collected at a due of 0", "02", 5, "已结算", "300", "0", "0", "0", "0", "0", false},
        {"partly, then fully collected at 0", "02", 13, "已收款", "300", "0", "0", "0", "0", "0", false},
        {"partly collected", "02", 5, "已结算", "300", "300", "100", "0", "0", "100", false},
        {"fully collected with an allowance", "02", 9, "已收款", "300", "300", "280", "20", "0", "100", false},
        {"a copy's amount received", "02", 1, "已审核", "300", "0", "100", "0", "0", "100", false},
        {"a copy's allowance", "02", 1, "已审核", "300", "0", "0", "20", "0", "100", false},
        {"a copy's voucher", "02", 1, "已审核", "300", "0", "0", "0", "50", "100", false},
        {"not audited", "01", 0, "填单", "300", "0", "0", "0", "0", "100", false},
        {"audited by this build, owing", "02", 1, "已审核", "300", "300", "0", "0", "0", "100", false},
        {"audited, nothing to owe", "02", 1, "已审核", "0", "0", "0", "0", "0", "100", false},
    };
    qint64 id = 0;
    for (const Settlement& s : settlements) {
        ++id;
        auto amount = [](const char* text) { return Money::parseExact(QString::fromUtf8(text)).value(); };
        db().Command(QStringLiteral("INSERT INTO qxjs (单据ID, progid, sign, status, smark, 结算单号, 汽修ID, 费用合计,"
                                    " 折后费用, 收款合计, 扣款合计, 代金券, 项目费用折扣, 配件费用折扣, 其它费用折扣,"
                                    " 管理费用折扣) VALUES (:id, 500013, :sign, :status, :smark, :number, :id, :total,"
                                    " :owed, :received, :allowed, :voucher, :rate, :rate, :rate, :rate)"))
            .bind(QStringLiteral(":id"), id)
            .bind(QStringLiteral(":sign"), s.sign)
            .bind(QStringLiteral(":status"), QString::fromUtf8(s.status))
            .bind(QStringLiteral(":smark"), QString::fromUtf8(s.smark))
            .bind(QStringLiteral(":number"), QStringLiteral("JS%1").arg(id, 4, 10, QLatin1Char('0')))
            .bind(QStringLiteral(":total"), amount(s.total))
            .bind(QStringLiteral(":owed"), amount(s.owed))
            .bind(QStringLiteral(":received"), amount(s.received))
            .bind(QStringLiteral(":allowed"), amount(s.allowed))
            .bind(QStringLiteral(":voucher"), amount(s.voucher))
            .bind(QStringLiteral(":rate"), amount(s.rate))
            .Execute();
        ASSERT_TRUE(db().Errors().isEmpty()) << s.why << ": " << db().Errors().Description().toStdString();
    }
    // As a build before the step left the set.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_upgrade WHERE version = '078'")));
    const QList<QStringList> before = everyRow(QStringLiteral("qxjs"), QStringLiteral("单据ID"));
    ASSERT_EQ(before.size(), int(std::size(settlements)));

    ASSERT_EQ(upgrade(), 0) << output.toStdString();

    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM xt_upgrade WHERE version = '078'")).Scalar().toInt(), 1);
    const QList<QStringList> after = everyRow(QStringLiteral("qxjs"), QStringLiteral("单据ID"));
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(settlements[i].why);
        QStringList expected = before.at(i);
        if (settlements[i].broughtAlong) {
            const qsizetype owed = expected.indexOf(QRegularExpression(QStringLiteral("折后费用=.*")));
            const qsizetype total = expected.indexOf(QRegularExpression(QStringLiteral("费用合计=.*")));
            ASSERT_GE(owed, 0);
            ASSERT_GE(total, 0);
            expected[owed] = QStringLiteral("折后费用=") + expected.at(total).section(QLatin1Char('='), 1);
        }
        ASSERT_EQ(after.at(i).size(), expected.size());
        for (qsizetype c = 0; c < expected.size(); ++c)
            EXPECT_EQ(after.at(i).at(c), expected.at(c));
    }
}

// After an update the administrators find the programs it brought, with every right, and the
// rights the shop set stay as they were: a row deleted on purpose is not given back, fewer rights
// are not made more, and a user who is no administrator gets nothing new. A program the update
// gives to a number the set already had (200020, the vehicle list before step 040, the product
// card after it) is brought too; the vehicle list keeps the rights the step carries to its new
// number, a row deleted on purpose included.
TEST_P(UpgradeToolTest, AdministratorsGetTheProgramsTheUpgradeBringsAndTheShopsRightsStay)
{
    QString error;
    const int second = UserAccounts::createUser(db(), QStringLiteral("boss2"), QStringLiteral("Boss2-Pa55"), true, {}, &error);
    ASSERT_GT(second, 0) << error.toStdString();
    ASSERT_TRUE(UserAccounts::grantAllPrograms(db(), second, &error)) << error.toStdString();
    // As builds before steps 040 and 070 left the set: the vehicle list under 200020, no product
    // card, no settings program; every administrator with every right on what there was.
    for (const char* sql : {"DELETE FROM su_rights WHERE progID IN (200020, 100061)",
                            "UPDATE su_rights SET progID = 200020 WHERE progID = 200023",
                            "DELETE FROM xt_menu WHERE menucode IN ('010302', '990102')",
                            "UPDATE xt_menu SET progID = 200020 WHERE progID = 200023",
                            "DELETE FROM xt_objects WHERE ProgID IN (200020, 100061)",
                            "UPDATE xt_objects SET ProgID = 200020 WHERE ProgID = 200023",
                            "DELETE FROM xt_upgrade WHERE version IN ('040', '070')"})
        ASSERT_TRUE(exec(QString::fromUtf8(sql))) << sql;
    // What the shop set since: no settlements and no vehicle list for the administrator, the
    // second one may only open the repair orders, the clerk keeps what he has.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM su_rights WHERE id = %1 AND progID IN (500013, 200020)").arg(adminId())));
    ASSERT_TRUE(UserAccounts::setRights(db(), second, 500005, {1}, &error)) << error.toStdString();
    const QList<QStringList> before = everyRow(QStringLiteral("su_rights"), QStringLiteral("id, progID"));

    ASSERT_EQ(upgrade(), 0) << output.toStdString();

    const QString all = UserRights::format(UserRights::all());
    auto row = [](int user, int program, const QString& rights) {
        return QStringList{QStringLiteral("id=%1").arg(user), QStringLiteral("progid=%1").arg(program),
                           QStringLiteral("rights=") + rights};
    };
    QList<QStringList> expected;
    for (QStringList kept : before) {
        // The step carries the vehicle list's rows to its new number.
        if (kept.at(1) == QLatin1String("progid=200020"))
            kept[1] = QStringLiteral("progid=200023");
        expected << kept;
    }
    for (int admin : {adminId(), second})
        expected << row(admin, 100061, all) << row(admin, 200020, all);
    auto sorted = [](QList<QStringList> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    EXPECT_EQ(sorted(everyRow(QStringLiteral("su_rights"), QStringLiteral("id, progID"))), sorted(expected));
    EXPECT_EQ(UserAccounts::rights(db(), adminId(), 500013), QSet<int>()) << "deleted on purpose";
    EXPECT_EQ(UserAccounts::rights(db(), second, 500005), QSet<int>{1});

    // Upgraded again: nothing to apply, nothing given.
    const QList<QStringList> upgraded = everyRow(QStringLiteral("su_rights"), QStringLiteral("id, progID"));
    ASSERT_EQ(upgrade(), 0) << output.toStdString();
    EXPECT_EQ(everyRow(QStringLiteral("su_rights"), QStringLiteral("id, progID")), upgraded);
}

GD_INSTANTIATE_DB_TEST(UpgradeToolTest);

// The first steps on each backend, from a system database that holds a set already (the
// demonstration's, which the start script makes).
class FirstStepsToolTest : public ToolSetsTest
{
};

// A second set in the system database is refused before its password is asked (none comes, and
// asked it would say so), naming the ways to a database of its own; the one it names is taken.
TEST_P(FirstStepsToolTest, ASecondSetIsRefusedWithTheWayToADatabaseOfItsOwn)
{
    create(QStringLiteral("001"), {});
    EXPECT_EQ(tool({QStringLiteral("--admin"), QStringLiteral("boss"), QStringLiteral("--password-stdin")}), 1);
    expectOwnWords(output);
    EXPECT_TRUE(output.contains(QStringLiteral("系统数据库中已经有一个帐套，新帐套须使用自己的数据库"))) << output.toStdString();
    for (const QString& way : {isPg() ? QStringLiteral("--dbname") : QStringLiteral("--file"), QStringLiteral("--set-database"),
                               QStringLiteral("--code 002 --database shop")})
        EXPECT_TRUE(output.contains(way)) << way.toStdString() << " in " << output.toStdString();
    EXPECT_EQ(said, QString());
    create(QStringLiteral("002"), {});
}

// The first step typed again, once the set stands where it points the configuration, says that
// nothing is left to do, before the password is asked (none comes); where the configuration names
// another database, it says how to point it at the set. Neither sends the shop to another database.
TEST_P(FirstStepsToolTest, TheFirstStepTypedAgainSaysNothingIsLeftToDo)
{
    create(QStringLiteral("001"), {});
    const ConnectionSettings here = testDb().settings();
    QStringList step{QStringLiteral("--set-database"), QStringLiteral("--driver"), here.driver, QStringLiteral("--admin"),
                     QStringLiteral("boss"), QStringLiteral("--password-stdin"), QStringLiteral("--phone"), QStringLiteral("1")};
    if (isPg())
        step << QStringLiteral("--host") << here.host << QStringLiteral("--port") << QString::number(here.port)
             << QStringLiteral("--user") << here.user << QStringLiteral("--dbname") << here.database;
    else
        step << QStringLiteral("--file") << here.file;
    QFile config(programFolder().configFile());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray pointed = config.readAll();
    config.close();

    // Nothing left to do is no failure: a script that runs the step again goes on.
    EXPECT_EQ(tool(step), 0) << output.toStdString();
    EXPECT_EQ(output, QString());
    expectOwnWords(said);
    EXPECT_TRUE(said.contains(QStringLiteral("中已经有帐套[001]，参数文件 %1 也已指向它：这一步已经做过，没有要再做的")
                                  .arg(programFolder().configFile())))
        << said.toStdString();
    for (const char* advice : {"新帐套须使用自己的数据库", "--file", "--dbname", "密码"})
        EXPECT_FALSE(said.contains(QString::fromUtf8(advice))) << advice << " in " << said.toStdString();
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_EQ(config.readAll(), pointed);
    config.close();

    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<configuration><system><database driver=\"sqlite\" file=\"data/garagedesk.db\"/></system></configuration>");
    config.close();
    EXPECT_EQ(tool(step), 1);
    EXPECT_TRUE(output.contains(QStringLiteral("参数文件 %1 却没有指向它：要让程序使用这个帐套，加 --skip-existing 再运行一次")
                                    .arg(programFolder().configFile())))
        << output.toStdString();
    ASSERT_EQ(tool(step + QStringList{QStringLiteral("--skip-existing")}), 0) << output.toStdString();
    EXPECT_EQ(tool(step), 0) << output.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("这一步已经做过"))) << said.toStdString();
}

// What the tool did goes to standard output, what went wrong to standard error, so that a script
// keeping the one apart reads each where it looks.
TEST_P(FirstStepsToolTest, SaysWhatItDidOnStandardOutputAndWhatWentWrongOnStandardError)
{
    QTemporaryDir files;
    const QString lists = files.filePath(QStringLiteral("lists.csv"));
    const QStringList set{QStringLiteral("--admin"), QStringLiteral("boss"), QStringLiteral("--password-stdin")};
    struct Call
    {
        const char* what;
        QStringList arguments;
        int code;
        QString said;    // on standard output
        QString wrong;   // on standard error
    };
    const Call calls[] = {
        {"a set made", set, 0, QStringLiteral("帐套[001]已经建立，管理员：boss\n"), {}},
        {"a set that stands", set + QStringList{QStringLiteral("--skip-existing")}, 0, QStringLiteral("帐套[001]已经存在\n"), {}},
        {"a letterhead changed", {QStringLiteral("--set-letterhead"), QStringLiteral("--phone"), QStringLiteral("1")}, 0,
         QStringLiteral("帐套[001]的抬头：单位名称 ，单位地址 ，单位电话 1\n"), {}},
        {"the lists written", {QStringLiteral("--export-lists"), lists}, 0,
         QStringLiteral("帐套[001]的名单已写入 %1：0 条\n").arg(lists), {}},
        {"the lists read", {QStringLiteral("--import-lists"), lists}, 0,
         QStringLiteral("帐套[001]导入了 %1：新加 0 条，改了 0 条，0 条原已如此\n").arg(lists), {}},
        {"an upgrade", {QStringLiteral("--upgrade")}, 0, {}, {}},
        {"a set not found", {QStringLiteral("--set-letterhead"), QStringLiteral("--code"), QStringLiteral("009"),
                             QStringLiteral("--phone"), QStringLiteral("1")},
         1, {}, QStringLiteral("garagedesk-newaccount: 找不到帐套[009]\n")},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tool(c.arguments, "Boss-Pa55\n"), c.code) << output.toStdString();
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(output, c.wrong);
    }
}

GD_INSTANTIATE_DB_TEST(FirstStepsToolTest);
