// The condition table: keys and their order, restore conversions, stored forms.
#include "condition_model/condition_defs.h"
#include "condition_model/condition_set.h"

#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

// Collects the keys in table order, which is the order the checks below depend on.
QStringList KeyNames()
{
    QStringList keys;
    for (const ConditionKey& k : Condition_Keys())
        keys << k.key;
    return keys;
}

TEST(ConditionDefs, EveryControlHasOneRow)
{
    // Counts the definition rows for each Ctl value. A control with no row counts 0 and a
    // duplicated one counts 2, and either failure names the control.
    std::vector<int> rows(static_cast<size_t>(kCtlCount), 0);
    for (const CtlDef& d : Condition_Defs())
        ++rows[static_cast<size_t>(d.ctl)];
    for (int i = 0; i < kCtlCount; ++i)
        EXPECT_EQ(rows[static_cast<size_t>(i)], 1) << Ctl_Name(static_cast<Ctl>(i)).toStdString();
}

TEST(ConditionDefs, CloseWritesTheKeysInConditionOrder)
{
    const QStringList keys = KeyNames();
    EXPECT_EQ(keys.size(), 250);
    QStringList unique = keys;
    // removeDuplicates returns how many entries it removed, so 0 means all 250 keys are distinct.
    EXPECT_EQ(unique.removeDuplicates(), 0);
    EXPECT_EQ(keys.first(), "chk1Past");
    EXPECT_EQ(keys.last(), "chk30set3");
    // Array members keyed by their index without leading zeros.
    EXPECT_EQ(keys.mid(keys.indexOf("chk5Ren_Kumi"), 7),
              QStringList({"chk5Ren_Kumi", "chk5Ren_Kumisu0", "chk5Ren_Kumisu1", "chk5Ren_Kumisu2",
                           "chk5Ren_Kumisu3", "chk5Ren_Kurai", "cmb5Ren_Kurai1"}));
    // The ten members 0 to 9 of chk14Shimo_No sit next to each other, each keyed by its digit.
    EXPECT_EQ(keys.mid(keys.indexOf("chk14Shimo_No0"), 10).last(), "chk14Shimo_No9");
    // Condition 17: the two class ends each followed by the start label they set.
    EXPECT_EQ(keys.mid(keys.indexOf("chk17Kankaku"), 7),
              QStringList({"chk17Kankaku", "cmb17KankakuBE", "lbl17KankakuCS", "cmb17KankakuCE",
                           "lbl17KankakuDS", "chk17KankakuA", "chk17KankakuA_Cnt0"}));
    // Condition 27 member by member; condition 28 its six boxes, then member by member.
    EXPECT_EQ(keys.mid(keys.indexOf("chk27Susa_Shitei"), 7),
              QStringList({"chk27Susa_Shitei", "chk27Susa1", "cmb27SusaS1", "cmb27SusaE1", "chk27Susa2",
                           "cmb27SusaS2", "cmb27SusaE2"}));
    // The six chk28Kurai boxes come first. Then each member writes its start, its end and lists 1
    // to 3 before the next member begins.
    EXPECT_EQ(keys.mid(keys.indexOf("chk28Kurai6"), 7),
              QStringList({"chk28Kurai6", "cmb28KuraiS1", "cmb28KuraiE1", "cmb28Kurai11", "cmb28Kurai21",
                           "cmb28Kurai31", "cmb28KuraiS2"}));
    // A key is the control name followed by the member number, so this is member 3 of cmb28Kurai1,
    // just as cmb28Kurai11 is member 1.
    EXPECT_TRUE(keys.contains("cmb28Kurai13"));
    EXPECT_FALSE(keys.contains("lbl7AVR"));
    EXPECT_FALSE(keys.contains("lbl17KankakuDE"));
}

TEST(ConditionDefs, RestoreConversions)
{
    // stored is the text read back and count is the number of items in the list. def is the
    // default text. The last three fields give the expected action, and for Set the expected index
    // and text.
    struct Case {
        Restore kind;
        const char* stored;
        int count;
        const char* def;
        RestoreResult::Action action;
        int value;
        const char* text;
    };
    using A = RestoreResult;
    // Check sets 1 only for exactly "1". PlainList reads a leading number ("3abc" gives 3) and
    // rounds halves to even. Non-numbers give index 0, while -1 and indexes past the list give the
    // default. StrictList gives the default for anything that is not a valid index. GuardedList
    // keeps the control on bad or too large input but passes -1 through. NumberText drops leading
    // zeros and gives "0" for text that is not a number. OptionIndex accepts only 1 or 2.
    // OptionAndOr gives 1 only for exactly "AND".
    const Case cases[] = {
        {Restore::Check, "1", 0, "0", A::Set, 1, ""},
        {Restore::Check, "2", 0, "0", A::Keep, 0, ""},
        {Restore::Check, "True", 0, "0", A::Keep, 0, ""},
        {Restore::Check, " 1", 0, "0", A::Keep, 0, ""},
        {Restore::PlainList, "-1", 4, "0", A::Set, 0, ""},      // no item: the default
        {Restore::PlainList, "-1", 38, "17", A::Set, 17, ""},
        {Restore::PlainList, "x", 4, "0", A::Set, 0, ""},       // not a number: the first item
        {Restore::PlainList, "2.5", 4, "0", A::Set, 2, ""},     // half to even
        {Restore::PlainList, "3abc", 4, "0", A::Set, 3, ""},
        {Restore::PlainList, "7", 4, "0", A::Set, 0, ""},       // out of range: the default
        {Restore::PlainList, "40", 38, "17", A::Set, 17, ""},
        {Restore::StrictList, "9", 50, "0", A::Set, 9, ""},
        {Restore::StrictList, "x", 50, "0", A::Set, 0, ""},      // hand-edited: the default
        {Restore::StrictList, "99", 99, "0", A::Set, 0, ""},
        {Restore::StrictList, "-1", 50, "0", A::Set, 0, ""},
        {Restore::GuardedList, "x", 5, "0", A::Keep, 0, ""},
        {Restore::GuardedList, "12", 5, "0", A::Keep, 0, ""},
        {Restore::GuardedList, "4", 5, "0", A::Set, 4, ""},
        {Restore::GuardedList, "-1", 1, "0", A::Set, -1, ""},
        {Restore::GuardedList, "1.5", 5, "0", A::Set, 2, ""},
        {Restore::NumberText, "015", 0, "10", A::Set, 0, "15"},
        {Restore::NumberText, "abc", 0, "10", A::Set, 0, "0"},
        {Restore::NumberText, "", 0, "10", A::Set, 0, "0"},
        {Restore::NumberText, "10", 0, "10", A::Set, 0, "10"},
        {Restore::OptionIndex, "2", 0, "1", A::Set, 2, ""},
        {Restore::OptionIndex, "3", 0, "1", A::Set, 1, ""},      // hand-edited: the default
        {Restore::OptionIndex, "x", 0, "1", A::Set, 1, ""},
        {Restore::OptionAndOr, "AND", 0, "AND", A::Set, 1, ""},
        {Restore::OptionAndOr, "and", 0, "AND", A::Set, 2, ""},
        {Restore::OptionAndOr, "OR", 0, "AND", A::Set, 2, ""},
        {Restore::OptionAndOr, "", 0, "AND", A::Set, 2, ""},
    };
    // A Keep result leaves the control unchanged, so the loop checks value and text only for Set
    // results.
    for (const Case& c : cases) {
        const RestoreResult r = Restore_Value(c.kind, QString::fromUtf8(c.stored), c.count, QString::fromUtf8(c.def));
        // The kind is printed as an integer because Restore has no string form.
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\" kind " + std::to_string(int(c.kind)));
        EXPECT_EQ(r.action, c.action);
        if (r.action == A::Set) {
            EXPECT_EQ(r.value, c.value);
            EXPECT_EQ(r.text, QString::fromUtf8(c.text));
        }
    }
}

TEST(ConditionDefs, FixedListsAndCaptions)
{
    EXPECT_EQ(Fixed_Items(Ctl::cmb2Ren), QStringList({"2", "3", "4", "5"}));
    // With 38 items and "20" at index 17, this list matches the PlainList cases that use count 38
    // and default 17.
    EXPECT_EQ(Fixed_Items(Ctl::cmb7AVRS).size(), 38);
    EXPECT_EQ(Fixed_Items(Ctl::cmb7AVRS).value(17), "20");
    EXPECT_EQ(Fixed_Items(Ctl::cmb8APattern).first(), "00  (先頭に)");
    EXPECT_EQ(Fixed_Items(Ctl::cmb8APattern).last(), "444 (どこかに)");
    EXPECT_EQ(Fixed_Items(Ctl::cmb8APattern).size(), 15);
    // The member number selects that member's own list. cmb19Sel lists begin with an empty item,
    // so index 0 means no number.
    EXPECT_EQ(Fixed_Items(Ctl::cmb19Sel, 3).mid(0, 2), QStringList({"", "1"}));
    EXPECT_EQ(Fixed_Items(Ctl::cmb27SusaS, 6).mid(1, 1), QStringList({"5"}));
    EXPECT_EQ(Fixed_Items(Ctl::cmb27SusaS, 6).last(), "42");
    EXPECT_EQ(Fixed_Items(Ctl::cmb27SusaE, 1).last(), "38");
    EXPECT_EQ(Fixed_Items(Ctl::cmb28KuraiS, 6).mid(1, 1), QStringList({"6"}));
    EXPECT_EQ(Fixed_Items(Ctl::cmb28Kurai3, 6).last(), "43");
    EXPECT_EQ(Fixed_Items(Ctl::cmb28KuraiE, 1).last(), "38");
    // These captions are the ones the summary lines use, such as 数差(1-6)範囲 and 第１位.
    EXPECT_EQ(Member_Caption(Ctl::chk27Susa, 6), "数差(1-6)範囲");
    EXPECT_EQ(Member_Caption(Ctl::chk28Kurai, 1), "第１位");
    EXPECT_EQ(Member_Caption(Ctl::chk6Sosu_Cnt, 4), "4");
    EXPECT_EQ(Member_Caption(Ctl::opt15Baisu, 2), "入れない");
    EXPECT_EQ(Member_Caption(Ctl::opt14Shimo_No_Shitei, 1), "AND");
}

TEST(ConditionSet, StartsAsTheWindowIsCreatedAndWritesTheCloseForms)
{
    ConditionSet set;
    // A fresh set has no condition on, and its options start at member 1.
    EXPECT_FALSE(set.isOn(1));
    EXPECT_EQ(set.option(Ctl::opt20Wa1_Syu), 1);
    set.setChecked(Ctl::chk6Sosu_Cnt, 0, true);
    set.setSelection(Ctl::cmb5Ren_Kurai, 2, 3, QStringLiteral("[1,3,5]          12回"));
    set.setOption(Ctl::opt14Shimo_No_Shitei, 2);
    set.setOption(Ctl::opt21Wa2, 2);
    set.setText(Ctl::txt3Past, QStringLiteral(" 7x"));
    // conditionBox(28) is the box stored under chk28Kurai_Shitei, as the check on that key
    // confirms.
    set.setChecked(ConditionSet::conditionBox(28), true);
    EXPECT_TRUE(set.isOn(28));
    // positionPatterns skips the unset members 1 and 3 and cuts the count off member 2's item.
    EXPECT_EQ(set.positionPatterns(Ctl::cmb5Ren_Kurai), QStringList({"[1,3,5]"}));

    const auto settings = set.settings();
    ASSERT_EQ(settings.size(), 250u);
    auto value = [&](const char* key) {
        for (const auto& [k, v] : settings)
            if (k == QLatin1String(key))
                return v;
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(value("chk6Sosu_Cnt0"), "1");
    EXPECT_EQ(value("chk6Sosu_Cnt1"), "0");
    // An unset list is stored as -1 and a chosen one as its index.
    EXPECT_EQ(value("cmb5Ren_Kurai1"), "-1");
    EXPECT_EQ(value("cmb5Ren_Kurai2"), "3");
    // Options 14 and 20_Syu are stored as the words AND or OR, and other options as their member
    // number. The text box is stored as typed, leading blank included.
    EXPECT_EQ(value("opt14Shimo_No_Shitei"), "OR");
    EXPECT_EQ(value("opt20Wa1_Syu"), "AND");
    EXPECT_EQ(value("opt21Wa2"), "2");
    EXPECT_EQ(value("opt22Wa3"), "1");
    EXPECT_EQ(value("txt3Past"), " 7x");
    EXPECT_EQ(value("chk28Kurai_Shitei"), "1");
}

}  // namespace
}  // namespace ruzi::test
