/*
 * Exercises document numbering from a single caller up to six competing connections. Most tests go
 * through system() with the take() helper, which fails the test when no number comes back; the
 * concurrent test drives DocumentNumbers directly on a connection per thread. The expected texts
 * show the state behind them: a counter per program and period that a real take advances, a
 * preview leaves alone, and a release steps back only for the last number given.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "AccountSetFixture.h"
#include "Database.h"
#include "DocumentNumbers.h"
#include "ErrorInfo.h"
#include "OtherWorkstation.h"

class DocumentNumbersTest : public AccountSetFixture
{
protected:
    static constexpr int RepairOrder = 500005;  // rule: WX + yyyyMMdd + 4 digits
    const QDate day{2024, 5, 17};

    // Takes or previews a number and returns it. The variable starts with a text of its own, so a
    // call that reported success without filling it would show up in the comparison.
    QString take(int progId, const QDate& date, bool preview = false)
    {
        QString number = QStringLiteral("typed");
        EXPECT_TRUE(system().NextDocumentNumber(progId, date, number, preview))
            << system().LastError()->Description().toStdString();
        return number;
    }
};

TEST_P(DocumentNumbersTest, NumbersCountPerProgramAndDay)
{
    // This rule has a month format and three digits, so the first number in May 2024 is M + 202405
    // + 001.
    exec(QStringLiteral("INSERT INTO xt_numberrule (progid, prefix, dateformat, serialwidth) VALUES (1, 'M', 'yyyyMM', 3)"));
    EXPECT_EQ(take(RepairOrder, day), QStringLiteral("WX202405170001"));
    EXPECT_EQ(take(RepairOrder, day), QStringLiteral("WX202405170002"));
    EXPECT_EQ(take(RepairOrder, day.addDays(1)), QStringLiteral("WX202405180001"));
    EXPECT_EQ(take(500052, day), QStringLiteral("BJ202405170001"));
    EXPECT_EQ(take(424242, day), QStringLiteral("202405170001"));  // no rule of its own
    EXPECT_EQ(take(1, day), QStringLiteral("M202405001"));
    // 20 May has the same yyyyMM text as 17 May, so the count goes on to 002 instead of starting
    // again.
    EXPECT_EQ(take(1, day.addDays(3)), QStringLiteral("M202405002"));  // one counter per month

    QString number;
    // A null date must be refused with a message, not numbered.
    EXPECT_FALSE(system().NextDocumentNumber(RepairOrder, QDate(), number, false));
    EXPECT_FALSE(system().LastError()->Description().isEmpty());
}

TEST_P(DocumentNumbersTest, PreviewReservesNothing)
{
    EXPECT_EQ(take(RepairOrder, day, true), QStringLiteral("WX202405170001"));
    EXPECT_EQ(take(RepairOrder, day, true), QStringLiteral("WX202405170001"));
    EXPECT_EQ(take(RepairOrder, day), QStringLiteral("WX202405170001"));
    EXPECT_EQ(take(RepairOrder, day, true), QStringLiteral("WX202405170002"));
}

TEST_P(DocumentNumbersTest, OnlyTheLastNumberTakenComesBack)
{
    const QString first = take(RepairOrder, day);
    const QString second = take(RepairOrder, day);

    // Not the last one: it stays used.
    ASSERT_TRUE(system().ReleaseDocumentNumber(RepairOrder, day, first));
    // Two numbers are taken, so the next is 0003; had the release of the first stepped the counter
    // back, this would show 0002.
    EXPECT_EQ(take(RepairOrder, day, true), QStringLiteral("WX202405170003"));
    // A number of another day, or one that was never given, changes nothing either.
    ASSERT_TRUE(system().ReleaseDocumentNumber(RepairOrder, day.addDays(1), second));
    ASSERT_TRUE(system().ReleaseDocumentNumber(RepairOrder, day, QStringLiteral("WX202405179999")));
    EXPECT_EQ(take(RepairOrder, day, true), QStringLiteral("WX202405170003"));

    ASSERT_TRUE(system().ReleaseDocumentNumber(RepairOrder, day, second));
    EXPECT_EQ(take(RepairOrder, day), second);

    // Given back inside a transaction that is rolled back: still taken.
    ASSERT_TRUE(db().BeginTrans());
    // Inside the transaction the counter steps back to 1; the rollback restores 2, so the preview
    // shows 0003.
    ASSERT_TRUE(system().ReleaseDocumentNumber(RepairOrder, day, second));
    ASSERT_TRUE(db().RollbackTrans());
    EXPECT_EQ(take(RepairOrder, day, true), QStringLiteral("WX202405170003"));
}

// Another workstation's save holds the day's counter, having taken the next number: a number taken
// here waits for that save and follows its number, and giving back what was the last number
// before it changes nothing, so the other save's number is never handed out again.
TEST_P(DocumentNumbersTest, ACounterAnotherSaveHoldsIsWaitedForAndFollowed)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    // Makes sure the day's counter row exists, since the other workstation's UPDATE locks nothing
    // if it matches no row.
    ASSERT_EQ(take(RepairOrder, day), QStringLiteral("WX202405170001"));
    const QString otherTakes = QStringLiteral("UPDATE xt_numbercounter SET lastserial = lastserial + 1 "
                                              "WHERE progid = %1 AND numberdate = '20240517'")
                                   .arg(RepairOrder);
    // The cases run in order on one counter. It stands at 1, the other save makes it 2, and the
    // take here gets 3, leaving 4 next. Then the other save makes it 4, so giving back 3 no longer
    // concerns the last number and 5 is next.
    const struct
    {
        const char* name;
        std::function<void()> here;
        const char* next;  // the number a save would take afterwards
    } cases[] = {
        {"a number taken", [&] { EXPECT_EQ(take(RepairOrder, day), QStringLiteral("WX202405170003")); }, "WX202405170004"},
        {"the last number given back",
         [&] { EXPECT_TRUE(system().ReleaseDocumentNumber(RepairOrder, day, QStringLiteral("WX202405170003"))); },
         "WX202405170005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherWorkstation other(testDb().settings(), {otherTakes});
        const QString held = other.holding();
        ASSERT_TRUE(held.isEmpty()) << held.toStdString();
        c.here();
        bool waited = false;
        const QString otherError = other.finish(&waited);
        EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
        EXPECT_TRUE(waited);
        EXPECT_EQ(take(RepairOrder, day, true), QString::fromLatin1(c.next));
    }
}

// Writers on their own connections, as several workstations are.
TEST_P(DocumentNumbersTest, ConcurrentWritersNeverShareANumber)
{
    constexpr int Writers = 6;
    constexpr int PerWriter = 15;
    // Sized before the threads start and not resized later: each writer touches only its own
    // element, so no lock is needed.
    std::vector<QStringList> taken(Writers);
    std::vector<QString> failures(Writers);
    std::atomic<int> ready{0};
    std::vector<std::unique_ptr<QThread>> threads;
    const ConnectionSettings settings = testDb().settings();
    for (int w = 0; w < Writers; ++w) {
        // w is captured by value because the loop goes on changing it. The rest is captured by
        // reference and stays alive, as the threads are waited for below.
        threads.emplace_back(QThread::create([&, w] {
            Database own;
            if (!own.openWith(settings)) {
                failures[w] = own.Errors().Description();
                return;
            }
            DocumentNumbers numbers(&own);
            ++ready;
            while (ready.load() < Writers)
                QThread::yieldCurrentThread();
            for (int i = 0; i < PerWriter; ++i) {
                QString number;
                if (!numbers.next(RepairOrder, day, number, false)) {
                    failures[w] = numbers.lastError();
                    return;
                }
                taken[w] << number;
            }
        }));
        threads.back()->start();
    }
    // The results may be read only after every writer has ended.
    for (auto& thread : threads)
        thread->wait();

    QSet<QString> all;
    for (int w = 0; w < Writers; ++w) {
        EXPECT_TRUE(failures[w].isEmpty()) << failures[w].toStdString();
        for (const QString& number : taken[w])
            all.insert(number);
    }
    // 90 distinct numbers from 90 takes rule out a duplicate; the loop then checks that 0001 to
    // 0090 are all there, so no serial was skipped.
    EXPECT_EQ(all.size(), Writers * PerWriter);
    for (int serial = 1; serial <= Writers * PerWriter; ++serial)
        EXPECT_TRUE(all.contains(QStringLiteral("WX20240517%1").arg(serial, 4, 10, QLatin1Char('0')))) << serial;
}

GD_INSTANTIATE_DB_TEST(DocumentNumbersTest);
