/*
 * Turns the newest-first averages of the trend graph into the strokes that touch one horizontal
 * strip, builds the fixed strokes of the co-appearance band, and works out the scroll bar settings
 * for n draws. The trend and the band draw the same dotted guides through Guides.
 */
#include "tabs_pattern/avr_graph_rows.h"

#include <algorithm>

namespace ruzi {

namespace {

// The guides sit at avrGraphX of their averages: 22 gives (22 - 1) x 50 = 1050, and 7, 12, 17, 27,
// 32 and 37 give the six black x values.
constexpr int kRedGuide = 1050;
constexpr int kBlackGuides[] = {300, 550, 800, 1300, 1550, 1800};

// The guides span only yFrom..yTo, the red one first and then the six black ones, all dotted and
// one pixel wide.
void Guides(std::vector<GraphStroke>& out, int yFrom, int yTo)
{
    out.push_back({GraphStroke::Line, kRedGuide, yFrom, kRedGuide, yTo, QBColor(12), 1, true});
    for (int x : kBlackGuides)
        out.push_back({GraphStroke::Line, x, yFrom, x, yTo, QBColor(0), 1, true});
}

}  // namespace

std::vector<GraphStroke> avrGraphStrokes(const std::vector<int>& avrs, std::optional<int> mark,
                                           int yFrom, int yTo)
{
    std::vector<GraphStroke> out;
    const int n = static_cast<int>(avrs.size());
    const int height = avrGraphHeight(n);
    // The strip is clamped to the picture, 0..n x 100.
    yFrom = std::max(yFrom, 0);
    yTo = std::min(yTo, height);
    if (n == 0 || yFrom > yTo)
        return out;
    Guides(out, yFrom, yTo);
    // Draw i has its point at y = 100 (i + 1), its mark at most 10 twips above it and its
    // segment down to y + 100: the strip needs the draws whose segment reaches yFrom and
    // whose mark is not below yTo.
    const int first = std::max(0, yFrom / kAvrGraphStep - 2);
    // Example: yTo 2700 gives 26, draw 26 at y 2700 with its mark at 2690; draw 27's mark at 2790
    // lies below the strip.
    const int last = std::min(n - 1, (yTo + 10) / kAvrGraphStep - 1);
    for (int i = first; i <= last; ++i) {
        const int y = kAvrGraphStep * (i + 1);
        const int avr = avrs[static_cast<size_t>(i)];
        if (mark && *mark == avr) {
            // The newest draw's mark runs through its point, every older one's 10 twips above it.
            const int m = i == 0 ? y : y - 10;
            out.push_back({GraphStroke::Line, 0, m, kAvrGraphWidth, m, QBColor(12), 1, false});
        }
        // The oldest draw has no older draw to join, so it gets no segment.
        if (i + 1 < n) {
            const int x2 = avrGraphX(avrs[static_cast<size_t>(i) + 1]);
            out.push_back({GraphStroke::Line, avrGraphX(avr), y, x2, y + kAvrGraphStep, 0xFF0000, 2,
                           false});
        }
    }
    return out;
}

std::vector<GraphStroke> avrGraphBandStrokes(int topX, std::optional<int> pickAvr)
{
    std::vector<GraphStroke> out;
    out.push_back({GraphStroke::FilledBox, 0, 0, kAvrGraphWidth, kAvrGraphStep, QBColor(15), 1, false});
    // The white box covers 0..100, the strip above the newest point; the guides then run on down
    // to 300 over the trend.
    Guides(out, 0, 300);
    if (pickAvr)
        out.push_back({GraphStroke::Line, topX, kAvrGraphStep, avrGraphX(*pickAvr), 0, 255, 2, false});
    return out;
}

AvrGraphScroll avrGraphScroll(int n)
{
    // Example: 30 draws give enabled with Max 3; 27 or fewer give disabled with no Max, so the old
    // one stays.
    if (n > kAvrGraphRowsInView)
        return {true, n - kAvrGraphRowsInView};
    return {false, std::nullopt};
}

}  // namespace ruzi
