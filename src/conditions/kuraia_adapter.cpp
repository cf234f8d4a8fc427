/*
 * Routes the KuraiA_Data rebuild through one function held in a function-local static; while that
 * function is empty, KuraiA_Data_Make runs directly.
 */
#include "conditions/kuraia_adapter.h"

#include "history/kuraia_data.h"

namespace ruzi {

namespace {

KuraiA_Data_Builder& Builder()
{
    static KuraiA_Data_Builder builder;
    return builder;
}

}  // namespace

void Set_KuraiA_Data_Builder(KuraiA_Data_Builder builder) { Builder() = std::move(builder); }

bool Make_KuraiA_Data(const std::array<std::int16_t, 15>& Sosu_No)
{
    return Builder() ? Builder()(Sosu_No) : KuraiA_Data_Make(Sosu_No);
}

}  // namespace ruzi
