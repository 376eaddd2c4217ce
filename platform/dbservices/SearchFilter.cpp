#include "SearchFilter.h"

#include "Dialect.h"

#include <QRegularExpression>

namespace {

// A column name as the code writes it: letters (Chinese ones too), digits and "_", optionally
// qualified by a table name or alias.
bool isPlainIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*(\\.[\\p{L}_][\\p{L}\\p{N}_]*)?$"));
    return re.match(name).hasMatch();
}

// The longest LIKE pattern, in bytes of UTF-8, that the file database's LIKE takes (its built-in
// limit; past it the statement fails). The server has none, but a search reads alike on both.
constexpr qsizetype maxLikePatternBytes = 50000;

}  // namespace

QString SearchFilter::containsPattern(const QString& text, QString* refusal)
{
    auto refuse = [refusal](const QString& why) {
        if (refusal)
            *refusal = why;
        return QString();
    };
    if (text.contains(QChar(0)))
        return refuse(QStringLiteral("查找的文字中含有空字符，无法查找"));
    const QString pattern = QLatin1Char('%') + Dialect::escapeLike(text) + QLatin1Char('%');
    // A UTF-8 character takes at most three bytes per UTF-16 unit: most patterns need no count.
    if (pattern.size() * 3 > maxLikePatternBytes && pattern.toUtf8().size() > maxLikePatternBytes)
        return refuse(QStringLiteral("查找的文字太长，无法查找"));
    if (refusal)
        refusal->clear();
    return pattern;
}

SearchFilter SearchFilter::forText(const Dialect& dialect, const QStringList& columns, const QString& text)
{
    SearchFilter filter;
    if (columns.isEmpty()) {
        filter.ok = false;
        return filter;
    }
    for (const QString& column : columns) {
        if (!isPlainIdentifier(column)) {
            filter.ok = false;
            return filter;
        }
    }
    if (text.isEmpty())
        return filter;
    const QString pattern = containsPattern(text);
    if (pattern.isEmpty()) {
        filter.ok = false;
        return filter;
    }
    QStringList parts;
    for (const QString& column : columns) {
        parts << dialect.toText(column) + QLatin1Char(' ') + dialect.caseInsensitiveLike() + QStringLiteral(" ?")
                     + dialect.likeEscape();
        filter.values << pattern;
    }
    filter.sql = QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return filter;
}
