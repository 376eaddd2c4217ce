#include "SqlScript.h"

#include "PlaceholderText.h"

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

    // Quoted texts and dollar-quoted function bodies are read as the statement runner reads them,
    // so a ';' inside them never splits a statement; comments become a space.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        qsizetype end = PlaceholderText::commentEnd(text, i);
        if (end > i) {
            current += QLatin1Char(' ');
            i = end;
            continue;
        }
        end = PlaceholderText::literalEnd(text, i);
        if (end > i) {
            current += QStringView(text).mid(i, end - i);
            i = end;
            continue;
        }
        if (text.at(i) == QLatin1Char(';'))
            flush();
        else
            current += text.at(i);
        ++i;
    }
    flush();
    return statements;
}
