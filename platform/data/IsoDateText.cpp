/*
 * Reads fixed-position date texts into their numbers, and those into a QDateTime. Both split
 * overloads wrap the caller's characters in a small indexable view, so one template, splitText,
 * serves UTF-16 and byte text without converting either; parse chains split and toDateTime.
 */
#include "IsoDateText.h"

namespace {

template <typename Text>
bool readDigits(const Text& s, int from, int count, int* out)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const auto c = s[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + int(c - '0');
    }
    *out = v;
    return true;
}

// s[i] gives a character code (QChar's or a byte's) for every i below n.
template <typename Text>
bool splitText(const Text& s, qsizetype n, IsoDateText::Parts* p)
{
    *p = IsoDateText::Parts();
    // The length test comes first because it keeps the indexing after it inside the text. On
    // failure p may hold the fields already read.
    if (n < 10 || s[4] != '-' || s[7] != '-' || !readDigits(s, 0, 4, &p->year) || !readDigits(s, 5, 2, &p->month)
        || !readDigits(s, 8, 2, &p->day))
        return false;
    if (n == 10)
        return true;
    if (n < 19 || (s[10] != ' ' && s[10] != 'T') || s[13] != ':' || s[16] != ':' || !readDigits(s, 11, 2, &p->hour)
        || !readDigits(s, 14, 2, &p->minute) || !readDigits(s, 17, 2, &p->second))
        return false;
    if (n == 19)
        return true;
    if (s[19] != '.' || n == 20)
        return false;
    // The fraction is scaled to milliseconds: for ".5" one digit is read, and the loop below turns
    // 5 into 50, then 500.
    const int digits = int(qMin<qsizetype>(3, n - 20));
    if (!readDigits(s, 20, digits, &p->msec))
        return false;
    for (int i = digits; i < 3; ++i)
        p->msec *= 10;
    return true;
}

struct Utf16
{
    const char16_t* chars;
    char16_t operator[](int i) const { return chars[i]; }
};

struct Bytes
{
    const char* chars;
    char operator[](int i) const { return chars[i]; }
};

} // namespace

bool IsoDateText::split(const QString& s, Parts* p)
{
    return splitText(Utf16{reinterpret_cast<const char16_t*>(s.utf16())}, s.size(), p);
}

bool IsoDateText::split(QByteArrayView s, Parts* p)
{
    return splitText(Bytes{s.data()}, s.size(), p);
}

QDateTime IsoDateText::toDateTime(const Parts& p)
{
    // split checks only digits and separators, so 2023-02-30 gets this far and is turned away by
    // isValid().
    const QDate date(p.year, p.month, p.day);
    const QTime time(p.hour, p.minute, p.second, p.msec);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

QDateTime IsoDateText::parse(const QString& text)
{
    Parts p;
    if (!split(text, &p))
        return QDateTime();
    return toDateTime(p);
}
