#pragma once

#include <QString>
#include <QStringView>

// Texts measured and cut as a text column keeps them. A column counts characters, not the two
// halves of a character outside the basic plane (an emoji, 𠮷): PostgreSQL's varchar(n) counts
// code points, and SQLite, which keeps any length, is held to the same count by the code that
// tests its texts. A cut never leaves half of a pair, nor a letter without its marks or an emoji
// without the rest of what joins it: it falls between the characters a reader sees. A server
// database in SQL_ASCII (older shops' servers) counts the bytes it is given instead, the UTF-8 of
// the text: there a column's length is measured in them.
namespace ColumnText {

// What a column counts of a text: its characters, or the bytes of its UTF-8.
enum class Measure { Characters, Utf8Bytes };

// The characters a column counts in the text: its code points (or its UTF-8 bytes).
int length(QStringView text, Measure measure = Measure::Characters);
// The characters a reader sees in the text: letters with their marks, joined emoji as one.
int shownLength(QStringView text);

// Where the part of `text` from `from` ends that adds at most `room` characters of a column: at
// `to`, or short of it between two characters a reader sees, as the whole text shows them (a mark
// inserted after a letter belongs to that letter); `from` when not even the first of them fits.
qsizetype fittingEnd(QStringView text, qsizetype from, qsizetype to, int room,
                     Measure measure = Measure::Characters);
// The text cut to at most `length` characters of a column; whole when it fits or `length` <= 0.
QString fitted(const QString& text, int length, Measure measure = Measure::Characters);
// The clerk's words for a column's length: "最多200个字符", or in bytes with what a Chinese
// character takes of them.
QString limitText(int length, Measure measure);

}  // namespace ColumnText
