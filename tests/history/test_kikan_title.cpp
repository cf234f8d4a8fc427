// The period text of the statistics tabs' CSV title lines, from the period frame.
#include "history/kikan_title.h"
#include "history/period_frame.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QRadioButton>

namespace ruzi::test {
namespace {

TEST(KikanTitleTest, EachPeriodKindHasItsText)
{
    // The kind is left at its default, which gives the whole-history text, so the time, month,
    // week and average texts set here are not used.
    PeriodTexts t;
    t.time = QStringLiteral("100");
    t.month = QStringLiteral(" 5");
    t.week = QStringLiteral("全");
    t.avr = QStringLiteral("22");
    EXPECT_EQ(Kikan_Title(t), QStringLiteral("全回数分"));
    t.kind = PeriodKind::Recent;
    EXPECT_EQ(Kikan_Title(t), QStringLiteral("直近100回分"));
    // The month text goes in as given, leading space included, and the week text 全 reads as 全週.
    t.kind = PeriodKind::MonthWeek;
    EXPECT_EQ(Kikan_Title(t), QStringLiteral(" 5月全週分"));
    t.month = QStringLiteral("12");
    t.week = QStringLiteral("3");
    EXPECT_EQ(Kikan_Title(t), QStringLiteral("12月3週分"));
    t.kind = PeriodKind::Average;
    EXPECT_EQ(Kikan_Title(t), QStringLiteral("平均値22分"));
}

class KikanTitleFrameTest : public RuziTest {};

TEST_F(KikanTitleFrameTest, TheFrameGivesTheTextsItShows)
{
    PeriodFrame frame;
    int rebuilds = 0;
    frame.rebuild = [&] {
        ++rebuilds;
        return true;
    };
    EXPECT_EQ(Kikan_Title(periodTexts(frame)), QStringLiteral("全回数分"));
    // The third time option selects the month-and-week period, and combo index 4 shows the month
    // as " 5", padded to two characters.
    frame.optTime[2]->setChecked(true);
    frame.cmbMM->setCurrentIndex(4);
    EXPECT_EQ(Kikan_Title(periodTexts(frame)), QStringLiteral(" 5月全週分"));
}

}  // namespace
}  // namespace ruzi::test
