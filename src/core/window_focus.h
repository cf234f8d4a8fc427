#pragma once
// Where the keyboard focus rests once a window takes input again. Disabling a window for
// a piece of work, or hiding the control that has the focus, leaves the window without a
// focused control; a keyboard user would have to start over with Tab.
class QWidget;

namespace ruzi {

// The first control of `window`'s tab order that can take the focus; nullptr when none can.
QWidget* firstTabControl(QWidget* window);

// Gives the focus of `window` to `wanted` when it can take it, else to the first control of
// the tab order. A control of the window that already holds the focus keeps it.
void focusRest(QWidget* window, QWidget* wanted);

}  // namespace ruzi
