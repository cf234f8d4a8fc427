/*
 * Lays out 43 bars and count labels over the draw list's number columns, converting twip sizes to
 * pixels. Column lefts and bar heights are kept in twips in lefts_ and heights_. place(n)
 * recomputes one bar and its label from those values and the current height, and runs at
 * construction, on resize, when the host gives new column lefts, and for each bar shown. Bars grow
 * upwards from the panel's bottom edge, while the labels sit at a fixed height above it.
 */
#include "selection/co_graph_panel.h"

#include "core/grid/bar_labels.h"
#include "platform/ui_service.h"
#include "platform/vb_color.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

namespace ruzi {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kBarWidth = 150;       // twips; the 43rd bar 135
constexpr int kLabelHeight = 195;
constexpr int kColWidth = 270;       // one number column of the draw list
constexpr int kMaxBar = 800;
// The labels' bottom edge stands on the top of the tallest bar.
constexpr int kLabelLift = kMaxBar;

// Rounds to the nearest pixel: 150 twips → 10 px, 22 → (22 + 7) / 15 = 1.
int Px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

}  // namespace

CoGraphPanel::CoGraphPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CoGraphPanel"));
    // (800 + 195 + 60) twips = 1055, which is 70 px.
    setFixedHeight(Px(kMaxBar + kLabelHeight + 60));
    const QFont small = barLabelFont(font(), Px(kColWidth));
    for (int n = 1; n <= 43; ++n) {
        const auto i = static_cast<size_t>(n);
        auto* bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("picGraph_%1").arg(n));
        bar->setAutoFillBackground(true);
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Window, ToQColor(RGB(0, 0, 255)));
        bar->setPalette(pal);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        picGraph[i] = bar;
        auto* label = new QLabel(QStringLiteral("999"), this);
        label->setObjectName(QStringLiteral("lblGraph_%1").arg(n));
        label->setFont(small);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->hide();
        lblGraph[i] = label;
        // Until the host gives the draw list's columns: two leading columns of 690 and
        // 900 twips, then one column per number.
        lefts_[i] = 690 + 900 + (n - 1) * kColWidth;
    }
    // Placement waits until every widget exists; place() needs both arrays filled.
    for (int n = 1; n <= 43; ++n)
        place(n);
}

void CoGraphPanel::setColumnLefts(const std::array<int, 44>& leftsTwips)
{
    for (int n = 1; n <= 43; ++n) {
        lefts_[static_cast<size_t>(n)] = leftsTwips[static_cast<size_t>(n)];
        place(n);
    }
}

void CoGraphPanel::place(int n)
{
    const auto i = static_cast<size_t>(n);
    const int bottom = height();
    // The last bar is 15 twips narrower than the others.
    const int width = n == 43 ? 135 : kBarWidth;
    const int h = Px(heights_[i]);
    const int colLeft = lefts_[i];
    // The bar is centred in its 270-twip column with an offset of (270 − 150) / 2 = 60 twips (4
    // px), and its top is bottom − h so it grows upward.
    picGraph[i]->setGeometry(Px(colLeft + (kColWidth - kBarWidth) / 2), bottom - h, Px(width), h);
    // The count as wide as its text, centred over the column.
    QLabel* label = lblGraph[i];
    // The label's top is bottom − Px(995) = bottom − 66 and its height is Px(195) = 13, so its
    // bottom edge sits 53 px up, the height of an 800-twip bar.
    label->setGeometry(barLabelRect(label->font(), Px(colLeft), Px(kColWidth), label->text(),
                                    bottom - Px(kLabelLift + kLabelHeight), Px(kLabelHeight)));
}

void CoGraphPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    for (int n = 1; n <= 43; ++n)
        place(n);
}

void CoGraphPanel::showBars(const std::array<CoBar, 44>& bars)
{
    // One font for the row, small enough for the widest count to leave a gap to the next.
    QStringList counts;
    // Only the counts that will be shown decide the font size.
    for (int n = 1; n <= 43; ++n)
        if (bars[static_cast<size_t>(n)].visible)
            counts << QString::number(bars[static_cast<size_t>(n)].count);
    const QFont small = barLabelFont(font(), Px(kColWidth), counts);
    for (int n = 1; n <= 43; ++n)
        lblGraph[static_cast<size_t>(n)]->setFont(small);
    for (int n = 1; n <= 43; ++n) {
        const auto i = static_cast<size_t>(n);
        const CoBar& b = bars[i];
        if (!b.visible) {
            picGraph[i]->setVisible(false);
            lblGraph[i]->setVisible(false);
        } else {
            // A hidden bar keeps whatever height it last had in heights_.
            heights_[i] = b.heightTwips;
            const QString c = QString::number(b.count);
            lblGraph[i]->setText(c);
            place(n);
            picGraph[i]->setToolTip(c);
            picGraph[i]->setVisible(true);
            lblGraph[i]->setToolTip(c);
            lblGraph[i]->setVisible(true);
        }
        // Events run after each number, so other handlers can run while the row is only partly
        // updated.
        DoEvents();
    }
}

void CoGraphPanel::hideAll()
{
    for (int n = 1; n <= 43; ++n) {
        picGraph[static_cast<size_t>(n)]->setVisible(false);
        lblGraph[static_cast<size_t>(n)]->setVisible(false);
        DoEvents();
    }
}

// isHidden reflects the bar's own flag, so the answer does not depend on whether the panel itself
// is shown.
bool CoGraphPanel::barVisible(int n) const { return !picGraph[static_cast<size_t>(n)]->isHidden(); }

}  // namespace ruzi
