/*
 * Counts the open write transactions of each thread and queues callbacks until the count is back
 * at zero. Counters and queue are thread-local, so a transaction's begin and end must be reported
 * on one thread. The handler told of boxes is shared by the whole process.
 */
#include "HeldLocks.h"

#include <QList>
#include <QTimer>
#include <QtGlobal>

#include <utility>

namespace {

struct ThreadState
{
    int transactions = 0;
    int auditQuestions = 0;
    bool telling = false;
    QList<std::function<void()>> putOff;
};

ThreadState& state()
{
    thread_local ThreadState held;
    return held;
}

HeldLocks::Handler& handler()
{
    static HeldLocks::Handler current;
    return current;
}

// Shows what was put off, including what a message shown here puts off again.
void tellPutOff()
{
    ThreadState& held = state();
    // A callback that puts off another, or ends a transaction of its own, comes back here; the
    // loop already running takes up the rest in order.
    if (held.telling)
        return;
    held.telling = true;
    while (held.transactions == 0 && !held.putOff.isEmpty()) {
        const std::function<void()> tell = held.putOff.takeFirst();
        tell();
    }
    held.telling = false;
}

} // namespace

void HeldLocks::transactionBegan()
{
    ++state().transactions;
}

void HeldLocks::transactionEnded()
{
    ThreadState& held = state();
    if (held.transactions > 0)
        --held.transactions;
    if (held.transactions == 0)
        tellPutOff();
}

void HeldLocks::transactionLost()
{
    ThreadState& held = state();
    if (held.transactions > 0)
        --held.transactions;
    if (held.transactions == 0 && !held.putOff.isEmpty())
        QTimer::singleShot(0, [] {
            // A new transaction may have begun before the timer fires; its own end then tells the
            // queue.
            if (state().transactions == 0)
                tellPutOff();
        });
}

int HeldLocks::openTransactions()
{
    return state().transactions;
}

void HeldLocks::afterTransactions(std::function<void()> tell)
{
    ThreadState& held = state();
    // Queued first even when nothing is open, so it cannot overtake callbacks still waiting.
    held.putOff.append(std::move(tell));
    if (held.transactions == 0)
        tellPutOff();
}

HeldLocks::AuditQuestion::AuditQuestion()
{
    ++state().auditQuestions;
}

HeldLocks::AuditQuestion::~AuditQuestion()
{
    --state().auditQuestions;
}

bool HeldLocks::boxWouldHoldLocks()
{
    const ThreadState& held = state();
    return held.transactions > 0 && held.auditQuestions == 0;
}

HeldLocks::Handler HeldLocks::setHandler(Handler next)
{
    return std::exchange(handler(), std::move(next));
}

void HeldLocks::report(const QString& text)
{
    if (handler())
        handler()(text);
    else
        qWarning("a box came up while a write transaction held its locks: %s", qPrintable(text));
}
