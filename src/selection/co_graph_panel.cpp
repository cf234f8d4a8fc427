#include "selection/co_graph_panel.h"

#include "platform/ui_service.h"
#include "platform/vb_color.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

namespace ruzi {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kBarWidth = 150;       // twips; the 43rd bar 135
constexpr int kLabelWidth = 270;   // one column: neighbouring labels never overlap
constexpr int kLabelHeight = 195;
constexpr int kColWidth = 270;       // one number column of the draw list
constexpr int kMaxBar = 800;
// The labels' bottom edge stands on the top of the tallest bar.
constexpr int kLabelLift = kMaxBar;

int Px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

}  // namespace

CoGraphPanel::CoGraphPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CoGraphPanel"));
    setFixedHeight(Px(kMaxBar + kLabelHeight + 60));
    QFont small = font();
    small.setPointSize(7);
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
    const int width = n == 43 ? 135 : kBarWidth;
    const int h = Px(heights_[i]);
    const int colLeft = lefts_[i];
    picGraph[i]->setGeometry(Px(colLeft + (kColWidth - kBarWidth) / 2), bottom - h, Px(width), h);
    lblGraph[i]->setGeometry(Px(colLeft + (kColWidth - kLabelWidth) / 2),
                             bottom - Px(kLabelLift + kLabelHeight), Px(kLabelWidth), Px(kLabelHeight));
}

void CoGraphPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    for (int n = 1; n <= 43; ++n)
        place(n);
}

void CoGraphPanel::showBars(const std::array<CoBar, 44>& bars)
{
    for (int n = 1; n <= 43; ++n) {
        const auto i = static_cast<size_t>(n);
        const CoBar& b = bars[i];
        if (!b.visible) {
            picGraph[i]->setVisible(false);
            lblGraph[i]->setVisible(false);
        } else {
            heights_[i] = b.heightTwips;
            place(n);
            const QString c = QString::number(b.count);
            picGraph[i]->setToolTip(c);
            picGraph[i]->setVisible(true);
            lblGraph[i]->setText(c);
            lblGraph[i]->setToolTip(c);
            lblGraph[i]->setVisible(true);
        }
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

bool CoGraphPanel::barVisible(int n) const { return !picGraph[static_cast<size_t>(n)]->isHidden(); }

}  // namespace ruzi
