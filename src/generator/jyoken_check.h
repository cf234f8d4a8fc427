#pragma once
// The combination filter: a generated combination passes when every switched-on condition
// of 1 to 30 keeps it, tested in ascending order, the first failing one dropping it. A
// combination that repeats a number (fewer than six bits) is dropped before condition 1.
#include "generator/run_context.h"

namespace ruzi {

// The first condition (1 to 30) that drops the combination, 0 when it survives, -1 when
// it does not hold six different numbers.
int Jyoken_Check_Reason(NumberMask combination, const RunContext& ctx);

inline bool Jyoken_Check(NumberMask combination, const RunContext& ctx)
{
    return Jyoken_Check_Reason(combination, ctx) == 0;
}

}  // namespace ruzi
