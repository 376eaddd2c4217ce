#include "IsoDateText.h"

namespace {

bool readDigits(const QString& s, int from, int count, int* out)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    *out = v;
    return true;
}

} // namespace

bool IsoDateText::split(const QString& s, Parts* p)
{
    *p = Parts();
    if (s.size() < 10 || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-') || !readDigits(s, 0, 4, &p->year)
        || !readDigits(s, 5, 2, &p->month) || !readDigits(s, 8, 2, &p->day))
        return false;
    if (s.size() == 10)
        return true;
    if (s.size() < 19 || (s.at(10) != QLatin1Char(' ') && s.at(10) != QLatin1Char('T')) || s.at(13) != QLatin1Char(':')
        || s.at(16) != QLatin1Char(':') || !readDigits(s, 11, 2, &p->hour) || !readDigits(s, 14, 2, &p->minute)
        || !readDigits(s, 17, 2, &p->second))
        return false;
    if (s.size() == 19)
        return true;
    if (s.at(19) != QLatin1Char('.') || s.size() == 20)
        return false;
    const int n = qMin<int>(3, int(s.size()) - 20);
    if (!readDigits(s, 20, n, &p->msec))
        return false;
    for (int i = n; i < 3; ++i)
        p->msec *= 10;
    return true;
}

QDateTime IsoDateText::parse(const QString& text)
{
    Parts p;
    if (!split(text, &p))
        return QDateTime();
    const QDate date(p.year, p.month, p.day);
    const QTime time(p.hour, p.minute, p.second, p.msec);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}
