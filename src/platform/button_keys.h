#pragma once
// Enter on a focused push button presses it, as Space does, in every window of the
// program, as on the old platform. One filter on the application does it for every
// button; windows need nothing of their own. A button marked mouse-only (ヘルプ, the
// drill-down buttons of the pattern tabs) reacts to the mouse alone: Enter on it does
// nothing and never reaches its window.
class QAbstractButton;

namespace ruzi {

// Installs the filter on the application (once; later calls do nothing).
void installEnterPressesButtons();
// Marks `button` as one that the keyboard never presses.
void setMouseOnly(QAbstractButton* button);
bool isMouseOnly(const QAbstractButton* button);

}  // namespace ruzi
