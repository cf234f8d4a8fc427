// The average trend graph: its strokes, marks, band and scrolling.
#include "pattern_tabs_test.h"
#include "tabs_pattern/avr_graph_rows.h"

#include <QScrollBar>

namespace ruzi::test {
namespace {

// Keeps only the plain lines of one colour, width and dotted style.
std::vector<GraphStroke> Lines(const std::vector<GraphStroke>& all, VbColor color, int width, bool dotted)
{
    std::vector<GraphStroke> out;
    for (const GraphStroke& s : all)
        if (s.kind == GraphStroke::Line && s.color == color && s.width == width && s.dotted == dotted)
            out.push_back(s);
    return out;
}

TEST(AvrGraphStrokesTest, GuidesTrendAndMarksLieWhereTheAveragesSay)
{
    // The averages are ordered newest first. The expected values fit x = 50 × average − 50 (22 →
    // 1050, 3 → 100, 40 → 1950) and a y that moves 100 twips down per draw from 100, so the oldest
    // of four draws sits at 400.
    const std::vector<int> avrs{22, 3, 22, 40};
    const auto all = avrGraphStrokes(avrs, 22, 0, avrGraphHeight(4));
    // Guides over the whole picture: 22 in red, 7 12 17 27 32 37 in black, dotted.
    const auto red = Lines(all, QBColor(12), 1, true);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].x1, 1050);
    EXPECT_EQ(red[0].y2, 400);
    const auto black = Lines(all, QBColor(0), 1, true);
    ASSERT_EQ(black.size(), 6u);
    // The black guides run from 7 at 300 to 37 at 1800.
    EXPECT_EQ(black[0].x1, 300);
    EXPECT_EQ(black[5].x1, 1800);
    // The trend: from each point to the next older one; 22 on the red guide, 3 at 100.
    const auto trend = Lines(all, 0xFF0000, 2, false);
    ASSERT_EQ(trend.size(), 3u);
    EXPECT_EQ(trend[0].x1, 1050);
    EXPECT_EQ(trend[0].y1, 100);
    EXPECT_EQ(trend[0].x2, 100);
    EXPECT_EQ(trend[0].y2, 200);
    EXPECT_EQ(trend[2].x2, 1950);
    EXPECT_EQ(trend[2].y2, 400);
    // Marks across the picture: through the newest point, 10 twips above any other.
    const auto marks = Lines(all, QBColor(12), 1, false);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].y1, 100);
    EXPECT_EQ(marks[0].x1, 0);
    EXPECT_EQ(marks[0].x2, kAvrGraphWidth);
    // The mark value 22 occurs at the newest draw (y 100) and the third draw (y 300). The mark for
    // the third draw is drawn 10 twips higher, at 290.
    EXPECT_EQ(marks[1].y1, 290);

    // No mark is drawn when there is no mark value, or when the value (5 here) matches no draw. An
    // empty history draws nothing at all.
    EXPECT_TRUE(Lines(avrGraphStrokes(avrs, std::nullopt, 0, 400), QBColor(12), 1, false).empty());
    EXPECT_TRUE(Lines(avrGraphStrokes(avrs, 5, 0, 400), QBColor(12), 1, false).empty());
    EXPECT_TRUE(avrGraphStrokes({}, 22, 0, 1000).empty());
}

TEST(AvrGraphStrokesTest, AStripHoldsOnlyTheDrawsInSight)
{
    // 3000 draws, each 100 twips tall, with a visible strip 2900 twips high. Only the trend
    // segments that reach into the strip are drawn, which allows a few extra segments at its
    // edges. The guide is clipped to the strip.
    std::vector<int> avrs(3000, 20);
    const auto strip = avrGraphStrokes(avrs, 20, 150000, 152900);
    const auto trend = Lines(strip, 0xFF0000, 2, false);
    EXPECT_LE(trend.size(), 32u);
    EXPECT_GE(trend.size(), 29u);
    for (const GraphStroke& s : trend) {
        EXPECT_GE(s.y2, 150000);
        EXPECT_LE(s.y1, 152900);
    }
    const auto red = Lines(strip, QBColor(12), 1, true);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].y1, 150000);
    EXPECT_EQ(red[0].y2, 152900);
}

TEST(AvrGraphStrokesTest, TwentySevenDrawsFitTwentyEightScroll)
{
    // 27 draws fit without scrolling. At 28, the scroll bar turns on with a maximum of 1.
    EXPECT_FALSE(avrGraphScroll(27).enabled);
    EXPECT_EQ(avrGraphScroll(27).max, std::nullopt);
    EXPECT_TRUE(avrGraphScroll(28).enabled);
    EXPECT_EQ(avrGraphScroll(28).max, std::optional<int>(1));
    // Each scroll step raises the picture by 100 twips, from 165 down to 65.
    EXPECT_EQ(avrGraphPictureTop(0), 165);
    EXPECT_EQ(avrGraphPictureTop(1), 65);
    // At the end the oldest draw's bottom edge lies at 2865 twips in the frame.
    EXPECT_EQ(avrGraphPictureTop(1) + avrGraphHeight(28), 2865);
}

TEST(AvrGraphStrokesTest, TheBandRunsFromTheNewestAverageToThePicks)
{
    // The band is drawn from the x of average 19 (900) and picks 22. It starts with a white filled
    // box out to x 2100.
    const auto band = avrGraphBandStrokes(avrGraphX(19), 22);
    ASSERT_FALSE(band.empty());
    EXPECT_EQ(band[0].kind, GraphStroke::FilledBox);
    EXPECT_EQ(band[0].x2, 2100);
    EXPECT_EQ(band[0].y2, 100);
    EXPECT_EQ(band[0].color, 0xFFFFFFu);
    const auto marker = Lines(band, 255, 2, false);
    ASSERT_EQ(marker.size(), 1u);
    // The marker runs from (900, 100) up to the x of 22, which is 1050, at the top edge.
    EXPECT_EQ(marker[0].x1, 900);
    EXPECT_EQ(marker[0].y1, 100);
    EXPECT_EQ(marker[0].x2, 1050);
    EXPECT_EQ(marker[0].y2, 0);
    EXPECT_EQ(Lines(band, QBColor(0), 1, true)[0].y2, 300);
    // Without a picked value, no marker is drawn.
    EXPECT_TRUE(Lines(avrGraphBandStrokes(900, std::nullopt), 255, 2, false).empty());
}

TEST_F(PatternTabsTest, TrendGraphScrollsBy100TwipsFrom28Draws)
{
    load(GenerateHistory(27));
    ASSERT_TRUE(rebuild());
    AvrTrendGraph& g = *avr->graph;
    EXPECT_FALSE(g.vscAVR_Graph->isEnabled());
    // 27 draws at 100 twips each give a picture 2700 twips high.
    EXPECT_EQ(g.pictureHeight(), 2700);

    load(GenerateHistory(28));
    ASSERT_TRUE(rebuild());
    EXPECT_TRUE(g.vscAVR_Graph->isEnabled());
    EXPECT_EQ(g.vscAVR_Graph->maximum(), 1);
    EXPECT_EQ(g.pictureTop(), 165);
    g.vscAVR_Graph->setValue(1);
    EXPECT_EQ(g.pictureTop(), 65);
    // The newest draw's x stays for the co-appearance band.
    EXPECT_EQ(g.AVR_Graph_Top_X, avrGraphX(g.averages().front()));

    // A later period without draws clears the picture and leaves the scroll bar.
    PeriodChoice none;
    // An average of 41 matches no draw in this history, so the period is empty.
    none.kind = PeriodKind::Average;
    none.avr = 41;
    const int topX = g.AVR_Graph_Top_X;
    ASSERT_TRUE(rebuild(none));
    // The picture is cleared, but the scroll bar and the newest draw's x keep the values from the
    // previous drawing.
    EXPECT_EQ(g.pictureHeight(), 0);
    EXPECT_TRUE(g.vscAVR_Graph->isEnabled());
    EXPECT_EQ(g.vscAVR_Graph->maximum(), 1);
    EXPECT_EQ(g.AVR_Graph_Top_X, topX);
}

TEST_F(PatternTabsTest, TrendGraphMarksTheMostFrequentAverageAfterARebuild)
{
    load(SmallHistory());
    ASSERT_TRUE(rebuild());
    const AvrTrendGraph& g = *avr->graph;
    // The averages are newest first. The newest, 19, puts AVR_Graph_Top_X at 50 × 19 − 50 = 900.
    // The mark is 14, which the test's name calls the most frequent average.
    EXPECT_EQ(g.averages(), (std::vector<int>{19, 18, 23, 15, 14}));
    EXPECT_EQ(g.mark(), std::optional<int>(14));
    EXPECT_EQ(g.AVR_Graph_Top_X, 900);
    avr->graph->drawBand(20);
    EXPECT_FALSE(g.band().empty());
    // A new drawing clears the band.
    ASSERT_TRUE(avr->AVR_Graph_Draw());
    EXPECT_TRUE(g.band().empty());
}

}  // namespace
}  // namespace ruzi::test
