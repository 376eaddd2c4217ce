/*
 * Measures texts in code points or UTF-8 bytes and cuts them between the characters a reader sees.
 * fitted returns a text that fits as it is and otherwise cuts where fittingEnd says, which adds up
 * the pieces with length, so test and cut count alike.
 */
#include "ColumnText.h"

#include <QTextBoundaryFinder>

namespace ColumnText {

int length(QStringView text, Measure measure)
{
    int counted = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            counted += measure == Measure::Utf8Bytes ? 4 : 1;
        } else if (measure == Measure::Characters) {
            ++counted;
        } else {
            // A lone half of a pair goes out as the replacement character, of three bytes.
            counted += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    return counted;
}

int shownLength(QStringView text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    int characters = 0;
    while (finder.toNextBoundary() >= 0)
        ++characters;
    return characters;
}

qsizetype fittingEnd(QStringView text, qsizetype from, qsizetype to, int room, Measure measure)
{
    if (from >= to)
        return from;
    // The finder runs over the whole text, since a piece starting at from would hide what its
    // first character joins to.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    finder.setPosition(from);
    qsizetype end = from;
    int used = 0;
    while (end < to) {
        qsizetype next = finder.toNextBoundary();
        // When to lies inside a joined character, the part before it is counted as a piece of its
        // own.
        if (next < 0 || next > to)
            next = to;
        used += length(text.sliced(end, next - end), measure);
        // With room for 4 bytes, "汉字" takes 3, then 6, so the end stays after the first character.
        if (used > room)
            break;
        end = next;
    }
    return end;
}

QString fitted(const QString& text, int length, Measure measure)
{
    // Code points never outnumber UTF-16 units, so a small size settles it without a scan. Bytes
    // can outnumber them.
    if (length <= 0 || (measure == Measure::Characters && text.size() <= length) || ColumnText::length(text, measure) <= length)
        return text;
    return text.left(fittingEnd(text, 0, text.size(), length, measure));
}

QString limitText(int length, Measure measure)
{
    return measure == Measure::Utf8Bytes ? QStringLiteral("最多%1个字节，一个汉字占3个").arg(length)
                                         : QStringLiteral("最多%1个字符").arg(length);
}

}  // namespace ColumnText
