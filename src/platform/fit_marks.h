#pragma once
// Marks a window puts on its controls for the check that its controls fit: a control that
// stands over its siblings or past its parent's edge on purpose (a busy label over a
// title row, the scrolling text of a message band), and a grid that exists to show all of
// its cells (no scroll bar may cover any).
#include <QFontMetrics>
#include <QPushButton>
#include <QSizePolicy>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace ruzi {

inline constexpr const char* kIntendedOverlayProperty = "ruziIntendedOverlay";
inline constexpr const char* kShowsAllDataProperty = "ruziShowsAllData";

inline void MarkIntendedOverlay(QWidget* w) { w->setProperty(kIntendedOverlayProperty, true); }
inline bool IsIntendedOverlay(const QWidget* w) { return w->property(kIntendedOverlayProperty).toBool(); }

inline void MarkShowsAllData(QWidget* w) { w->setProperty(kShowsAllDataProperty, true); }
inline bool ShowsAllData(const QWidget* w) { return w->property(kShowsAllDataProperty).toBool(); }

// A grid whose rows may scroll but whose columns all stay in sight (no horizontal bar).
inline constexpr const char* kShowsAllColumnsProperty = "ruziShowsAllColumns";
inline void MarkShowsAllColumns(QWidget* w) { w->setProperty(kShowsAllColumnsProperty, true); }
inline bool ShowsAllColumns(const QWidget* w) { return w->property(kShowsAllColumnsProperty).toBool(); }

// A control that is hidden now and then keeps its room in its layout, so that its
// neighbours do not move.
inline void RetainRoomWhenHidden(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// Lets the push buttons under `root` shrink, when their row is short of room, to their
// caption and frame instead of the style's usual 80-pixel minimum; with room to spare
// they keep their usual width.
inline void LetButtonsShrinkToCaption(QWidget* root)
{
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (b->text().isEmpty() || b->minimumWidth() > 0)
            continue;
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        b->setMinimumWidth(b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() + 2 * frame + 12);
    }
}

}  // namespace ruzi
