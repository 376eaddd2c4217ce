#include <gtest/gtest.h>

#include <QString>

#include "VehiclePlate.h"

// The program's blanks are the characters Qt calls white space, each one of them (the database's
// key is made from the same list and is compared with this one in the schema's tests); nothing else
// is taken out of a plate.
TEST(VehiclePlateTest, APlateIsStoredWithoutEveryBlankAndWithEverythingElse)
{
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString character = QString::fromUcs4(&c, 1);
        const QString plate = QStringLiteral("浙A") + character + QStringLiteral("1");
        const QString expected = QChar::isSpace(c) ? QStringLiteral("浙A1") : plate;
        ASSERT_EQ(VehiclePlate::stored(plate), expected) << "U+" << QString::number(uint(c), 16).toStdString();
    }
}

// Only a-z become A-Z: full-width letters, letters with marks and other scripts' letters are other
// characters than a-z, and a typed full-width letter stays the one it is.
TEST(VehiclePlateTest, OnlyLatinLettersAToZTakeTheUpperCase)
{
    struct Case
    {
        QString typed;
        QString key;
    };
    const Case cases[] = {
        {QStringLiteral("浙a 1z"), QStringLiteral("浙A1Z")},
        {QStringLiteral("浙ｃ10001"), QStringLiteral("浙ｃ10001")},
        {QStringLiteral("浙Ｃ\u300010001"), QStringLiteral("浙Ｃ10001")},
        {QStringLiteral("\t浙é\u00A0ς1\r\n"), QStringLiteral("浙éς1")},
        {QStringLiteral("@[`{"), QStringLiteral("@[`{")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VehiclePlate::key(c.typed), c.key) << c.typed.toStdString();
}
