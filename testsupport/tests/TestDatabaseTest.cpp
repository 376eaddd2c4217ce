/*
 * Checks how TestDatabase hands out databases that start with contents, on the backends that
 * backends() lists. A builder that counts its runs and fails on request fills one table, and the
 * tests compare the rows of several databases with the number of builds: one shared build on
 * PostgreSQL, one per database on SQLite. The identity carries a fresh UUID, so a template left by
 * another run cannot satisfy a test, and TearDown drops the template which that identity names.
 */
#include "TestDatabase.h"

#include <QSqlDatabase>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

namespace {

// Databases that start with contents: one table with one row, built by a counted builder that
// can be told to fail. Each test has contents of its own, so that it builds a template of its
// own on PostgreSQL; the template is dropped afterwards.
class TestDatabaseContents : public ::testing::TestWithParam<QString>
{
protected:
    void TearDown() override
    {
        if (!isPg())
            return;
        Database admin;
        ASSERT_TRUE(admin.openWith(ConnectionSettings::fromPgEnv(TestDatabase::pgKeyValues(), QString())));
        // The test's own databases are locals of its body and already gone here. IF EXISTS covers
        // a test that ended before a template was made.
        admin.Command(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                          .arg(TestDatabase::pgTemplateName(m_contents.identity)))
            .Execute();
    }

    bool isPg() const { return GetParam() == QLatin1String("pgsql"); }

    // Gives -1 when the table is missing, which tells a database without contents from one whose
    // table is empty (0).
    static int rowsOf(TestDatabase& testDb)
    {
        if (!testDb.db().connection().tables().contains(QStringLiteral("gd_filled")))
            return -1;
        return testDb.db().Command(QStringLiteral("SELECT COUNT(*) FROM gd_filled")).Scalar().toInt();
    }

    // Atomic because on SQLite the builder runs on several threads at once in
    // DatabasesAskedForTogetherShareOneBuild.
    std::atomic<int> m_builds{0};
    std::atomic<int> m_failuresLeft{0};
    const TestDatabase::Contents m_contents{
        QStringLiteral("contents under test %1").arg(QUuid::createUuid().toString()),
        [this](Database& db, QString* error) {
            ++m_builds;
            if (db.Command(QStringLiteral("CREATE TABLE gd_filled (v INTEGER)")).Execute() < 0
                || db.Command(QStringLiteral("INSERT INTO gd_filled (v) VALUES (1)")).Execute() < 0) {
                *error = db.Errors().Description();
                return false;
            }
            // Fails after the table and its row are in place, so a half-made database that was
            // kept would pass for a finished one and show up in the build count.
            if (m_failuresLeft > 0) {
                --m_failuresLeft;
                *error = QStringLiteral("told to fail");
                return false;
            }
            return true;
        }};
};

TEST_P(TestDatabaseContents, EachTestGetsItsOwnCopyAndAnEmptyDatabaseStaysEmpty)
{
    TestDatabase first(GetParam(), &m_contents);
    ASSERT_TRUE(first.isReady()) << first.error().toStdString();
    ASSERT_TRUE(first.exec(QStringLiteral("INSERT INTO gd_filled (v) VALUES (2)")));
    TestDatabase second(GetParam(), &m_contents);
    ASSERT_TRUE(second.isReady()) << second.error().toStdString();
    TestDatabase empty(GetParam());
    ASSERT_TRUE(empty.isReady()) << empty.error().toStdString();

    EXPECT_EQ(rowsOf(first), 2);
    EXPECT_EQ(rowsOf(second), 1);
    EXPECT_EQ(rowsOf(empty), -1);
    // On SQLite first and second build once each; the empty database runs no builder.
    EXPECT_EQ(m_builds, isPg() ? 1 : 2);
}

// Test programs run side by side (ctest -j) ask for the same template at once: it is built
// once, and nobody copies it before it is whole.
TEST_P(TestDatabaseContents, DatabasesAskedForTogetherShareOneBuild)
{
    constexpr int kPrograms = 4;
    // Holds the threads until all four have arrived, so that their requests overlap.
    std::barrier together(kPrograms);
    std::vector<int> rows(kPrograms, 0);
    std::vector<std::string> errors(kPrograms);
    std::vector<std::thread> programs;
    for (int i = 0; i < kPrograms; ++i) {
        programs.emplace_back([&, i] {
            together.arrive_and_wait();
            TestDatabase testDb(GetParam(), &m_contents);
            // Each thread writes only its own element of vectors sized beforehand, so no lock is
            // needed; the checks run after the joins.
            errors[i] = testDb.error().toStdString();
            rows[i] = testDb.isReady() ? rowsOf(testDb) : 0;
        });
    }
    for (std::thread& program : programs)
        program.join();
    for (int i = 0; i < kPrograms; ++i)
        EXPECT_EQ(rows[i], 1) << errors[i];
    EXPECT_EQ(m_builds, isPg() ? 1 : kPrograms);
}

TEST_P(TestDatabaseContents, AFailedBuildLeavesNothingToCopy)
{
    m_failuresLeft = 1;
    {
        TestDatabase failed(GetParam(), &m_contents);
        EXPECT_FALSE(failed.isReady());
        EXPECT_NE(failed.error().indexOf(QStringLiteral("told to fail")), -1) << failed.error().toStdString();
    }
    TestDatabase next(GetParam(), &m_contents);
    ASSERT_TRUE(next.isReady()) << next.error().toStdString();
    EXPECT_EQ(rowsOf(next), 1);
    // One failed build and one good one make 2 on either backend; 1 would mean that the failed
    // result was used again.
    EXPECT_EQ(m_builds, 2);
}

INSTANTIATE_TEST_SUITE_P(Db, TestDatabaseContents, ::testing::ValuesIn(TestDatabase::backends()),
                         &TestDatabase::paramName);

}  // namespace
