#pragma once

#include <QString>
#include <QVariant>

#include "JsonDecimal.h"
#include "JsonObject.h"

// Reads the hand-written objects that keep a text-message channel's settings: JSON widened with
// bare or single-quoted keys, single-quoted texts, optional commas, parentheses as blanks, and
// line and block comments. Reading never stops at a failure: the result keeps what was read up
// to it, and JsonErrors() says what went wrong.
//
// The result is a JsonObject or a QVariantList (held in the QVariant), or an invalid QVariant
// when the text holds neither. Values inside are texts (QString), numbers (JsonDecimal),
// Booleans, null (a null std::nullptr_t QVariant) or the empty value (an invalid QVariant, for a
// number the text ends in).
QVariant ReadJson(const QString& text);

// How many objects and lists may stand inside one another. A settings text needs one; a deeper
// one is refused ("Too deeply nested") rather than followed until the stack runs out.
constexpr int JsonMaxNesting = 64;

// The failure lines of the last ReadJson on this thread, each ending with CR LF; "Invalid JSON"
// alone when the text held no object or list; empty when the reading met no failure.
QString JsonErrors();

// The most characters the failure lines keep: the line that reaches it is cut there, and later
// lines are dropped (the reading itself goes on).
constexpr qsizetype JsonMaxFailureText = 64 * 1024;
