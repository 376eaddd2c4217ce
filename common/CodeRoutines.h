#pragma once

#include <QString>

// The code that follows `code`, of the same length: the last character counts on ("9" to "0",
// "Z" to "A" and "z" to "a" carry into the character before; any other character becomes the
// next one of its code page: 0099 gives 0100, K0Z gives K1A). Empty for an empty code; a carry
// out of the first character is dropped ("999" gives "000"): the card's duplicate-code check
// refuses a proposal that exists already.
QString NextCode(const QString& code);

// The accounting period (YYYYMM) `months` months before `period`; 0 or fewer months give the
// period itself (202401 stepped back once gives 202312).
qint32 PeriodBack(qint32 period, qint32 months);
