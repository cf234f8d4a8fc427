#pragma once
// The analysis graph's walks over the period's draws, newest first: for every number 1
// to 43 how often it followed a chosen number (次回数字), the draws since it was last
// drawn (直近間隔), its longest stretch without being drawn (最長間隔) and its stretches
// of two or more draws in a row (２週以上連続). Only the six numbers of a draw count as
// drawn; the bonus does not. Each walk calls `step` as it goes, so a caller can let the
// busy label blink.
#include "tabs_number/analyse_graph_defs.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace ruzi {

struct WalkDraw {
    std::int64_t timeNo = 0;
    std::array<int, 6> no{};  // the six numbers; the bonus is not among them
};

using WalkValues = std::array<std::int64_t, kGraphNumbers>;
using WalkStep = std::function<void()>;

// How often each number was drawn in the draw right after a draw holding `chosen`. The
// newest draw is followed by none.
WalkValues walkNextDraw(const std::vector<WalkDraw>& newestFirst, int chosen, const WalkStep& step = {});
// Draws since each number was last drawn: 0 in the newest draw, the number of draws
// when never drawn.
WalkValues walkLatestGap(const std::vector<WalkDraw>& newestFirst, const WalkStep& step = {});
// The longest stretch of draws without each number, the stretches before its newest and
// after its oldest appearance included.
WalkValues walkLongestGap(const std::vector<WalkDraw>& newestFirst, const WalkStep& step = {});
// The stretches of two or more draws in a row holding each number.
WalkValues walkRuns(const std::vector<WalkDraw>& newestFirst, const WalkStep& step = {});

// The walk of a walk kind (1, 3, 4, 5); `chosen` is the chosen value of kind 1.
WalkValues walkValues(GraphKind k, const std::vector<WalkDraw>& newestFirst, const QString& chosen,
                      const WalkStep& step = {});

}  // namespace ruzi
