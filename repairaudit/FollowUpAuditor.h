#pragma once

#include "AuditorBase.h"

// What the two auditors that plan follow-up visits (qxhf) share: the follow-up program that
// their new rows belong to, the row id and its eight-character follow-up number, and the writes
// whose failure shows the database's description alone in a box rather than reporting it.
class FollowUpAuditor : public AuditorBase
{
    Q_OBJECT

public:
    // 回访编号: the id left-padded with "0" to eight characters. An id of more than eight digits
    // has no such number: that is thrown as a failure of the run (reported as "FHDJ::…").
    static QString followUpNumber(qint64 id);

protected:
    using AuditorBase::AuditorBase;

    // A new 回访ID. A failed allocation is not looked at: the insert then runs with the id given
    // back and reports its own failure.
    qint64 newFollowUpId();
    // Runs a write; when it failed, the database's description in a box of its own (OK only, no
    // icon, the default title) and false.
    bool executeShowingError(SqlCommand statement);
};
