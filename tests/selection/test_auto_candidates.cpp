// The automatic setting of the other numbers: the collected sets of each rule, the
// refusals of 決定, the settings, the dialog and the 自 option of the main window.
#include "selection_test.h"

#include "history/stats_rebuild.h"
#include "platform/ini_file.h"
#include "selection/auto_candidates.h"
#include "selection/frm_apattern_sel.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

namespace ruzi::test {
namespace {

// The newest of the two draws that AutoSetTest loads, so the collected sets here and the dialog's
// 和１ boxes start from the same six numbers. No two of them are neighbours, so スライド gives two
// numbers for each.
const std::array<int, 6> kPrevious{3, 11, 18, 25, 32, 40};

// Sets each listed flag to 1 and leaves every other member as a default-constructed AutoRules has
// it, so an empty list gives the rules with nothing chosen.
AutoRules Rules(std::initializer_list<std::int16_t AutoRules::*> ticked)
{
    AutoRules r;
    for (auto member : ticked)
        r.*member = 1;
    return r;
}

TEST(AutoCandidatesTest, TheSetsEachRuleCollects)
{
    struct Case {
        const char* name;
        AutoRules rules;
        NumberMask excluded;
        std::vector<int> expected;
    };
    // 和１ with its fifth box ticked works on 32. It collects each x for which x plus another
    // previous number makes 32, so 32−25, 32−18, 32−11 and 32−3 give 7, 14, 21 and 29; 40 is
    // larger and gives nothing.
    AutoRules wa1 = Rules({&AutoRules::chkPast_Auto, &AutoRules::chkWa1_Auto});
    wa1.chkWa1No_Auto[5] = 1;  // the fifth number, 32
    AutoRules wa13 = wa1;
    wa13.chkWa3_Auto = 1;
    // エリア keeps only the collected numbers whose tens digit is ticked, the box index being the
    // tens digit plus one. Boxes 2 and 3 keep the 10s and 20s of 直前回 plus スライド, and box 1 alone
    // keeps 2, 3 and 4.
    AutoRules area12 = Rules({&AutoRules::chkPast_Auto, &AutoRules::chkSlide_Auto, &AutoRules::chkArea_Auto});
    area12.chkAreaNo_Auto[2] = area12.chkAreaNo_Auto[3] = 1;
    AutoRules area0 = area12;
    area0.chkAreaNo_Auto = {0, 1, 0, 0, 0, 0};
    // Results come back ascending. 和４ is every difference of two previous numbers (11−3 = 8, 40−3
    // = 37) and 和２ every sum within 43 (3+11 = 14, 11+32 = 43). An excluded number leaves the
    // result but not its neighbours, so スライド without 11 still holds 10 and 12.
    const std::vector<Case> cases{
        {"直前回", Rules({&AutoRules::chkPast_Auto}), 0, {3, 11, 18, 25, 32, 40}},
        {"スライド", Rules({&AutoRules::chkSlide_Auto}), 0, {2, 4, 10, 12, 17, 19, 24, 26, 31, 33, 39, 41}},
        {"和４", Rules({&AutoRules::chkWa4_Auto}), 0, {7, 8, 14, 15, 21, 22, 29, 37}},
        {"和２", Rules({&AutoRules::chkWa2_Auto}), 0, {14, 21, 28, 29, 35, 36, 43}},
        {"直前回+和１", wa1, 0, {3, 7, 11, 14, 18, 21, 25, 29, 32, 40}},
        {"直前回+和１+和３", wa13, 0, {3, 7, 10, 11, 14, 17, 18, 21, 24, 25, 28, 29, 32, 35, 36, 39, 40, 43}},
        {"エリア1,2", area12, 0, {10, 11, 12, 17, 18, 19, 24, 25, 26}},
        {"エリア0", area0, 0, {2, 3, 4}},
        {"直前回 without 11", Rules({&AutoRules::chkPast_Auto}), numberBit(11), {3, 18, 25, 32, 40}},
        {"スライド without 11", Rules({&AutoRules::chkSlide_Auto}), numberBit(11),
         {2, 4, 10, 12, 17, 19, 24, 26, 31, 33, 39, 41}},
        {"和１ cannot add an excluded partner", wa1, numberBit(29), {3, 7, 11, 14, 18, 21, 25, 32, 40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collectAutoCandidates(c.rules, kPrevious, c.excluded), c.expected) << c.name;
}

TEST(AutoCandidatesTest, RefusalsOfTheChoiceInTheirOrder)
{
    struct Case {
        const char* name;
        AutoRules rules;
        const char* message;  // nullptr: accepted
        // The control the dialog should focus for the refusal; for accepted rules it is not
        // compared.
        AutoRuleFocus focus;
    };
    // This case breaks both the 和１ and the 和３ partner rule; getting the 和１ message shows that the
    // 和１ checks come first.
    AutoRules wa1Only = Rules({&AutoRules::chkWa1_Auto, &AutoRules::chkWa3_Auto});
    wa1Only.chkWa1No_Auto[1] = 1;
    // Both pass the partner check but leave the 和１ or エリア number boxes all unticked.
    AutoRules wa1NoNumber = Rules({&AutoRules::chkPast_Auto, &AutoRules::chkWa1_Auto});
    AutoRules areaNoDigit = Rules({&AutoRules::chkPast_Auto, &AutoRules::chkArea_Auto});
    AutoRules good = Rules({&AutoRules::chkSlide_Auto, &AutoRules::chkWa1_Auto, &AutoRules::chkArea_Auto});
    good.chkWa1No_Auto[6] = 1;
    good.chkAreaNo_Auto[5] = 1;
    const std::vector<Case> cases{
        {"和１ with only 和３", wa1Only, "和１を指定する場合は、直前回・スライド・和２・和４のいずれかも指定してください！",
         AutoRuleFocus::Past},
        {"和１ without its number", wa1NoNumber, "和１が指定されているのに和１の数字が未指定です！", AutoRuleFocus::Wa1No1},
        {"和３ alone", Rules({&AutoRules::chkWa3_Auto}),
         "和３を指定する場合は、直前回・スライド・和２・和４のいずれかも指定してください！", AutoRuleFocus::Wa3},
        {"エリア指定 alone", Rules({&AutoRules::chkArea_Auto}), "エリア指定のみは選択できません！", AutoRuleFocus::Wa3},
        {"nothing", AutoRules{}, "条件を最低1つは選択してください！", AutoRuleFocus::Wa3},
        {"エリア without digit", areaNoDigit, "エリアが指定されているのにエリアの数字が未指定です！",
         AutoRuleFocus::AreaNo1},
        {"accepted", good, nullptr, AutoRuleFocus::Past},
    };
    for (const Case& c : cases) {
        const auto refusal = checkAutoRules(c.rules);
        if (!c.message) {
            EXPECT_FALSE(refusal.has_value()) << c.name;
            continue;
        }
        // ASSERT ends the whole test, so a missing refusal is never dereferenced below.
        ASSERT_TRUE(refusal.has_value()) << c.name;
        EXPECT_EQ(refusal->message, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(refusal->focus, c.focus) << c.name;
    }
}

class AutoSetTest : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        // Draw 2 holds the kPrevious numbers, the newest draw of the period, from which the dialog
        // takes its 和１ captions.
        load({MakeDraw(1, "2021-03-01", {1, 2, 4, 5, 6, 7}, 8),
              MakeDraw(2, "2021-03-04", {3, 11, 18, 25, 32, 40}, 41)});
        ASSERT_TRUE(Period_Queries_Build({}));
        // currentAutoRules is program-wide; resetting it keeps a choice confirmed in one test out
        // of the next.
        currentAutoRules = AutoRules{};
        host.wheelRehook = [this] { calls << "wheel"; };
        host.modeOptionRestore = [this] { calls << "restore"; };
        // Each hook only records its call, in order. save also records the count of six picks and
        // other records the mode, which shows whether they ran before or after the groups were
        // cleared and the mode switched.
        host.groupsSave = [this] { calls << QStringLiteral("save%1").arg(Sel_No_Cnt); };
        host.selClearAll = [this] { calls << "clear"; };
        host.otherModeEnter = [this] { calls << QStringLiteral("other%1").arg(Sel_No_Syu); };
        host.mainWindowClose = [this] { calls << "close"; };
    }
    void TearDown() override
    {
        currentAutoRules = AutoRules{};
        SelectionTest::TearDown();
    }
    // Runs the 自 option; `act` gets the open dialog (nullptr when none opened).
    void run(const std::function<void(frmAPattern_Sel*)>& act)
    {
        // The zero-delay timer fires inside the dialog's modal loop, so act sees the dialog; when
        // none opens it fires in processEvents below with no active modal widget, which gives
        // nullptr.
        QTimer::singleShot(0, [&] { act(qobject_cast<frmAPattern_Sel*>(QApplication::activeModalWidget())); });
        frmMain_optSel_Click_Auto(host);
        // Runs a timer still queued; it must run before run returns because the lambda holds act
        // by reference.
        QApplication::processEvents();
    }
    AutoSetHost host;
    QStringList calls;
};

TEST_F(AutoSetTest, TheDialogStartsFromTheStoredChoiceAndThePreviousDraw)
{
    INI_Write(Ini_File, QStringLiteral("chkWa1_Auto"), QStringLiteral("1"));
    INI_Write(Ini_File, QStringLiteral("chkWa1No3_Auto"), QStringLiteral("1"));
    INI_Write(Ini_File, QStringLiteral("chkAreaNo5_Auto"), QStringLiteral("1"));
    // The dialog reads the stored keys on construction; boxes with no stored key, such as the
    // second 和１ box, stay unticked.
    frmAPattern_Sel dialog;
    ASSERT_TRUE(dialog.loaded());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("その他候補数字自動設定"));
    EXPECT_TRUE(dialog.chkWa1->isChecked());
    EXPECT_TRUE(dialog.chkWa1No[3]->isChecked());
    EXPECT_FALSE(dialog.chkWa1No[2]->isChecked());
    QStringList captions;
    for (int i = 1; i <= 6; ++i) {
        captions << dialog.chkWa1No[static_cast<size_t>(i)]->text();
        EXPECT_FALSE(dialog.chkWa1No[static_cast<size_t>(i)]->isHidden());
    }
    // The captions are the six numbers of the newest draw, in draw order.
    EXPECT_EQ(captions, (QStringList{"3", "11", "18", "25", "32", "40"}));
    // エリア指定 is not ticked: its digit boxes are hidden but keep their values.
    EXPECT_TRUE(dialog.chkAreaNo[5]->isHidden());
    EXPECT_TRUE(dialog.chkAreaNo[5]->isChecked());
    dialog.chkArea->setChecked(true);
    EXPECT_FALSE(dialog.chkAreaNo[1]->isHidden());
    dialog.chkWa1->setChecked(false);
    EXPECT_TRUE(dialog.chkWa1No[1]->isHidden());
    EXPECT_TRUE(dialog.chkWa1No[3]->isChecked());
}

TEST_F(AutoSetTest, ConfirmingStoresTheChoiceAndFillsTheOtherGroup)
{
    // Six picks, one axis number and one excluded number show which groups the confirmation clears
    // and which it keeps.
    SetGroup(Sel_No_TBL, Sel_No_Cnt, {1, 2, 3, 4, 5, 6});
    SetGroup(Sel_No_TBL1, Sel_No_Cnt1, {9});
    SetGroup(Sel_No_TBL4, Sel_No_Cnt4, {11});
    run([&](frmAPattern_Sel* d) {
        ASSERT_NE(d, nullptr);
        d->chkSlide->setChecked(true);
        d->chkArea->setChecked(true);
        d->chkAreaNo[2]->setChecked(true);  // tens digit 1
        d->cmdOK->click();
    });
    EXPECT_TRUE(ui().messages.empty());
    // The groups are saved while the six picks still count 6, cleared after that, and the other
    // mode entered with Sel_No_Syu already 3.
    EXPECT_EQ(calls, (QStringList{"wheel", "save6", "clear", "other3"}));
    EXPECT_TRUE(Data_Change);
    EXPECT_EQ(Sel_No_Syu, 3);
    EXPECT_EQ(Sel_No_Cnt, 0);
    EXPECT_EQ(Sel_No_Cnt1, 0);
    EXPECT_EQ(Sel_No_Cnt3, 4);
    // スライド of kPrevious is 2, 4, 10, 12, 17, 19, 24, 26, 31, 33, 39, 41, and エリア box 2 keeps the
    // four in the 10s. Element 0 is the leading 0 that SetGroup writes.
    EXPECT_EQ(Sel_No_TBL3, (NumberGroup{0, 10, 12, 17, 19}));
    EXPECT_EQ(Sel_No_TBL4, (NumberGroup{0, 11}));  // excluded numbers stay
    EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("chkSlide_Auto"), QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("chkAreaNo2_Auto"), QStringLiteral("x")), QStringLiteral("1"));
    // Every box is written on confirmation, unticked ones as 0.
    EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("chkWa1No6_Auto"), QStringLiteral("x")), QStringLiteral("0"));
    EXPECT_EQ(currentAutoRules.chkSlide_Auto, 1);
}

TEST_F(AutoSetTest, ARefusalKeepsTheDialogOpenAndCancellingChangesNothing)
{
    // A mode code that the cancel must leave unchanged.
    Sel_No_Syu = 52;
    SetGroup(Sel_No_TBL2, Sel_No_Cnt2, {7, 8});
    run([&](frmAPattern_Sel* d) {
        ASSERT_NE(d, nullptr);
        d->chkArea->setChecked(true);
        d->cmdOK->click();
        // A refusal shows its message and leaves the dialog open for another try.
        EXPECT_TRUE(d->isVisible());
        d->chkSlide->setChecked(true);
        d->cmdCan->click();
    });
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("エリア指定のみは選択できません！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
    EXPECT_EQ(ui().messages[0].style, vbExclamation);
    // A cancel only rehooks the wheel and restores the mode option; nothing is saved or cleared,
    // though Data_Change is still set.
    EXPECT_EQ(calls, (QStringList{"wheel", "restore"}));
    EXPECT_TRUE(Data_Change);
    EXPECT_EQ(Sel_No_Syu, 52);
    EXPECT_EQ(Sel_No_Cnt2, 2);
    // The choice is written only on confirmation, so the key stays absent and INI_Read returns the
    // given default.
    EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("chkSlide_Auto"), QStringLiteral("none")), QStringLiteral("none"));
}

TEST_F(AutoSetTest, AnEmptyPeriodIsRefusedAndCountsAsCancelled)
{
    load({});
    ASSERT_TRUE(Period_Queries_Build({}));
    bool opened = false;
    // The empty period is refused before any dialog opens, so act gets nullptr.
    run([&](frmAPattern_Sel* d) { opened = d != nullptr; });
    EXPECT_FALSE(opened);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("表示中の期間に当籤データがないため、自動設定できません！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("自動設定不可"));
    EXPECT_EQ(calls, (QStringList{"wheel", "restore"}));
    EXPECT_TRUE(Data_Change);
}

}  // namespace
}  // namespace ruzi::test
