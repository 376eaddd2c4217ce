#include "VehiclePlate.h"

#include <algorithm>
#include <iterator>

namespace VehiclePlate {

namespace {

// The blanks a plate is stored and compared without: what QChar::isSpace called white space when
// the list was written, spelled out so that the key in the code and the key in the SQL are made
// from one list and cannot come apart when either side's idea of white space changes.
constexpr char16_t Blanks[] = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D,  // tab, line feed, vertical tab, form feed, carriage return
    0x0020,                                  // the plain blank
    0x0085, 0x00A0, 0x1680,                  // next line, no-break space, ogham space
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A,
    0x2028, 0x2029, 0x202F, 0x205F,          // line and paragraph separators, narrow no-break, math
    0x3000,                                  // the full-width blank of Chinese input
};

// What a paste brings that nobody sees, and no plate holds: taken out of a typed plate before it is
// stored. The key of a stored plate leaves them as they are (a plate an earlier build stored with
// one is another plate), so the file database's SQL, which takes each character out with a call of
// its own nested in the next, stays within what its parser takes.
constexpr char16_t Marks[] = {
    0x200B, 0x200C, 0x200D,                  // zero-width space, non-joiner, joiner
    0x2060, 0xFEFF,                          // word joiner; byte-order mark, zero-width no-break space
    0x200E, 0x200F, 0x061C,                  // left-to-right, right-to-left and Arabic letter marks
    0x202A, 0x202B, 0x202C, 0x202D, 0x202E,  // direction embeddings and overrides, and their end
    0x2066, 0x2067, 0x2068, 0x2069,          // direction isolates, and their end
};

template <std::size_t N>
bool among(const char16_t (&list)[N], QChar c)
{
    return std::find(std::begin(list), std::end(list), c.unicode()) != std::end(list);
}

} // namespace

QString stored(const QString& typed)
{
    QString plate;
    plate.reserve(typed.size());
    for (const QChar c : typed) {
        if (!among(Blanks, c) && !among(Marks, c))
            plate.append(c);
    }
    return plate;
}

QString withoutMarks(const QString& typed)
{
    QString seen = typed;
    seen.removeIf([](QChar c) { return among(Marks, c); });
    return seen;
}

QString key(const QString& plate)
{
    // UTF-16 units one by one: every blank and a-z are of the basic plane, and a surrogate is
    // neither, so a character beyond it stands as it is.
    QString key;
    key.reserve(plate.size());
    for (const QChar c : plate) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            key.append(QChar(c.unicode() - 'a' + 'A'));
        else if (!among(Blanks, c))
            key.append(c);
    }
    return key;
}

QString typedKey(const QString& typed)
{
    return key(stored(typed));
}

bool tooLong(const QString& typed)
{
    const QString plate = stored(typed);
    if (plate.size() <= LongestStored)
        return false;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < plate.size(); ++i) {
        if (!(plate.at(i).isLowSurrogate() && i > 0 && plate.at(i - 1).isHighSurrogate()))
            ++characters;
    }
    return characters > LongestStored;
}

QString tooLongText()
{
    return QStringLiteral("车牌号不能超过%1个字符,请检查!").arg(LongestStored);
}

QString keyBlanks()
{
    QString blanks;
    for (const char16_t blank : Blanks)
        blanks.append(QChar(blank));
    return blanks;
}

} // namespace VehiclePlate
