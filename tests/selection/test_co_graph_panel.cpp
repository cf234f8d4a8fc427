// The counts over the draw list's bars: with three-digit counts (a long history) each
// reads whole over its own bar, apart from its neighbours.
#include "selection/co_graph_panel.h"
#include "support/bar_label_check.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

// The labels of the shown bars, left to right, as they stand.
std::vector<ShownCount> ShownCounts(const CoGraphPanel& graph)
{
    std::vector<ShownCount> row;
    for (int n = 1; n <= 43; ++n) {
        const QLabel* l = graph.lblGraph[static_cast<size_t>(n)];
        if (!l->isHidden())
            row.push_back({l->geometry(), l->text(), l->font()});
    }
    return row;
}

TEST(CoGraphPanel, ThreeDigitCountsReadApartEachOverItsBar)
{
    CoGraphPanel graph;
    graph.setFont(QFont(QStringLiteral("IPAPGothic"), 9));  // the program's font
    graph.resize(1300, graph.height());
    std::array<CoBar, 44> bars{};
    for (int n = 1; n <= 43; ++n)  // 298, 317, 291, ... as over the whole history
        bars[static_cast<size_t>(n)] = {true, 600 + (n * 37) % 200, 280 + (n * 37) % 60};
    bars[10] = {true, 800, 1048};  // one count of four digits
    bars[20] = {};                 // a picked number: no bar, no count
    graph.showBars(bars);
    const std::vector<ShownCount> row = ShownCounts(graph);
    ASSERT_EQ(row.size(), 42u);
    EXPECT_EQ(CountsRunTogether(row), QString());
    for (int n = 1; n <= 43; ++n) {
        if (n == 20)
            continue;
        const QLabel* l = graph.lblGraph[static_cast<size_t>(n)];
        const QWidget* bar = graph.picGraph[static_cast<size_t>(n)];
        EXPECT_EQ(l->text(), QString::number(bars[static_cast<size_t>(n)].count));
        // Over its own bar, and as wide as the label itself asks.
        EXPECT_LE(std::abs(l->geometry().center().x() - bar->geometry().center().x()), 2) << n;
        EXPECT_LE(l->sizeHint().width(), l->width()) << n;
        EXPECT_LE(l->geometry().bottom(), graph.height() - 800 / 15) << n;
    }
}

}  // namespace
}  // namespace ruzi::test
