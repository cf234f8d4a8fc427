#pragma once
// The average trend graph as data: what AVR_Graph_Draw puts on the picture picAVR_Graph,
// in twips inside the picture, for any horizontal strip of it, so a view paints only the
// part in sight.
//
// The picture is n x 100 twips high for n draws, newest first: draw i (0 = newest) has
// its point at y = 100 (i + 1), x = (average - 1) x 50. Dotted guides mark the averages
// 7, 12, 17, 22 (red), 27, 32 and 37; the trend joins each point to the next older one;
// a marked average gets a red line across the picture through the newest draw's point,
// or 10 twips above any other draw's point.
//
// The band at the top (the candidate selection's co-appearance graph) is drawn over the
// trend: a white box over the strip above the newest draw, the guides again down to
// y = 300, and a red line from the newest draw's average up to the picks' average.
#include "platform/vb_color.h"

#include <optional>
#include <vector>

namespace ruzi {

struct GraphStroke {
    enum Kind { Line, FilledBox };
    Kind kind = Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // twips in the picture
    VbColor color = 0;
    int width = 1;        // pixels
    bool dotted = false;
};

inline constexpr int kAvrGraphStep = 100;          // twips per draw
inline constexpr int kAvrGraphWidth = 2100;        // the picture's width in twips
inline constexpr int kAvrGraphTop = 165;           // the picture's top in its frame at scroll 0
inline constexpr int kAvrGraphRowsInView = 27;     // draws the frame shows at once

// x of an average: (average - 1) x 50.
constexpr int avrGraphX(int avr) { return (avr - 1) * 50; }
// Height of the picture for n draws.
constexpr int avrGraphHeight(int n) { return n * kAvrGraphStep; }

// The strokes of the graph that touch the strip yFrom..yTo (twips), in drawing order:
// the guides, then draw by draw its mark (when `mark` is its average) and its segment to
// the next older draw.
std::vector<GraphStroke> avrGraphStrokes(const std::vector<int>& avrs, std::optional<int> mark,
                                           int yFrom, int yTo);
// The co-appearance band: `topX` is AVR_Graph_Top_X; `pickAvr` the average of the picks,
// or none when the band carries no marker.
std::vector<GraphStroke> avrGraphBandStrokes(int topX, std::optional<int> pickAvr);

// The scroll bar after a drawing of n draws: enabled with Max n - 27 above 27 draws,
// disabled (Max kept) otherwise.
struct AvrGraphScroll {
    bool enabled = false;
    std::optional<int> max;  // none: keep the previous Max
};
AvrGraphScroll avrGraphScroll(int n);
// The picture's top inside its frame for a scroll value.
constexpr int avrGraphPictureTop(int value) { return kAvrGraphTop - value * kAvrGraphStep; }

}  // namespace ruzi
