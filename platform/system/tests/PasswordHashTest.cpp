#include <gtest/gtest.h>

#include <QStringList>

#include "PasswordHash.h"

namespace {

struct Vector
{
    const char* password;
    const char* salt;
    int iterations;
    const char* hex;
};

// Published PBKDF2-HMAC-SHA256 vectors (RFC 7914 section 11 and the common test lists).
const Vector vectors[] = {
    {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
    {"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
    {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    {"passwd", "salt", 1,
     "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
     "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    {"Password", "NaCl", 80000,
     "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
     "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
};

} // namespace

TEST(PasswordHash, KnownVectors)
{
    for (const Vector& v : vectors) {
        const QByteArray expected = QByteArray::fromHex(v.hex);
        const QByteArray derived =
            PasswordHash::pbkdf2Sha256(v.password, v.salt, v.iterations, int(expected.size()));
        EXPECT_EQ(derived.toHex(), expected.toHex()) << v.password << " / " << v.iterations;
    }
}

TEST(PasswordHash, StoredFormVerifiesOnlyItsPassword)
{
    const QString stored = PasswordHash::make(QStringLiteral("修理厂2024"));
    const QStringList parts = stored.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts.at(0), QStringLiteral("pbkdf2-sha256"));
    EXPECT_GE(parts.at(1).toInt(), 100000);
    EXPECT_EQ(QByteArray::fromBase64(parts.at(2).toLatin1()).size(), 16);
    EXPECT_FALSE(stored.contains(QStringLiteral("修理厂2024")));

    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("修理厂2024"), stored));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("修理厂2025"), stored));
    EXPECT_FALSE(PasswordHash::verify(QString(), stored));
    // Each stored form has its own salt.
    EXPECT_NE(PasswordHash::make(QStringLiteral("修理厂2024")), stored);
}

TEST(PasswordHash, MalformedStoredTextsMatchNothing)
{
    const QString good = PasswordHash::make(QStringLiteral("x"), 1000);
    const QStringList parts = good.split(QLatin1Char('$'));
    const QStringList malformed{
        QString(),
        QStringLiteral("x"),                                                         // a password kept in clear
        QStringLiteral("sha1$1000$%1$%2").arg(parts.at(2), parts.at(3)),             // another scheme
        QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(parts.at(2), parts.at(3)),       // no iterations
        QStringLiteral("pbkdf2-sha256$999999999$%1$%2").arg(parts.at(2), parts.at(3)),  // a forged, stalling count
        QStringLiteral("pbkdf2-sha256$1000$$%1").arg(parts.at(3)),                   // no salt
        QStringLiteral("pbkdf2-sha256$1000$%1$").arg(parts.at(2)),                   // no hash
    };
    ASSERT_TRUE(PasswordHash::verify(QStringLiteral("x"), good));
    for (const QString& stored : malformed)
        EXPECT_FALSE(PasswordHash::verify(QStringLiteral("x"), stored)) << stored.toStdString();
}
