#include "Scrambler.h"

#include "AppSettings.h"
#include "SystemObject.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

const QByteArray kPrefix = QByteArrayLiteral("gd1:");
constexpr int kSaltSize = 12;
constexpr int kTagSize = 8;

QByteArray keyStream(const QString& key, const QByteArray& salt, qsizetype size)
{
    QByteArray stream;
    quint32 block = 0;
    while (stream.size() < size) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(key.toUtf8());
        hash.addData(salt);
        hash.addData(QByteArray::number(block++));
        stream += hash.result();
    }
    return stream.left(size);
}

QByteArray tagOf(const QString& key, const QByteArray& salt, const QByteArray& plain)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayLiteral("tag"));
    hash.addData(key.toUtf8());
    hash.addData(salt);
    hash.addData(plain);
    return hash.result().left(kTagSize);
}

QByteArray xorWith(QByteArray data, const QByteArray& stream)
{
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(data.at(i) ^ stream.at(i));
    return data;
}

} // namespace

QString Scrambler::Scramble(const QString& text, const QString& key) const
{
    QByteArray salt(kSaltSize, '\0');
    for (char& c : salt)
        c = char(QRandomGenerator::system()->bounded(256));
    const QByteArray plain = text.toUtf8();
    const QByteArray body = salt + tagOf(key, salt, plain) + xorWith(plain, keyStream(key, salt, plain.size()));
    return QString::fromLatin1(kPrefix + body.toBase64());
}

QString Scrambler::Unscramble(const QString& scrambled, const QString& key) const
{
    const QByteArray raw = scrambled.toLatin1();
    if (!raw.startsWith(kPrefix))
        return QString();
    const auto decoded = QByteArray::fromBase64Encoding(raw.mid(kPrefix.size()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kSaltSize + kTagSize)
        return QString();
    const QByteArray& bytes = decoded.decoded;
    const QByteArray salt = bytes.left(kSaltSize);
    const QByteArray tag = bytes.mid(kSaltSize, kTagSize);
    const QByteArray cipher = bytes.mid(kSaltSize + kTagSize);
    const QByteArray plain = xorWith(cipher, keyStream(key, salt, cipher.size()));
    if (tagOf(key, salt, plain) != tag)
        return QString();
    return QString::fromUtf8(plain);
}

QString Scrambler::key(const SystemObject* system)
{
    if (system && system->AppSettings()) {
        const QVariant configured = system->AppSettings()->Item(keySettingName());
        if (!configured.isNull() && !configured.toString().isEmpty())
            return configured.toString();
    }
    return defaultKey();
}
