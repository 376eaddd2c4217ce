#pragma once

#include <QString>

#include <optional>

// The amounts of one line of a repair document after one of its cells was edited: quantity q,
// unit price u, amount a = q × u, percentage payable p and payable v = a × p / 100. Warranty
// (三包) and claim (索赔) lines cost the customer nothing: their percentage and payable are 0.
// Values are texts as the grid cells hold them, read by their leading number and written back
// without trailing zeros; a unit price or percentage worked out backwards is rounded to two
// decimals, as "##0.##" shows it.
namespace QxLineMath {

struct Line
{
    QString quantity;
    QString price;
    QString amount;
    QString percent;
    QString payable;
    QString nature;
};

enum class Edited { Quantity, Price, Amount, Percent, Payable, Nature };

// The line's value that `edited` names.
QString& valueOf(Line& line, Edited edited);

// Recomputes the line after `edited` changed; the edited cell is first rewritten as the number it
// holds. A line without a nature (other fees) has no warranty rule and ignores a nature edit.
// False, the line untouched, when a number of the line or a result does not fit in Money.
bool recompute(Line& line, Edited edited, bool hasNature);

// A product filled into a line: quantity 1 and percentage 100 unless the line has them above 0,
// then its amount and payable from the price. False, the line untouched, when they do not fit.
bool fillFromPrice(Line& line, qint64 priceUnits);

bool isWarranty(const QString& nature);

// Arithmetic in ten-thousandths (AmountText), rounded half away from zero; empty when the result
// does not fit in Money, so that a caller refuses it instead of keeping a wrapped number.
std::optional<qint64> times(qint64 a, qint64 b);
std::optional<qint64> percentOf(qint64 amount, qint64 percent);
// a / b, rounded to two decimals; 0 when b is 0.
std::optional<qint64> quotient2(qint64 a, qint64 b);

}
