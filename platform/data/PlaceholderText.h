#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// A statement's text as both drivers are given it: every placeholder, ":name" or "?", becomes "?"
// and the values follow in the order of the placeholders, a name's value once for each place that
// names it. QSQLITE binds a repeated name natively while QPSQL turns each name into a position of
// its own, so a name never reaches either of them. Quoted texts and identifiers, PostgreSQL's
// dollar-quoted bodies and "::" casts are passed over; comments are dropped, since the drivers'
// own placeholder scans don't know them.
class PlaceholderText
{
public:
    using NamedValues = QList<QPair<QString, QVariant>>;  // names with or without their leading ':'

    // False, with *error set, when a placeholder has no value, a value by position is left over,
    // values come both by name and by position, or a text with placeholders holds a second
    // statement. A name bound but not in the text is passed over.
    static bool rewrite(const QString& sql, const NamedValues& named, const QVariantList& positional, QString* text,
                        QVariantList* values, QString* error);
    // A value's name without its leading ':'.
    static QStringView bareName(const QString& name)
    {
        return name.startsWith(QLatin1Char(':')) ? QStringView(name).mid(1) : QStringView(name);
    }

    // The end (one past it) of the quoted text or identifier, or the dollar-quoted body, that opens
    // at `from`, or -1 when none opens there. The schema's script splitter reads texts the same way.
    static qsizetype literalEnd(const QString& sql, qsizetype from);
    // The end of the comment ("--" to the line's end, "/* */") that opens at `from`, or -1.
    static qsizetype commentEnd(const QString& sql, qsizetype from);

    // Whether the columns of the statement's result may follow the columns of its tables: a '*'
    // at its outermost level, outside quotes and comments ("SELECT *", "t.*", "RETURNING *"; a
    // product there counts too). A '*' inside parentheses ("COUNT(*)", a derived table whose
    // columns the statement names) leaves the result's columns as written.
    static bool columnsFollowTables(const QString& sql);
};
