#pragma once

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <map>
#include <memory>

#include "Database.h"
#include "NewAccountTool.h"
#include "TempProgramFolder.h"
#include "TestDatabase.h"

// Account sets that the tool makes and changes, on each backend, from a program folder whose
// configuration names the test's database as the system database. Set "001" lives in the system
// database; the others in databases of their own.
class ToolSetsTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        m_folder = std::make_unique<TempProgramFolder>(testDb().settings());
        ASSERT_TRUE(m_folder->isValid());
    }

    void TearDown() override
    {
        m_open.clear();
        for (const QString& name : m_ownDatabases) {
            if (isPg())
                db().Command(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)).Execute();
        }
        DbTest::TearDown();
    }

    // The tool on the folder's configuration; what it wrote to its error output goes to `output`,
    // what it did (its standard output) to `said`. One still running after `waitMs` is ended.
    int tool(const QStringList& arguments, const QByteArray& input = QByteArray(), int waitMs = 60000)
    {
        return runTool(QStringList{QStringLiteral("--config"), m_folder->configFile()} + arguments, input, &output,
                       toolEnvironment(testDb().settings()), &said, waitMs);
    }

    void create(const QString& code, const QStringList& arguments)
    {
        QStringList all{QStringLiteral("--code"), code, QStringLiteral("--admin"), QStringLiteral("boss"),
                        QStringLiteral("--password-stdin")};
        if (code != QLatin1String("001")) {
            m_ownDatabases[code] = QStringLiteral("gdlh_%1_%2").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                     QLatin1Char('0')).arg(code);
            all << QStringLiteral("--database") << m_ownDatabases.value(code);
        }
        ASSERT_EQ(tool(all + arguments, "Boss-Pa55\n"), 0) << output.toStdString();
    }

    // The database of set `code`: the test's own for "001".
    Database& setDb(const QString& code)
    {
        if (code == QLatin1String("001"))
            return db();
        std::unique_ptr<Database>& own = m_open[code];
        if (!own) {
            own = std::make_unique<Database>();
            EXPECT_TRUE(own->openWith(testDb().settings()));
            EXPECT_TRUE(own->OpenDatabase(m_ownDatabases.value(code))) << own->Errors().Description().toStdString();
        }
        return *own;
    }

    TempProgramFolder& programFolder() { return *m_folder; }

    QString output;
    QString said;

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    QMap<QString, QString> m_ownDatabases;
    std::map<QString, std::unique_ptr<Database>> m_open;
};
