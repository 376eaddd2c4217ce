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
