#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "AppSettings.h"
#include "ConnectionConfigFile.h"
#include "Database.h"
#include "PasswordHash.h"
#include "UserAccounts.h"

// The account-set tool as the start script runs it: a fresh program folder, SQLite.
class NewAccountToolTest : public ::testing::Test
{
protected:
    int run(const QStringList& arguments, const QByteArray& input = QByteArray())
    {
        QProcess tool;
        tool.setProgram(QStringLiteral(GARAGEDESK_NEWACCOUNT_TOOL));
        tool.setArguments(arguments);
        tool.start();
        tool.write(input);
        tool.closeWriteChannel();
        EXPECT_TRUE(tool.waitForFinished(60000));
        output = QString::fromUtf8(tool.readAllStandardError());
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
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
    EXPECT_FALSE(db.Command(QStringLiteral("SELECT zt_company FROM sysdatabase")).Scalar().toString().isEmpty());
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
    // An empty password is refused as well.
    EXPECT_EQ(run(base + QStringList{QStringLiteral("--password-stdin")}, "\n"), 1);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("data.db"))));
}
