#pragma once
// The average trend graph of the main window (frmMain: the page "平均値グラフ" of the tab
// control sstAVR_Graph, with the frame picAVR_Graph_Area, the picture picAVR_Graph inside
// it and the scroll bar vscAVR_Graph). The main window puts this page on its tab control;
// the average tab, which draws it, lays it out beside its grid until then.
//
// The picture is kept as data (the averages, the mark, the band) and painted from it:
// the frame paints only the strip of the picture in sight, however many draws there are.
// Positions follow the old picture: its top lies at 165 - value x 100 twips inside the
// frame, one scroll step moving it by one draw.
#include "tabs_pattern/avr_graph_rows.h"

#include <QWidget>
#include <optional>
#include <vector>

class QScrollBar;

namespace ruzi {

class AvrTrendPicture;

class AvrTrendGraph : public QWidget {
    Q_OBJECT
public:
    explicit AvrTrendGraph(QWidget* parent = nullptr);

    // Clears the picture and draws the trend of `avrs` (newest first), marking the draws
    // whose average is `mark`. With at least one draw the scroll bar is set for n draws
    // and the view goes back to the newest draw; without a draw the picture is cleared to
    // height 0 and the scroll bar keeps its state.
    void drawTrend(std::vector<int> avrs, std::optional<int> mark);
    // The co-appearance band over the strip above the newest draw (No_Graph_Draw):
    // `pickAvr` is the average of the six direct picks, or none for a band without marker.
    void drawBand(std::optional<int> pickAvr);

    // The Change event of the scroll bar.
    void vscAVR_Graph_Change();

    // x of the newest draw's point; kept until the next drawing with at least one draw.
    int AVR_Graph_Top_X = 0;

    // What is on the picture, for the view and for tests.
    const std::vector<int>& averages() const { return avrs_; }
    std::optional<int> mark() const { return mark_; }
    const std::vector<GraphStroke>& band() const { return band_; }
    int pictureTop() const { return pictureTop_; }      // twips inside the frame
    int pictureHeight() const { return pictureHeight_; }  // twips

    AvrTrendPicture* picAVR_Graph_Area = nullptr;
    QScrollBar* vscAVR_Graph = nullptr;

private:
    std::vector<int> avrs_;
    std::optional<int> mark_;
    std::vector<GraphStroke> band_;
    int pictureTop_ = kAvrGraphTop;
    int pictureHeight_ = 0;
};

// The frame that shows the picture.
class AvrTrendPicture : public QWidget {
    Q_OBJECT
public:
    explicit AvrTrendPicture(const AvrTrendGraph& graph, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const AvrTrendGraph& graph_;
};

}  // namespace ruzi
