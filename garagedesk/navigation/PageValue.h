#pragma once

#include <QString>
#include <QVariant>

class XmlHelper;

// The attributes of one element of a pilot page, read the way the page format defines them.
// A required attribute that is missing, or a value that is no number where one is needed, throws
// NavFailure naming the attribute.
class PageValue
{
public:
    PageValue(const XmlHelper& page, const QString& path) : m_page(page), m_path(path) {}

    // The whole text as a number; required.
    double number(const QString& name) const;
    static double number(const QVariant& value, const QString& name);
    // The number at the start of the text (0 when there is none); required.
    double leadingNumber(const QString& name) const;
    // The number at the start of the text as a 32-bit or 16-bit whole number; 0 when missing.
    qint32 leadingLong(const QString& name) const;
    qint16 leadingInt(const QString& name) const;
    // The text as a 32-bit or 16-bit whole number, halves rounded to even; required.
    qint32 wholeLong(const QString& name) const;
    qint16 wholeInt(const QString& name) const;

    // The number at the start of a text: digits with an optional sign and decimal part; 0 when
    // the text does not begin with one.
    static double leading(const QString& text);

private:
    QVariant required(const QString& name) const;
    static qint64 whole(double value, qint64 low, qint64 high, const QString& name);

    const XmlHelper& m_page;
    QString m_path;
};
