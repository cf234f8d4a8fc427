// The number groups at start-up: restored for the coming draw, cleared otherwise, and
// refused as a whole when the stored groups are ones no click could have made.
#include "core/globals.h"
#include "platform/ini_file.h"
#include "selection/selection_keys.h"
#include "shell/group_restore.h"
#include "support/test_env.h"

#include <QFile>
#include <map>
#include <string>

namespace ruzi::test {
namespace {

class GroupRestore : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        // Start from groups that are not empty (mode 1, one number 7 in the fourth group), so a
        // restore that is refused or skipped is seen to clear them rather than leave them as they
        // were.
        Sel_No_Syu = 1;
        Sel_No_TBL3 = {0, 7};
        Sel_No_Cnt3 = 1;
    }
    // Writes each key and value, as strings, into Ini_File.
    static void store(const std::map<std::string, std::string>& keys)
    {
        for (const auto& [k, v] : keys)
            INI_Write(Ini_File, QString::fromStdString(k), QString::fromStdString(v));
    }
    static bool allEmpty()
    {
        // The empty start is mode 4 with every count zero and every table holding only its leading
        // entry; index 0 of each table is not a pick, as the restored tables below show.
        return Sel_No_Syu == 4 && Sel_No_Cnt == 0 && Sel_No_Cnt1 == 0 && Sel_No_Cnt2 == 0 && Sel_No_Cnt3 == 0 &&
               Sel_No_Cnt4 == 0 && Sel_No_TBL.size() == 1 && Sel_No_TBL1.size() == 1 && Sel_No_TBL2.size() == 1 &&
               Sel_No_TBL3.size() == 1 && Sel_No_TBL4.size() == 1;
    }
};

TEST_F(GroupRestore, KeyNamesFollowTheGroupsNames)
{
    // A count key is the group's name, with no digit for group 0; a table key adds an underscore
    // and the entry number in two digits.
    EXPECT_EQ(selNoCntKey(0), "Sel_No_Cnt");
    EXPECT_EQ(selNoCntKey(4), "Sel_No_Cnt4");
    EXPECT_EQ(selNoTblKey(0, 3), "Sel_No_TBL_03");
    EXPECT_EQ(selNoTblKey(2, 12), "Sel_No_TBL2_12");
}

TEST_F(GroupRestore, GroupsOfTheComingDrawAreRestored)
{
    // Now_Time equals the draw passed to restoreNumberGroups, so the groups are taken; the fourth
    // group's 5 and 6 also appear in the second and third groups.
    store({{"Now_Time", "1500"}, {"Sel_No_Syu", "51"}, {"Sel_No_Cnt", "3"}, {"Sel_No_TBL_01", "4"},
           {"Sel_No_TBL_02", "09"}, {"Sel_No_TBL_03", "43"}, {"Sel_No_Cnt1", "1"}, {"Sel_No_TBL1_01", "5"},
           {"Sel_No_Cnt2", "2"}, {"Sel_No_TBL2_01", "5"}, {"Sel_No_TBL2_02", "6"}, {"Sel_No_Cnt3", "1"},
           {"Sel_No_TBL3_01", "6"}, {"Sel_No_Cnt4", "1"}, {"Sel_No_TBL4_01", "30"}});
    ASSERT_TRUE(restoreNumberGroups(1500));
    EXPECT_EQ(Sel_No_Syu, 51);
    // Three picks give four entries, the leading 0 first, and the stored "09" reads as 9.
    EXPECT_EQ(Sel_No_TBL, NumberGroup({0, 4, 9, 43}));
    EXPECT_EQ(Sel_No_Cnt, 3);
    EXPECT_EQ(Sel_No_TBL1, NumberGroup({0, 5}));
    EXPECT_EQ(Sel_No_TBL2, NumberGroup({0, 5, 6}));  // linked may share with axis and other
    EXPECT_EQ(Sel_No_TBL3, NumberGroup({0, 6}));
    EXPECT_EQ(Sel_No_TBL4, NumberGroup({0, 30}));
    EXPECT_EQ(Sel_No_Cnt4, 1);
}

TEST_F(GroupRestore, AnotherDrawOrNoneStoredStartsEmptyAndLeavesTheKeys)
{
    // Three cases: a stored earlier draw, nothing stored at all, and a Now_Time that does not read
    // as a number. SetUp is run again on each pass so that every case starts from the non-empty
    // groups.
    for (const char* stored : {"1499", "", "abc"}) {
        SetUp();
        if (*stored)
            store({{"Now_Time", stored}, {"Sel_No_Cnt", "1"}, {"Sel_No_TBL_01", "4"}});
        EXPECT_FALSE(restoreNumberGroups(1500)) << stored;
        EXPECT_TRUE(allEmpty()) << stored;
    }
    // A skipped restore leaves the stored keys in the file for a later run.
    EXPECT_EQ(INI_Read(Ini_File, "Sel_No_TBL_01", ""), "4");
}

TEST_F(GroupRestore, GroupsNoClickCouldMakeGiveTheEmptyStart)
{
    const std::map<std::string, std::string> cases[] = {
        {{"Sel_No_Syu", "7"}},                                                      // no such mode
        {{"Sel_No_Syu", "99999"}},                                                  // beyond 16 bits
        {{"Sel_No_Cnt", "7"}},                                                      // seven picks
        {{"Sel_No_Cnt", "-1"}},
        {{"Sel_No_Cnt1", "4"}},                                                     // a fourth axis number
        {{"Sel_No_Cnt4", "31"}},
        {{"Sel_No_Cnt", "2"}, {"Sel_No_TBL_01", "5"}},                              // missing entry reads 0
        {{"Sel_No_Cnt", "1"}, {"Sel_No_TBL_01", "44"}},
        {{"Sel_No_Cnt3", "2"}, {"Sel_No_TBL3_01", "8"}, {"Sel_No_TBL3_02", "8"}},   // twice in a group
        {{"Sel_No_Cnt1", "1"}, {"Sel_No_TBL1_01", "8"}, {"Sel_No_Cnt3", "1"}, {"Sel_No_TBL3_01", "8"}},
        {{"Sel_No_Cnt3", "1"}, {"Sel_No_TBL3_01", "8"}, {"Sel_No_Cnt4", "1"}, {"Sel_No_TBL4_01", "8"}},
        {{"Sel_No_Cnt", "1"}, {"Sel_No_TBL_01", "8"}, {"Sel_No_Cnt2", "1"}, {"Sel_No_TBL2_01", "8"}},
    };
    int i = 0;
    for (const auto& c : cases) {
        // The file is removed so that keys from the case before cannot leak into this one. The
        // valid base (mode 1, draw 1500) is written first and the case's keys after it, so a
        // case's Sel_No_Syu overwrites the base.
        QFile::remove(Ini_File);
        SetUp();
        store({{"Now_Time", "1500"}, {"Sel_No_Syu", "1"}});
        store(c);
        // i names the failing case in the message.
        EXPECT_FALSE(restoreNumberGroups(1500)) << "case " << i;
        EXPECT_TRUE(allEmpty()) << "case " << i;
        ++i;
    }
}

}  // namespace
}  // namespace ruzi::test
