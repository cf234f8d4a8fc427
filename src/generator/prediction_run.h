#pragma once
// The generation of one prediction run, without a window: the plain pass (the axis
// numbers with every subset of the other numbers, skipped while condition 4 is on) and one
// pass per consecutive pair of 連 numbers (the axis numbers, the pair, and subsets of the
// other numbers without the pair's two), each combination passed to the filter. The
// survivors are kept once each and handed back in ascending key order.
//
// The window follows the run through `progress`, called at most every `yieldMs`
// milliseconds (it runs the message pump there); `cancel` is read after every
// combination, and a set flag stops the run.
#include "generator/jyoken_check.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace ruzi {

struct CandidateGroups {
    std::vector<int> axis;   // Sel_No_TBL1
    std::vector<int> ren;    // Sel_No_TBL2
    std::vector<int> other;  // Sel_No_TBL3
};

// What step 4 of a run counts before it generates.
struct RunCounts {
    int kumiNoCnt = 0;       // 6 − the axis numbers
    std::int64_t plain = 0;  // combinations of the plain pass
    int pairs = 0;           // consecutive pairs
    std::int64_t total = 0;
};
RunCounts Count_Run(const CandidateGroups& groups, bool ren4On);

struct RunProgress {
    std::int64_t generated = 0;  // combinations tested so far
    std::int64_t survivors = 0;  // distinct survivors so far
};

struct RunResult {
    bool cancelled = false;
    std::int64_t generated = 0;
    std::vector<NumberMask> survivors;  // once each, ascending key order
};

struct RunHooks {
    std::function<void(const RunProgress&)> progress;
    const std::atomic<bool>* cancel = nullptr;
    int yieldMs = 20;
};

RunResult Generate_Prediction(const CandidateGroups& groups, const RunContext& ctx, const RunHooks& hooks = {});

// The Kumi_Key of a combination: its numbers ascending, two digits each, joined by "-".
QString Kumi_Key(NumberMask combination);
QStringList Kumi_Keys(const std::vector<NumberMask>& survivors);
// "予想組み合わせ数：1,234組"
QString Survivor_Count_Text(std::int64_t count);

// Key order of two combinations of the same size: the one whose ascending numbers come
// first (the lowest number where they differ belongs to the earlier one).
inline bool Key_Less(NumberMask a, NumberMask b)
{
    const NumberMask x = a ^ b;
    return x != 0 && (a & (x & (~x + 1))) != 0;
}

}  // namespace ruzi
