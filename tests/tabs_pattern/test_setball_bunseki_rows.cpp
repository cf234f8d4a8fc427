// The set-ball next-draw tally over a ten-draw set-ball sequence, its saved query and the
// bar heights.
#include "../history/history_test.h"
#include "tabs_pattern/setball_bunseki_rows.h"

namespace ruzi::test {
namespace {

// Newest first: the walk runs from the back.
std::vector<QString> sequence(const char* newestFirst)
{
    std::vector<QString> out;
    for (const char* p = newestFirst; *p; ++p)
        out.push_back(*p == '.' ? QString() : QString(QLatin1Char(*p)));
    return out;
}

TEST(SetBallNextTallyTest, CountsTheDrawAfterEachChosenDraw)
{
    struct Case {
        const char* name;
        const char* newestFirst;
        const char* chosen;
        SetBallTally expected;
    };
    const std::vector<Case> cases{
        // oldest .. newest: A B A C A A D J A E -> after A: B, C, A, D, E
        {"ten draws", "EAJDAACABA", "A", {1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
        {"after B", "EAJDAACABA", "B", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"only newest", "ABCDEFGHIJ", "A", {}},
        {"one draw", "A", "A", {}},
        {"same ball twice in a row opens the next pair", "CAAA", "A", {2, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"no slot for an empty or unknown ball", "BK.A", "A", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(setBallNextTally(sequence(c.newestFirst), QString::fromLatin1(c.chosen)), c.expected);
    }
    // A blank draw after A still opens no pair of its own, and K is skipped.
    EXPECT_EQ(setBallNextTally(sequence("BK.A"), QStringLiteral("K")), (SetBallTally{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(SetBallNextTallyTest, IndexOnlyForAToJ)
{
    EXPECT_EQ(setBallIndex(QStringLiteral("A")), 0);
    EXPECT_EQ(setBallIndex(QStringLiteral("J")), 9);
    EXPECT_EQ(setBallIndex(QStringLiteral("K")), -1);
    EXPECT_EQ(setBallIndex(QStringLiteral("@")), -1);
    EXPECT_EQ(setBallIndex(QStringLiteral("a")), -1);
    EXPECT_EQ(setBallIndex(QString()), -1);
    EXPECT_EQ(setBallIndex(QStringLiteral("AB")), -1);
}

TEST(SetBallNextTallyTest, BarHeights)
{
    EXPECT_EQ(setBallBarHeights({4, 2, 0, 1, 0, 0, 0, 0, 0, 4}),
              (std::array<int, 10>{2350, 1175, 0, 588, 0, 0, 0, 0, 0, 2350}));
    EXPECT_EQ(setBallBarHeights({}), (std::array<int, 10>{}));
}

class SetBallNextQueryTest : public HistoryTest {};

TEST_F(SetBallNextQueryTest, SavedQueryHoldsTheCountsInOneRow)
{
    load(SmallHistory());
    const SetBallTally t{3, 0, 1, 0, 0, 0, 0, 0, 0, 2};
    EXPECT_EQ(setBallNextSql(t, 1234),
              QStringLiteral("SELECT 3 AS No00_G, 0 AS No01_G, 1 AS No02_G, 0 AS No03_G, 0 AS No04_G, "
                             "0 AS No05_G, 0 AS No06_G, 0 AS No07_G, 0 AS No08_G, 2 AS No09_G, "
                             "1 AS Rec_Cnt From Past_Data Where Time_No = 1234"));
    ASSERT_TRUE(buildSetBallNext(t, 105));
    SetBallTally back{};
    bool found = false;
    ASSERT_TRUE(readSetBallNext(back, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(back, t);
    ASSERT_TRUE(buildSetBallNext(t, 999));  // no such draw: no row
    ASSERT_TRUE(readSetBallNext(back, found));
    EXPECT_FALSE(found);
}

}  // namespace
}  // namespace ruzi::test
