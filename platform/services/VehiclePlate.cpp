#include "VehiclePlate.h"

#include <algorithm>
#include <iterator>

#include <QStringList>

namespace VehiclePlate {

namespace {

// The blanks a plate is stored without: what QChar::isSpace called white space when the list was
// written, spelled out so that the key in the code and the key in the SQL (keyExpression) are made
// from one list and cannot come apart when either side's idea of white space changes.
constexpr char16_t Blanks[] = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D,  // tab, line feed, vertical tab, form feed, carriage return
    0x0020,                                  // the plain blank
    0x0085, 0x00A0, 0x1680,                  // next line, no-break space, ogham space
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A,
    0x2028, 0x2029, 0x202F, 0x205F,          // line and paragraph separators, narrow no-break, math
    0x3000,                                  // the full-width blank of Chinese input
};

bool isBlank(QChar c)
{
    return std::find(std::begin(Blanks), std::end(Blanks), c.unicode()) != std::end(Blanks);
}

const QString Lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString Upper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// The characters of a plate that key() reads one by one; the rest is compared as it stands. A plate
// is a handful of characters: twenty leave room for any with its blanks.
constexpr qsizetype KeyLength = 20;

} // namespace

QString stored(const QString& typed)
{
    QString plate;
    plate.reserve(typed.size());
    for (const QChar c : typed) {
        if (!isBlank(c))
            plate.append(c);
    }
    return plate;
}

QString key(const QString& typed)
{
    // By characters as the databases count them (a character beyond the basic plane is one, where
    // it is two in a QString): keyExpression reads the same positions.
    QString plate;
    plate.reserve(typed.size());
    qsizetype position = 0;
    for (qsizetype i = 0; i < typed.size(); ++i, ++position) {
        const QChar c = typed.at(i);
        if (c.isHighSurrogate() && i + 1 < typed.size() && typed.at(i + 1).isLowSurrogate()) {
            plate.append(c).append(typed.at(++i));
            continue;
        }
        if (position >= KeyLength)
            plate.append(c);
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            plate.append(QChar(c.unicode() - 'a' + 'A'));
        else if (!isBlank(c))
            plate.append(c);
    }
    return plate;
}

QString keyExpression(const QString& column)
{
    // Each of the first KeyLength characters on its own, the rest as it stands, in functions both
    // backends have and read alike, none of them by a locale (upper() is the server's locale's, and
    // folds full-width letters too): a letter a-z is found by its position in Lower (the text up to
    // it, the letter made '#', without the letters after it) and given as the letter of Upper there,
    // or as nothing; trim() leaves of the character what is neither a blank nor a-z. The expression
    // is flat on purpose: the file database's parser before 3.46 takes no more than about thirty
    // nested calls in a statement (one nested replace() per character to change would be over fifty),
    // and the server keeps an index's expression in one row of its catalogue (a few kilobytes).
    // The blanks go into the literal as they are: neither backend has a spelling of a character by
    // its code that the other reads alike, and none of them ends a quoted text for the statement
    // layer or the schema's script splitter.
    QString blanks;
    for (const char16_t blank : Blanks)
        blanks.append(QChar(blank));
    const QString lower = QLatin1Char('\'') + Lower + QLatin1Char('\'');
    const QString removed = QLatin1Char('\'') + blanks + Lower + QLatin1Char('\'');
    QStringList parts;
    for (qsizetype i = 1; i <= KeyLength; ++i) {
        const QString character = QStringLiteral("substr(%1,%2,1)").arg(column).arg(i);
        parts << QStringLiteral("substr('%1',length(rtrim(replace(%2,%3,'#'),%2)),1)").arg(Upper, lower, character)
                     + QStringLiteral("||trim(%1,%2)").arg(character, removed);
    }
    parts << QStringLiteral("substr(%1,%2)").arg(column).arg(KeyLength + 1);
    return QLatin1Char('(') + parts.join(QStringLiteral("||")) + QLatin1Char(')');
}

} // namespace VehiclePlate
