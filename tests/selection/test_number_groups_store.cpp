// The number groups in the settings file: the saved groups, the current groups and the
// start-up restore for the same next draw.
#include "core/globals.h"
#include "platform/ini_file.h"
#include "selection/number_groups_store.h"
#include "support/test_env.h"

namespace ruzi::test {
namespace {

// Each test starts and ends with the shared number groups reset, so groups left by one test never
// reach the next. `g` is bound to numberGroups(), the object that Groups_Write reads and
// Groups_Restore fills.
class NumberGroupsStoreTest : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        g.reset();
    }
    void TearDown() override
    {
        g.reset();
        RuziTest::TearDown();
    }
    QString ini(const char* key) { return INI_Read(Ini_File, QLatin1String(key), QStringLiteral("<none>")); }
    void set(const char* key, const char* value)
    {
        INI_Write(Ini_File, QLatin1String(key), QString::fromUtf8(value));
    }
    NumberGroups& g = numberGroups();
};

TEST_F(NumberGroupsStoreTest, SavingWritesTheModeCountsAndEntriesUnderTheSavedKeys)
{
    // The index into groups picks the key suffix. Index 0 writes Sel_No_Cnt and TBL_, and 1 to 4
    // write Cnt1 to Cnt4 and TBL1_ to TBL4_. The reads below take 1 as Axis, 2 as Linked, 3 as
    // Other and 4 as Excluded.
    NumberGroups::Snapshot s;
    s.mode = 2;
    s.groups[1] = {3, 15};
    s.groups[3] = {7, 22, 30, 41};
    s.groups[4] = {1};
    g.replace(s);
    // The prefix goes before every key: "S_" gives the groups saved for recall, while an empty
    // prefix, as in the restore test, writes the current groups.
    Groups_Write(QStringLiteral("S_"));
    EXPECT_EQ(ini("S_Sel_No_Syu"), QStringLiteral("2"));
    EXPECT_EQ(ini("S_Sel_No_Cnt"), QStringLiteral("0"));
    EXPECT_EQ(ini("S_Sel_No_Cnt1"), QStringLiteral("2"));
    EXPECT_EQ(ini("S_Sel_No_Cnt2"), QStringLiteral("0"));
    EXPECT_EQ(ini("S_Sel_No_Cnt3"), QStringLiteral("4"));
    EXPECT_EQ(ini("S_Sel_No_Cnt4"), QStringLiteral("1"));
    // Entries are numbered from 01 within their group and hold the number as two digits, so 3 in
    // group 1 becomes S_Sel_No_TBL1_01=03.
    EXPECT_EQ(ini("S_Sel_No_TBL1_01"), QStringLiteral("03"));
    EXPECT_EQ(ini("S_Sel_No_TBL1_02"), QStringLiteral("15"));
    EXPECT_EQ(ini("S_Sel_No_TBL3_01"), QStringLiteral("07"));
    EXPECT_EQ(ini("S_Sel_No_TBL3_04"), QStringLiteral("41"));
    EXPECT_EQ(ini("S_Sel_No_TBL4_01"), QStringLiteral("01"));
    // An empty group still gets its count of 0, but no entries.
    EXPECT_EQ(ini("S_Sel_No_TBL_01"), QStringLiteral("<none>"));
    EXPECT_EQ(ini("S_Sel_No_TBL1_03"), QStringLiteral("<none>"));
    EXPECT_EQ(ini("Sel_No_Syu"), QStringLiteral("<none>"));  // the current groups are apart
    // The keys come in the order of the save.
    const QString text = QString::fromUtf8(readFile(Ini_File));
    EXPECT_LT(text.indexOf(QLatin1String("S_Sel_No_Syu=")), text.indexOf(QLatin1String("S_Sel_No_Cnt=")));
    EXPECT_LT(text.indexOf(QLatin1String("S_Sel_No_Cnt4=")), text.indexOf(QLatin1String("S_Sel_No_TBL1_01=")));
    EXPECT_LT(text.indexOf(QLatin1String("S_Sel_No_TBL1_02=")), text.indexOf(QLatin1String("S_Sel_No_TBL3_01=")));

    EXPECT_TRUE(Groups_Saved());
    g.reset();
    // The reset before the read shows that every value comes back from the file rather than from
    // memory.
    g.replace(Groups_Read(QStringLiteral("S_"), 4));
    EXPECT_EQ(g.mode(), 2);
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Axis), (std::vector<int>{3, 15}));
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Other), (std::vector<int>{7, 22, 30, 41}));
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Excluded), std::vector<int>{1});
}

TEST_F(NumberGroupsStoreTest, AShorterSaveLeavesOldKeysThatTheReadNeverTakes)
{
    NumberGroups::Snapshot s;
    s.mode = 3;
    s.groups[3] = {7, 22, 30};
    g.replace(s);
    Groups_Write(QStringLiteral("S_"));
    s.groups[3] = {9};
    g.replace(s);
    Groups_Write(QStringLiteral("S_"));
    // The second save wrote Cnt3=1 and TBL3_01 only, so TBL3_02 and TBL3_03 from the first save
    // stay in the file. The read stops at the count, so they never come back.
    EXPECT_EQ(ini("S_Sel_No_TBL3_02"), QStringLiteral("22"));
    g.reset();
    g.replace(Groups_Read(QStringLiteral("S_"), 4));
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Other), std::vector<int>{9});
}

TEST_F(NumberGroupsStoreTest, NothingSavedIsAZeroOrMissingCode)
{
    // Only the saved mode decides: "abc" converts to 0 just as the missing key does, while 51
    // counts as saved.
    EXPECT_FALSE(Groups_Saved());
    set("S_Sel_No_Syu", "0");
    EXPECT_FALSE(Groups_Saved());
    set("S_Sel_No_Syu", "abc");
    EXPECT_FALSE(Groups_Saved());
    set("S_Sel_No_Syu", "51");
    EXPECT_TRUE(Groups_Saved());
}

TEST_F(NumberGroupsStoreTest, TheCurrentGroupsComeBackForTheSameNextDraw)
{
    NumberGroups::Snapshot s;
    s.mode = 51;
    s.groups[1] = {4, 8};
    s.groups[2] = {8, 9};
    s.groups[4] = {43};
    g.replace(s);
    Groups_Write(QString());
    set("Now_Time", "1201");
    g.reset();
    EXPECT_TRUE(Groups_Restore(g, 1201));
    EXPECT_EQ(g.mode(), 51);
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Axis), (std::vector<int>{4, 8}));
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Linked), (std::vector<int>{8, 9}));
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Excluded), std::vector<int>{43});
    // A new draw since: every group empty in the six-number mode, the keys untouched.
    EXPECT_FALSE(Groups_Restore(g, 1202));
    EXPECT_EQ(g.mode(), 4);
    EXPECT_EQ(Sel_No_Cnt1 + Sel_No_Cnt2 + Sel_No_Cnt4, 0);
    EXPECT_EQ(ini("Sel_No_Cnt1"), QStringLiteral("2"));
}

TEST_F(NumberGroupsStoreTest, FirstStartAndHandEditedValues)
{
    // No settings file: "Now_Time" reads 0, never a next draw number.
    EXPECT_FALSE(Groups_Restore(g, 1));
    EXPECT_EQ(g.mode(), 4);
    set("Now_Time", "77");
    set("Sel_No_Syu", "9");          // no such mode
    set("Sel_No_Cnt", "3");          // entry 03 missing: reads 0 and is dropped
    set("Sel_No_TBL_01", "12");
    set("Sel_No_TBL_02", "x");
    set("Sel_No_Cnt1", "99999");     // far beyond what a group holds
    set("Sel_No_TBL1_01", "5");
    set("Sel_No_TBL1_02", "50");
    set("Sel_No_Cnt4", "-2");
    // Now_Time matches, so the restore goes ahead and drops each bad value on its own. Mode 9
    // falls back to 4, and the missing TBL_03 and the unreadable "x" both read 0 and go. Of the
    // Cnt1 entries only 5 is kept, since 50 is out of range, and the count -2 yields no excluded
    // numbers.
    EXPECT_TRUE(Groups_Restore(g, 77));
    EXPECT_EQ(g.mode(), 4);
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Six), std::vector<int>{12});
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Axis), std::vector<int>{5});
    EXPECT_TRUE(NumberGroups::Numbers(NoGroup::Excluded).empty());
}

}  // namespace
}  // namespace ruzi::test
