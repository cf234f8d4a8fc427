#pragma once
// The combination filter: a generated combination passes when every switched-on condition
// of 1 to 30 keeps it, tested in ascending order, the first failing one dropping it. A
// combination that repeats a number (fewer than six bits) is dropped before condition 1.
#include "generator/run_context.h"

#include <atomic>
#include <span>
#include <vector>

namespace ruzi {

// The first condition (1 to 30) that drops the combination, 0 when it survives, -1 when
// it does not hold six different numbers.
int Jyoken_Check_Reason(NumberMask combination, const RunContext& ctx);

// True when the combination survives; the same verdict as Jyoken_Check_Reason, tested in
// the order that drops most combinations soonest.
bool Jyoken_Check(NumberMask combination, const RunContext& ctx);

// Tests the combinations in order and appends the survivors; reads `cancel` (when given)
// after every combination and stops once it is set. Returns how many were tested.
size_t jyokenCheckBatch(std::span<const NumberMask> combinations, const RunContext& ctx,
                          std::vector<NumberMask>& survivors, const std::atomic<bool>* cancel = nullptr);

// Chooses the order in which Jyoken_Check tests the switched-on conditions of the context
// (Make_Run_Context does this once per run).
void orderConditions(RunContext& ctx);

}  // namespace ruzi
