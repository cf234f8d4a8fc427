#pragma once
// The checks a prediction run makes before it generates: the field checks of the
// condition settings (before the window freezes) and the count checks (after the pairs
// and the number of combinations are known). Each gives the first failure with its
// message, its title and the control to focus, or nothing when the settings pass.
#include "condition_model/condition_set.h"
#include "generator/prediction_run.h"

#include <optional>

namespace ruzi {

struct CheckFailure {
    QString message;
    QString title;
    Ctl focus = Ctl::None;  // None: the focus stays
    int member = -1;
};

std::optional<CheckFailure> Field_Checks(const ConditionSet& set, const CandidateGroups& groups);

// `baisuFlg`: a candidate number has its double among the candidates; `irekaeFlg`: two
// candidates have swapped digits.
std::optional<CheckFailure> Count_Checks(const ConditionSet& set, const CandidateGroups& groups, const RunCounts& counts,
                                         bool baisuFlg, bool irekaeFlg);

}  // namespace ruzi
