#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Dialect;

// A condition for a list query built from the text typed into a search box: sql holds "?"
// placeholders only, values the texts to bind to them in order. An empty sql with ok true matches
// every row (nothing was typed); ok false means the filter was refused and must not be used.
struct SearchFilter
{
    QString sql;
    QVariantList values;
    bool ok = true;

    bool isEmpty() const { return sql.isEmpty(); }

    // The typed text in any of the given columns, as the database's case-blind LIKE (ASCII letters
    // only on the file database), with every pattern character the user typed taken literally.
    // The columns are identifiers written in the code; anything else is refused (ok false), and
    // so is a text that containsPattern() refuses.
    static SearchFilter forText(const Dialect& dialect, const QStringList& columns, const QString& text);

    // The LIKE pattern that finds the typed text anywhere in a value: "%", the text with "%", "_"
    // and the escape character escaped, "%". Empty, with the reason in *refusal, for a text that
    // no backend could search for as typed: one holding a NUL (the server keeps none in a text,
    // the file database's LIKE takes it for the pattern's end) or one whose pattern is longer than
    // the file database's LIKE takes (50 000 bytes).
    static QString containsPattern(const QString& text, QString* refusal = nullptr);
};
