#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "Money.h"
#include "NumberDomain.h"

#include <optional>

// How the edit controls read, check and show typed text. Data types are the variant type codes
// that the forms set on a box or a column (5 a double, 7 a date, 11 a Boolean ...).
namespace EditTextRules {

enum DataType {
    TypeEmpty = 0,
    TypeInteger = 2,
    TypeLong = 3,
    TypeSingle = 4,
    TypeDouble = 5,
    TypeCurrency = 6,
    TypeDate = 7,
    TypeString = 8,
    TypeBoolean = 11,
    TypeDecimal = 14,
    TypeByte = 17,
};

bool isNumberType(int dataType);
bool isWholeNumberType(int dataType);

// Chinese input methods often give full-width digits and signs; they count as the plain ones.
QString toHalfWidth(const QString& text);

// The plain text of a typed number, without its thousands separators; none when the trimmed
// text is no one number. A comma is taken only where it separates thousands in the whole part
// ("1,000.50", "12,345"): "100,5", "1,00", ",5" or "1,,000" are no number.
std::optional<QString> numberDigits(const QString& text);

// Strict reading of a typed number, as numberDigits reads it. *ok tells whether it was one.
double parseNumber(const QString& text, bool* ok);

// A typed number that a number box or cell takes: one number (as numberDigits reads it), whole
// for a whole-number type, no larger than an amount both backends keep exactly (Money::maxExact):
// a number beyond it would be stored wrapped or rounded; and within the box's domain: no more
// decimals than it has (or rounded once to them, where it rounds) and between its least and its
// most. The plain text to keep is put in *plain: the typed digits, or the rounded number.
bool acceptsNumber(const QString& text, int dataType, const NumberDomain& domain, QString* plain);
// Any number an amount can hold.
bool acceptsNumber(const QString& text, int dataType, QString* plain);
// Whether a text that reached a box or cell without being typed (from code, from a copy) is a
// number outside the domain's least and most. Its decimals are not looked at, and a text that is
// no number is not judged here.
bool liesOutside(const QString& text, const NumberDomain& domain);

// Lenient reading: the number at the start of the text, 0 when it starts with none.
double leadingNumber(const QString& text);

// A typed date (and time when withTime) in the usual spellings: 2024-3-5, 2024/03/05, 2024.3.5,
// 20240305, optionally followed by a time. Invalid when it is no real date.
QDateTime parseDate(const QString& text, bool withTime);

// The stored form of a date: yyyy-MM-dd, or yyyy-MM-dd HH:mm:ss with the time.
QString dateText(const QDateTime& value, bool withTime);

// A number in plain decimal text: no exponent, no trailing zeros.
QString plainNumber(double value);

// Shows a number through a display format of the forms ("###", "###.##", "##0.00", "#,##0.00"):
// '0' digits always show, '#' digits only when needed. The integer part keeps at least one digit
// so that zero and fractions stay readable. An empty format gives the plain decimal text.
QString formatNumber(double value, const QString& format);
// An amount through the same formats, rounded by Money: how a money cell shows its value.
QString formatNumber(Money value, const QString& format);

// Shows a date through a format written the forms' way ("yyyy-mm-dd", "yyyy-mm-dd hh:nn").
QString formatDate(const QDateTime& value, const QString& format);

// A cell's date in its stored form (dateText's, or the file database's "yyyy-MM-ddTHH:mm:ss") as
// the user reads dates: the installation's short date, and its time format when the time is not
// midnight. Any other text comes back unchanged.
QString shownDate(const QString& text);

// One choice of a list box.
struct ListItem
{
    QString caption;
    QString value;
};
// "永久;0|3个月;3": pairs of caption and value separated by "|"; an item without ";" is its own
// value. Empty items are skipped.
QList<ListItem> parseList(const QString& listText);

// A colour as the forms give it: a Windows colour value (red in the low byte, blue in the high
// byte). Negative values and system colours give an invalid QColor: the control keeps its own.
QColor oleColor(qint64 value);

// "name(3)" gives 3; a name that is no element of a control array gives -1.
int controlIndex(const QString& objectName);

}  // namespace EditTextRules
