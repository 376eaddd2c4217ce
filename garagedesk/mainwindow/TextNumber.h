#pragma once

#include <QString>
#include <QVariant>

// How the hosts read numbers out of texts that come from rows, options and events: leading blanks
// skipped, then the longest leading decimal number (sign and fraction allowed); no number is 0.
class TextNumber
{
public:
    static double of(const QVariant& value);
    // The number rounded to the nearest whole number, clamped to 32 bits.
    static int int32Of(const QVariant& value);
    // A row value as text: Null is the empty text.
    static QString text(const QVariant& value);

    // Tab keys of the main window are "<menu code>-<page number>": the number behind the last
    // "-" (the whole key when there is none) and the text before the first one.
    static int pageOfKey(const QString& key);
    static QString menuCodeOfKey(const QString& key);
};
