// The colours of the draw list: the row writer's and the repaint's.
#include "history/draw_list_rows.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ruzi {
namespace {

const VbColor kWhite = 0xFFFFFF;
const VbColor kYellow = 0x00FFFF;

// A display row with the six numbers drawn and the bonus marked.
DrawListRow Row(std::array<int, 6> no, int bonus, const char* ball = "C")
{
    DrawListRow r;
    r.no = no;
    r.cell[0] = QStringLiteral("1回");
    r.cell[1] = QStringLiteral("20/01/02");
    for (int n : no)
        r.cell[static_cast<size_t>(n + 1)] = QString::number(n);
    r.cell[static_cast<size_t>(bonus + 1)] = QStringLiteral("◎");
    r.cell[kDataAvrCol] = QStringLiteral("20");
    r.cell[kDataBallCol] = QString::fromLatin1(ball);
    r.cell[kDataPatternCol] = QStringLiteral("■□■□■□");
    r.cell[kDataAreaCol] = QStringLiteral("001234");
    return r;
}

CellColors Cell(const RowColors& row, int number) { return row[static_cast<size_t>(number + 1)]; }

TEST(DrawListColors, BaseColoursOfTheRepaint)
{
    const auto colors = Data_Repaint_Colors({Row({3, 10, 20, 30, 35, 40}, 25)});
    ASSERT_EQ(colors.size(), 1u);
    for (int c : {0, 1, kDataAvrCol, kDataPatternCol, kDataAreaCol})
        EXPECT_EQ(colors[0][static_cast<size_t>(c)], (CellColors{vbMenuText, 0xE0E0E0})) << c;
    // Set ball: white letter on black.
    EXPECT_EQ(colors[0][kDataBallCol], (CellColors{kWhite, vbBlack}));
    EXPECT_EQ(Cell(colors[0], 10), (CellColors{kWhite, vbBlack}));
    EXPECT_EQ(Cell(colors[0], 25), (CellColors{kYellow, vbBlack}));
}

TEST(DrawListColors, SkipAndConsecutivePairs)
{
    struct Case {
        const char* name;
        std::array<int, 6> no;
        int bonus;
        std::vector<std::pair<int, VbColor>> backs;  // number -> background
    };
    const Case cases[] = {
        // 5 and 7 without 6: 5, 6, 7 on the skip colour, also when 6 is the bonus.
        {"skip", {5, 7, 20, 30, 35, 40}, 6, {{5, 0xFF8080}, {6, 0xFF8080}, {7, 0xFF8080}, {8, vbBlack}}},
        // 5, 7, 8: 5 and 6 skip, 7 and 8 consecutive (the pair wins).
        {"skip then pair", {5, 7, 8, 30, 35, 40}, 1, {{5, 0xFF8080}, {6, 0xFF8080}, {7, 0xFF0000}, {8, 0xFF0000}}},
        // 12, 13, 14: all consecutive.
        {"run", {1, 12, 13, 14, 35, 40}, 2, {{11, vbBlack}, {12, 0xFF0000}, {13, 0xFF0000}, {14, 0xFF0000}, {15, vbBlack}}},
        // 41 and 43 at the top end.
        {"top end", {1, 10, 20, 30, 41, 43}, 2, {{41, 0xFF8080}, {42, 0xFF8080}, {43, 0xFF8080}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawListRow row = Row(c.no, c.bonus);
        const auto colors = Data_Repaint_Colors({row});
        for (auto [n, back] : c.backs) {
            EXPECT_EQ(Cell(colors[0], n).back, back) << n;
            // White text on the coloured cells that show something, the bonus mark too.
            // (Empty cells of the newest row compare equal with the empty row "above" it
            // and take the repeat colour, which shows nothing.)
            if (back != vbBlack && !row.cell[static_cast<size_t>(n + 1)].isEmpty()) {
                EXPECT_EQ(Cell(colors[0], n).fore, kWhite) << n;
            }
        }
    }
}

TEST(DrawListColors, RepeatsFromTheDrawAboveShowOrangeInBothRowsButTheBonusStaysYellow)
{
    // Row 1 (newest) and row 2 share 12 (drawn) and 25 (bonus in both); 30 is drawn in
    // row 1 and the bonus in row 2; 7 and 8 form a pair in both rows.
    const auto colors = Data_Repaint_Colors({
        Row({7, 8, 12, 20, 30, 40}, 25),
        Row({7, 8, 12, 21, 31, 41}, 25),
        Row({1, 2, 3, 4, 5, 6}, 30),
    });
    ASSERT_EQ(colors.size(), 3u);
    for (size_t r : {0u, 1u}) {
        EXPECT_EQ(Cell(colors[r], 12), (CellColors{0x80FF, vbBlack})) << r;
        EXPECT_EQ(Cell(colors[r], 7), (CellColors{0x80FF, 0xFF0000})) << r;
        EXPECT_EQ(Cell(colors[r], 25), (CellColors{kYellow, vbBlack})) << r;
    }
    EXPECT_EQ(Cell(colors[0], 20).fore, kWhite);
    EXPECT_EQ(Cell(colors[1], 21).fore, kWhite);
    // 30 drawn above the bonus 30: different texts, no repeat.
    EXPECT_EQ(Cell(colors[1], 30).fore, kWhite);
    EXPECT_EQ(Cell(colors[2], 30).fore, kYellow);
    // Row 3 shares nothing drawn with row 2.
    EXPECT_EQ(Cell(colors[2], 1).fore, kWhite);
}

TEST(DrawListColors, RowWriterGreysTheLastColumnsAndLeavesOtherBacksAlone)
{
    const RowWriterColors w = Data_Row_Writer_Colors(Row({3, 10, 20, 30, 35, 40}, 25));
    for (int c = kDataAvrCol; c <= kDataAreaCol; ++c) {
        EXPECT_EQ(w.colors[static_cast<size_t>(c)], (CellColors{vbMenuText, 0xE0E0E0})) << c;
        EXPECT_TRUE(w.backSet[static_cast<size_t>(c)]);
    }
    EXPECT_FALSE(w.foreSet[0] || w.backSet[0] || w.foreSet[1] || w.backSet[1]);
    EXPECT_EQ(w.colors[static_cast<size_t>(25 + 1)].fore, kYellow);
    EXPECT_EQ(w.colors[static_cast<size_t>(10 + 1)].fore, kWhite);
    EXPECT_FALSE(w.backSet[static_cast<size_t>(10 + 1)]);
}

}  // namespace
}  // namespace ruzi
