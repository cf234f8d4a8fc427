#pragma once
// The co-appearance graph of the main window (frmMain picGraph(1..43) with the count
// labels lblGraph(1..43)): one bar over each number column of the draw list, growing
// upwards from the list's top edge, the tallest 800 twips, with its count above.
#include "selection/co_graph_sql.h"

#include <QWidget>
#include <array>

class QLabel;

namespace ruzi {

class CoGraphPanel : public QWidget {
    Q_OBJECT
public:
    explicit CoGraphPanel(QWidget* parent = nullptr);

    // Shows the bars as computed; a hidden bar hides its label too. Lets other events
    // run after each number.
    void showBars(const std::array<CoBar, 44>& bars);
    // Hides all 43 bars and labels (the draw list's fill does it first).
    void hideAll();
    // Places bar n over the draw-list column whose left edge is `lefts[n]` twips from
    // the list's left edge (column width 270 twips).
    void setColumnLefts(const std::array<int, 44>& leftsTwips);

    bool barVisible(int n) const;
    int barHeightTwips(int n) const { return heights_[static_cast<size_t>(n)]; }

    std::array<QWidget*, 44> picGraph{};
    std::array<QLabel*, 44> lblGraph{};

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void place(int n);

    std::array<int, 44> heights_{};
    std::array<int, 44> lefts_{};
};

}  // namespace ruzi
