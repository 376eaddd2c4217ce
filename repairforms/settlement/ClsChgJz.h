#pragma once

#include <QString>
#include <QVariant>

class SystemObject;

// Collecting the payment of an audited settlement (the payment window) and cancelling every
// collection made on it, for the settlement entry form and the settlement list, which read the
// settlement again afterwards.
class ClsChgJz
{
public:
    // pbCheck true collects, false cancels; returns when the window has closed or the
    // cancellation has finished. The result is always empty.
    QVariant Ux_Init(SystemObject* pcSystem, qint64 plJsID, bool pbCheck);

private:
    void cancel(SystemObject* system, qint64 id);
    bool UnJs(SystemObject* system, qint64 id);
    bool sfUnCheck(SystemObject* system, qint64 id, qint32 progId);
    // The box that refuses a cancellation of a settlement in this state; empty when it may go on.
    static QString refusal(bool found, const QString& smark, int sign);
};
