// Text forms of the condition window's lists, the past-draw look-ups and the candidate
// work list with its flags.
#include "condition_model/condition_rows.h"
#include "core/globals.h"

#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

TEST(ConditionRows, TextForms)
{
    // Each number is right-aligned in two places and the numbers are joined with "-".
    EXPECT_EQ(Past_Kumi_Key({1, 5, 12, 23, 34, 43}), " 1- 5-12-23-34-43");
    EXPECT_EQ(Past_Kumi_Key({3, 8, 15, 22, 31, 40}), " 3- 8-15-22-31-40");
    // The first five values are the gaps between neighbouring numbers (4, 7, 11, 11, 9). The sixth
    // is the last number minus the first (43 - 1 = 42).
    const SixNumbers sa = Susa_Of({1, 5, 12, 23, 34, 43});
    EXPECT_EQ(Susa_Text(sa, 6), " 4- 7-11-11- 9-42");
    EXPECT_EQ(Susa_Text(sa, 3), " 4- 7-11");
    EXPECT_EQ(Susa_Text(sa, 4), " 4- 7-11-11");
    // Position items: 13 characters of pattern, 5 of count, then 回.
    EXPECT_EQ(Kurai_Item("[2,3]", 35), "[2,3]           35回");
    EXPECT_EQ(Kurai_Item("[2,3]", 35).size(), 19);
    EXPECT_EQ(Kurai_Item("[1,2,3,4,5,6]", 7), "[1,2,3,4,5,6]    7回");
    EXPECT_EQ(Kurai_Item("[1,2]", 12345), "[1,2]        12345回");
    // A pattern longer than 13 characters is cut to 13, so the trailing x is lost.
    EXPECT_EQ(Kurai_Item("[1,2,3,4,5,6]x", 1), "[1,2,3,4,5,6]    1回");
    // Pattern_Item right-aligns the count in seven places. A longer count keeps only its last
    // seven digits, so 123456789 shows as 3456789.
    EXPECT_EQ(Pattern_Item("011234", 12), "011234     12回");
    EXPECT_EQ(Pattern_Item("■□■□■□", 0), "■□■□■□      0回");
    EXPECT_EQ(Pattern_Item("011234", 123456789), "0112343456789回");
}

TEST(ConditionRows, PastListsKeepEveryDrawSortedAndAnswerLookUps)
{
    PastLists past;
    const SixNumbers a{1, 5, 12, 23, 34, 43}, b{10, 14, 21, 32, 35, 40}, c{3, 8, 15, 22, 31, 40};
    // The draws go in newest-first, so the sorted result below proves that sort() reorders the
    // lists.
    for (const SixNumbers& no : {c, b, a}) {
        past.addDraw(no);
        past.addSusa(Susa_Of(no));
    }
    past.sort();
    // A leading blank sorts before a digit, which puts " 1-" and " 3-" ahead of "10-".
    EXPECT_EQ(past.lst1Past, QStringList({" 1- 5-12-23-34-43", " 3- 8-15-22-31-40", "10-14-21-32-35-40"}));
    // a and b share their first three differences: two equal items.
    EXPECT_EQ(past.lst26Past_Susa3.count(" 4- 7-11"), 2);
    EXPECT_EQ(past.lst25Past_Susa.size(), 3);
    EXPECT_TRUE(past.hasDraw({3, 8, 15, 22, 31, 40}));
    EXPECT_FALSE(past.hasDraw({3, 8, 15, 22, 31, 41}));
    // hasSusa compares only the first n differences: 3 uses the three-value list and 4 the
    // four-value list. 6 uses the full list.
    EXPECT_FALSE(past.hasSusa(Susa_Of({2, 6, 13, 30, 33, 38}), 3));  // 4, 7, 17
    EXPECT_TRUE(past.hasSusa(Susa_Of({2, 6, 13, 24, 35, 42}), 3));   // 4, 7, 11
    EXPECT_TRUE(past.hasSusa(Susa_Of({1, 5, 12, 23, 34, 43}), 6));
    EXPECT_FALSE(past.hasSusa(Susa_Of({2, 6, 13, 24, 35, 42}), 6));
    // 2, 6, 13, 24, 35, 42 has the differences 4, 7, 11, 11, 7, 40. Its first four match draw a,
    // but its full list does not.
    EXPECT_TRUE(past.hasSusa(Susa_Of({2, 6, 13, 24, 35, 42}), 4));
}

class CandidateWorkTest : public ::testing::Test {
protected:
    // The groups are globals, so they are emptied after each test to keep later tests unaffected.
    void TearDown() override { set({}, {}, {}, {}); }
    static void set(std::vector<std::int16_t> axis, std::vector<std::int16_t> linked, std::vector<std::int16_t> other,
                    std::vector<std::int16_t> excluded)
    {
        auto put = [](NumberGroup& g, std::int16_t& cnt, const std::vector<std::int16_t>& v) {
            // Element 0 is a placeholder 0, so the numbers sit at indexes 1 and up and the count
            // leaves the placeholder out.
            g = NumberGroup{0};
            g.insert(g.end(), v.begin(), v.end());
            cnt = static_cast<std::int16_t>(v.size());
        };
        put(Sel_No_TBL1, Sel_No_Cnt1, axis);
        put(Sel_No_TBL2, Sel_No_Cnt2, linked);
        put(Sel_No_TBL3, Sel_No_Cnt3, other);
        put(Sel_No_TBL4, Sel_No_Cnt4, excluded);
    }
    // The six numbers given end up in Zenkai_No behind a leading 0.
    static CandidateWork make() { return Candidate_Work_Make(Sosu_No_Table(), {3, 8, 15, 22, 31, 40}); }
};

TEST_F(CandidateWorkTest, DistinctCandidatesPrimesFlagsAndGroupTexts)
{
    set({5}, {13, 12}, {20, 12, 33}, {30, 7, 15});
    const CandidateWork w = make();
    // Candidates are the distinct numbers of groups 1 to 3, in the order they first appear, behind
    // the placeholder. The 12 found in both groups 2 and 3 appears once, and the excluded group 4
    // adds nothing.
    EXPECT_EQ(w.Kouho_No, (std::vector<std::int16_t>{0, 5, 13, 12, 20, 33}));
    EXPECT_EQ(w.kouhoCount(), 5);
    // Only 5 and 13 of the candidates are prime. The list starts with an empty string.
    EXPECT_EQ(w.Sosu_Str, QStringList({"", "5", "13"}));
    EXPECT_TRUE(w.Baisu_Flg);  // 5 and 20
    EXPECT_FALSE(w.Irekae_Flg);
    // Group 1's text is the sorted union of all candidates. Groups 2 to 4 print their own numbers,
    // sorted, as two digits.
    EXPECT_EQ(w.txtGroup[1], "05,12,13,20,33");
    EXPECT_EQ(w.txtGroup[2], "05");
    EXPECT_EQ(w.txtGroup[3], "12,13");
    EXPECT_EQ(w.txtGroup[4], "07,15,30");
    EXPECT_EQ(w.lstNo_W, QStringList({"12", "20", "33"}));
    EXPECT_EQ(w.Zenkai_No, (std::array<std::int16_t, 7>{0, 3, 8, 15, 22, 31, 40}));
    // The groups are left sorted, counts unchanged.
    EXPECT_EQ(Sel_No_TBL2, (NumberGroup{0, 12, 13}));
    EXPECT_EQ(Sel_No_TBL3, (NumberGroup{0, 12, 20, 33}));
    EXPECT_EQ(Sel_No_TBL4, (NumberGroup{0, 7, 15, 30}));
    EXPECT_EQ(Sel_No_Cnt3, 3);
}

TEST_F(CandidateWorkTest, DoublesAndSwapFlags)
{
    struct Case {
        std::vector<std::int16_t> other;
        bool baisu, irekae;
    };
    // The table itself defines the rule. 2/4, 3/12 and 5/20 (above) set Baisu_Flg, but 3/9 and
    // 1/10 do not. 12/21 and 34/43 set Irekae_Flg, but 1/10, 9/19 and a lone 11 do not.
    const Case cases[] = {
        {{2, 4}, true, false},      {{3, 12}, true, false},  {{3, 9}, false, false},
        {{22, 33}, false, false},   {{12, 21}, false, true},  {{1, 10}, false, false},
        {{11}, false, false},       {{19, 9}, false, false}, {{34, 43}, false, true},
    };
    for (const Case& c : cases) {
        set({}, {}, c.other, {});
        const CandidateWork w = make();
        SCOPED_TRACE(::testing::PrintToString(c.other));
        EXPECT_EQ(w.Baisu_Flg, c.baisu);
        EXPECT_EQ(w.Irekae_Flg, c.irekae);
    }
}

TEST_F(CandidateWorkTest, EmptyAndRepeatedGroups)
{
    set({}, {}, {9, 9, 1}, {});
    const CandidateWork w = make();
    EXPECT_EQ(w.Sosu_Str, QStringList({""}));
    EXPECT_EQ(w.txtGroup[1], "01,09");
    EXPECT_EQ(w.txtGroup[3], "");
    EXPECT_EQ(w.kouhoCount(), 2);
    EXPECT_EQ(w.lstNo_W, QStringList({"01", "09", "09"}));
    EXPECT_EQ(Sel_No_TBL3, (NumberGroup{0, 1, 9, 9}));
}

}  // namespace
}  // namespace ruzi::test
