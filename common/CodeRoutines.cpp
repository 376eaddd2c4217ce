#include "CodeRoutines.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// The character one code higher in the system's code page (GB18030 for Chinese characters);
// where that gives no single character, the next Unicode character.
QString nextCharacter(const QString& c)
{
    if (c.size() == 1 && c.at(0).unicode() < 0x80)
        return QString(QChar(c.at(0).unicode() + 1));
    QStringEncoder encode("GB18030");
    QByteArray bytes = encode(c);
    if (!encode.hasError() && bytes.size() == 2) {
        quint16 code = quint16((quint8(bytes.at(0)) << 8) | quint8(bytes.at(1)));
        ++code;
        bytes = QByteArray();
        bytes.append(char(code >> 8));
        bytes.append(char(code & 0xFF));
        QStringDecoder decode("GB18030");
        const QString next = decode(bytes);
        if (!decode.hasError() && next.size() == 1 && next.at(0) != QChar::ReplacementCharacter)
            return next;
    }
    const char32_t ucs = c.at(0).isHighSurrogate() && c.size() > 1 ? QChar::surrogateToUcs4(c.at(0), c.at(1))
                                                                   : char32_t(c.at(0).unicode());
    const char32_t next = ucs + 1;
    return QString::fromUcs4(&next, 1);
}

// False when the carry runs out of the first character (the caller drops it).
bool countOn(QString& code, qsizetype end)
{
    if (end <= 0)
        return false;
    // A surrogate pair is one character.
    qsizetype start = end - 1;
    if (start > 0 && code.at(start).isLowSurrogate() && code.at(start - 1).isHighSurrogate())
        --start;
    const QString last = code.mid(start, end - start);
    if (last == QLatin1String("9") || last == QLatin1String("Z") || last == QLatin1String("z")) {
        code.replace(start, 1, last == QLatin1String("9") ? QStringLiteral("0")
                               : last == QLatin1String("Z") ? QStringLiteral("A")
                                                            : QStringLiteral("a"));
        return countOn(code, start);
    }
    code.replace(start, end - start, nextCharacter(last));
    return true;
}

}  // namespace

QString NextCode(const QString& code)
{
    // A carry out of the first character is dropped: the code keeps its length ("999" → "000").
    QString next = code;
    countOn(next, next.size());
    return next;
}

qint32 PeriodBack(qint32 period, qint32 months)
{
    for (qint32 i = 0; i < months; ++i)
        period -= (period % 100 == 1) ? 89 : 1;
    return period;
}
