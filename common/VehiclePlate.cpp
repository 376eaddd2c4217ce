#include "VehiclePlate.h"

namespace VehiclePlate {

QString stored(const QString& typed)
{
    QString plate;
    plate.reserve(typed.size());
    for (const QChar c : typed) {
        if (!c.isSpace())
            plate.append(c);
    }
    return plate;
}

QString key(const QString& typed)
{
    QString plate = stored(typed);
    // Only ASCII letters: the file database's upper() knows no others.
    for (QChar& c : plate) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return plate;
}

QString keyExpression(const QString& column)
{
    // Rows written by other programs or before plates were stored without blanks may hold plain
    // or full-width blanks.
    return QStringLiteral("upper(replace(replace(%1,' ',''),'\u3000',''))").arg(column);
}

} // namespace VehiclePlate
