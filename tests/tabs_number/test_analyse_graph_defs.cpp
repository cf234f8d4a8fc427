// The analysis graph's pure parts: the draw condition and texts of every kind, the
// rounding of the average interval, and the bars computed from the values.
#include "tabs_number/analyse_graph_defs.h"

#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

// One row of the condition table, named by its first field so each instantiated test carries that
// name.
struct ConditionCase {
    const char* name;
    GraphKind kind;
    const char* value;
    // Picks the sub-kind for GraphKind::No, from 0 for a single number up to 8 for a prime set;
    // the other kinds shown pass it without effect on the result, as the "current" row passes 3
    // and still gets a single column.
    int noKind;
    // Only the Position rows fill this; its first entry picks the TNo column and its second is the
    // bound value, so {"2","15","4"} gives "TNo2 = ?" with 15.
    KuraiChoice position;
    const char* where;  // nullptr: nothing can match
    // The expected bound values, compared as a whole list, so their count and their types (double
    // for AVR, string for the pattern kinds) must both match.
    QVariantList params;
};

class GraphConditionTable : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(GraphConditionTable, GivesTheConditionAndItsBoundValues)
{
    const ConditionCase& c = GetParam();
    const auto cond = graphCondition(c.kind, QString::fromUtf8(c.value), c.noKind, c.position);
    // A null where means graphCondition has to give an empty optional rather than a condition that
    // matches nothing.
    if (!c.where) {
        EXPECT_FALSE(cond.has_value());
        return;
    }
    ASSERT_TRUE(cond.has_value());
    EXPECT_EQ(cond->where.toStdString(), std::string(c.where));
    EXPECT_EQ(cond->params, c.params);
}


// The name generator returns each row's name field, so those names must stay unique and be valid
// gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, GraphConditionTable,
    ::testing::Values(
        ConditionCase{"avr", GraphKind::AVR, "21", 0, {}, "AVR = ?", {21.0}},
        ConditionCase{"pattern", GraphKind::Pattern, "奇偶奇偶奇偶", 0, {}, "Pattern = ?", {QStringLiteral("奇偶奇偶奇偶")}},
        ConditionCase{"apattern", GraphKind::APattern, "1-2-0-3-0", 0, {}, "APattern = ?", {QStringLiteral("1-2-0-3-0")}},
        ConditionCase{"setball", GraphKind::SetBall, "C", 0, {}, "SetBall = ?", {QStringLiteral("C")}},
        ConditionCase{"single", GraphKind::No, "7", 0, {}, "No07 = 1", {}},
        ConditionCase{"run", GraphKind::No, "4-5", 1, {}, "(No04 = 1) And (No05 = 1)", {}},
        ConditionCase{"skip1", GraphKind::No, "5-7", 2, {},
                      "(No05 = 1) And (No07 = 1) And ((No06 = 0) or (No06 is Null))", {}},
        ConditionCase{"skip2", GraphKind::No, "10-13", 3, {},
                      "(No10 = 1) And (No13 = 1) And ((No11 = 0) or (No11 is Null)) And ((No12 = 0) or (No12 is Null))", {}},
        ConditionCase{"run_skip1", GraphKind::No, "3-4-6", 4, {},
                      "(No03 = 1) And (No04 = 1) And ((No05 = 0) or (No05 is Null)) And (No06 = 1)", {}},
        ConditionCase{"skip1_run", GraphKind::No, "3-5-6", 5, {},
                      "(No03 = 1) And ((No04 = 0) or (No04 is Null)) And (No05 = 1) And (No06 = 1)", {}},
        ConditionCase{"run_skip2", GraphKind::No, "3-4-7", 6, {},
                      "(No03 = 1) And (No04 = 1) And ((No05 = 0) or (No05 is Null)) And ((No06 = 0) or (No06 is Null)) "
                      "And (No07 = 1)", {}},
        ConditionCase{"skip2_run", GraphKind::No, "3-6-7", 7, {},
                      "(No03 = 1) And ((No04 = 0) or (No04 is Null)) And ((No05 = 0) or (No05 is Null)) And (No06 = 1) "
                      "And (No07 = 1)", {}},
        ConditionCase{"primes", GraphKind::No, "2,3,5", 8, {}, "(No02 = 1) And (No03 = 1) And (No05 = 1)", {}},
        ConditionCase{"one_prime", GraphKind::No, "41", 8, {}, "(No41 = 1)", {}},
        ConditionCase{"current", GraphKind::Current, "9", 3, {}, "No09 = 1", {}},
        ConditionCase{"avg_gap", GraphKind::AvgGap, "9", 0, {}, "1=1", {}},
        ConditionCase{"next", GraphKind::Next, "9", 0, {}, "1=1", {}},
        ConditionCase{"position", GraphKind::Position, "", 0, {QStringLiteral("2"), QStringLiteral("15"), QStringLiteral("4")},
                      "TNo2 = ?", {15}},
        // Values that name no number: nothing can match, and no column outside No01..No43
        // is ever named.
        ConditionCase{"single_out", GraphKind::No, "44", 0, {}, nullptr, {}},
        ConditionCase{"empty", GraphKind::Current, "", 0, {}, nullptr, {}},
        ConditionCase{"pair_short", GraphKind::No, "5", 2, {}, nullptr, {}},
        ConditionCase{"position_out", GraphKind::Position, "", 0, {QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("2")},
                      nullptr, {}}),
    [](const ::testing::TestParamInfo<ConditionCase>& i) { return std::string(i.param.name); });

TEST(GraphTexts, TitleAndCornerOfEveryKind)
{
    // The three entries feed the Position title and corner: the first and second fill "第1位が12の時",
    // and the third fills "第3位の数字".
    const KuraiChoice pc{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("3")};
    struct Row {
        GraphKind kind;
        const char* title;
        const char* corner;
    };
    // Every kind but Position shows the passed value "21" in its corner; AVR and SetBall put their
    // own prefix before it.
    const Row rows[] = {
        {GraphKind::AVR, "出現回数", "平均値：21"},        {GraphKind::Pattern, "出現回数", "21"},
        {GraphKind::APattern, "出現回数", "21"},           {GraphKind::SetBall, "出現回数", "セット球：21"},
        {GraphKind::No, "当回出現回数", "21"},             {GraphKind::Current, "当回出現回数", "21"},
        {GraphKind::Next, "次回出現回数", "21"},           {GraphKind::AvgGap, "平均間隔", "21"},
        {GraphKind::LastGap, "直近間隔", "21"},            {GraphKind::LongGap, "最長間隔", "21"},
        {GraphKind::Runs, "２週以上連続", "21"},           {GraphKind::Position, "第1位が12の時", "第3位の数字"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(graphTitle(r.kind, pc), QString::fromUtf8(r.title));
        EXPECT_EQ(graphCornerText(r.kind, QStringLiteral("21"), pc), QString::fromUtf8(r.corner));
    }
    // graphKindOf maps stored keys to kinds: "6" and "SetBall" are known, while "7" gives an empty
    // optional.
    EXPECT_EQ(graphKindOf(QStringLiteral("6")), GraphKind::Position);
    EXPECT_EQ(graphKindOf(QStringLiteral("SetBall")), GraphKind::SetBall);
    EXPECT_FALSE(graphKindOf(QStringLiteral("7")).has_value());
}

TEST(GraphRounding, RoundOffGoesHalfAwayFromZero)
{
    // Each pair is Currency units in and whole units out; units carry four decimals, so 25000 is
    // 2.5 and rounds to 3, and -14999 is -1.4999 and rounds to -1.
    const std::pair<std::int64_t, std::int64_t> rows[] = {
        {25000, 3}, {-25000, -3}, {24999, 2}, {0, 0}, {15000, 2}, {-14999, -1}, {35000, 4}, {5000, 1}, {4999, 0},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(RoundOff(Currency::fromUnits(in)), Currency::fromWhole(out)) << in;
}

TEST(GraphRounding, AverageIntervalTable)
{
    struct Row {
        std::int64_t draws, count;
        int interval;
    };
    // Each row is draws over count, rounded half away from zero; a count of 0 gives 0 instead of a
    // division.
    const Row rows[] = {
        {10, 4, 3},   // 2.5 away from zero
        {10, 3, 3},   // 3.3333
        {10, 6, 2},   // 1.6667
        {7, 2, 4},    // 3.5
        {9, 2, 5},    // 4.5
        {1, 3, 0},    // 0.3333
        {2, 3, 1},    // 0.6667
        {10, 10, 1},
        {10, 0, 0},   // never drawn: 0, no bar
        {2003, 281, 7},
        // The quotient is first cut to four decimals, a half going to the even neighbour:
        // 0.49995 becomes 0.5000 and then 1, while 0.49985 becomes 0.4998 and then 0.
        {9999, 20000, 1},
        {9997, 20000, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(averageInterval(r.draws, r.count), r.interval) << r.draws << "/" << r.count;
    // These check the four-decimal quotient on its own, before averageInterval rounds it to a
    // whole number.
    EXPECT_EQ(currencyQuotient(9999, 20000), Currency::fromUnits(5000));
    EXPECT_EQ(currencyQuotient(9997, 20000), Currency::fromUnits(4998));
    EXPECT_EQ(currencyQuotient(10, 3), Currency::fromUnits(33333));
}

TEST(GraphBarsFromValues, LargestIsFullHeightAndZeroHasNoBar)
{
    // Value-initialised, so every number not set below has a count of 0.
    GraphValues v{};
    v[0] = 4;
    v[1] = 2;
    v[2] = 0;
    v[3] = 3;
    // AVR is passed 0 draws: its heights come from the values alone and not from an interval.
    const GraphBars b = graphBars(GraphKind::AVR, v, 0);
    EXPECT_TRUE(b[0].barVisible);
    EXPECT_EQ(b[0].height, kGraphBarMax);
    // The heights scale with the value against the largest: 2 of 4 gives 400 and 3 of 4 gives 600.
    EXPECT_EQ(b[1].height, 400);
    EXPECT_EQ(b[3].height, 600);
    EXPECT_EQ(b[0].caption, QStringLiteral("4"));
    EXPECT_EQ(b[0].color, QBColor(9));
    // Index 42 is the last number; zero values hide both the bar and its label for this kind.
    for (int i : {2, 4, 42}) {
        EXPECT_FALSE(b[static_cast<size_t>(i)].barVisible);
        EXPECT_FALSE(b[static_cast<size_t>(i)].labelVisible);
    }
}

TEST(GraphBarsFromValues, IntervalKindsLabelZeroAndAverageIsRounded)
{
    GraphValues v{};
    v[6] = 4;  // number 7 in 4 of 10 draws: 3
    v[7] = 3;  // number 8 in 3: 3
    v[8] = 1;  // number 9 in 1: 10
    // For AvgGap each value is a count, and the caption is the rounded average interval over the
    // 10 draws.
    const GraphBars b = graphBars(GraphKind::AvgGap, v, 10);
    EXPECT_EQ(b[6].caption, QStringLiteral("3"));
    EXPECT_EQ(b[7].caption, QStringLiteral("3"));
    EXPECT_EQ(b[8].caption, QStringLiteral("10"));
    EXPECT_EQ(b[8].height, kGraphBarMax);
    // The height follows the rounded interval, not the raw count: 3 against the largest 10 gives
    // 240.
    EXPECT_EQ(b[6].height, 240);
    EXPECT_EQ(b[6].color, QBColor(10));
    EXPECT_FALSE(b[0].barVisible);
    // Unlike AVR, an interval kind keeps the label of a never-drawn number visible and captions it
    // "0".
    EXPECT_TRUE(b[0].labelVisible);
    EXPECT_EQ(b[0].caption, QStringLiteral("0"));
}

TEST(GraphBarsFromValues, NoRowHidesEverythingAndKindColours)
{
    // With no values at all, every bar and every label is hidden.
    const GraphBars none = graphBars(GraphKind::Pattern, std::nullopt, 0);
    for (const GraphBar& b : none) {
        EXPECT_FALSE(b.barVisible);
        EXPECT_FALSE(b.labelVisible);
    }
    EXPECT_EQ(graphBarColor(GraphKind::Next, 5), 0x80FFu);
    // For Position the colour depends on whether the second argument equals the third: 5 against 5
    // gives QBColor(9), and 6 against 5 gives QBColor(10).
    EXPECT_EQ(graphBarColor(GraphKind::Position, 5, 5), QBColor(9));
    EXPECT_EQ(graphBarColor(GraphKind::Position, 6, 5), QBColor(10));
    EXPECT_EQ(graphBarColor(GraphKind::Current, 6), QBColor(9));
    EXPECT_EQ(graphBarColor(GraphKind::Runs, 6), QBColor(10));
}

}  // namespace
}  // namespace ruzi::test
