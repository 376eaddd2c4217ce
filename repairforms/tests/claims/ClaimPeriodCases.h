#pragma once

#include <QString>
#include <QStringList>

#include "DialogService.h"

// The claim's audit test, as the form and the list both ask it: the claim's date must lie in an
// open period not after the current one (202503, closed up to jzperiod), an earlier open period is
// asked for, and the period found is stamped on the claim and its lines.
struct ClaimPeriodCase
{
    const char* date;
    const char* jzperiod;
    int answer;  // to the question, when one is asked
    bool passes;
    QString shown;
    int stamped;  // the period stamped; 0: the claim keeps the one it had
};

inline QList<ClaimPeriodCase> claimPeriodCases()
{
    const QString later = QStringLiteral("当前操作日期所在的会计期间为[202504],大于当前会计期间[202503],不能进行审核，请检查！");
    const QString closed = QStringLiteral("当前操作日期所在的会计期间为[202502]该会计期间已经进行结帐，不能进行审核，请检查！");
    const QString earlier = QStringLiteral("当前操作日期所在的会计期间为[202501],而当前会计期间为[202503],确认审核？？");
    return {
        {"2025-03-05", "202502", 0, true, {}, 202503},
        {"2025-04-02", "202502", 0, false, later, 0},
        {"2025-02-10", "202502", 0, false, closed, 0},
        {"2025-01-20", "202412", DialogService::No, false, earlier, 0},
        {"2025-01-20", "202412", DialogService::Yes, true, earlier, 202501},
    };
}
