#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// The date texts the file database keeps: "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" and
// "yyyy-MM-ddTHH:mm:ss[.zzz]", read without the cost of a general date parser.
class IsoDateText
{
public:
    struct Parts
    {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    };
    static bool split(const QString& text, Parts* parts);  // false when the text has none of the forms
    static bool split(QByteArrayView text, Parts* parts);  // the same forms in single bytes
    static QDateTime toDateTime(const Parts& parts);       // local time; invalid for a day or time that does not exist
    static QDateTime parse(const QString& text);           // invalid QDateTime when it has none of the forms
};
