#include "shell/enter_again_order.h"

#include <functional>
#include <queue>

namespace ruzi {

namespace {

// One step of a list: a draw to enter, or a prediction of `draw`.
struct Step {
    size_t file = 0;
    bool isDraw = true;
    qint64 draw = 0;
    QString combination;  // of a prediction
};

}  // namespace

std::vector<EnterAgainPart> enterAgainOrder(const std::vector<DbLacks>& lists)
{
    std::vector<Step> steps;
    for (size_t f = 0; f < lists.size(); ++f) {
        for (const qint64 d : lists[f].draws)
            steps.push_back({f, true, d, QString()});
        for (const auto& [draw, combination] : lists[f].coming)
            steps.push_back({f, false, draw, combination});
    }
    // What must come first: a prediction of N waits for draw N-1; a draw M for every
    // prediction of a draw up to M. Each edge leads from a lower draw to a higher one
    // (N-1 < N <= M), so the order always exists.
    std::vector<std::vector<size_t>> after(steps.size());
    std::vector<size_t> waitsFor(steps.size(), 0);
    for (size_t p = 0; p < steps.size(); ++p) {
        if (steps[p].isDraw)
            continue;
        for (size_t d = 0; d < steps.size(); ++d) {
            if (!steps[d].isDraw)
                continue;
            if (steps[d].draw == steps[p].draw - 1) {
                after[d].push_back(p);
                ++waitsFor[p];
            } else if (steps[d].draw >= steps[p].draw) {
                after[p].push_back(d);
                ++waitsFor[d];
            }
        }
    }
    // Of the steps whose turn has come, the one the lists name first.
    std::priority_queue<size_t, std::vector<size_t>, std::greater<>> ready;
    for (size_t s = 0; s < steps.size(); ++s)
        if (waitsFor[s] == 0)
            ready.push(s);
    std::vector<EnterAgainPart> parts;
    while (!ready.empty()) {
        const size_t s = ready.top();
        ready.pop();
        const Step& step = steps[s];
        // A part lists its draws before its predictions: a draw after a prediction of the
        // same file begins a part of its own.
        if (parts.empty() || parts.back().file != step.file || (step.isDraw && !parts.back().coming.empty()))
            parts.push_back({step.file, {}, {}});
        if (step.isDraw)
            parts.back().draws.push_back(step.draw);
        else
            parts.back().coming.emplace_back(step.draw, step.combination);
        for (const size_t next : after[s])
            if (--waitsFor[next] == 0)
                ready.push(next);
    }
    return parts;
}

}  // namespace ruzi
