// The condition window's start-up: prepared lists, defaults, restore of stored settings,
// failures, wheel hooks and the entry from the main window.
#include "conditions/no_sel_test.h"
#include "core/mouse_wheel.h"
#include "generator/pre_run_checks.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <functional>

namespace ruzi::test {
namespace {

using FrmNoSelStartup = NoSelTest;

// Returns the item texts in index order, including the empty first item.
QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

TEST_F(FrmNoSelStartup, PreparesTheListsOfThePeriod)
{
    auto frm = open();
    ASSERT_TRUE(frm->isReady());
    EXPECT_TRUE(frm->isEnabled());
    EXPECT_TRUE(frm->lblKumi_Cnt->isHidden());
    EXPECT_FALSE(frm->Timer1->isActive());
    EXPECT_EQ(frm->lblMSG2->text(), "■注意\n     組み合わせ数を32767通り以下になるようにしてください。");
    QStringList captions;
    for (int i = 1; i <= 6; ++i)
        captions << frm->check(Ctl::chk20Wa1No, i)->text();
    // The chk20Wa1No captions are the six numbers of the newest draw, in order.
    EXPECT_EQ(captions, QStringList({"3", "8", "15", "22", "31", "40"}));
    EXPECT_EQ(frm->conditionSet().previousNumbers(), (std::array<int, 6>{3, 8, 15, 22, 31, 40}));

    const PastLists& past = frm->pastLists();
    EXPECT_EQ(past.lst1Past, QStringList({" 1- 5-12-23-34-43", " 3- 8-15-22-31-40", "10-14-21-32-35-40"}));
    // These lists are sorted as text: draw 202 (4-7-11-3) comes before draw 201 (4-7-11-11), and
    // draw 203 (5-7-7) comes last.
    EXPECT_EQ(past.lst25Past_Susa, QStringList({" 4- 7-11- 3- 5-30", " 4- 7-11-11- 9-42", " 5- 7- 7- 9- 9-37"}));
    EXPECT_EQ(past.lst26Past_Susa3, QStringList({" 4- 7-11", " 4- 7-11", " 5- 7- 7"}));
    EXPECT_EQ(past.lst26Past_Susa4, QStringList({" 4- 7-11- 3", " 4- 7-11-11", " 5- 7- 7- 9"}));
    EXPECT_TRUE(past.hasDraw({10, 14, 21, 32, 35, 40}));
    // Start-up writes one Susa1_Data row for each draw of the period.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Susa1_Data")), 3);

    // Position lists: the ranks of their attribute, padded, with their counts.
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(Items(frm->combo(Ctl::cmb5Ren_Kurai, m)),
                  QStringList({"", "[2,3]           35回", "[1,2]           35回"}));
    // Kurai1 exists only at rank 1, so this list holds the empty item and one entry. The
    // five-digit count fills its field with no gap before it.
    EXPECT_EQ(Items(frm->combo(Ctl::cmb6Sosu_Kurai, 2)), QStringList({"", "[1,2,3,4,5,6]12345回"}));
    EXPECT_EQ(Items(frm->combo(Ctl::cmb18Slide_Kurai, 1)), QStringList({""}));

    // Candidate groups, sorted.
    EXPECT_EQ(frm->groupText(1), "05,12,13,20,33");
    EXPECT_EQ(frm->groupText(2), "05");
    EXPECT_EQ(frm->groupText(3), "12,13");
    EXPECT_EQ(frm->groupText(4), "07,15,30");
    EXPECT_EQ(frm->candidateWork().Zenkai_No, (std::array<std::int16_t, 7>{0, 3, 8, 15, 22, 31, 40}));
    EXPECT_EQ(Sel_No_TBL2, (NumberGroup{0, 12, 13}));

    // The odd/even patterns of the period, most frequent first.
    const QComboBox* pattern = frm->combo(Ctl::cmb12Pattern);
    // 65 items are the empty first item plus 64 odd/even patterns. The first pattern after the
    // empty item has a count of 1, as each of the three draws does.
    EXPECT_EQ(pattern->count(), 65);
    EXPECT_EQ(pattern->itemText(0), "");
    EXPECT_TRUE(pattern->itemText(1).endsWith("      1回"));
    // This label shows the number of draws in the period: 3 here, 0 for an empty period and 1,234
    // when opened from the main window.
    EXPECT_EQ(frm->label(Ctl::lbl17KankakuDE)->text(), "3");
}

TEST_F(FrmNoSelStartup, AnEmptySettingsFileGivesEveryDefault)
{
    auto frm = open();
    ASSERT_TRUE(frm->isReady());
    const ConditionSet set = frm->conditionSet();
    // Every member of every check control starts unticked when nothing is stored.
    for (const CtlDef& d : Condition_Defs()) {
        if (d.kind != CtlKind::Check)
            continue;
        for (int m : Members(d.ctl))
            EXPECT_FALSE(set.checked(d.ctl, m)) << Condition_Key(d.ctl, m).toStdString();
    }
    const std::pair<Ctl, const char*> texts[] = {
        {Ctl::cmb2Ren, "2"}, {Ctl::cmb3Past, "3"}, {Ctl::cmb4Ren, "1"}, {Ctl::cmb7AVRS, "20"},
        {Ctl::cmb7AVRE, "20"}, {Ctl::cmb8APattern, "00  (先頭に)"}, {Ctl::cmb9APattern, ""},
        {Ctl::cmb12Pattern, ""}, {Ctl::txt3Past, "10"}, {Ctl::txt10APattern, "10"}, {Ctl::txt13Pattern, "10"},
        {Ctl::cmb17KankakuBE, "1"}, {Ctl::cmb17KankakuCE, "2"}, {Ctl::lbl17KankakuCS, "2"},
        {Ctl::lbl17KankakuDS, "3"}, {Ctl::cmb19Sel_Cnt, "1"}, {Ctl::cmb26Susa, "3"},
    };
    for (const auto& [c, text] : texts)
        EXPECT_EQ(set.text(c), QString::fromUtf8(text)) << Ctl_Name(c).toStdString();
    // Each per-member list starts at index 0, its empty item.
    for (Ctl c : {Ctl::cmb19Sel, Ctl::cmb27SusaS, Ctl::cmb27SusaE, Ctl::cmb28KuraiS, Ctl::cmb28Kurai3})
        for (int m = 1; m <= 6; ++m) {
            EXPECT_EQ(set.position(c, m), 0) << Condition_Key(c, m).toStdString();
            EXPECT_EQ(set.text(c, m), "");
        }
    for (Ctl c : {Ctl::cmb5Ren_Kurai, Ctl::cmb14Shimo_Kurai, Ctl::cmb23Wa4_Kurai})
        EXPECT_EQ(set.position(c, 1), 0);
    for (Ctl c : {Ctl::opt14Shimo_No_Shitei, Ctl::opt15Baisu, Ctl::opt16Irekae, Ctl::opt20Wa1, Ctl::opt20Wa1_Syu,
                  Ctl::opt21Wa2, Ctl::opt22Wa3, Ctl::opt23Wa4})
        EXPECT_EQ(set.option(c), 1) << Ctl_Name(c).toStdString();
    // Every dependent control of an unticked condition is hidden; the boxes are shown.
    EXPECT_TRUE(shown(*frm, Ctl::chk5Ren));
    EXPECT_FALSE(shown(*frm, Ctl::chk5Ren_Kumi));
    EXPECT_FALSE(shown(*frm, Ctl::cmb9APattern));
    EXPECT_FALSE(shown(*frm, Ctl::chk9APattern));
    EXPECT_FALSE(shown(*frm, Ctl::cmb28Kurai3, 6));
    EXPECT_TRUE(shown(*frm, Ctl::cmb19Sel_Cnt));
    EXPECT_TRUE(ui().messages.empty());
    // Captions as the conditions read, leading blanks included.
    EXPECT_EQ(frm->windowTitle(), "予想条件設定");
    EXPECT_EQ(frm->check(Ctl::chk1Past)->text(), " 1.過去の当籤番号は除外する");
    EXPECT_EQ(frm->check(Ctl::chk24Wa)->text(), "24.「和」がすべて揃ったものは除外する");
    EXPECT_EQ(frm->check(Ctl::chk14Shimo_No, 9)->text(), "9");
    EXPECT_EQ(frm->option(Ctl::opt16Irekae, 2)->text(), "入れない");
    // The caption uses full-width spaces before 1 ～.
    EXPECT_EQ(frm->label(Ctl::lbl17KankakuB)->text(), "b = 間隔　　　 1 ～");
}

// One stored setting (or a few) and what the window shows after its start-up.
struct RestoreCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    std::function<void(frmNo_Sel&, ScriptedUi&)> expect;
};

TEST_F(FrmNoSelStartup, RestoresStoredSettingsByTheirRules)
{
    const RestoreCase cases[] = {
        {"a value list stored as -1 under a ticked condition shows its default",
         {{"chk2Ren", "1"}, {"cmb2Ren", "-1"}, {"chk3Past", "1"}, {"cmb3Past", "-1"}, {"chk4Ren", "1"},
          {"cmb4Ren", "-1"}, {"chk7AVR", "1"}, {"cmb7AVRS", "-1"}, {"cmb7AVRE", "-1"}, {"cmb19Sel3", "-1"}},
         [](frmNo_Sel& f, ScriptedUi& ui) {
             EXPECT_TRUE(ui.messages.empty());
             EXPECT_TRUE(f.check(Ctl::chk2Ren)->isChecked());
             EXPECT_EQ(f.combo(Ctl::cmb2Ren)->currentText(), "2");
             EXPECT_EQ(f.combo(Ctl::cmb3Past)->currentText(), "3");
             EXPECT_EQ(f.combo(Ctl::cmb4Ren)->currentText(), "1");
             EXPECT_EQ(f.combo(Ctl::cmb7AVRS)->currentText(), "20");
             EXPECT_EQ(f.combo(Ctl::cmb7AVRE)->currentText(), "20");
             EXPECT_EQ(f.combo(Ctl::cmb19Sel, 3)->currentIndex(), 0);  // its empty first item
             // Field_Checks refuses this restored set with these groups.
             EXPECT_FALSE(Field_Checks(f.conditionSet(), CandidateGroups{{3}, {}, {1, 2, 4, 5, 6, 7, 8}}));
         }},
        {"text that is not a number", {{"cmb5Ren_Kurai1", "x"}, {"cmb2Ren", "x"}, {"cmb5Ren_Kurai2", "2"}},
         [](frmNo_Sel& f, ScriptedUi&) {
             // GuardedList keeps the control on "x", so the list stays at -1 as it was filled.
             // PlainList turns "x" into index 0, which gives "2".
             EXPECT_EQ(f.combo(Ctl::cmb5Ren_Kurai, 1)->currentIndex(), -1);  // guarded: left as filled
             EXPECT_EQ(f.combo(Ctl::cmb5Ren_Kurai, 2)->currentText(), "[1,2]           35回");
             EXPECT_EQ(f.combo(Ctl::cmb2Ren)->currentText(), "2");
         }},
        {"number texts", {{"txt3Past", "abc"}, {"txt10APattern", "015"}, {"txt13Pattern", ""}},
         [](frmNo_Sel& f, ScriptedUi&) {
             EXPECT_EQ(f.textBox(Ctl::txt3Past)->text(), "0");
             EXPECT_EQ(f.textBox(Ctl::txt10APattern)->text(), "15");
             EXPECT_EQ(f.textBox(Ctl::txt13Pattern)->text(), "0");
         }},
        {"AND only when exactly AND", {{"opt14Shimo_No_Shitei", "and"}, {"opt20Wa1_Syu", "OR"}},
         [](frmNo_Sel& f, ScriptedUi&) {
             EXPECT_TRUE(f.option(Ctl::opt14Shimo_No_Shitei, 2)->isChecked());
             EXPECT_TRUE(f.option(Ctl::opt20Wa1_Syu, 2)->isChecked());
         }},
        {"option by index", {{"opt15Baisu", "2"}, {"opt21Wa2", "2"}, {"opt16Irekae", "3"}},
         [](frmNo_Sel& f, ScriptedUi&) {
             EXPECT_TRUE(f.option(Ctl::opt15Baisu, 2)->isChecked());
             EXPECT_TRUE(f.option(Ctl::opt21Wa2, 2)->isChecked());
             EXPECT_TRUE(f.option(Ctl::opt16Irekae, 1)->isChecked());  // hand-edited: the default
         }},
        {"check boxes take only 1", {{"chk1Past", "2"}, {"chk2Ren", "True"}, {"chk3Past", "1"}},
         [](frmNo_Sel& f, ScriptedUi&) {
             EXPECT_FALSE(f.check(Ctl::chk1Past)->isChecked());
             EXPECT_FALSE(f.check(Ctl::chk2Ren)->isChecked());
             EXPECT_TRUE(f.check(Ctl::chk3Past)->isChecked());
         }},
        {"condition 9 without 8 is refused", {{"chk8APattern", "0"}, {"chk9APattern", "1"}},
         [](frmNo_Sel& f, ScriptedUi& ui) {
             // Only one message is shown. Afterwards condition 9 is unticked and its list holds
             // just its empty item.
             ASSERT_EQ(ui.messages.size(), 1u);
             EXPECT_EQ(ui.messages[0].text,
                       "8.エリアパターン指定1が指定されていないので、9.エリアパターン指定2は指定できません！");
             EXPECT_EQ(ui.messages[0].title, "入力データエラー");
             EXPECT_EQ(ui.messages[0].style, 48);
             EXPECT_FALSE(f.check(Ctl::chk9APattern)->isChecked());
             EXPECT_EQ(f.combo(Ctl::cmb9APattern)->count(), 1);
         }},
        {"conditions 8 and 9 keep the stored pattern",
         {{"chk8APattern", "1"}, {"cmb8APattern", "10"}, {"chk9APattern", "1"}, {"cmb9APattern", "1"}},
         [](frmNo_Sel& f, ScriptedUi& ui) {
             EXPECT_TRUE(ui.messages.empty());
             // cmb8APattern index 10 is 000 (どこかに). Condition 9's list is built from that choice,
             // so its chosen item starts with 000.
             EXPECT_EQ(f.combo(Ctl::cmb8APattern)->currentText(), "000 (どこかに)");
             EXPECT_TRUE(f.combo(Ctl::cmb9APattern)->currentText().startsWith("000"));
             EXPECT_TRUE(f.check(Ctl::chk9APattern)->isChecked());
             EXPECT_FALSE(f.combo(Ctl::cmb9APattern)->isHidden());
         }},
        {"condition 9 off keeps only the empty item", {{"cmb9APattern", "5"}},
         [](frmNo_Sel& f, ScriptedUi&) {
             EXPECT_EQ(f.combo(Ctl::cmb9APattern)->count(), 1);
             EXPECT_EQ(f.combo(Ctl::cmb9APattern)->currentIndex(), 0);
         }},
        {"an index past the list", {{"cmb18Slide_Kurai1", "5"}, {"cmb5Ren_Kurai1", "12"}, {"cmb18Slide_Kurai2", "-1"},
                                    {"cmb19Sel1", "43"}},
         [](frmNo_Sel& f, ScriptedUi&) {
             // Index 5 lies past a one-item list and index 12 past a three-item list, so both are
             // kept at -1. Stored -1 also gives -1, and member 3, not stored, gets index 0. For
             // cmb19Sel, the empty first item makes index 43 read "43".
             EXPECT_EQ(f.combo(Ctl::cmb18Slide_Kurai, 1)->currentIndex(), -1);
             EXPECT_EQ(f.combo(Ctl::cmb5Ren_Kurai, 1)->currentIndex(), -1);
             EXPECT_EQ(f.combo(Ctl::cmb18Slide_Kurai, 2)->currentIndex(), -1);
             EXPECT_EQ(f.combo(Ctl::cmb18Slide_Kurai, 3)->currentIndex(), 0);
             EXPECT_EQ(f.combo(Ctl::cmb19Sel, 1)->currentText(), "43");
         }},
        {"interval class ends move the next starts", {{"cmb17KankakuBE", "9"}, {"cmb17KankakuCE", "98"}},
         [](frmNo_Sel& f, ScriptedUi&) {
             // Index 9 reads "10", so c starts at 11. Index 98 reads "100", so d starts at 101:
             // each start is the previous end plus one.
             EXPECT_EQ(f.combo(Ctl::cmb17KankakuBE)->currentText(), "10");
             EXPECT_EQ(f.label(Ctl::lbl17KankakuCS)->text(), "11");
             EXPECT_EQ(f.combo(Ctl::cmb17KankakuCE)->currentText(), "100");
             EXPECT_EQ(f.label(Ctl::lbl17KankakuDS)->text(), "101");
         }},
        {"hand-edited values a list cannot hold fall back to the default",
         {{"cmb2Ren", "7"}, {"cmb7AVRS", "99"}, {"cmb17KankakuBE", "x"}, {"cmb19Sel_Cnt", "1e9"}},
         [](frmNo_Sel& f, ScriptedUi& ui) {
             // Index 7 of four items, index 99 of 38, "x" and "1e9" all give the list's default.
             // Because b's end falls back to "1", c's start falls back to "2".
             EXPECT_TRUE(ui.messages.empty());
             EXPECT_EQ(f.combo(Ctl::cmb2Ren)->currentText(), "2");
             EXPECT_EQ(f.combo(Ctl::cmb7AVRS)->currentText(), "20");
             EXPECT_EQ(f.combo(Ctl::cmb17KankakuBE)->currentText(), "1");
             EXPECT_EQ(f.label(Ctl::lbl17KankakuCS)->text(), "2");
             EXPECT_EQ(f.combo(Ctl::cmb19Sel_Cnt)->currentText(), "1");
         }},
        {"condition 12 keeps its pattern while condition 11 is off",
         {{"chk11Ods", "0"}, {"chk12Pattern", "1"}, {"cmb12Pattern", "3"}},
         [](frmNo_Sel& f, ScriptedUi&) {
             EXPECT_EQ(f.combo(Ctl::cmb12Pattern)->count(), 65);
             EXPECT_EQ(f.combo(Ctl::cmb12Pattern)->currentIndex(), 3);
             EXPECT_FALSE(f.combo(Ctl::cmb12Pattern)->isHidden());
         }},
        {"odd counts choose the patterns of condition 12",
         {{"chk11Ods", "1"}, {"chk11Ods_Cnt6", "1"}, {"chk12Pattern", "1"}, {"cmb12Pattern", "1"}},
         [](frmNo_Sel& f, ScriptedUi&) {
             // With only six odd numbers ticked, the list holds the empty item and the all-odd
             // pattern. No draw of the period has that pattern, so its count is 0.
             EXPECT_EQ(f.combo(Ctl::cmb12Pattern)->count(), 2);
             EXPECT_EQ(f.combo(Ctl::cmb12Pattern)->currentText(), "■■■■■■      0回");
             EXPECT_FALSE(f.combo(Ctl::cmb12Pattern)->isHidden());
             EXPECT_FALSE(f.check(Ctl::chk11Ods_Cnt, 6)->isHidden());
         }},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case deletes the settings file and clears the messages, so nothing carries over
        // from the previous case.
        QFile::remove(Ini_File);
        ui().messages.clear();
        for (const auto& [key, value] : c.settings)
            setting(key, value);
        auto frm = open();
        ASSERT_TRUE(frm->isReady());
        c.expect(*frm, ui());
    }
}

TEST_F(FrmNoSelStartup, AFailedAttributeTableClosesWithoutWritingSettings)
{
    setting("chk1Past", "1");
    const QByteArray before = readFile(Ini_File);
    // The builder is handed the prime table with index 0 unused, 2 first and 43 at index 14, and
    // it reports failure.
    Set_KuraiA_Data_Builder([](const std::array<std::int16_t, 15>& primes) {
        EXPECT_EQ(primes[1], 2);
        EXPECT_EQ(primes[14], 43);
        return false;
    });
    auto frm = open();
    EXPECT_FALSE(frm->isReady());
    EXPECT_TRUE(frm->isHidden());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "位別属性出現回数テーブル作成エラー！");
    EXPECT_EQ(ui().messages[0].title, "位別属性出現回数テーブル作成エラー");
    EXPECT_EQ(ui().messages[0].style, 48);
    // The failed start fills no lists, leaves the settings file byte for byte unchanged and
    // removes every wheel hook.
    EXPECT_EQ(frm->combo(Ctl::cmb2Ren)->count(), 0);
    EXPECT_EQ(readFile(Ini_File), before);
    for (QComboBox* list : frm->wheelCombos())
        EXPECT_EQ(Wheel_Hook_Of(list), nullptr);
}

TEST_F(FrmNoSelStartup, ADatabaseThatCannotBeOpenedClosesTheWindow)
{
    // Closing every connection and pointing App_Path at a missing directory makes the connection
    // fail. Only the second of the two messages is checked.
    DB_Close_All();
    App_Path = tmpPath() + QStringLiteral("/missing/");
    auto frm = open();
    EXPECT_FALSE(frm->isReady());
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[1].text, "mdbファイルに接続できません。");
    // The window closes without ever creating the settings file.
    EXPECT_FALSE(QFile::exists(Ini_File));
}

TEST_F(FrmNoSelStartup, APeriodWithoutDrawsOpensWithEmptyLists)
{
    ASSERT_TRUE(LoadDraws({}));
    ASSERT_TRUE(Period_Queries_Build(PeriodChoice{}));
    // An empty builder puts the engine's own table back, which for a period without draws gives
    // lists with only their empty item.
    Set_KuraiA_Data_Builder({});
    auto frm = open();
    ASSERT_TRUE(frm->isReady());
    EXPECT_TRUE(frm->pastLists().lst1Past.isEmpty());
    EXPECT_TRUE(frm->pastLists().lst25Past_Susa.isEmpty());
    EXPECT_EQ(frm->check(Ctl::chk20Wa1No, 1)->text(), "");
    EXPECT_EQ(frm->label(Ctl::lbl17KankakuDE)->text(), "0");
    EXPECT_EQ(frm->combo(Ctl::cmb6Sosu_Kurai, 1)->count(), 1);
    EXPECT_TRUE(ui().messages.empty());
}

void TurnWheel(QWidget* w)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    // An angle delta of -120 is one notch of the wheel towards the user. sendEvent delivers it at
    // once.
    QWheelEvent ev(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
}

TEST_F(FrmNoSelStartup, TheWheelLeavesHookedListsAloneWhileTheWindowIsOpen)
{
    auto frm = open();
    ASSERT_TRUE(frm->isReady());
    // 92 lists carry a wheel hook while the window is open.
    EXPECT_EQ(frm->wheelCombos().size(), 92u);
    QComboBox* susa = frm->combo(Ctl::cmb27SusaS, 4);
    QComboBox* count = frm->combo(Ctl::cmb19Sel_Cnt);
    TurnWheel(susa);
    TurnWheel(count);
    // The hooked list stays at index 0. The count list has no hook, so the same notch moves it
    // from 0 to 1.
    EXPECT_EQ(susa->currentIndex(), 0);
    EXPECT_EQ(count->currentIndex(), 1);
    EXPECT_EQ(Wheel_Hook_Of(count), nullptr);
    // Closing the window through done() removes every hook.
    frm->done(QDialog::Accepted);
    for (QComboBox* list : frm->wheelCombos())
        EXPECT_EQ(Wheel_Hook_Of(list), nullptr);
}

TEST_F(FrmNoSelStartup, OpensFromTheMainWindowWithItsDrawCount)
{
    QWidget main;
    auto* count = new QLabel(QStringLiteral("1,234回分"), &main);
    // The label is found by this object name. Its text 1,234回分 appears in the window as 1,234.
    count->setObjectName(QStringLiteral("lblSel_Cnt"));
    QString shownCount, groups;
    QTimer poll;
    // Open_frmNo_Sel blocks while the window is modal. A 10 ms timer therefore reads the window
    // once it is ready and visible, then clicks cmdEnd to close it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* frm = qobject_cast<frmNo_Sel*>(w); frm && frm->isReady() && frm->isVisible()) {
                shownCount = frm->label(Ctl::lbl17KankakuDE)->text();
                groups = frm->groupText(1);
                frm->cmdEnd->click();
            }
    });
    poll.start(10);
    EXPECT_TRUE(Open_frmNo_Sel(&main));
    EXPECT_EQ(shownCount, "1,234");
    EXPECT_EQ(groups, "05,12,13,20,33");
    // Closing writes the groups to the settings file. The first entry of the sorted linked group
    // is 12.
    EXPECT_EQ(stored(QStringLiteral("Sel_No_TBL2_01")), "12");
}

}  // namespace
}  // namespace ruzi::test

namespace ruzi::test {
namespace {

TEST_F(FrmNoSelStartup, PositionListsComeFromTheAttributeTableOfThePeriod)
{
    // The statistics engine builds the table from the three draws of the fixture.
    Set_KuraiA_Data_Builder({});  // the statistics engine's own table
    auto frm = open();
    ASSERT_TRUE(frm->isReady());
    // Primes: 5, 23, 43 at positions 2, 4, 6 of draw 201; 3 and 31 at 1 and 5 of draw 203.
    EXPECT_EQ(Items(frm->combo(Ctl::cmb6Sosu_Kurai, 3)),
              QStringList({"", "[1,5]            1回", "[2,4,6]          1回"}));
    // The engine's table gives this list no ranks, so it holds only its empty item.
    EXPECT_EQ(Items(frm->combo(Ctl::cmb5Ren_Kurai, 1)), QStringList({""}));
}

TEST_F(FrmNoSelStartup, OpensOnThePublicHistory)
{
    const auto draws = publicHistory();
    load(draws);
    ASSERT_TRUE(Period_Queries_Build(PeriodChoice{}));
    Set_KuraiA_Data_Builder({});
    auto frm = open();
    ASSERT_TRUE(frm->isReady());
    EXPECT_EQ(frm->pastLists().lst1Past.size(), static_cast<int>(draws.size()));
    // lst26Past_Susa4 keeps equal entries, so it has one entry for each draw, just like lst1Past.
    EXPECT_EQ(frm->pastLists().lst26Past_Susa4.size(), static_cast<int>(draws.size()));
    EXPECT_TRUE(frm->pastLists().hasDraw(draws.back().no));
    EXPECT_GT(frm->combo(Ctl::cmb11Ods_Kurai, 1)->count(), 10);
    // The last caption is the sixth number of the newest draw.
    EXPECT_EQ(frm->check(Ctl::chk20Wa1No, 6)->text(), QString::number(draws.back().no[5]));
    EXPECT_TRUE(ui().messages.empty());
}

}  // namespace
}  // namespace ruzi::test
