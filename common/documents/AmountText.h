#pragma once

#include <QString>

// Amounts and quantities of the repair documents as whole ten-thousandths, for the forms that
// hold them as such. The reading and the rounding are Money's; these are its two uses the
// documents had before it: unitsOf is Money::leadingNumber, text is Money::text.
namespace AmountText {

// The number at the start of a text ("12.5", "  -3abc" is -3), rounded half away from zero to
// four decimals; a text that starts with no number (empty included) is 0.
qint64 unitsOf(const QString& text);

// Plain decimal text without grouping or trailing zeros, rounded half away from zero to at most
// maxDecimals decimals (0 to 4): "12.5", "-3", "0". With 2 decimals this is the forms' "##0.##".
QString text(qint64 units, int maxDecimals = 4);

} // namespace AmountText
