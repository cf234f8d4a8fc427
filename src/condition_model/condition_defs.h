#pragma once
// The thirty conditions of the condition window frmNo_Sel, written once: every control
// with its kind, members, caption, choice list, place, settings key, stored form, default,
// restore rule and the control whose state shows or hides it. The window builds its
// controls, fills its fixed lists, restores, shows/hides and saves from this table; the
// plain ConditionSet (condition_set.h) is indexed by it.
//
// Table order is the order in which the window's close writes the keys (conditions 1 to
// 30; rows marked Loop are written member by member across the run of Loop rows).
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace ruzi {

// Every control of the conditions, by its old name. Arrays are one entry each.
#define RUZI_CONDITION_CONTROLS(X)                                                              \
    X(chk1Past) X(chk2Ren) X(cmb2Ren) X(chk3Past) X(txt3Past) X(cmb3Past) X(chk4Ren) X(cmb4Ren)   \
    X(chk5Ren) X(chk5Ren_Kumi) X(chk5Ren_Kumisu) X(chk5Ren_Kurai) X(cmb5Ren_Kurai)               \
    X(chk51tobi_Kumi) X(chk51tobi_Kumisu) X(chk51tobi_Kurai) X(cmb51tobi_Kurai)                  \
    X(chk52tobi_Kumi) X(chk52tobi_Kumisu) X(chk52tobi_Kurai) X(cmb52tobi_Kurai) X(chk5Jyogai)    \
    X(chk6Sosu) X(chk6Sosu_Cnt) X(chk6Sosu_Kurai) X(cmb6Sosu_Kurai)                              \
    X(chk7AVR) X(cmb7AVRS) X(cmb7AVRE) X(lbl7AVR)                                                \
    X(chk8APattern) X(cmb8APattern) X(chk9APattern) X(cmb9APattern)                              \
    X(chk10APattern) X(txt10APattern)                                                            \
    X(chk11Ods) X(chk11Ods_Cnt) X(chk11Ods_Kurai) X(cmb11Ods_Kurai)                              \
    X(chk12Pattern) X(cmb12Pattern) X(chk13Pattern) X(txt13Pattern)                              \
    X(chk14Shimo) X(chk14Shimo_Kumisu) X(chk14Shimo_Kurai) X(cmb14Shimo_Kurai)                   \
    X(chk14Shimo_No_Shitei) X(opt14Shimo_No_Shitei) X(chk14Shimo_No)                             \
    X(chk15Baisu) X(opt15Baisu) X(chk16Irekae) X(opt16Irekae)                                    \
    X(chk17Kankaku) X(cmb17KankakuBE) X(lbl17KankakuCS) X(cmb17KankakuCE) X(lbl17KankakuDS)      \
    X(chk17KankakuA) X(chk17KankakuA_Cnt) X(chk17KankakuB) X(chk17KankakuB_Cnt)                  \
    X(chk17KankakuC) X(chk17KankakuC_Cnt) X(chk17KankakuD) X(chk17KankakuD_Cnt)                  \
    X(lbl17KankakuA) X(lbl17KankakuB) X(lbl17KankakuC) X(lbl17KankakuD) X(lbl17KankakuDE)        \
    X(chk18Slide) X(chk18Slide_Cnt) X(chk18Slide_Kurai) X(cmb18Slide_Kurai)                      \
    X(chk19Sel) X(cmb19Sel_Cnt) X(cmb19Sel)                                                      \
    X(chk20Wa1) X(opt20Wa1) X(chk20Wa1No_Shitei) X(chk20Wa1No) X(opt20Wa1_Syu)                   \
    X(chk20Wa1_Kurai) X(cmb20Wa1_Kurai)                                                          \
    X(chk21Wa2) X(opt21Wa2) X(chk21Wa2_Kurai) X(cmb21Wa2_Kurai)                                  \
    X(chk22Wa3) X(opt22Wa3) X(chk22Wa3_Kurai) X(cmb22Wa3_Kurai)                                  \
    X(chk23Wa4) X(opt23Wa4) X(chk23Wa4_Kurai) X(cmb23Wa4_Kurai)                                  \
    X(chk24Wa) X(chk25Susa) X(chk26Susa) X(cmb26Susa)                                            \
    X(chk27Susa_Shitei) X(chk27Susa) X(cmb27SusaS) X(cmb27SusaE) X(lbl27Susa)                    \
    X(chk28Kurai_Shitei) X(chk28Kurai) X(cmb28KuraiS) X(cmb28KuraiE) X(cmb28Kurai1)             \
    X(cmb28Kurai2) X(cmb28Kurai3) X(lbl28Kurai1) X(lbl28Kurai2)                                  \
    X(chk29set3) X(chk30set3)

enum class Ctl : std::uint8_t {
#define RUZI_CTL_ENUM(name) name,
    RUZI_CONDITION_CONTROLS(RUZI_CTL_ENUM)
#undef RUZI_CTL_ENUM
    None
};
inline constexpr int kCtlCount = static_cast<int>(Ctl::None);

enum class CtlKind : std::uint8_t {
    Check,    // check box
    Combo,    // drop-down list that takes only its items
    Text,     // text box
    Options,  // option pair 1, 2 in a frame "fra" + the name without "opt"
    Label,
};

// How the close writes the value (one key per control or member).
enum class Stored : std::uint8_t {
    None,      // not stored
    State,     // "1" ticked, "0" not
    Position,  // selected position, "-1" none
    Text,      // text box text, unchanged
    Caption,   // label caption (written, never read back)
    OneTwo,    // option pair: "1" member 1 chosen, otherwise "2"
    AndOr,     // option pair: "AND" member 1 chosen, otherwise "OR"
};

// How the start-up takes the stored value back.
enum class Restore : std::uint8_t {
    None,
    Check,        // ticked when the text is exactly "1"; otherwise left as it is
    PlainList,    // Val rounded half to even is the position
    StrictList,   // the whole text as a 16-bit number is the position
    GuardedList,  // as strict, but a text or position the list cannot take leaves it as it is
    NumberText,   // the text box gets the number value of the text as plain number text
    OptionIndex,  // the member whose index is Val rounded half to even
    OptionAndOr,  // member 1 when the text is exactly "AND", otherwise member 2
};

// What a list holds.
enum class Items : std::uint8_t {
    None,
    Fixed,         // the caption field, items separated by "|"
    Numbers,       // lo to hi as plain decimal
    BlankNumbers,  // an empty item, then lo to hi
    SusaRange,     // an empty item, then 1 to 38 (member 6: 5 to 42)
    KuraiRange,    // an empty item, then member i to i + 37
    Positions,     // position patterns of the period (filled at start-up)
    APatterns,     // area patterns matching condition 8 (refilled by its handlers)
    Patterns,      // odd/even patterns (refilled by condition 11's handler)
};

enum CtlFlag : std::uint8_t {
    kLoop = 1,        // written member by member across the run of Loop rows
    kNeverShown = 2,  // never shown (lbl17KankakuDE)
    kWheelFree = 4,   // the wheel is not hooked (cmb19Sel_Cnt)
};

// Place in twips of the control, or of member `first` of an array; dx/dy step per member.
struct Geometry {
    int left = 0, top = 0, width = 0, height = 300, dx = 0, dy = 0;
};

struct CtlDef {
    Ctl ctl;
    int cond;            // condition number 1 to 30
    CtlKind kind;
    int first, last;     // member indexes; -1, -1 for a single control
    Stored stored;
    Restore restore;
    const char* def;     // default of the settings key (UTF-8)
    Ctl parent;          // the control that shows/hides it (same member when both are
                         // arrays); None: always shown with the window
    Items items;
    int lo, hi;
    const char* caption; // caption; for Options and Fixed lists the parts split by "|"; for
                         // check arrays without caption the member index
    Geometry geo;
    std::uint8_t flags;

    bool isArray() const { return first >= 0; }
    int memberCount() const { return isArray() ? last - first + 1 : 1; }
};

// Every control, in table order.
const std::vector<CtlDef>& Condition_Defs();
const CtlDef& Def(Ctl c);
QString Ctl_Name(Ctl c);
// Ctl of a name, Ctl::None when unknown.
Ctl Ctl_From_Name(const QString& name);

// Member indexes of a control: {-1} for a single control.
std::vector<int> Members(Ctl c);
// Settings key of a control or member: the name, followed by the index for a member.
QString Condition_Key(Ctl c, int member = -1);
// Object name of the widget of a control or member: the name, "_" and the index.
QString Member_Object_Name(Ctl c, int member = -1);
// Caption of a control or member (Options: the member's caption, members 1 and 2).
QString Member_Caption(Ctl c, int member = -1);
// Place of a member in twips.
Geometry Member_Geometry(Ctl c, int member = -1);
// The fixed items of a list member (Fixed, Numbers, BlankNumbers, SusaRange, KuraiRange);
// empty for lists filled from the database.
QStringList Fixed_Items(Ctl c, int member = -1);
// Controls whose parent is `c`, in table order.
const std::vector<Ctl>& Children(Ctl c);
// Whether `c` shows or hides others.
inline bool Has_Children(Ctl c) { return !Children(c).empty(); }

// One settings key in the order of the close.
struct ConditionKey {
    Ctl ctl;
    int member;  // -1 for a single control
    QString key;
};
// The 250 condition keys in the order of the close.
const std::vector<ConditionKey>& Condition_Keys();

// The outcome of taking a stored text back into a control.
struct RestoreResult {
    enum Action { Keep, Set } action = Keep;
    int value = 0;          // Check: 1; lists: the position (-1 none); options: 1 or 2
    QString text;           // NumberText: the text
};
// How `stored` restores a control of kind `kind` whose list holds `count` items (lists)
// and whose default is `def`. A hand-edited value that the control cannot hold falls back
// to the default (guarded lists keep what they have, as the restore always did); so does
// the position "-1" (no item) of a plain or strict list, which always holds a choice.
RestoreResult Restore_Value(Restore kind, const QString& stored, int count, const QString& def);

// The settings text of a value: checks 0/1, positions, texts, option members 1/2.
QString Stored_Text(Stored form, bool checked, int position, const QString& text, int option);

}  // namespace ruzi
