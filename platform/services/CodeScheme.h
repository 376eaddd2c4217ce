#pragma once

#include <QList>
#include <QString>

// Hierarchical codes (product categories, contact types): a code is its parent's code followed by
// its own part, and the scheme text gives the length of each level's part, one digit per level
// ("2333": codes of 2, 5, 8 and 11 characters). Characters of the scheme other than 1-9 are
// passed over. A code's characters are counted as its column counts them (ColumnText): a
// character outside the basic plane is one, never split. Every member takes the scheme as its
// last argument.
class CodeScheme
{
public:
    static QList<int> partLengths(const QString& scheme);

    // Levels that a code spans: the first level whose total length reaches the code's length;
    // one more than the scheme has for a code longer than its last level; 0 for the empty code.
    static int LevelCount(const QString& code, const QString& scheme);
    static int LevelOf(const QString& code, const QString& scheme) { return LevelCount(code, scheme); }

    // Total length of a code down to and including a level: 0 for level 0 or below, the whole
    // scheme's length for a level past its last.
    static int LevelLength(int level, const QString& scheme);
    static int LengthToLevel(int level, const QString& scheme) { return LevelLength(level, scheme); }

    // The code one level up; empty for a first-level code and for the empty code.
    static QString ParentCode(const QString& code, const QString& scheme);
    // The code's part down to and including a level: its ancestor's code at that level.
    static QString CodeToLevel(const QString& code, int level, const QString& scheme);

    // The level at which the code ends when its length is exactly the total length of a level, else 0.
    static int ValidLevel(const QString& code, const QString& scheme);
    static int IsValidCode(const QString& code, const QString& scheme) { return ValidLevel(code, scheme); }
};
