#pragma once
// The automatic setting of the other numbers (自): rules that collect candidate numbers
// from the previous draw (直前回, スライド, 和１ to 和４), an optional keep-list of tens
// digits (エリア指定), their checks, and the settings that keep the last confirmed choice.
#include "core/attributes/combo_attributes.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ruzi {

// The rule settings (check-box values 0 or 1).
struct AutoRules {
    std::int16_t chkPast_Auto = 0;               // the previous draw's numbers
    std::int16_t chkSlide_Auto = 0;              // their neighbours
    std::int16_t chkWa1_Auto = 0;                // partners that split a chosen previous number
    std::array<std::int16_t, 7> chkWa1No_Auto{}; // 1..6: which previous numbers 和１ splits
    std::int16_t chkWa2_Auto = 0;                // sums of two previous numbers
    std::int16_t chkWa3_Auto = 0;                // sums of two collected numbers
    std::int16_t chkWa4_Auto = 0;                // differences of two previous numbers
    std::int16_t chkArea_Auto = 0;               // keep only the ticked tens digits
    std::array<std::int16_t, 6> chkAreaNo_Auto{};// 1..5: tens digit i − 1 stays
};

// The settings in force: the dialog writes them when the user confirms.
inline AutoRules currentAutoRules;

// Reads and writes the settings file, in the order the keys have always been kept.
AutoRules readAutoRules();
void writeAutoRules(const AutoRules& rules);

// The box a refusal gives the focus to.
enum class AutoRuleFocus { Past, Wa1No1, Wa3, AreaNo1 };
struct AutoRuleRefusal {
    QString message;  // titled "入力データエラー", exclamation icon
    AutoRuleFocus focus;
};
// The checks of 決定 in their order; nothing when the choice can be applied.
std::optional<AutoRuleRefusal> checkAutoRules(const AutoRules& rules);

// Collects the numbers by the ticked rules from the previous draw (ascending), never
// adding an excluded number, and keeps only the ticked tens digits when asked. The result
// ascending.
std::vector<int> collectAutoCandidates(const AutoRules& rules, const std::array<int, 6>& previous,
                                         NumberMask excluded);

}  // namespace ruzi
