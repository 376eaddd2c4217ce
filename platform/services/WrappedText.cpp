/*
 * Copies a text once, adding an invisible joiner where a hyphen would let a line end.
 */
#include "WrappedText.h"

namespace WrappedText {

QString keepWordsWhole(const QString& text)
{
    static const QChar joiner(0x2060);
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        shown.append(c);
        // A hyphen ending the text has no next character to read; in "--x" only the second gets a
        // joiner.
        if (c != QLatin1Char('-') || i + 1 >= text.size())
            continue;
        const char16_t next = text.at(i + 1).unicode();
        if ((next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z') || (next >= u'0' && next <= u'9'))
            shown.append(joiner);
    }
    return shown;
}

}  // namespace WrappedText
