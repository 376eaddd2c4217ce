#include "LostAtEachMoment.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "Database.h"
#include "LostAtStatement.h"
#include "RecordingHost.h"
#include "ScriptedDialogs.h"
#include "StatementCount.h"
#include "TableDump.h"
#include "TestDatabase.h"

namespace {

// A connection reads some things once (the declared lengths of the columns), and the program keeps
// some once read: the work runs the same statements from a new connection once it has run before.
bool newConnection(Database& db)
{
    db.Close();
    const bool connected = db.Connect();
    EXPECT_TRUE(connected) << db.Errors().Description().toStdString();
    return connected;
}

// What is wrong with the texts the clerk read after work that the database under `db` went away
// under: empty when one of them tells the program's words that the change was not saved (the
// server's or the file database's) and none holds words of a driver, that is Latin letters beyond
// the name of the step that failed at its start ("FileSave:", "save中出错") and an auditor's
// version ("ver:0.0.0.1").
QString toldNotSaved(const Database& db, const QStringList& texts)
{
    const QString words = LostAtStatement::words(db.driver() == QLatin1String("pgsql"), DatabaseError::Work::Writing);
    static const QRegularExpression label(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*:*"));
    static const QRegularExpression version(QStringLiteral("ver:[0-9.]+"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    const QString shown = QStringLiteral(": \"") + texts.join(QStringLiteral("\", \"")) + QLatin1Char('"');
    if (texts.filter(words).size() != 1)
        return QStringLiteral("not told once that the change was not saved") + shown;
    for (QString text : texts) {
        text.remove(label);
        text.remove(version);
        if (text.contains(latin))
            return QStringLiteral("a driver's words") + shown;
    }
    return QString();
}

StatementCount::Moments momentsOf(Database& db, const std::function<void()>& work)
{
    if (!newConnection(db))
        return {};
    StatementCount::of(db, work);
    if (!newConnection(db))
        return {};
    return StatementCount::of(db, work);
}

} // namespace

void expectNothingStaysAtEachMoment(Database& db, const ConnectionSettings& settings, FullDisk* disk,
                                    const std::function<void()>& work, const std::function<QStringList()>& told)
{
    Database reader;
    ASSERT_TRUE(reader.openWith(settings)) << reader.Errors().Description().toStdString();
    const QList<int> moments = momentsOf(db, work).writing;
    ASSERT_EQ(moments.size(), 3) << "the work wrote too little to be caught in the middle";
    for (int n : moments) {
        SCOPED_TRACE(testing::Message() << "gone at statement " << n);
        const TableDump before = TableDump::of(reader);
        ASSERT_TRUE(newConnection(db));
        {
            LostAtStatement lost(db, settings, disk, n);
            work();
            EXPECT_EQ(lost.problem(), QString());
        }
        // On the server the keys of new rows are taken apart and stay taken (a gap): their
        // counters may have moved, the gapless numbers' may not.
        QStringList changes = before.changesTo(TableDump::of(reader));
        if (settings.isPgsql()) {
            changes.removeIf([](const QString& change) {
                return change.startsWith(QLatin1String("xt_ids ")) && !change.section(QLatin1Char('|'), 1, 1).contains(QLatin1Char('@'));
            });
        }
        EXPECT_EQ(changes, QStringList());
        EXPECT_EQ(toldNotSaved(db, told()), QString());
    }
}

void expectNothingStaysAtEachMoment(Database& db, const ConnectionSettings& settings, FullDisk* disk,
                                    const ScriptedDialogs& dialogs, const std::function<bool()>& work,
                                    RecordingHost* host)
{
    qsizetype shown = 0;
    bool done = false;
    expectNothingStaysAtEachMoment(
        db, settings, disk,
        [&] {
            shown = dialogs.shown().size();
            if (host)
                host->clear();
            done = work();
        },
        [&] {
            EXPECT_FALSE(done);
            return dialogs.texts().mid(shown) + (host ? host->firsts("ErrMessage") : QStringList());
        });
}

void loseRightAfterTheCommit(Database& db, const ConnectionSettings& settings, FullDisk* disk,
                             const std::function<void()>& work)
{
    const int n = momentsOf(db, work).afterWriting;
    ASSERT_GT(n, 0) << "nothing runs after the commit";
    ASSERT_TRUE(newConnection(db));
    LostAtStatement lost(db, settings, disk, n);
    work();
    EXPECT_EQ(lost.problem(), QString());
}
