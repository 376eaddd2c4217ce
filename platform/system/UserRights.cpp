/*
 * Converts between a set of right numbers and its comma-separated text; parsing what format()
 * wrote gives the same set back for positive numbers.
 */
#include "UserRights.h"

#include <QStringList>

#include <algorithm>

QSet<int> UserRights::parse(const QString& text)
{
    QSet<int> rights;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok && n > 0)
            rights.insert(n);
    }
    return rights;
}

QString UserRights::format(const QSet<int>& rights)
{
    // QSet has no fixed order; sorting makes equal sets give equal texts.
    QList<int> sorted(rights.begin(), rights.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList parts;
    for (int n : sorted)
        parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

QSet<int> UserRights::all()
{
    return {Open, Add, Print, Check, UnCheck, SeeAmount, Delete, Edit};
}
