#pragma once

#include <QString>
#include <QStringView>

#include <optional>

#include "Money.h"
#include "Quantity.h"

// The amounts of one line of a repair document after one of its cells was edited: quantity q,
// unit price u, amount a = q × u, percentage payable p and payable v = a × p / 100. Warranty
// (三包) and claim (索赔) lines cost the customer nothing: their percentage and payable are 0.
// A unit price or percentage worked out backwards is rounded to two decimals, as "##0.##" shows
// it; every rounding is Money's.
namespace QxLineMath {

enum class Edited { Quantity, Price, Amount, Percent, Payable, Nature };

struct Line
{
    Quantity quantity;
    Money price;
    Money amount;
    Quantity percent;
    Money payable;
    QString nature;

    // The values recompute or fillFromPrice gave the line: the cells to write back. A cell that
    // was blank and is not worked out stays blank.
    bool wrote(Edited value) const { return (written & bit(value)) != 0; }
    void markWritten(Edited value) { written |= bit(value); }
    unsigned written = 0;

private:
    static unsigned bit(Edited value) { return 1u << unsigned(value); }
};

// The line's value that `edited` names set from a typed text, by the number it starts with.
void setValue(Line& line, Edited edited, QStringView text);

// Recomputes the line after `edited` changed; the edited value is written back too (a typed
// "1.50" shows as 1.5). A line without a nature (other fees) has no warranty rule and ignores a
// nature edit. False, the line untouched, when a number of the line or a result does not fit in
// Money.
bool recompute(Line& line, Edited edited, bool hasNature);

// A product filled into a line: quantity 1 and percentage 100 unless the line has them above 0,
// then its amount and payable from the price. False, the line untouched, when they do not fit.
bool fillFromPrice(Line& line, Money price);

bool isWarranty(const QString& nature);

// The same arithmetic on ten-thousandths, for the forms that keep them so; empty when the result
// does not fit in Money, so that a caller refuses it instead of keeping a wrapped number.
std::optional<qint64> times(qint64 a, qint64 b);
std::optional<qint64> percentOf(qint64 amount, qint64 percent);
// a / b, rounded to two decimals; 0 when b is 0.
std::optional<qint64> quotient2(qint64 a, qint64 b);

}
