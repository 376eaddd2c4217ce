#pragma once

#include <QString>

#include <functional>

// The write transactions that this thread holds open, over all of its connections. A transaction
// locks what it wrote (on the file database, the whole file) until it ends, so nothing may wait on
// a person while one is open: a message box left up would keep every other workstation's saves
// waiting, or refuse them. The dialog service asks here before it shows anything, and a message
// that belongs to the work of a transaction can be put off until the last one has ended.
class HeldLocks
{
public:
    // Called by the data layer as the first level of a connection's transaction begins and as it
    // ends. A commit or rollback its caller asked for tells what was put off before it returns; a
    // transaction the connection lost on its own (a statement that ended it, the connection closed)
    // leaves the telling to this thread's event loop, so that no box runs inside the data layer's work.
    static void transactionBegan();
    static void transactionEnded();
    static void transactionLost();
    static int openTransactions();

    // Runs `tell` at once when this thread holds no transaction, or else as soon as the last one
    // has ended, in the order they were put off.
    static void afterTransactions(std::function<void()> tell);

    // Around a question that is asked on purpose in the middle of an audit's run, whose answer
    // decides what the run writes: the only boxes that may come up while the run's rows are held.
    class AuditQuestion
    {
    public:
        AuditQuestion();
        ~AuditQuestion();
        AuditQuestion(const AuditQuestion&) = delete;
        AuditQuestion& operator=(const AuditQuestion&) = delete;
    };

    // Whether a box shown now would hold the locks: a transaction is open and it is no audit's
    // question.
    static bool boxWouldHoldLocks();

    // Told of every box that comes up while it would hold the locks, with the box's text. The
    // default writes a warning; the tests make it fail the test that showed the box.
    using Handler = std::function<void(const QString& text)>;
    // Gives back the one it replaces.
    static Handler setHandler(Handler handler);
    static void report(const QString& text);
};
