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
