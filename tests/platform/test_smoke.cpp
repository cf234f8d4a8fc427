/*
 * Converts Japanese text, including full-width signs and half-width kana, to CP932 and back,
 * expecting no change.
 */
#include "support/test_env.h"
#include "platform/cp932.h"

namespace ruzi::test {
class Cp932Test : public RuziTest {};
TEST_F(Cp932Test, RoundTripsJapanese)
{
    const QString s = QStringLiteral("ルジ鉄扇～－◎ｱｲｳ");
    auto bytes = ToCp932(s);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(FromCp932(*bytes), s);
}
}  // namespace ruzi::test
