/*
 * Encodes the text and hashes the bytes; without a GB18030 encoder it uses UTF-8, which gives
 * non-ASCII texts other digests.
 */
#include "Md5Hex.h"

#include <QCryptographicHash>
#include <QStringEncoder>

QString Md5Hex(const QString& text)
{
    QStringEncoder gb18030("GB18030");
    const QByteArray bytes = gb18030.isValid() ? QByteArray(gb18030.encode(text)) : text.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}
