#pragma once
// Marks a window puts on its controls for the check that its controls fit: a control that
// stands over its siblings or past its parent's edge on purpose (a busy label over a
// title row, the scrolling text of a message band), and a grid that exists to show all of
// its cells (no scroll bar may cover any).
#include <QVariant>
#include <QWidget>

namespace ruzi {

inline constexpr const char* kIntendedOverlayProperty = "ruziIntendedOverlay";
inline constexpr const char* kShowsAllDataProperty = "ruziShowsAllData";

inline void MarkIntendedOverlay(QWidget* w) { w->setProperty(kIntendedOverlayProperty, true); }
inline bool IsIntendedOverlay(const QWidget* w) { return w->property(kIntendedOverlayProperty).toBool(); }

inline void MarkShowsAllData(QWidget* w) { w->setProperty(kShowsAllDataProperty, true); }
inline bool ShowsAllData(const QWidget* w) { return w->property(kShowsAllDataProperty).toBool(); }

}  // namespace ruzi
