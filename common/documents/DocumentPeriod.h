#pragma once

#include <QVariant>

class SystemObject;

// The accounting period YYYYMM of a document date: a day after the closing day belongs to the next
// month, the closing day itself to its own (2024-12-26 with closing day 25 is 202501; a closing
// day of 0 moves every date on). A value that is no date is reported ("dfGetDayKJ::") and gives 0.
int dfGetDayKJ(const QVariant& date, int closingDay);

// The closing day the period checks pass to dfGetDayKJ: the whole-number value of the system
// setting jzdate (section "system"); 0 when it is empty or missing.
int closingDayOf(const SystemObject* system);

// The account set's current period: the whole-number value of the system setting period (section
// "system"); 0 when it is empty or missing, or without a system.
int settingPeriodOf(const SystemObject* system);

// The period test an audit passes first (DocumentModel::auditPeriodGate): the period of the
// document's date under the closing day must lie neither after `currentPeriod` nor in a closed
// one (setting Jzperiod), and an earlier open period is asked about. The refusals and the question
// are shown under "操作提示"; a value that is no date is told as dfGetDayKJ tells it. *period gets
// the document's period. Nothing is written: a family that keeps the period writes it afterwards.
bool auditPeriodAllowed(const SystemObject* system, const QVariant& date, int currentPeriod, int* period = nullptr);
