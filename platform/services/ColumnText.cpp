#include "ColumnText.h"

#include <QTextBoundaryFinder>

namespace ColumnText {

int length(QStringView text)
{
    int characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++characters) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return characters;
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

qsizetype fittingEnd(QStringView text, qsizetype from, qsizetype to, int room)
{
    if (from >= to)
        return from;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    finder.setPosition(from);
    qsizetype end = from;
    int used = 0;
    while (end < to) {
        qsizetype next = finder.toNextBoundary();
        if (next < 0 || next > to)
            next = to;
        used += length(text.sliced(end, next - end));
        if (used > room)
            break;
        end = next;
    }
    return end;
}

QString fitted(const QString& text, int length)
{
    if (length <= 0 || text.size() <= length || ColumnText::length(text) <= length)
        return text;
    return text.left(fittingEnd(text, 0, text.size(), length));
}

}  // namespace ColumnText
