#pragma once

#include <QByteArray>
#include <QString>

// Files that the older installations wrote in the local code page (INI files, XML declared as
// gb2312) are read as GB18030, a superset of that code page; everything we write is UTF-8.
class LegacyText
{
public:
    static bool isUtf8(const QByteArray& bytes);
    // UTF-8 (a leading byte-order mark dropped) when the bytes are valid UTF-8, else GB18030.
    static QString decode(const QByteArray& bytes);
    static QString decodeGb18030(const QByteArray& bytes);
};
