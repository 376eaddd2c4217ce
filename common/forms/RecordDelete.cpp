/*
 * Answers whether a record is still in use and deletes it when it is not. One chain of tests, the
 * master's and then the form's own, serves both the check before the question and the delete,
 * which differ only in whether the master test locks. The delete runs the chain, the caller's
 * callback and the commit in that order, and stops at the first step that fails or refuses. Failed
 * tests get their wording in one place, so both paths tell the clerk the same thing.
 */
#include "RecordDelete.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Logging.h"
#include "TransactionGuard.h"

namespace {

const QString TestFailed = QStringLiteral("检查该记录是否已被使用时出错，记录没有删除");

// The tests, the master's first: locked when `locked` (inside the delete's transaction).
bool runTests(Database& db, qint64 id, const RecordDelete::Tests& tests, bool locked, bool* used, QString* refusal,
              QString* error)
{
    *used = false;
    // Cleared with the flag, so that a pass or a failed test leaves no text from an earlier call.
    refusal->clear();
    if (tests.master) {
        MasterUse::Use use;
        if (!(locked ? MasterUse::lockAndFind(db, *tests.master, id, &use, error)
                     : MasterUse::find(db, *tests.master, id, &use, error))) {
            *error = RecordDelete::failedText(db.Errors(), *error);
            return false;
        }
        // A hit counts as a completed test: the result is true with the flag set, and the form's
        // own test is not asked.
        if (use.found()) {
            *used = true;
            *refusal = tests.inUseText.isEmpty() ? MasterUse::refusal(*tests.master, use) : tests.inUseText;
            return true;
        }
    }
    if (tests.inUse && !tests.inUse(id, used, error)) {
        *error = RecordDelete::failedText(db.Errors(), *error);
        return false;
    }
    if (*used)
        *refusal = tests.inUseText;
    return true;
}

}  // namespace

QString RecordDelete::failedText(const DatabaseError& trouble, const QString& reason)
{
    // Asked first, since a cancel replaces whatever reason came with it.
    if (trouble.isCancelled())
        return RecordDelete::cancelledText();
    if (trouble.hasOwnWords())
        return reason;
    // Only a reason identical to the database's description is taken for driver words and kept to
    // the log. Any other, say "X", is told after the colon: "…记录没有删除：X".
    if (!trouble.isEmpty() && reason == trouble.Description()) {
        Logging::Log(TestFailed + QStringLiteral(" 原因：") + reason, LogLevelNotice, QStringLiteral("Database"));
        return TestFailed + QStringLiteral("。");
    }
    return TestFailed + QStringLiteral("：") + reason;
}

QString RecordDelete::cancelledText()
{
    return QStringLiteral("检查该记录是否已被单据使用时，数据库服务器中止了查询（超过了服务器规定的执行时间，或被管理员取消）："
                          "记录没有删除，请重新操作。");
}

bool RecordDelete::test(Database& db, qint64 id, const Tests& tests, bool* used, QString* refusal, QString* error)
{
    return runTests(db, id, tests, false, used, refusal, error);
}

RecordDelete RecordDelete::run(Database& db, qint64 id, const Tests& tests, const Delete& remove)
{
    RecordDelete outcome;
    TransactionGuard transaction(db);
    bool used = false;
    QString refusal;
    if (!transaction.active()) {
        outcome.error = QStringLiteral("删除数据时出错：") + db.Errors().Description();
    } else if (!runTests(db, id, tests, true, &used, &refusal, &outcome.error)) {
        outcome.level = LogLevelError;
    } else if (used) {
        outcome.error = refusal;
        outcome.level = LogLevelNotice;
    } else if (remove(id, &outcome.done, &outcome.error)) {
        // The callback's success is not enough: the record counts as deleted only once the commit
        // succeeds.
        outcome.deleted = transaction.commit();
        if (!outcome.deleted)
            outcome.error = QStringLiteral("删除数据时出错：") + db.Errors().Description();
    }
    // The callback may have noted steps before it or the commit failed; they must not be told as
    // done.
    if (!outcome.deleted)
        outcome.done.clear();
    return outcome;
}
