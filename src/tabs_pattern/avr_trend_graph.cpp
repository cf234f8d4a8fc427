/*
 * Keeps the trend graph as state in AvrTrendGraph (averages, mark, band, picture top and height)
 * and paints it through AvrTrendPicture, which asks avrGraphStrokes for just the strip in sight.
 * drawTrend and drawBand change the state and schedule a repaint; the scroll bar's Change only
 * moves the picture's top. drawTrend clears the band, so a band shows only when drawBand runs
 * after the latest drawTrend.
 */
#include "tabs_pattern/avr_trend_graph.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace ruzi {

namespace {

// Twips are mapped to pixels at 15 twips per pixel throughout.
constexpr double kTwipsPerPixel = 15.0;
// The frame: the picture's width, and from its top at 165 twips down to the oldest draw
// at the scroll bar's end (165 + 27 x 100 = 2865) with a small margin.
constexpr int kFrameWidth = kAvrGraphWidth + 30;
// 2865 plus a 45-twip margin; 2910 / 15 gives 194 pixels.
constexpr int kFrameHeight = 2910;

// Rounds half up for non-negative values: 2130 / 15 = 142.0 gives 142.
int Px(double twips) { return static_cast<int>(twips / kTwipsPerPixel + 0.5); }

}  // namespace

AvrTrendGraph::AvrTrendGraph(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AvrTrendGraph"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    picAVR_Graph_Area = new AvrTrendPicture(*this, this);
    picAVR_Graph_Area->setObjectName(QStringLiteral("picAVR_Graph_Area"));
    picAVR_Graph_Area->setToolTip(QStringLiteral("平均値＝小数点はすべて切り捨て\n"));
    picAVR_Graph_Area->setFocusPolicy(Qt::StrongFocus);
    vscAVR_Graph = new QScrollBar(Qt::Vertical, this);
    vscAVR_Graph->setObjectName(QStringLiteral("vscAVR_Graph"));
    // Range 0..0 and disabled until a drawing with at least one draw sets it.
    vscAVR_Graph->setRange(0, 0);
    vscAVR_Graph->setSingleStep(1);
    vscAVR_Graph->setPageStep(10);
    vscAVR_Graph->setEnabled(false);
    row->addWidget(picAVR_Graph_Area, 0, Qt::AlignTop);
    // The bar is made as tall as the picture frame, 194 pixels.
    vscAVR_Graph->setFixedHeight(picAVR_Graph_Area->sizeHint().height());
    row->addWidget(vscAVR_Graph, 0, Qt::AlignTop);
    row->addStretch(1);
    // setValue in drawTrend also emits this when the value changes, which recomputes the top the
    // same way.
    connect(vscAVR_Graph, &QScrollBar::valueChanged, this, [this] { vscAVR_Graph_Change(); });
}

void AvrTrendGraph::drawTrend(std::vector<int> avrs, std::optional<int> mark)
{
    avrs_ = std::move(avrs);
    mark_ = mark;
    // Cleared so that an old band does not stay over a new trend.
    band_.clear();
    pictureHeight_ = avrGraphHeight(static_cast<int>(avrs_.size()));
    // Without a draw, the top, the scroll bar and AVR_Graph_Top_X keep their values and only the
    // height drops to 0.
    if (!avrs_.empty()) {
        AVR_Graph_Top_X = avrGraphX(avrs_.front());
        const AvrGraphScroll s = avrGraphScroll(static_cast<int>(avrs_.size()));
        // The Max is set before the value is reset; a disabled bar keeps its old Max.
        if (s.max)
            vscAVR_Graph->setMaximum(*s.max);
        vscAVR_Graph->setEnabled(s.enabled);
        // Set here because setValue(0) emits nothing when the value is already 0.
        pictureTop_ = kAvrGraphTop;
        vscAVR_Graph->setValue(0);
    }
    picAVR_Graph_Area->update();
}

void AvrTrendGraph::drawBand(std::optional<int> pickAvr)
{
    // Uses AVR_Graph_Top_X from the last drawing that had at least one draw.
    band_ = avrGraphBandStrokes(AVR_Graph_Top_X, pickAvr);
    picAVR_Graph_Area->update();
}

void AvrTrendGraph::vscAVR_Graph_Change()
{
    // Example: value 3 gives 165 - 300 = -135 twips, the picture moved up by three draws.
    pictureTop_ = avrGraphPictureTop(vscAVR_Graph->value());
    picAVR_Graph_Area->update();
}

AvrTrendPicture::AvrTrendPicture(const AvrTrendGraph& graph, QWidget* parent)
    : QWidget(parent), graph_(graph)
{
    // Fixed to 142 x 194 pixels; the scroll bar's height is taken from the same hint.
    setFixedSize(sizeHint());
    // No background is cleared for the widget, so the event paints its whole rect itself, starting
    // with the fill below.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize AvrTrendPicture::sizeHint() const { return {Px(kFrameWidth), Px(kFrameHeight)}; }

void AvrTrendPicture::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // The damaged area is first filled with the button colour, so the area outside the picture
    // looks like the frame.
    p.fillRect(e->rect(), palette().color(QPalette::Button));
    const int top = graph_.pictureTop();
    const int height = graph_.pictureHeight();
    if (height <= 0)
        return;
    // The part of the picture in sight, in twips of the picture.
    const int yFrom = std::max(0, -top);
    // Example: top 165 and height 5000 give yTo min(5000, 2745) = 2745.
    const int yTo = std::min(height, kFrameHeight - top);
    if (yFrom >= yTo)
        return;
    // Scaling by 1/15 lets every stroke use twips; translating by top puts the picture's top at
    // its place in the frame.
    p.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    p.translate(0, top);
    // The clip keeps strokes that run past the strip, such as the segments and the band, inside
    // the part in sight.
    p.setClipRect(QRect(0, yFrom, kAvrGraphWidth, yTo - yFrom));
    p.fillRect(QRect(0, yFrom, kAvrGraphWidth, yTo - yFrom), Qt::white);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto paint = [&p](const std::vector<GraphStroke>& strokes) {
        for (const GraphStroke& s : strokes) {
            if (s.kind == GraphStroke::FilledBox) {
                // QRect from two corners includes both corners.
                p.fillRect(QRect(QPoint(s.x1, s.y1), QPoint(s.x2, s.y2)), ToQColor(s.color));
                continue;
            }
            QPen pen(ToQColor(s.color), s.width, s.dotted ? Qt::DotLine : Qt::SolidLine);
            // Cosmetic, so the width stays in pixels despite the twip scale.
            pen.setCosmetic(true);
            p.setPen(pen);
            p.drawLine(s.x1, s.y1, s.x2, s.y2);
        }
    };
    paint(avrGraphStrokes(graph_.averages(), graph_.mark(), yFrom, yTo));
    // The band is painted last, over the trend.
    paint(graph_.band());
}

}  // namespace ruzi
