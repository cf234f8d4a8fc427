#pragma once
// The five number groups of the candidate selection and the selection mode, kept in the
// program-wide variables Sel_No_TBL..Sel_No_TBL4, Sel_No_Cnt..Sel_No_Cnt4 and Sel_No_Syu.
// NumberGroups is the only code that changes them: the header clicks of the draw list,
// the mode switches, the clearing, the recall and the start-up restore all go through it,
// and it emits changed() after every change so that the header colours, the counters and
// any other window that shows the groups follow.
//
// The header clicks are decided from the groups by two tables (Add_Decision and
// Remove_Decision); the header colours only show the groups, they are never read back.
#include "core/globals.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace ruzi {

// The groups as the first digit of the mode code names them.
enum class NoGroup : int { Axis = 1, Linked = 2, Other = 3, Six = 4, Excluded = 5 };

// What a number's header cell shows: its back colour and the red bold mark of a linked
// number. In the condition display the back is None, Axis, Other or Excluded (the later
// winning); in the six-number display None, Six or Excluded, and nothing shows linked.
enum class HeaderBack { None, Axis, Other, Excluded, Six };
struct HeaderMark {
    HeaderBack back = HeaderBack::None;
    bool linked = false;
};

// Why a click was refused; None when it was not.
enum class Refusal {
    None,
    AxisFull,
    ExcludedFull,
    SixFull,
    AlreadyAxis,
    AlreadyAxisLinked,
    AlreadyOther,
    AlreadyOtherLinked,
    AlreadyLinked,
    AlreadyExcluded,
    AlreadyChosen,
    NothingToRemove,
};
// The message of a refusal (title "指定不可").
QString Refusal_Text(Refusal r);

// One step of a click: put the number into a group or take it out.
struct GroupStep {
    bool add = true;
    NoGroup group = NoGroup::Six;
    friend bool operator==(const GroupStep&, const GroupStep&) = default;
};
// The outcome of a click: a refusal, or the steps to carry out (none: nothing happens).
struct ClickDecision {
    Refusal refusal = Refusal::None;
    std::vector<GroupStep> steps;
    friend bool operator==(const ClickDecision&, const ClickDecision&) = default;
};

// The counts the add table tests before anything else.
struct GroupCounts {
    int six = 0;
    int axis = 0;
    int excluded = 0;
};

class NumberGroups : public QObject {
    Q_OBJECT
public:
    static constexpr int kSixMax = 6;
    static constexpr int kAxisMax = 3;
    static constexpr int kExcludedMax = 30;
    static constexpr int kCandidateMax = 30;

    explicit NumberGroups(QObject* parent = nullptr);

    // --- mode code ---
    // First and last digit of a mode code written in plain decimal.
    static int First_Digit(int code);
    static int Last_Digit(int code);
    // The codes a stored value may hold: 1, 2, 3, 4, 51 to 54.
    static bool Valid_Mode(int code);
    int mode() const { return Sel_No_Syu; }
    // The group a left click fills (first digit of the mode code).
    int activeGroup() const { return First_Digit(Sel_No_Syu); }
    // The six-number display is in force (last digit 4: codes 4 and 54).
    bool sixDisplay() const { return Last_Digit(Sel_No_Syu) == 4; }
    void setMode(int code);

    // --- reading the groups ---
    static const NumberGroup& Table(NoGroup g);
    static int Count(NoGroup g);
    static bool Contains(NoGroup g, int number);
    static std::vector<int> Numbers(NoGroup g);
    // The header of `number` in the display the mode code chooses now.
    HeaderMark mark(int number) const;
    static HeaderMark Mark(int number, bool sixDisplay);
    // The candidate counter of the condition display: numbers shown as axis or other,
    // and linked numbers shown otherwise, each once.
    static int Candidate_Count();

    // --- the two click tables (pure) ---
    static ClickDecision Add_Decision(int activeGroup, HeaderMark mark, GroupCounts counts);
    static ClickDecision Remove_Decision(HeaderMark mark);

    // A click on the header of `number`: left adds to the active group, any other button
    // removes. Carries out the decision and emits changed() when a group changed.
    struct ClickResult {
        Refusal refusal = Refusal::None;
        bool changed = false;
        bool sixChanged = false;  // the six direct picks changed (the graph follows)
    };
    ClickResult headerClick(int number, bool left);

    // --- whole-group changes ---
    // Sel_Clear: empties the six direct picks, and with `all` the axis, linked and other
    // groups too. The excluded numbers always stay.
    void clear(bool all);
    // The state of every group and the mode code at once (recall, restore, automatic
    // setting). Numbers are checked: see Sanitize.
    struct Snapshot {
        int mode = 4;
        std::array<std::vector<int>, 5> groups;  // six, axis, linked, other, excluded
    };
    Snapshot snapshot() const;
    void replace(const Snapshot& s);
    // Sorts the six direct picks ascending in place (the pattern display does it);
    // membership does not change, so no signal.
    void sortSix();
    // Sorts the axis, linked, other and excluded groups ascending in place.
    void sortConditionGroups();
    // Empties every group and sets the mode code 4 (start-up without stored groups).
    void reset();

    // A snapshot as the clicks could have made it: numbers 1 to 43, no repeats, the
    // limits of each group, no number both six pick and anything else, excluded and
    // anything else, or axis and other; an unknown mode code becomes 4.
    static Snapshot Sanitize(const Snapshot& s);

    // --- texts ---
    // Kumi_Key of the six direct picks in table order: "01-05-12-23-34-43".
    static QString Six_Kumi_Key();
    // The pattern of the six direct picks in table order: "■"/"□" per number when
    // `dispArea` is "Pattern", else the tens digits.
    static QString Pattern_Text(const QString& dispArea);
    // Number of six-number combinations that hold `picked` given numbers: C(43-k, 6-k).
    static double Combination_Count(int picked);

signals:
    // A group or the mode code changed.
    void changed();

private:
    static NumberGroup& Tbl(NoGroup g);
    static std::int16_t& Cnt(NoGroup g);
    void apply(const GroupStep& step, int number);
};

// The one model over the program-wide groups.
NumberGroups& numberGroups();

}  // namespace ruzi
