#pragma once

#include <QDate>
#include <QString>

class SystemObject;

// The period routines every tool document shares.

// Whether the document's header is audited (smark '02'); a missing row is not.
bool IsCheck(SystemObject* system, qint64 documentId);
// The period test before an audit: the period of the date text under the closing day must lie
// after the last closed period and not after the current one; an earlier open period is asked
// about. The period is left in *period whatever the outcome. Nothing is written here: the
// audit run stamps the period inside its own transaction.
bool IsCanCheck(SystemObject* system, const QString& dateText, qint64 documentId, int* period);
// The first and last day of a period under the closing day: the last is the closing day of the
// period's month (its last day when the month has no such day or the closing day is 0), the
// first the day after the same day of the month before.
void GetDateKj(int period, int closingDay, QDate* firstDate, QDate* lastDate);
