#pragma once

#include "AuditorBase.h"

// Carries the audit of a parts requisition, or its cancellation, into the repair-order lines its
// lines draw for: each line's drawn quantity (已领用数) is counted again from every audited
// requisition of the program, net of returns, and its fully-drawn mark (sign 16) follows it.
// The count relies on the requisition's own smark being set already, so audit and cancellation
// run the same steps. First, under the repair order's lock, the settled-order gate
// (RequisitionGate) is asked again: a settlement audited meanwhile on another workstation, which
// locks the same row to mark the order settled, is seen here.
class clsLlToQx : public AuditorBase
{
    Q_OBJECT

public:
    explicit clsLlToQx(QObject* parent = nullptr);

    Q_INVOKABLE bool FHDj(qint64 pID, int plProgID, const QString& psName, const QString& sMod, int pemCheckAction);

protected:
    clsLlToQx(const QString& description, QObject* parent);

    bool runCheck(int plProgID, int plID, int pemCheckAction) override;

    // Locks the lines of `table` (qxdjmx or jxcdjmx) whose ids the SELECT `lineIds` gives (it binds
    // :id to `documentId`), in key order, before any of them is counted: another workstation
    // auditing a requisition or a return of the same lines meanwhile commits first, and the count
    // then sees its document. Throws when the read fails.
    void lockLines(const QString& table, const QString& lineIds, qint64 documentId);
    // 已领用数 of the repair-order line `line` = Σ(数量 − 计划数量) of the lines of audited stock
    // documents of `requisitionProgram` that draw for it; sign 16 added while 数量 <= 已领用数,
    // taken away while 数量 > 已领用数. The caller has locked the line (lockLines). False
    // after a reported write failure.
    bool recountLine(qint64 line, int requisitionProgram);

private:
    // The requisition's repair order locked and the gate asked; false after a refusal, throws
    // when a read fails.
    bool orderAllows(qint64 requisitionId, int requisitionProgram, bool auditing);
};
