#pragma once

#include "AuditorBase.h"

#include <QVariant>

class Recordset;

// Carries the audit of a repair order into the vehicles' maintenance schedule (pdmcar_by). The
// audit first asks, for each repair item not yet linked to a due maintenance of the vehicle that
// has one open, whether this repair counts as that maintenance done early (Yes links the line);
// then it marks the linked due rows done by this order, records a done row for each flagged line
// without a link and schedules the next maintenance of every flagged line. The cancellation takes
// the marks back and removes what the audit added; a row the order scheduled that a later order
// has done stays, as that order's record.
class clsQxToBy : public AuditorBase
{
    Q_OBJECT

public:
    explicit clsQxToBy(QObject* parent = nullptr);

    Q_INVOKABLE bool FHDj(qint64 pID, int plProgID, const QString& psName, const QString& sMod, int pemCheckAction);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;

private:
    struct Line;

    bool askForEarlyMaintenance(qint64 orderId);
    bool askForLine(const Recordset& row);
    bool post(qint64 orderId);
    bool postLine(const Line& line, qint64 orderId);
    bool cancel(qint64 orderId);
    bool cancelLine(const Line& line);
    Recordset flaggedLines(qint64 orderId);
    // Inserts a pdmcar_by row under a new id; the statement names the id :id.
    bool insertRow(SqlCommand statement);
    // A write whose failure shows the database's description alone in a plain box.
    bool write(SqlCommand statement);
};
