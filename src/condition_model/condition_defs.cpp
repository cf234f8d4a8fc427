/*
 * Describes every control of the condition window in one table, kDefs, and answers questions about
 * a control by looking up its row. A row gives the control's condition number, kind, member range,
 * stored form, restore rule, default text, parent, item source, caption, geometry and flags. Three
 * lookups are built once, on first use: the row of each control, the control of each name, and the
 * children of each parent. The per-member functions turn a row into keys, object names, captions,
 * places and list items. Condition_Keys fixes the order in which stored values are listed,
 * Stored_Text writes a control's state as text, and Restore_Value reads such text back, falling
 * back to the row's default.
 */
#include "condition_model/condition_defs.h"

#include "platform/vb_value.h"

#include <QHash>
#include <array>
#include <cmath>

namespace ruzi {

namespace {

using K = CtlKind;
using S = Stored;
using R = Restore;
using I = Items;
// Rows whose parent is N have no parent, so Children files them under no control.
constexpr Ctl N = Ctl::None;

// Captions of the check arrays whose members show their own index.
constexpr const char* kIndex = nullptr;
// Widths and places in twips. Position lists: three members 2150 apart.
constexpr Geometry Pos(int left, int top) { return {left, top, 2150, 300, 2150, 0}; }
// A Geometry is read by Member_Geometry as left, top, width and height, then dx and dy, the step
// added per array member; Box rows have a zero step, so each of their members gets the same place
// unless Member_Geometry has a case for the control.
constexpr Geometry Box(int left, int top, int width) { return {left, top, width, 300, 0, 0}; }
// Small numbered boxes, 400 apart: 380 wide (350 in the old window) so that the digit
// fits beside the check mark.
constexpr Geometry Cnt(int left, int top) { return {left, top, 380, 300, 400, 0}; }

// One row per control, in the order of the close. Columns: control, condition, kind,
// members, stored form, restore, default, parent, items (kind, lo, hi), caption, place,
// flags.
const std::vector<CtlDef> kDefs = {
    {Ctl::chk1Past, 1, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     " 1.過去の当籤番号は除外する", Box(100, 2200, 3500), 0},
    {Ctl::chk2Ren, 2, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     " 2.連続する　 　   個以上の数字を含むものは除外する", Box(100, 2500, 5000), 0},
    {Ctl::cmb2Ren, 2, K::Combo, -1, -1, S::Position, R::PlainList, "0", N, I::Numbers, 2, 5,
     nullptr, Box(1260, 2500, 470), 0},
    {Ctl::chk3Past, 3, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     " 3.直近　　　　　回　同一数字　　　　 個以上の数字を含むものは除外する", Box(100, 2800, 6500), 0},
    {Ctl::txt3Past, 3, K::Text, -1, -1, S::Text, R::NumberText, "10", N, I::None, 0, 0,
     nullptr, {1020, 2800, 450, 270, 0, 0}, 0},
    {Ctl::cmb3Past, 3, K::Combo, -1, -1, S::Position, R::PlainList, "0", N, I::Numbers, 3, 5,
     nullptr, Box(2580, 2800, 470), 0},
    {Ctl::chk4Ren, 4, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     " 4.指定数字の「連」を必ず　　　　個入れる", Box(100, 3100, 4500), 0},
    {Ctl::cmb4Ren, 4, K::Combo, -1, -1, S::Position, R::PlainList, "0", N, I::Numbers, 1, 3,
     nullptr, Box(2340, 3100, 470), 0},

    {Ctl::chk5Ren, 5, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     " 5.「連」「飛」設定", Box(100, 3400, 2500), 0},
    {Ctl::chk5Ren_Kumi, 5, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk5Ren, I::None, 0, 0,
     "「連」組数", Box(250, 3700, 1450), 0},
    {Ctl::chk5Ren_Kumisu, 5, K::Check, 0, 3, S::State, R::Check, "0", Ctl::chk5Ren_Kumi, I::None, 0, 0,
     kIndex, Cnt(1750, 3700), 0},
    {Ctl::chk5Ren_Kurai, 5, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk5Ren_Kumi, I::None, 0, 0,
     "位指定", Box(400, 4000, 850), 0},
    {Ctl::cmb5Ren_Kurai, 5, K::Combo, 1, 3, S::Position, R::GuardedList, "0", Ctl::chk5Ren_Kurai,
     I::Positions, 0, 0, nullptr, Pos(1250, 4000), 0},
    {Ctl::chk51tobi_Kumi, 5, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk5Ren, I::None, 0, 0,
     "「１飛」組数", Box(250, 4300, 1450), 0},
    {Ctl::chk51tobi_Kumisu, 5, K::Check, 0, 3, S::State, R::Check, "0", Ctl::chk51tobi_Kumi, I::None, 0, 0,
     kIndex, Cnt(1750, 4300), 0},
    {Ctl::chk51tobi_Kurai, 5, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk51tobi_Kumi, I::None, 0, 0,
     "位指定", Box(400, 4600, 850), 0},
    {Ctl::cmb51tobi_Kurai, 5, K::Combo, 1, 3, S::Position, R::GuardedList, "0", Ctl::chk51tobi_Kurai,
     I::Positions, 0, 0, nullptr, Pos(1250, 4600), 0},
    {Ctl::chk52tobi_Kumi, 5, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk5Ren, I::None, 0, 0,
     "「２飛」組数", Box(250, 4900, 1450), 0},
    {Ctl::chk52tobi_Kumisu, 5, K::Check, 0, 3, S::State, R::Check, "0", Ctl::chk52tobi_Kumi, I::None, 0, 0,
     kIndex, Cnt(1750, 4900), 0},
    {Ctl::chk52tobi_Kurai, 5, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk52tobi_Kumi, I::None, 0, 0,
     "位指定", Box(400, 5200, 850), 0},
    {Ctl::cmb52tobi_Kurai, 5, K::Combo, 1, 3, S::Position, R::GuardedList, "0", Ctl::chk52tobi_Kurai,
     I::Positions, 0, 0, nullptr, Pos(1250, 5200), 0},
    {Ctl::chk5Jyogai, 5, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk5Ren, I::None, 0, 0,
     "「連」「１飛」「２飛」すべて揃ったものは除外する", Box(250, 5500, 5500), 0},

    {Ctl::chk6Sosu, 6, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     " 6.素数の個数", Box(100, 5800, 1650), 0},
    {Ctl::chk6Sosu_Cnt, 6, K::Check, 0, 6, S::State, R::Check, "0", Ctl::chk6Sosu, I::None, 0, 0,
     kIndex, Cnt(1800, 5800), 0},
    {Ctl::chk6Sosu_Kurai, 6, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk6Sosu, I::None, 0, 0,
     "位指定", Box(250, 6100, 850), 0},
    {Ctl::cmb6Sosu_Kurai, 6, K::Combo, 1, 3, S::Position, R::GuardedList, "0", Ctl::chk6Sosu_Kurai,
     I::Positions, 0, 0, nullptr, Pos(1250, 6100), 0},

    {Ctl::chk7AVR, 7, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     " 7.平均値の範囲指定", Box(100, 6400, 2000), 0},
    {Ctl::cmb7AVRS, 7, K::Combo, -1, -1, S::Position, R::PlainList, "17", Ctl::chk7AVR, I::Numbers, 3, 40,
     nullptr, Box(2100, 6400, 550), 0},
    {Ctl::cmb7AVRE, 7, K::Combo, -1, -1, S::Position, R::PlainList, "17", Ctl::chk7AVR, I::Numbers, 3, 40,
     nullptr, Box(3015, 6400, 550), 0},
    {Ctl::lbl7AVR, 7, K::Label, -1, -1, S::None, R::None, "", Ctl::chk7AVR, I::None, 0, 0,
     "～", Box(2750, 6400, 250), 0},

    {Ctl::chk8APattern, 8, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     " 8.エリアパターン指定1", Box(100, 6700, 2050), 0},
    {Ctl::cmb8APattern, 8, K::Combo, -1, -1, S::Position, R::GuardedList, "0", Ctl::chk8APattern, I::Fixed, 0, 0,
     "00  (先頭に)|01  (先頭に)|02  (先頭に)|03  (先頭に)|11  (先頭に)|12  (先頭に)|13  (先頭に)|"
     "22  (先頭に)|23  (先頭に)|33  (先頭に)|000 (どこかに)|111 (どこかに)|222 (どこかに)|"
     "333 (どこかに)|444 (どこかに)",
     Box(2150, 6700, 1655), 0},
    {Ctl::chk9APattern, 9, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk8APattern, I::None, 0, 0,
     " 9.エリアパターン指定2", Box(3900, 6700, 2050), 0},
    {Ctl::cmb9APattern, 9, K::Combo, -1, -1, S::Position, R::GuardedList, "0", Ctl::chk9APattern,
     I::APatterns, 0, 0, nullptr, Box(5950, 6700, 1800), 0},

    {Ctl::chk10APattern, 10, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "10.直近　　　　　回で同じエリアパターンは除外する", Box(100, 7000, 5000), 0},
    {Ctl::txt10APattern, 10, K::Text, -1, -1, S::Text, R::NumberText, "10", N, I::None, 0, 0,
     nullptr, {1020, 7000, 450, 270, 0, 0}, 0},

    {Ctl::chk11Ods, 11, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "11.奇数の個数", Box(100, 7300, 1650), 0},
    {Ctl::chk11Ods_Cnt, 11, K::Check, 0, 6, S::State, R::Check, "0", Ctl::chk11Ods, I::None, 0, 0,
     kIndex, Cnt(1750, 7300), 0},
    {Ctl::chk11Ods_Kurai, 11, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk11Ods, I::None, 0, 0,
     "位指定", Box(250, 7600, 850), 0},
    {Ctl::cmb11Ods_Kurai, 11, K::Combo, 1, 3, S::Position, R::GuardedList, "0", Ctl::chk11Ods_Kurai,
     I::Positions, 0, 0, nullptr, Pos(1250, 7600), 0},

    {Ctl::chk12Pattern, 12, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "12.奇数偶数パターン指定", Box(100, 7900, 2250), 0},
    {Ctl::cmb12Pattern, 12, K::Combo, -1, -1, S::Position, R::GuardedList, "0", Ctl::chk12Pattern,
     I::Patterns, 0, 0, nullptr, Box(2370, 7900, 2265), 0},
    {Ctl::chk13Pattern, 13, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "13.直近　　　　　回で同じ奇偶パターンは除外する", Box(100, 8200, 5000), 0},
    {Ctl::txt13Pattern, 13, K::Text, -1, -1, S::Text, R::NumberText, "10", N, I::None, 0, 0,
     nullptr, {1020, 8200, 450, 270, 0, 0}, 0},

    {Ctl::chk14Shimo, 14, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "14.下一桁の組数", Box(100, 8500, 1650), 0},
    {Ctl::chk14Shimo_Kumisu, 14, K::Check, 0, 3, S::State, R::Check, "0", Ctl::chk14Shimo, I::None, 0, 0,
     kIndex, Cnt(1750, 8500), 0},
    {Ctl::chk14Shimo_Kurai, 14, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk14Shimo, I::None, 0, 0,
     "位指定", Box(250, 8800, 850), 0},
    {Ctl::cmb14Shimo_Kurai, 14, K::Combo, 1, 3, S::Position, R::GuardedList, "0", Ctl::chk14Shimo_Kurai,
     I::Positions, 0, 0, nullptr, Pos(1250, 8800), 0},
    {Ctl::chk14Shimo_No_Shitei, 14, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk14Shimo, I::None, 0, 0,
     "下一桁の数字指定", Box(250, 9100, 1850), 0},
    {Ctl::opt14Shimo_No_Shitei, 14, K::Options, -1, -1, S::AndOr, R::OptionAndOr, "AND",
     Ctl::chk14Shimo_No_Shitei, I::None, 0, 0, "AND|OR", {2150, 9100, 1400, 255, 750, 0}, 0},
    {Ctl::chk14Shimo_No, 14, K::Check, 0, 9, S::State, R::Check, "0", Ctl::chk14Shimo_No_Shitei, I::None, 0, 0,
     kIndex, Cnt(3800, 9100), 0},

    {Ctl::chk15Baisu, 15, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "15.倍数関係にある数字", Box(100, 9400, 2350), 0},
    {Ctl::opt15Baisu, 15, K::Options, -1, -1, S::OneTwo, R::OptionIndex, "1", Ctl::chk15Baisu, I::None, 0, 0,
     "入れる|入れない", {2500, 9400, 2000, 255, 950, 0}, 0},
    {Ctl::chk16Irekae, 16, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "16.前後を入れ替えた数字", Box(100, 9700, 2265), 0},
    {Ctl::opt16Irekae, 16, K::Options, -1, -1, S::OneTwo, R::OptionIndex, "1", Ctl::chk16Irekae, I::None, 0, 0,
     "入れる|入れない", {2500, 9700, 2000, 255, 950, 0}, 0},

    {Ctl::chk17Kankaku, 17, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "17.間隔設定", Box(7800, 100, 1305), 0},
    {Ctl::cmb17KankakuBE, 17, K::Combo, -1, -1, S::Position, R::StrictList, "0", Ctl::chk17Kankaku,
     I::Numbers, 1, 50, nullptr, Box(9500, 700, 640), 0},
    {Ctl::lbl17KankakuCS, 17, K::Label, -1, -1, S::Caption, R::None, "", Ctl::chk17Kankaku, I::None, 0, 0,
     nullptr, Box(8680, 1050, 450), 0},
    {Ctl::cmb17KankakuCE, 17, K::Combo, -1, -1, S::Position, R::StrictList, "0", Ctl::chk17Kankaku,
     I::Numbers, 2, 100, nullptr, Box(9500, 1000, 640), 0},
    {Ctl::lbl17KankakuDS, 17, K::Label, -1, -1, S::Caption, R::None, "", Ctl::chk17Kankaku, I::None, 0, 0,
     nullptr, Box(8680, 1350, 450), 0},
    {Ctl::chk17KankakuA, 17, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk17Kankaku, I::None, 0, 0,
     "個数", Box(10300, 400, 690), 0},
    {Ctl::chk17KankakuA_Cnt, 17, K::Check, 0, 6, S::State, R::Check, "0", Ctl::chk17KankakuA, I::None, 0, 0,
     kIndex, Cnt(11200, 400), 0},
    {Ctl::chk17KankakuB, 17, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk17Kankaku, I::None, 0, 0,
     "個数", Box(10300, 700, 690), 0},
    {Ctl::chk17KankakuB_Cnt, 17, K::Check, 0, 6, S::State, R::Check, "0", Ctl::chk17KankakuB, I::None, 0, 0,
     kIndex, Cnt(11200, 700), 0},
    {Ctl::chk17KankakuC, 17, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk17Kankaku, I::None, 0, 0,
     "個数", Box(10300, 1000, 690), 0},
    {Ctl::chk17KankakuC_Cnt, 17, K::Check, 0, 6, S::State, R::Check, "0", Ctl::chk17KankakuC, I::None, 0, 0,
     kIndex, Cnt(11200, 1000), 0},
    {Ctl::chk17KankakuD, 17, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk17Kankaku, I::None, 0, 0,
     "個数", Box(10300, 1300, 690), 0},
    {Ctl::chk17KankakuD_Cnt, 17, K::Check, 0, 6, S::State, R::Check, "0", Ctl::chk17KankakuD, I::None, 0, 0,
     kIndex, Cnt(11200, 1300), 0},
    {Ctl::lbl17KankakuA, 17, K::Label, -1, -1, S::None, R::None, "", Ctl::chk17Kankaku, I::None, 0, 0,
     "a = 間隔　　　 0", Box(7950, 450, 1500), 0},
    {Ctl::lbl17KankakuB, 17, K::Label, -1, -1, S::None, R::None, "", Ctl::chk17Kankaku, I::None, 0, 0,
     "b = 間隔　　　 1 ～", {7950, 750, 1500, 180, 0, 0}, 0},
    {Ctl::lbl17KankakuC, 17, K::Label, -1, -1, S::None, R::None, "", Ctl::chk17Kankaku, I::None, 0, 0,
     "c = 間隔　　　    ～", Box(7950, 1050, 1500), 0},
    {Ctl::lbl17KankakuD, 17, K::Label, -1, -1, S::None, R::None, "", Ctl::chk17Kankaku, I::None, 0, 0,
     "d = 間隔　　 　   ～", Box(7950, 1350, 1500), 0},
    {Ctl::lbl17KankakuDE, 17, K::Label, -1, -1, S::None, R::None, "", N, I::None, 0, 0,
     nullptr, Box(9480, 1350, 450), kNeverShown},

    {Ctl::chk18Slide, 18, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "18.スライド数字の個数", Box(7800, 1600, 2025), 0},
    {Ctl::chk18Slide_Cnt, 18, K::Check, 0, 6, S::State, R::Check, "0", Ctl::chk18Slide, I::None, 0, 0,
     kIndex, Cnt(10000, 1600), 0},
    {Ctl::chk18Slide_Kurai, 18, K::Check, -1, -1, S::State, R::Check, "0", Ctl::chk18Slide, I::None, 0, 0,
     "位指定", Box(7950, 1900, 850), 0},
    {Ctl::cmb18Slide_Kurai, 18, K::Combo, 1, 3, S::Position, R::GuardedList, "0", Ctl::chk18Slide_Kurai,
     I::Positions, 0, 0, nullptr, Pos(8800, 1900), 0},

    {Ctl::chk19Sel, 19, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "19.次の数字のいずれかを必ず　　　　 個入れる", Box(7800, 2200, 3950), 0},
    {Ctl::cmb19Sel_Cnt, 19, K::Combo, -1, -1, S::Position, R::PlainList, "0", N, I::Numbers, 1, 5,
     nullptr, Box(10450, 2200, 470), kWheelFree},
    {Ctl::cmb19Sel, 19, K::Combo, 1, 6, S::Position, R::PlainList, "0", Ctl::chk19Sel, I::BlankNumbers, 1, 43,
     nullptr, {7950, 2500, 520, 300, 600, 0}, 0},

    {Ctl::chk20Wa1, 20, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "20.和１（前回の数字が今回２個に分れる）", Box(7800, 2800, 3400), 0},
    {Ctl::opt20Wa1, 20, K::Options, -1, -1, S::OneTwo, R::OptionIndex, "1", Ctl::chk20Wa1, I::None, 0, 0,
     "入れる|入れない", {11500, 2800, 2000, 255, 900, 0}, 0},
    {Ctl::chk20Wa1No_Shitei, 20, K::Check, -1, -1, S::State, R::Check, "0", Ctl::opt20Wa1, I::None, 0, 0,
     "前回数字", Box(7950, 3100, 1050), 0},
    {Ctl::chk20Wa1No, 20, K::Check, 1, 6, S::State, R::Check, "0", Ctl::chk20Wa1No_Shitei, I::None, 0, 0,
     "", {9100, 3100, 480, 300, 500, 0}, 0},
    {Ctl::opt20Wa1_Syu, 20, K::Options, -1, -1, S::AndOr, R::OptionAndOr, "AND", Ctl::chk20Wa1No_Shitei,
     I::None, 0, 0, "AND|OR", {12600, 3100, 1600, 255, 800, 0}, 0},
    {Ctl::chk20Wa1_Kurai, 20, K::Check, -1, -1, S::State, R::Check, "0", Ctl::opt20Wa1, I::None, 0, 0,
     "位指定", Box(7950, 3400, 850), 0},
    {Ctl::cmb20Wa1_Kurai, 20, K::Combo, 1, 3, S::Position, R::GuardedList, "0", Ctl::chk20Wa1_Kurai,
     I::Positions, 0, 0, nullptr, Pos(8800, 3400), 0},

    {Ctl::chk21Wa2, 21, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "21.和２（前回の２個の数字の和）", Box(7800, 3700, 2940), 0},
    {Ctl::opt21Wa2, 21, K::Options, -1, -1, S::OneTwo, R::OptionIndex, "1", Ctl::chk21Wa2, I::None, 0, 0,
     "入れる|入れない", {11500, 3700, 2000, 255, 900, 0}, 0},
    {Ctl::chk21Wa2_Kurai, 21, K::Check, -1, -1, S::State, R::Check, "0", Ctl::opt21Wa2, I::None, 0, 0,
     "位指定", Box(7950, 4000, 850), 0},
    {Ctl::cmb21Wa2_Kurai, 21, K::Combo, 1, 3, S::Position, R::GuardedList, "0", Ctl::chk21Wa2_Kurai,
     I::Positions, 0, 0, nullptr, Pos(8800, 4000), 0},
    {Ctl::chk22Wa3, 22, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "22.和３（今回の２個の数字の和）", Box(7800, 4300, 3060), 0},
    {Ctl::opt22Wa3, 22, K::Options, -1, -1, S::OneTwo, R::OptionIndex, "1", Ctl::chk22Wa3, I::None, 0, 0,
     "入れる|入れない", {11500, 4300, 2000, 255, 900, 0}, 0},
    {Ctl::chk22Wa3_Kurai, 22, K::Check, -1, -1, S::State, R::Check, "0", Ctl::opt22Wa3, I::None, 0, 0,
     "位指定", Box(7950, 4600, 850), 0},
    {Ctl::cmb22Wa3_Kurai, 22, K::Combo, 1, 3, S::Position, R::GuardedList, "0", Ctl::chk22Wa3_Kurai,
     I::Positions, 0, 0, nullptr, Pos(8800, 4600), 0},
    {Ctl::chk23Wa4, 23, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "23.和４（前回の２個の数字の差）", Box(7800, 4900, 3060), 0},
    {Ctl::opt23Wa4, 23, K::Options, -1, -1, S::OneTwo, R::OptionIndex, "1", Ctl::chk23Wa4, I::None, 0, 0,
     "入れる|入れない", {11500, 4900, 2000, 255, 900, 0}, 0},
    {Ctl::chk23Wa4_Kurai, 23, K::Check, -1, -1, S::State, R::Check, "0", Ctl::opt23Wa4, I::None, 0, 0,
     "位指定", Box(7950, 5200, 850), 0},
    {Ctl::cmb23Wa4_Kurai, 23, K::Combo, 1, 3, S::Position, R::GuardedList, "0", Ctl::chk23Wa4_Kurai,
     I::Positions, 0, 0, nullptr, Pos(8800, 5200), 0},

    {Ctl::chk24Wa, 24, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "24.「和」がすべて揃ったものは除外する\n", Box(7800, 5500, 3900), 0},
    {Ctl::chk25Susa, 25, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "25.過去の数差と同じものは除外する\n", Box(7800, 5800, 3950), 0},
    {Ctl::chk26Susa, 26, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "26.過去の数差と先頭から         個以上同じものは除外する", Box(7800, 6100, 5025), 0},
    {Ctl::cmb26Susa, 26, K::Combo, -1, -1, S::Position, R::PlainList, "0", N, I::Numbers, 3, 4,
     nullptr, Box(10050, 6100, 470), 0},

    {Ctl::chk27Susa_Shitei, 27, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "27.数差範囲の指定", Box(7800, 6400, 1785), 0},
    {Ctl::chk27Susa, 27, K::Check, 1, 6, S::State, R::Check, "0", Ctl::chk27Susa_Shitei, I::None, 0, 0,
     "数差(1-2)範囲|数差(2-3)範囲|数差(3-4)範囲|数差(4-5)範囲|数差(5-6)範囲|数差(1-6)範囲",
     Box(7950, 6700, 1450), kLoop},
    {Ctl::cmb27SusaS, 27, K::Combo, 1, 6, S::Position, R::PlainList, "0", Ctl::chk27Susa, I::SusaRange, 0, 0,
     nullptr, Box(9770, 6700, 550), kLoop},
    {Ctl::cmb27SusaE, 27, K::Combo, 1, 6, S::Position, R::PlainList, "0", Ctl::chk27Susa, I::SusaRange, 0, 0,
     nullptr, Box(10610, 6700, 550), kLoop},
    {Ctl::lbl27Susa, 27, K::Label, 1, 6, S::None, R::None, "", Ctl::chk27Susa, I::None, 0, 0,
     "～", {10360, 6700, 225, 195, 0, 0}, 0},

    {Ctl::chk28Kurai_Shitei, 28, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "28.数位別数字の指定", Box(7800, 7600, 2025), 0},
    {Ctl::chk28Kurai, 28, K::Check, 1, 6, S::State, R::Check, "0", Ctl::chk28Kurai_Shitei, I::None, 0, 0,
     "第１位|第２位|第３位|第４位|第５位|第６位", {7950, 7900, 885, 300, 0, 300}, 0},
    {Ctl::cmb28KuraiS, 28, K::Combo, 1, 6, S::Position, R::PlainList, "0", Ctl::chk28Kurai, I::KuraiRange, 0, 0,
     nullptr, {9215, 7900, 550, 300, 0, 300}, kLoop},
    {Ctl::cmb28KuraiE, 28, K::Combo, 1, 6, S::Position, R::PlainList, "0", Ctl::chk28Kurai, I::KuraiRange, 0, 0,
     nullptr, {10010, 7900, 550, 300, 0, 300}, kLoop},
    {Ctl::cmb28Kurai1, 28, K::Combo, 1, 6, S::Position, R::PlainList, "0", Ctl::chk28Kurai, I::KuraiRange, 0, 0,
     nullptr, {11830, 7900, 550, 300, 0, 300}, kLoop},
    {Ctl::cmb28Kurai2, 28, K::Combo, 1, 6, S::Position, R::PlainList, "0", Ctl::chk28Kurai, I::KuraiRange, 0, 0,
     nullptr, {12535, 7900, 550, 300, 0, 300}, kLoop},
    {Ctl::cmb28Kurai3, 28, K::Combo, 1, 6, S::Position, R::PlainList, "0", Ctl::chk28Kurai, I::KuraiRange, 0, 0,
     nullptr, {13240, 7900, 550, 300, 0, 300}, kLoop},
    {Ctl::lbl28Kurai1, 28, K::Label, 1, 6, S::None, R::None, "", Ctl::chk28Kurai, I::None, 0, 0,
     "～", {9785, 7900, 225, 195, 0, 300}, 0},
    {Ctl::lbl28Kurai2, 28, K::Label, 1, 6, S::None, R::None, "", Ctl::chk28Kurai, I::None, 0, 0,
     "除外数字", {11035, 7900, 795, 195, 0, 300}, 0},

    {Ctl::chk29set3, 29, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "29.回数4回目の3個ｾｯﾄは1組に限定する", Box(7800, 9700, 3465), 0},
    {Ctl::chk30set3, 30, K::Check, -1, -1, S::State, R::Check, "0", N, I::None, 0, 0,
     "30.回数5回目以上の3個ｾｯﾄは入れない", Box(7800, 10000, 3345), 0},
};

// One string per control, made by stringizing each name the RUZI_CONDITION_CONTROLS list gives;
// Ctl_Name and Ctl_From_Name index it by a control's integer value.
const char* const kNames[] = {
#define RUZI_CTL_NAME(name) #name,
    RUZI_CONDITION_CONTROLS(RUZI_CTL_NAME)
#undef RUZI_CTL_NAME
};

// Position of each control's row in kDefs.
const std::array<int, kCtlCount>& RowOf()
{
    // Built on the first call only; later calls return the same array.
    static const std::array<int, kCtlCount> rows = [] {
        std::array<int, kCtlCount> r{};
        // Controls that have no row in kDefs keep -1, so Def must only be given a control that has
        // a row.
        r.fill(-1);
        // If a control had two rows, the later row's index would overwrite the earlier one.
        for (int i = 0; i < static_cast<int>(kDefs.size()); ++i)
            r[static_cast<size_t>(kDefs[static_cast<size_t>(i)].ctl)] = i;
        return r;
    }();
    return rows;
}

QStringList SplitCaption(const char* caption)
{
    // Captions of lists, options and arrays hold one piece per item, separated by '|'; the result
    // has one element per piece, with empty pieces kept.
    return QString::fromUtf8(caption).split(QLatin1Char('|'));
}

// Lists the whole numbers lo..hi as text, after one empty item when blankFirst is set. For example
// lo 2 and hi 5 give "2","3","4","5"; with blankFirst the list has five items and the first is
// empty. When lo exceeds hi only the blank, if any, is returned.
QStringList NumberItems(int lo, int hi, bool blankFirst)
{
    QStringList items;
    if (blankFirst)
        items << QString();
    for (int n = lo; n <= hi; ++n)
        items << QString::number(n);
    return items;
}

// The whole text as a 16-bit whole number (halves to the even neighbour); no value when
// the text is not a number.
bool StrictNumber(const QString& text, int* out)
{
    bool ok = false;
    // Trimming first lets " 7 " give 7, while text such as "7x" or "abc" fails and leaves *out
    // untouched.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    // Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4; "40000" passes the parse
    // but fails the range check below.
    const double r = RoundHalfEven(v);
    if (r < -32768 || r > 32767)
        return false;
    *out = static_cast<int>(r);
    return true;
}

}  // namespace

// The table in its own order, which is the order the controls are closed in.
const std::vector<CtlDef>& Condition_Defs() { return kDefs; }

// Two lookups: the control's row from RowOf, then that row of kDefs.
const CtlDef& Def(Ctl c) { return kDefs[static_cast<size_t>(RowOf()[static_cast<size_t>(c)])]; }

QString Ctl_Name(Ctl c)
{
    // Ctl::None has no name and gives an empty string; every other control gives the text of its
    // enumerator.
    return c == Ctl::None ? QString() : QString::fromLatin1(kNames[static_cast<size_t>(c)]);
}

Ctl Ctl_From_Name(const QString& name)
{
    // Built once, mapping each name in kNames back to the control at that index.
    static const QHash<QString, Ctl> byName = [] {
        QHash<QString, Ctl> h;
        for (int i = 0; i < kCtlCount; ++i)
            h.insert(QString::fromLatin1(kNames[i]), static_cast<Ctl>(i));
        return h;
    }();
    // Matching is exact and case-sensitive; a name not in the list gives Ctl::None.
    return byName.value(name, Ctl::None);
}

std::vector<int> Members(Ctl c)
{
    const CtlDef& d = Def(c);
    // A control that is not an array has one member, written -1, meaning the control itself; the
    // key and object-name functions treat any negative member as "no suffix".
    if (!d.isArray())
        return {-1};
    std::vector<int> m;
    // Array members run from the row's first to last, both included: chk5Ren_Kumisu, with first 0
    // and last 3, gives 0, 1, 2, 3, and chk27Susa gives 1 to 6.
    for (int i = d.first; i <= d.last; ++i)
        m.push_back(i);
    return m;
}

QString Condition_Key(Ctl c, int member)
{
    // The key of a member is the name with the member number appended, as "chk6Sosu_Cnt3"; this
    // has no separator, so cmb28Kurai1 member 1 becomes "cmb28Kurai11".
    return member < 0 ? Ctl_Name(c) : Ctl_Name(c) + QString::number(member);
}

QString Member_Object_Name(Ctl c, int member)
{
    // The object name puts an underscore between name and member, as "chk6Sosu_Cnt_3", so it
    // differs from the key of the same member.
    return member < 0 ? Ctl_Name(c) : Ctl_Name(c) + QLatin1Char('_') + QString::number(member);
}

QString Member_Caption(Ctl c, int member)
{
    const CtlDef& d = Def(c);
    // Options members are numbered from 1, so member 2 of opt15Baisu gets the second piece of its
    // caption; a member beyond the pieces gets an empty string from value().
    if (d.kind == CtlKind::Options)
        return SplitCaption(d.caption).value(member - 1);
    // A null caption (kIndex) gives a check array's members their own number as caption, and every
    // other control an empty caption; an empty but non-null caption, as chk20Wa1No has, falls
    // through and stays empty.
    if (!d.caption)
        return d.kind == CtlKind::Check && d.isArray() ? QString::number(member) : QString();
    // A '|' in an array's caption gives each member its own piece, counted from the row's first
    // member: chk28Kurai member 3 gets the third piece.
    if (d.isArray() && QByteArray(d.caption).contains('|'))
        return SplitCaption(d.caption).value(member - d.first);
    // Otherwise every member shares the whole caption.
    return QString::fromUtf8(d.caption);
}

Geometry Member_Geometry(Ctl c, int member)
{
    const CtlDef& d = Def(c);
    Geometry g = d.geo;
    if (!d.isArray())
        return g;
    // k counts members from zero, whatever number the row's first member has.
    const int k = member - d.first;
    switch (c) {
    // These members stand at uneven distances, so their lefts come from a table of seven, one per
    // member 0 to 6.
    case Ctl::chk6Sosu_Cnt: {
        static constexpr int lefts[] = {1800, 2280, 2640, 3120, 3480, 3840, 4200};
        g.left = lefts[k];
        return g;
    }
    // Six lefts for members 1 to 6, again unevenly spaced.
    case Ctl::chk20Wa1No: {
        static constexpr int lefts[] = {9100, 9600, 10100, 10700, 11300, 11900};
        g.left = lefts[k];
        return g;
    }
    case Ctl::chk27Susa:
    case Ctl::cmb27SusaS:
    case Ctl::cmb27SusaE:
    case Ctl::lbl27Susa: {
        // Pairs 1, 3, 5 in the left half, 2, 4, 6 in the right half, three rows.
        static constexpr int right[] = {11375, 13015, 13855, 13620};
        // Each of the four controls of condition 27 has its own right-half left in the table
        // above: 0 for the check, 1 and 2 for the two lists, 3 for the label.
        const int col = c == Ctl::chk27Susa ? 0 : c == Ctl::cmb27SusaS ? 1 : c == Ctl::cmb27SusaE ? 2 : 3;
        // Odd members keep the row's left and even members move to the right half.
        if (member % 2 == 0)
            g.left = right[col];
        // Each pair of members goes down one row of 300: members 1 and 2 stay at the row's top, 3
        // and 4 move 300 down, 5 and 6 move 600 down; so cmb27SusaS member 4 lands at left 13015,
        // top 7000.
        g.top += 300 * ((member - 1) / 2);
        return g;
    }
    default:
        // Evenly spaced members step by dx and dy: member 2 of chk5Ren_Kumisu (Cnt at 1750) lands
        // at 1750 + 2 × 400 = 2550, member 3 of cmb5Ren_Kurai (Pos at 1250, first member 1) at
        // 1250 + 2 × 2150 = 5550, and member 6 of chk28Kurai at top 7900 + 5 × 300 = 9400.
        g.left += g.dx * k;
        g.top += g.dy * k;
        return g;
    }
}

QStringList Fixed_Items(Ctl c, int member)
{
    const CtlDef& d = Def(c);
    switch (d.items) {
    case Items::Fixed:
        // The items are the caption's pieces, one per '|' part, as cmb8APattern's row has.
        return SplitCaption(d.caption);
    case Items::Numbers:
        return NumberItems(d.lo, d.hi, false);
    case Items::BlankNumbers:
        // A blank item comes first, so position 0 is the blank and position n is the number lo + n
        // - 1.
        return NumberItems(d.lo, d.hi, true);
    case Items::SusaRange:
        // Member 6 lists 5 to 42, every other member 1 to 38, each after a blank.
        return member == 6 ? NumberItems(5, 42, true) : NumberItems(1, 38, true);
    case Items::KuraiRange:
        // Each member's list starts at its own member number and holds 38 numbers after a blank:
        // member 3 lists 3 to 40.
        return NumberItems(member, member + 37, true);
    case Items::None:
    case Items::Positions:
    case Items::APatterns:
    case Items::Patterns:
        // These item sources give no fixed items here and return an empty list.
        break;
    }
    return {};
}

const std::vector<Ctl>& Children(Ctl c)
{
    // Built once from the parent column: each row with a parent is added to that parent's list, in
    // table order, so chk5Ren's list is chk5Ren_Kumi, chk51tobi_Kumi, chk52tobi_Kumi, chk5Jyogai.
    static const std::vector<std::vector<Ctl>> children = [] {
        // One slot more than kCtlCount, so an index equal to kCtlCount gets an empty list rather
        // than running past the end.
        std::vector<std::vector<Ctl>> ch(static_cast<size_t>(kCtlCount) + 1);
        for (const CtlDef& d : kDefs)
            if (d.parent != Ctl::None)
                ch[static_cast<size_t>(d.parent)].push_back(d.ctl);
        return ch;
    }();
    return children[static_cast<size_t>(c)];
}

const std::vector<ConditionKey>& Condition_Keys()
{
    static const std::vector<ConditionKey> keys = [] {
        std::vector<ConditionKey> out;
        for (size_t i = 0; i < kDefs.size();) {
            const CtlDef& d = kDefs[i];
            // Rows that store nothing, such as the plain labels, give no key; lbl17KankakuCS
            // stores its caption and does give one.
            if (d.stored == Stored::None) {
                ++i;
                continue;
            }
            if (!(d.flags & kLoop)) {
                // A row outside a loop run lists all its members in turn, as chk28Kurai1 to
                // chk28Kurai6 before any of its lists.
                for (int m : Members(d.ctl))
                    out.push_back({d.ctl, m, Condition_Key(d.ctl, m)});
                ++i;
                continue;
            }
            // A run of loop rows: member by member across the run.
            size_t end = i;
            // A run is the longest stretch of adjacent kLoop rows; a row without the flag ends it,
            // as lbl27Susa ends the run of condition 27.
            while (end < kDefs.size() && (kDefs[end].flags & kLoop))
                ++end;
            // The member range comes from the run's first row alone. Members go in the outer loop,
            // so condition 27 gives chk27Susa1, cmb27SusaS1, cmb27SusaE1, then chk27Susa2 and so
            // on.
            for (int m = d.first; m <= d.last; ++m)
                for (size_t j = i; j < end; ++j)
                    out.push_back({kDefs[j].ctl, m, Condition_Key(kDefs[j].ctl, m)});
            // The whole run has been listed, so the scan resumes after its last row.
            i = end;
        }
        return out;
    }();
    return keys;
}

RestoreResult Restore_Value(Restore kind, const QString& stored, int count, const QString& def)
{
    // Returning r as constructed, without a Set action, means the stored text gives the control
    // nothing to set.
    RestoreResult r;
    switch (kind) {
    case Restore::None:
        return r;
    case Restore::Check:
        // Only the exact text "1" checks the box; "0", an empty text or anything else sets
        // nothing.
        if (stored == QLatin1String("1")) {
            r.action = RestoreResult::Set;
            r.value = 1;
        }
        return r;
    case Restore::PlainList: {
        // A plain or strict list always holds a choice: "-1" (no item) was edited by hand
        // and gives the default, as any other position the list cannot take.
        const double v = RoundHalfEven(Val(stored));
        // The value must be a position the list holds: with cmb2Ren's four items (2 to 5), "3"
        // gives position 3, while "7" or "-1" does not.
        if (v >= 0 && v < count) {
            r.action = RestoreResult::Set;
            r.value = static_cast<int>(v);
            return r;
        }
        // An unusable value is retried once with the default; the second call has stored equal to
        // def, so the recursion stops there, and a default that is itself unusable sets nothing.
        // For cmb7AVRS, "99" falls back to its default "17", position 17 of its 38 items.
        return stored == def ? r : Restore_Value(kind, def, count, def);
    }
    case Restore::StrictList:
    case Restore::GuardedList: {
        int v = 0;
        // Only a whole 16-bit number is taken, so "1.5" gives 2; a guarded list also takes -1,
        // meaning no item chosen, and a strict list takes 0 and up only.
        if (StrictNumber(stored, &v) && v >= (kind == Restore::GuardedList ? -1 : 0) && v < count) {
            r.action = RestoreResult::Set;
            r.value = v;
            return r;
        }
        // A guarded list with a bad value sets nothing and does not try its default; a strict list
        // retries once with the default, as a plain list does.
        if (kind == Restore::GuardedList || stored == def)
            return r;
        return Restore_Value(kind, def, count, def);
    }
    case Restore::NumberText:
        // A number text always gets set, to whatever number NumberText makes of the stored text's
        // value.
        r.action = RestoreResult::Set;
        r.text = NumberText(Val(stored));
        return r;
    case Restore::OptionIndex: {
        const double v = RoundHalfEven(Val(stored));
        // Only options 1 and 2 exist; any other value falls back to the default once, as a plain
        // list does.
        if (v == 1 || v == 2) {
            r.action = RestoreResult::Set;
            r.value = static_cast<int>(v);
            return r;
        }
        return stored == def ? r : Restore_Value(kind, def, count, def);
    }
    case Restore::OptionAndOr:
        r.action = RestoreResult::Set;
        // Only the exact text "AND" chooses the first option; any other text, "and" included,
        // chooses the second.
        r.value = stored == QLatin1String("AND") ? 1 : 2;
        return r;
    }
    return r;
}

// Writes a control's state in its row's stored form, the text Restore_Value reads back: only the
// argument the form names is used.
QString Stored_Text(Stored form, bool checked, int position, const QString& text, int option)
{
    switch (form) {
    case Stored::State:
        return checked ? QStringLiteral("1") : QStringLiteral("0");
    case Stored::Position:
        // A position is written as it stands, -1 included, which a guarded list reads back as no
        // choice.
        return QString::number(position);
    case Stored::Text:
    case Stored::Caption:
        return text;
    case Stored::OneTwo:
        // Option 1 is written as "1" and any other option as "2", the two values OptionIndex
        // accepts.
        return option == 1 ? QStringLiteral("1") : QStringLiteral("2");
    case Stored::AndOr:
        // Option 1 is written as "AND" and any other as "OR", so OptionAndOr reads the same option
        // back.
        return option == 1 ? QStringLiteral("AND") : QStringLiteral("OR");
    // Controls that store nothing give an empty text.
    case Stored::None:
        break;
    }
    return QString();
}

}  // namespace ruzi
