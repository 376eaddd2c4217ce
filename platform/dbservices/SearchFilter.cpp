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

}  // namespace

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
    const QString pattern = QLatin1Char('%') + Dialect::escapeLike(text) + QLatin1Char('%');
    QStringList parts;
    for (const QString& column : columns) {
        parts << dialect.toText(column) + QLatin1Char(' ') + dialect.caseInsensitiveLike() + QStringLiteral(" ?")
                     + dialect.likeEscape();
        filter.values << pattern;
    }
    filter.sql = QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return filter;
}
