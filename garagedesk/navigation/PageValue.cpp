/*
 * Reads the attributes of one element as numbers, either strictly, where the whole text must be a
 * number, or leniently from the number at its start. The integer readers all pass through whole,
 * which rounds and checks the range before the narrowing cast. A missing attribute throws in
 * required, except in leadingLong and leadingInt, which test for it themselves and return 0.
 */
#include "PageValue.h"

#include "NavFailure.h"
#include "ValueConverter.h"
#include "XmlHelper.h"

#include <cmath>
#include <limits>

QVariant PageValue::required(const QString& name) const
{
    const QVariant value = m_page.ReadAttribute(m_path, name);
    if (value.isNull())
        navFail(QStringLiteral("%1 缺少属性 %2").arg(m_path, name));
    return value;
}

double PageValue::number(const QVariant& value, const QString& name)
{
    const QString text = value.toString();
    if (const std::optional<double> plain = ValueConverter::plainDecimal(QStringView(text).trimmed()))
        return *plain;
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n))
        navFail(QStringLiteral("属性 %1 的值“%2”不是数字").arg(name, value.toString()));
    return n;
}

double PageValue::number(const QString& name) const
{
    return number(required(name), name);
}

double PageValue::leading(const QString& text)
{
    return ValueConverter::leadingNumber(text);
}

double PageValue::leadingNumber(const QString& name) const
{
    return leading(required(name).toString());
}

qint64 PageValue::whole(double value, qint64 low, qint64 high, const QString& name)
{
    const double rounded = std::nearbyint(value);  // the default rounding takes halves to even
    // Checked after rounding: for 16 bits 32767.4 passes as 32767, while 32767.5 becomes 32768 and
    // throws. NaN would slip through both comparisons, hence the isfinite test.
    if (!std::isfinite(rounded) || rounded < double(low) || rounded > double(high))
        navFail(QStringLiteral("属性 %1 的值超出范围").arg(name));
    return qint64(rounded);
}

qint32 PageValue::leadingLong(const QString& name) const
{
    const QVariant value = m_page.ReadAttribute(m_path, name);
    if (value.isNull())
        return 0;
    // A text such as "12.5pt" is read as 12.5 and gives 12, the even neighbour.
    return qint32(whole(leading(value.toString()), std::numeric_limits<qint32>::min(),
                        std::numeric_limits<qint32>::max(), name));
}

qint16 PageValue::leadingInt(const QString& name) const
{
    const QVariant value = m_page.ReadAttribute(m_path, name);
    if (value.isNull())
        return 0;
    return qint16(whole(leading(value.toString()), std::numeric_limits<qint16>::min(),
                        std::numeric_limits<qint16>::max(), name));
}

qint32 PageValue::wholeLong(const QString& name) const
{
    return qint32(whole(number(name), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), name));
}

qint16 PageValue::wholeInt(const QString& name) const
{
    return qint16(whole(number(name), std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(), name));
}
