/*
 * Turns text into a prefixed Base64 string and back with a key, and manages the key file of the
 * current user. Scramble joins a random salt, a tag and the text combined with a key stream;
 * Unscramble splits them by fixed sizes, rebuilds the stream and accepts the result only if the
 * tag matches. Changing a size, the prefix or the hashing order makes strings stored earlier
 * unreadable.
 */
#include "Scrambler.h"

#include "Registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

namespace {

const QByteArray kPrefix = QByteArrayLiteral("gd1:");
constexpr int kSaltSize = 12;
constexpr int kTagSize = 8;

// Each round hashes key, salt and a block counter into 32 bytes. A 40-byte text takes two rounds,
// cut from 64 bytes to 40.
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

// Applying the same stream twice restores the data, so both directions use this. The stream must
// be at least as long as the data.
QByteArray xorWith(QByteArray data, const QByteArray& stream)
{
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(data.at(i) ^ stream.at(i));
    return data;
}

constexpr int kUserKeySize = 32;

// The key in the file, or empty when there is none or it is not one that userKey wrote.
QString readKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Reads two bytes beyond the 64 hex digits, leaving room for a line ending and letting an
    // overlong file fail the size check.
    const QByteArray text = file.read(kUserKeySize * 2 + 2).trimmed();
    // fromHex skips characters that are not hex digits, so converting back and comparing exposes
    // them.
    if (text.size() != kUserKeySize * 2 || QByteArray::fromHex(text).toHex() != text.toLower())
        return QString();
    return QString::fromLatin1(text);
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
    // Salt and tag take 20 bytes; exactly 20 is a scrambled empty text.
    if (!decoded || decoded.decoded.size() < kSaltSize + kTagSize)
        return QString();
    const QByteArray& bytes = decoded.decoded;
    const QByteArray salt = bytes.left(kSaltSize);
    const QByteArray tag = bytes.mid(kSaltSize, kTagSize);
    const QByteArray cipher = bytes.mid(kSaltSize + kTagSize);
    const QByteArray plain = xorWith(cipher, keyStream(key, salt, cipher.size()));
    // The tag covers the plain text, so it can be checked only after the stream has been applied.
    if (tagOf(key, salt, plain) != tag)
        return QString();
    return QString::fromUtf8(plain);
}

QString Scrambler::userKeyFile()
{
    return Registry::userFolder() + QStringLiteral("/signin.key");
}

QString Scrambler::userKey()
{
    const QString path = userKeyFile();
    QString key = readKey(path);
    if (!key.isEmpty())
        return key;
    // A damaged file protects nothing that could still be read; a fresh key replaces it.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return QString();

    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return QString();
        // Only a folder created here gets these permissions; an existing one keeps its own.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QByteArray secret(kUserKeySize, '\0');
    for (char& c : secret)
        c = char(QRandomGenerator::system()->bounded(256));
    // Written whole under a private name (a temporary file is the owner's alone) and then given
    // its name without replacing anything: a second program of the same user that got there first
    // keeps its key, and both go on with that one.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(secret.toHex()) != kUserKeySize * 2 || !file.flush())
        return QString();
    // Must come before the rename, or the destructor would delete the key file under its new name.
    file.setAutoRemove(false);
    if (!file.rename(path))
        file.remove();
    // Reading the file back returns the key that is really stored, whichever program wrote it.
    return readKey(path);
}
