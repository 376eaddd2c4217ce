#pragma once

#include "FollowUpAuditor.h"

class Recordset;

// "客户回访审核": audits a follow-up visit (qxhf), closing it as visited or refused; a visit that
// asks for a further one plans it as a new visit, not yet visited, and links it from this one.
// Cancelling reopens the visit and removes the further visit while nobody has worked on it.
class clsHF : public FollowUpAuditor
{
    Q_OBJECT

public:
    explicit clsHF(QObject* parent = nullptr);

    // pID: the visit's 回访ID; psName the auditor written as 审核人; pemCheckAction 0 audits, any
    // other value cancels; plProgID is not used.
    Q_INVOKABLE bool FHDj(qint64 pID, int plProgID, const QString& psName, int pemCheckAction);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;

private:
    bool audit(qint64 id, const QString& user, const QDateTime& at);
    bool planFurtherVisit(qint64 id, const Recordset& visit);
    bool cancel(qint64 id);
};
