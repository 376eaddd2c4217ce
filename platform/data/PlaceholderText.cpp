#include "PlaceholderText.h"

#include <algorithm>

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// PostgreSQL lets '$' continue an identifier, so "a$b$" opens no quote.
bool continuesIdentifier(const QString& sql, qsizetype i)
{
    return i > 0 && (isNameChar(sql.at(i - 1)) || sql.at(i - 1) == QLatin1Char('$'));
}

// The end (one past the closing quote) of the quoted text or identifier that opens at `from`. A
// doubled quote stays inside; in PostgreSQL's E'…' texts a backslash escapes the next character.
qsizetype quotedEnd(const QString& sql, qsizetype from)
{
    const QChar quote = sql.at(from);
    const bool backslashes = quote == QLatin1Char('\'') && from > 0 && sql.at(from - 1).toLower() == QLatin1Char('e')
                             && !continuesIdentifier(sql, from - 1);
    const qsizetype n = sql.size();
    for (qsizetype i = from + 1; i < n; ++i) {
        if (backslashes && sql.at(i) == QLatin1Char('\\'))
            ++i;
        else if (sql.at(i) == quote && (i + 1 >= n || sql.at(i + 1) != quote))
            return i + 1;
        else if (sql.at(i) == quote)
            ++i;
    }
    return n;
}

// The end of a dollar-quoted body ($$…$$ or $tag$…$tag$) that opens at `from`, or -1 when no such
// quote opens there.
qsizetype dollarQuotedEnd(const QString& sql, qsizetype from)
{
    if (continuesIdentifier(sql, from))
        return -1;
    qsizetype i = from + 1;
    while (i < sql.size() && (sql.at(i).isLetter() || sql.at(i) == QLatin1Char('_') || (i > from + 1 && sql.at(i).isDigit())))
        ++i;
    if (i >= sql.size() || sql.at(i) != QLatin1Char('$'))
        return -1;
    const QStringView tag = QStringView(sql).mid(from, i - from + 1);
    const qsizetype close = sql.indexOf(tag, i + 1);
    return close < 0 ? sql.size() : close + tag.size();
}

} // namespace

qsizetype PlaceholderText::literalEnd(const QString& sql, qsizetype from)
{
    const QChar c = sql.at(from);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
        return quotedEnd(sql, from);
    if (c == QLatin1Char('$'))
        return dollarQuotedEnd(sql, from);
    return -1;
}

qsizetype PlaceholderText::commentEnd(const QString& sql, qsizetype from)
{
    if (from + 1 >= sql.size())
        return -1;
    if (sql.at(from) == QLatin1Char('-') && sql.at(from + 1) == QLatin1Char('-')) {
        const qsizetype eol = sql.indexOf(QLatin1Char('\n'), from);
        return eol < 0 ? sql.size() : eol;
    }
    if (sql.at(from) == QLatin1Char('/') && sql.at(from + 1) == QLatin1Char('*')) {
        const qsizetype close = sql.indexOf(QLatin1String("*/"), from + 2);
        return close < 0 ? sql.size() : close + 2;
    }
    return -1;
}


bool PlaceholderText::columnsFollowTables(const QString& sql)
{
    if (!sql.contains(QLatin1Char('*')))
        return false;
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        qsizetype end = literalEnd(sql, i);
        if (end < 0)
            end = commentEnd(sql, i);
        if (end > i) {
            i = end;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            depth = qMax(0, depth - 1);
        else if (c == QLatin1Char('*') && depth == 0)
            return true;
        ++i;
    }
    return false;
}

bool PlaceholderText::rewrite(const QString& sql, const NamedValues& named, const QVariantList& positional, QString* text,
                              QVariantList* values, QString* error)
{
    values->clear();
    if (!named.isEmpty() && !positional.isEmpty()) {
        *error = QStringLiteral("values by name and by position cannot be mixed in one statement");
        return false;
    }
    // Only these characters can open a quote, a comment, a placeholder or a second statement; a run
    // of the others is copied as it stands.
    auto mayMatter = [](QChar c) {
        switch (c.unicode()) {
        case u'\'': case u'"': case u'$': case u'-': case u'/': case u':': case u'?': case u';':
            return true;
        default:
            return false;
        }
    };
    values->reserve(named.size());
    QString out;                 // made at the first change: most texts name no value and hold no comment
    bool placeholders = false;
    bool ended = false;          // a ';' closed the first statement
    bool secondStatement = false;
    qsizetype nextPositional = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    qsizetype copyFrom = 0;      // the start of the text not yet in `out`, which stands as written
    while (i < n) {
        const QChar c = sql.at(i);
        if (!ended && !mayMatter(c)) {
            ++i;
            continue;
        }
        if (ended && !c.isSpace() && c != QLatin1Char(';') && commentEnd(sql, i) < 0)
            secondStatement = true;
        if (c == QLatin1Char(';'))
            ended = true;
        // A '?' opens neither a quote nor a comment: counted before those are looked for, as an
        // insert holds one for every column.
        if (c == QLatin1Char('?')) {
            if (nextPositional >= positional.size()) {
                *error = QStringLiteral("no value for placeholder %1 (\"?\")").arg(nextPositional + 1);
                return false;
            }
            // The values by position are handed on as one list once they are all counted.
            ++nextPositional;
            placeholders = true;
            ++i;
            continue;
        }
        qsizetype end = literalEnd(sql, i);
        if (end > i) {
            i = end;
            continue;
        }
        if ((end = commentEnd(sql, i)) > i) {
            if (out.isEmpty())
                out.reserve(n);
            out += QStringView(sql).mid(copyFrom, i - copyFrom);
            out += QLatin1Char(' ');
            i = copyFrom = end;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
            i += 2;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1)) && !continuesIdentifier(sql, i)) {
            qsizetype nameEnd = i + 1;
            while (nameEnd < n && isNameChar(sql.at(nameEnd)))
                ++nameEnd;
            const QStringView name = QStringView(sql).mid(i + 1, nameEnd - i - 1);
            const auto found = std::find_if(named.cbegin(), named.cend(), [&](const auto& pair) {
                return bareName(pair.first) == name;
            });
            if (found == named.cend()) {
                *error = QStringLiteral("no value for the placeholder :%1").arg(name);
                return false;
            }
            values->append(found->second);
            if (out.isEmpty())
                out.reserve(n);
            out += QStringView(sql).mid(copyFrom, i - copyFrom);
            out += QLatin1Char('?');
            placeholders = true;
            i = copyFrom = nameEnd;
            continue;
        }
        ++i;
    }
    if (nextPositional < positional.size()) {
        *error = QStringLiteral("%1 values for %2 placeholders (\"?\")").arg(positional.size()).arg(nextPositional);
        return false;
    }
    // QPSQL prepares with a PREPARE statement of its own, which would run whatever follows the first
    // statement then and there; QSQLITE refuses such a text. Neither runs it with the values.
    if (placeholders && secondStatement) {
        *error = QStringLiteral("a statement with values must be the only one in its text");
        return false;
    }
    if (!positional.isEmpty())
        *values = positional;
    if (placeholders && copyFrom > 0) {
        out += QStringView(sql).mid(copyFrom, n - copyFrom);
        *text = std::move(out);
    } else {
        *text = sql;
    }
    return true;
}
