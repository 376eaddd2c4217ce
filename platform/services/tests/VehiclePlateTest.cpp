#include <gtest/gtest.h>

#include <QString>

#include "VehiclePlate.h"

namespace {

// What a paste brings that nobody sees: the byte-order mark, zero-width spaces and joiners, the word
// joiner and the direction marks and controls.
bool invisibleMark(char32_t c)
{
    return c == 0xFEFF || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0x061C || (c >= 0x202A && c <= 0x202E)
           || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

// The program's blanks are the characters Qt calls white space, each one of them (the database's
// key is made from the same list and is compared with this one in the schema's tests); with the
// invisible marks they are all that is taken out of a typed plate. The key takes out the blanks
// alone: a mark an earlier build stored stays in its plate's key, as the database's key keeps it.
TEST(VehiclePlateTest, APlateIsStoredWithoutEveryBlankAndMarkAndWithEverythingElse)
{
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // fromUcs4 would take a leading U+FEFF for the text's byte-order mark and drop it.
        const QString character = c <= 0xFFFF ? QString(QChar(char16_t(c))) : QString::fromUcs4(&c, 1);
        const QString plate = QStringLiteral("浙A") + character + QStringLiteral("1");
        const bool blank = QChar::isSpace(c);
        const QString expected = blank || invisibleMark(c) ? QStringLiteral("浙A1") : plate;
        ASSERT_EQ(VehiclePlate::stored(plate), expected) << "U+" << QString::number(uint(c), 16).toStdString();
        const QString key = blank                  ? QStringLiteral("浙A1")
                            : c >= 'a' && c <= 'z' ? QStringLiteral("浙A") + QChar(char16_t(c - 'a' + 'A')) + QStringLiteral("1")
                                                   : plate;
        ASSERT_EQ(VehiclePlate::key(plate), key) << "U+" << QString::number(uint(c), 16).toStdString();
        ASSERT_EQ(VehiclePlate::keyBlanks().contains(character), blank) << "U+" << QString::number(uint(c), 16).toStdString();
    }
}

// Only a-z become A-Z, over the whole plate: full-width letters, letters with marks and other
// scripts' letters are other characters than a-z, and a typed full-width letter stays the one it is.
// The key of a typed plate is the key of what is stored of it.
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
        {QStringLiteral("浙b                   77777"), QStringLiteral("浙B77777")},
        {QStringLiteral("浙a 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 a b c"), QStringLiteral("浙A12345678901234567890ABC")},
        {QStringLiteral("\uFEFF浙B\u200B77\u2060777\u200E"), QStringLiteral("浙B77777")},
        {QString::fromUcs4(U"\U00020000浙c 1\U0001F697a"), QString::fromUcs4(U"\U00020000浙C1\U0001F697A")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VehiclePlate::typedKey(c.typed), c.key) << c.typed.toStdString();
    EXPECT_EQ(VehiclePlate::key(QStringLiteral("浙b\u200B7 7")), QStringLiteral("浙B\u200B77"));
}

// A plate is at most LongestStored characters as stored: the blanks a clerk types between its parts
// do not count, and a character beyond the basic plane counts once.
TEST(VehiclePlateTest, APlateLongerThanAnyIsToldBeforeItIsStored)
{
    const QString twenty = QStringLiteral("浙B123456789012345678");
    EXPECT_FALSE(VehiclePlate::tooLong(twenty));
    EXPECT_TRUE(VehiclePlate::tooLong(twenty + QStringLiteral("9")));
    EXPECT_FALSE(VehiclePlate::tooLong(QStringLiteral("浙B") + QString(19, QLatin1Char(' ')) + QStringLiteral("77777")));
    EXPECT_FALSE(VehiclePlate::tooLong(QString::fromUcs4(U"\U0001F697").repeated(20)));
    EXPECT_TRUE(VehiclePlate::tooLong(QString(80000, QLatin1Char('A'))));
}
