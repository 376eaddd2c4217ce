/*
 * Compares Md5Hex with known digests, first for ASCII texts from a table, then for texts holding
 * Chinese characters, so the conversion to bytes is checked along with the hash.
 */
#include "Md5Hex.h"

#include <gtest/gtest.h>

namespace {

TEST(Md5Hex, GivesTheDigestsOfTheTestSuiteInUpperCase)
{
    // The 62-character text leaves no room for MD5's padding in its first 64-byte block, and the
    // 80-character one fills more than a block.
    const struct
    {
        const char* text;
        const char* digest;
    } vectors[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& v : vectors)
        EXPECT_EQ(Md5Hex(QString::fromLatin1(v.text)), QString::fromLatin1(v.digest)) << v.text;
}

TEST(Md5Hex, DigestsChineseAsItsGb18030Bytes)
{
    // 车 is B3 B5 in GB18030: the digest is that of those two bytes, not of the UTF-8 form.
    EXPECT_EQ(Md5Hex(QStringLiteral("车")), QStringLiteral("282BA564C1CAE863B750A7FAE0712053"));
    // The mixed text takes 11 bytes here, not UTF-8's 13.
    EXPECT_EQ(Md5Hex(QStringLiteral("10086车行pw")), QStringLiteral("D63AA9E735D8C23DDA017CAE1543720A"));
}

} // namespace
