#include "shell/enter_again_order.h"

#include <functional>
#include <queue>

namespace ruzi {

namespace {

// One step of a list: a draw to enter, or the predictions of `draw` that one list names
// one after another. Such predictions wait for the same steps and hold back the same
// steps, and none of the other lists' steps falls between them: they go as one, so that
// the order costs what the draws and the coming draws are, never what the predictions
// are.
struct Step {
    size_t file = 0;
    bool isDraw = true;
    qint64 draw = 0;
    std::vector<QString> combinations;  // of predictions
};

}  // namespace

std::vector<EnterAgainPart> enterAgainOrder(const std::vector<DbLacks>& lists)
{
    std::vector<Step> steps;
    std::vector<size_t> drawSteps;
    for (size_t f = 0; f < lists.size(); ++f) {
        for (const qint64 d : lists[f].draws) {
            drawSteps.push_back(steps.size());
            steps.push_back({f, true, d, {}});
        }
        for (const auto& [draw, combination] : lists[f].coming) {
            if (steps.empty() || steps.back().file != f || steps.back().isDraw || steps.back().draw != draw)
                steps.push_back({f, false, draw, {}});
            steps.back().combinations.push_back(combination);
        }
    }
    // What must come first: a prediction of N waits for draw N-1; a draw M for every
    // prediction of a draw up to M. Each edge leads from a lower draw to a higher one
    // (N-1 < N <= M), so the order always exists.
    std::vector<std::vector<size_t>> after(steps.size());
    std::vector<size_t> waitsFor(steps.size(), 0);
    for (size_t p = 0; p < steps.size(); ++p) {
        if (steps[p].isDraw)
            continue;
        for (const size_t d : drawSteps) {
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
            for (const QString& combination : step.combinations)
                parts.back().coming.emplace_back(step.draw, combination);
        for (const size_t next : after[s])
            if (--waitsFor[next] == 0)
                ready.push(next);
    }
    return parts;
}

}  // namespace ruzi
