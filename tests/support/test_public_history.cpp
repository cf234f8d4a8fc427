// The repository's draw history (data/), as its note describes it and as the tests that
// read it rely on: draws 1 to 2137 without a gap, from 2000/10/05 to 2026/09/14 on Mondays
// and Thursdays, each with six different numbers of 1 to 43 in ascending order and a
// bonus that is not one of them, and the set ball known for draws 1 to 2094 only.
#include "support/history_fixture.h"

#include <gtest/gtest.h>
#include <set>

namespace ruzi::test {
namespace {

TEST(PublicHistory, HoldsDraws1To2137AndTheSetBallsOfDraws1To2094)
{
    const std::vector<DrawRecord> draws = PublicHistory();
    ASSERT_EQ(draws.size(), 2137u) << (PublicDataDir() + QStringLiteral("/history.csv")).toStdString();
    EXPECT_EQ(draws.front().ymd, QDate(2000, 10, 5));
    EXPECT_EQ(draws.back().ymd, QDate(2026, 9, 14));
    for (size_t i = 0; i < draws.size(); ++i) {
        const DrawRecord& d = draws[i];
        SCOPED_TRACE(d.timeNo);
        ASSERT_EQ(d.timeNo, static_cast<std::int64_t>(i + 1));
        EXPECT_TRUE(d.ymd.dayOfWeek() == Qt::Monday || d.ymd.dayOfWeek() == Qt::Thursday)
            << d.ymd.toString().toStdString();
        if (i > 0) {
            EXPECT_LT(draws[i - 1].ymd, d.ymd);
        }
        const std::set<int> numbers(d.no.begin(), d.no.end());
        EXPECT_EQ(numbers.size(), 6u);
        EXPECT_GE(*numbers.begin(), 1);
        EXPECT_LE(*numbers.rbegin(), 43);
        EXPECT_TRUE(d.bonus >= 1 && d.bonus <= 43 && !numbers.count(d.bonus)) << d.bonus;
        if (d.timeNo <= 2094) {
            EXPECT_TRUE(d.setBall.size() == 1 && d.setBall[0] >= QLatin1Char('A') && d.setBall[0] <= QLatin1Char('J'))
                << d.setBall.toStdString();
        } else {
            EXPECT_TRUE(d.setBall.isEmpty()) << d.setBall.toStdString();
        }
    }
}

}  // namespace
}  // namespace ruzi::test
