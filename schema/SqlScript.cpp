#include "SqlScript.h"

namespace {

// The dollar-quote tag that starts at i ("$$" or "$body$"), or empty when none starts there.
QString dollarTagAt(const QString& text, qsizetype i)
{
    if (text.at(i) != QLatin1Char('$'))
        return {};
    qsizetype j = i + 1;
    while (j < text.size() && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('_')))
        ++j;
    if (j < text.size() && text.at(j) == QLatin1Char('$')) {
        const QString tag = text.mid(i, j - i + 1);
        // "$1" is a parameter, not a tag.
        if (tag.size() > 2 && tag.at(1).isDigit())
            return {};
        return tag;
    }
    return {};
}

} // namespace

QStringList SqlScript::split(const QString& text)
{
    QStringList statements;
    QString current;
    auto flush = [&]() {
        const QString statement = current.trimmed();
        if (!statement.isEmpty())
            statements << statement;
        current.clear();
    };

    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside the text is part of it; the loop simply runs through it.
            qsizetype j = i + 1;
            while (j < n && text.at(j) != c)
                ++j;
            current += text.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('$')) {
            const QString tag = dollarTagAt(text, i);
            if (!tag.isEmpty()) {
                const qsizetype end = text.indexOf(tag, i + tag.size());
                const qsizetype stop = end < 0 ? n : end + tag.size();
                current += text.mid(i, stop - i);
                i = stop;
                continue;
            }
        }
        if (c == QLatin1Char(';')) {
            flush();
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    flush();
    return statements;
}
