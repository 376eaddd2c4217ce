/*
 * Finds the levels of a hierarchical code from lengths alone. partLengths reads the scheme,
 * LevelLength adds its parts up, and LevelCount compares the running total with the code's length;
 * ParentCode, CodeToLevel and ValidLevel build on these. Nothing is kept between calls.
 */
#include "CodeScheme.h"

#include "ColumnText.h"

QList<int> CodeScheme::partLengths(const QString& scheme)
{
    QList<int> lengths;
    for (const QChar c : scheme) {
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            lengths.append(c.unicode() - '0');
    }
    return lengths;
}

int CodeScheme::LevelLength(int level, const QString& scheme)
{
    const QList<int> lengths = partLengths(scheme);
    int total = 0;
    for (int i = 0; i < level && i < lengths.size(); ++i)
        total += lengths.at(i);
    return total;
}

int CodeScheme::LevelCount(const QString& code, const QString& scheme)
{
    if (code.isEmpty())
        return 0;
    const QList<int> lengths = partLengths(scheme);
    int total = 0;
    for (int i = 0; i < lengths.size(); ++i) {
        total += lengths.at(i);
        // With "2333", a code of 6 characters passes the totals 2 and 5 and stops at 8: level 3,
        // though its last part is incomplete.
        if (total >= ColumnText::length(code))
            return i + 1;
    }
    return int(lengths.size()) + 1;
}

QString CodeScheme::ParentCode(const QString& code, const QString& scheme)
{
    const int level = LevelCount(code, scheme);
    if (level <= 1)
        return QString();
    return CodeToLevel(code, level - 1, scheme);
}

QString CodeScheme::CodeToLevel(const QString& code, int level, const QString& scheme)
{
    const int length = LevelLength(level, scheme);
    qsizetype end = 0;
    // Steps over a whole surrogate pair as one character. A code shorter than the level comes back
    // whole.
    for (int counted = 0; end < code.size() && counted < length; ++counted)
        end += code.at(end).isHighSurrogate() && end + 1 < code.size() && code.at(end + 1).isLowSurrogate() ? 2 : 1;
    return code.left(end);
}

int CodeScheme::ValidLevel(const QString& code, const QString& scheme)
{
    const int level = LevelCount(code, scheme);
    if (level == 0 || level > partLengths(scheme).size())
        return 0;
    // With "2333", 5 characters give level 2, but 6 give 0, as level 3 needs 8.
    return LevelLength(level, scheme) == ColumnText::length(code) ? level : 0;
}
