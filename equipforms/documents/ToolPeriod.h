#pragma once

#include <QDate>
#include <QString>

class SystemObject;

// The period routines every tool document shares.

// Whether the document's header is audited (smark '02'); a missing row is not.
bool IsCheck(SystemObject* system, qint64 documentId);
// The first and last day of a period under the closing day: the last is the closing day of the
// period's month (its last day when the month has no such day or the closing day is 0), the
// first the day after the same day of the month before.
void GetDateKj(int period, int closingDay, QDate* firstDate, QDate* lastDate);
