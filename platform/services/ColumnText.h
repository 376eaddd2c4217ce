#pragma once

#include <QString>
#include <QStringView>

// Texts measured and cut as a text column keeps them. A column counts characters, not the two
// halves of a character outside the basic plane (an emoji, 𠮷): PostgreSQL's varchar(n) counts
// code points, and SQLite, which keeps any length, is held to the same count by the code that
// tests its texts. A cut never leaves half of a pair, nor a letter without its marks or an emoji
// without the rest of what joins it: it falls between the characters a reader sees.
namespace ColumnText {

// The characters a column counts in the text: its code points.
int length(QStringView text);
// The characters a reader sees in the text: letters with their marks, joined emoji as one.
int shownLength(QStringView text);

// Where the part of `text` from `from` ends that adds at most `room` characters of a column: at
// `to`, or short of it between two characters a reader sees, as the whole text shows them (a mark
// inserted after a letter belongs to that letter); `from` when not even the first of them fits.
qsizetype fittingEnd(QStringView text, qsizetype from, qsizetype to, int room);
// The text cut to at most `length` characters of a column; whole when it fits or `length` <= 0.
QString fitted(const QString& text, int length);

}  // namespace ColumnText
