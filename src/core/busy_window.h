#pragma once
// The busy state of a handler: the hourglass shown and the window of a widget disabled,
// with pending events run once. As on the old platform, when the window takes input again
// the focus comes back to the control that had it before the window was disabled
// (disabling a window takes the focus from it), else to the first control of the tab order.
#include "core/window_focus.h"
#include "platform/ui_service.h"

#include <QPointer>
#include <QWidget>

namespace ruzi {

// The busy state switched on and off by separate calls, for a handler that ends it on
// several paths or across calls. Switching it on while the window is already disabled
// keeps the control saved when it was still enabled.
class BusySwitch {
public:
    explicit BusySwitch(QWidget* w) : widget_(w) {}
    void set(bool busy)
    {
        SetMousePointer(busy ? vbHourglass : vbDefault);
        if (busy)
            keeper_.disable(widget_);
        else
            keeper_.enable(widget_);
        if (busy)
            DoEventsNow();
    }

private:
    QPointer<QWidget> widget_;
    FocusKeeper keeper_;
};

// The busy state for the life of the object: undone on every path out.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* w) : switch_(w) { switch_.set(true); }
    ~BusyWindow() { switch_.set(false); }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    BusySwitch switch_;
};

}  // namespace ruzi
