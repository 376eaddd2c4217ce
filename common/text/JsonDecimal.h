#pragma once

#include <QMetaType>
#include <QString>

// A number of a settings text, held exactly as a decimal: a sign, up to 29 significant digits
// and up to 28 of them after the point (the range of the decimal type the settings were written
// for). QVariant::toString() of one gives its text.
class JsonDecimal
{
public:
    enum Status { Ok, NotANumber, OutOfRange };

    JsonDecimal() = default;

    // Reads an optional sign, digits with an optional point and fraction, and an optional
    // exponent ("-1.5e2" is -150). Digits past the 28th decimal place are rounded half to even.
    static JsonDecimal parse(const QString& text, Status* status);

    // Plain decimal notation without exponent or trailing zeros: "-150", "0.25", "0".
    QString toString() const;

    friend bool operator==(const JsonDecimal& a, const JsonDecimal& b)
    {
        return a.m_negative == b.m_negative && a.m_digits == b.m_digits && a.m_scale == b.m_scale;
    }

private:
    bool m_negative = false;
    QString m_digits = QStringLiteral("0");  // no leading zeros; no trailing zeros when m_scale > 0
    int m_scale = 0;                         // digits of m_digits after the point
};

Q_DECLARE_METATYPE(JsonDecimal)
