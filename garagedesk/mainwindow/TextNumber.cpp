/*
 * Turns row, option and event values into numbers and takes tab keys apart. of() does the reading,
 * int32Of() rounds and clamps its result, and pageOfKey() goes through int32Of(). Text without a
 * leading number ends as 0, not as an error.
 */
#include "TextNumber.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

double TextNumber::of(const QVariant& value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
        return value.toDouble();
    case QMetaType::Bool:
        // True counts as -1, not 1.
        return value.toBool() ? -1 : 0;
    default:
        break;
    }
    // " 12.5kg" gives 12.5, "-.5" gives -0.5, and "1e3" gives 1 because exponents are not read.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch match = leading.match(value.toString());
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

int TextNumber::int32Of(const QVariant& value)
{
    const double number = std::round(of(value));
    // Clamped before the cast, since converting an out-of-range double to int is undefined.
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(number);
}

QString TextNumber::text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

int TextNumber::pageOfKey(const QString& key)
{
    // "A-B-12" gives page 12 here and menu code "A" below.
    const qsizetype dash = key.lastIndexOf(QLatin1Char('-'));
    return int32Of(dash < 0 ? key : key.mid(dash + 1));
}

QString TextNumber::menuCodeOfKey(const QString& key)
{
    const qsizetype dash = key.indexOf(QLatin1Char('-'));
    return dash < 0 ? key : key.left(dash);
}
