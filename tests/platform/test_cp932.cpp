/*
 * Checks conversion between QString and CP932 bytes: ToCp932 returns no value when a character has
 * no CP932 form, FromCp932 turns broken bytes into U+FFFD, and Cp932Length gives the byte length
 * of a text.
 */
#include "support/test_env.h"

#include "platform/cp932.h"

namespace ruzi::test {

TEST(Cp932, RoundTripsTheCharactersTheProgramWrites)
{
    // ～ and － are the characters plain Shift_JIS converters refuse.
    const QString s = QStringLiteral("ルジ鉄扇～－◎ｱｲｳ①\\abc");
    const auto bytes = ToCp932(s);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(FromCp932(*bytes), s);
    // Cp932Length must agree with the length of the converted bytes.
    EXPECT_EQ(bytes->size(), Cp932Length(s));
}

TEST(Cp932, CharacterWithoutCp932FormIsAnError)
{
    EXPECT_FALSE(ToCp932(QStringLiteral("a\U0001F600b")).has_value());
    EXPECT_FALSE(ToCp932(QStringLiteral("한")).has_value());
}

TEST(Cp932, HalfWidthKatakanaIsOneByte)
{
    EXPECT_EQ(Cp932Length(QStringLiteral("ｱｲｳ")), 3);
    // Full-width katakana take two bytes each, half-width ones one byte.
    EXPECT_EQ(Cp932Length(QStringLiteral("アイウ")), 6);
    EXPECT_EQ(Cp932Length(QString()), 0);
}

TEST(Cp932, BrokenBytesBecomeReplacementCharacters)
{
    const QString s = FromCp932(QByteArray("ab\x82", 3));
    EXPECT_TRUE(s.startsWith("ab"));
    EXPECT_EQ(s.back(), QChar(0xFFFD));
}

}  // namespace ruzi::test
