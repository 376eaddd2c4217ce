#include <gtest/gtest.h>

#include <QMessageAuthenticationCode>
#include <QStringList>
#include <QtEndian>

#include <string>
#include <string_view>

#include "PasswordHash.h"

namespace {

using namespace std::string_view_literals;

struct Vector
{
    std::string_view password;  // may hold NUL bytes
    std::string_view salt;
    int iterations;
    const char* hex;
};

QByteArray bytes(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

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
    // Output longer than one block, and NUL bytes inside password and salt.
    {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
     "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
    {"pass\0word"sv, "sa\0lt"sv, 4096, "89b69d0516f829893c696226650a8687"},
    // A password longer than the hash block (the key is hashed first) and an empty one; values
    // from an independent implementation.
    {"修理厂修理厂修理厂修理厂修理厂修理厂修理厂修理厂", "garage-salt-0123", 1000,
     "7b1692e0feabbfa0b4bc8bdf687a711d65af8e71804b658c3d683d8bc74b59dd"},
    {"", "salt", 3, "5ddf839afa2d5fb4be56e1a0f48917617559bef61ec122bfca1c7f75ac8f401d"},
};

} // namespace

// Each check runs with the processor's SHA-256 instructions (where present) and without them.
class PasswordHashBothWays : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { PasswordHash::setProcessorHashing(GetParam()); }
    void TearDown() override { PasswordHash::setProcessorHashing(true); }
};

INSTANTIATE_TEST_SUITE_P(Hashing, PasswordHashBothWays, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Processor" : "Portable");
                         });

TEST_P(PasswordHashBothWays, KnownVectors)
{
    for (const Vector& v : vectors) {
        const QByteArray expected = QByteArray::fromHex(v.hex);
        const QByteArray derived =
            PasswordHash::pbkdf2Sha256(bytes(v.password), bytes(v.salt), v.iterations, int(expected.size()));
        EXPECT_EQ(derived.toHex(), expected.toHex()) << bytes(v.password).toHex().constData() << " / " << v.iterations;
    }
}

// Two iterations written out with the library's HMAC, for every key length around the block size
// and salts that end inside, at and past a block boundary.
TEST_P(PasswordHashBothWays, MatchesHmacDefinitionForAllKeyLengths)
{
    for (int keyLength = 0; keyLength <= 140; ++keyLength) {
        QByteArray key(keyLength, Qt::Uninitialized);
        for (int i = 0; i < keyLength; ++i)
            key[i] = char(i * 7 + keyLength);
        for (int saltLength : {1, 16, 51, 52, 55, 56, 60, 64, 100}) {
            const QByteArray salt(saltLength, char('a' + saltLength % 26));
            char one[4];
            qToBigEndian(quint32(1), one);
            const QByteArray u1 =
                QMessageAuthenticationCode::hash(salt + QByteArray(one, 4), key, QCryptographicHash::Sha256);
            const QByteArray u2 = QMessageAuthenticationCode::hash(u1, key, QCryptographicHash::Sha256);
            QByteArray expected = u1;
            for (int j = 0; j < expected.size(); ++j)
                expected[j] = char(u1.at(j) ^ u2.at(j));
            ASSERT_EQ(PasswordHash::pbkdf2Sha256(key, salt, 2, 32).toHex(), expected.toHex())
                << "key " << keyLength << ", salt " << saltLength;
        }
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
