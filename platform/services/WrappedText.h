#pragma once

#include <QString>

// Texts as a box or a label wraps them. The line breaking of Unicode lets a line end after any
// hyphen before a letter, so that a message naming an option of a tool ("--import-lists") could
// show "（--" at the end of one line and "import-lists）" at the start of the next, which nobody
// types back as one option.
namespace WrappedText {

// `text` with a word joiner (U+2060, shown as nothing) after each hyphen that a letter or a digit
// follows: a line breaks before such a word or after it, never inside it. For the shown text only:
// what a clerk is told, and what a log or a test reads back, stays the text as the program says it.
QString keepWordsWhole(const QString& text);

}  // namespace WrappedText
