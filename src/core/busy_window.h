#pragma once
// The busy state of a handler: the hourglass shown and the window of `w` disabled, with
// pending events run once; both undone when the object goes, on every path out. As on
// the old platform, the focus comes back to the control that had it before the window
// was disabled (disabling a window takes the focus from it), else to the first control of
// the tab order.
#include "core/window_focus.h"
#include "platform/ui_service.h"

#include <QPointer>
#include <QWidget>

namespace ruzi {

class BusyWindow {
public:
    explicit BusyWindow(QWidget* w) : window_(w->window()), focus_(window_->focusWidget())
    {
        SetMousePointer(vbHourglass);
        window_->setEnabled(false);
        DoEventsNow();
    }
    ~BusyWindow()
    {
        SetMousePointer(vbDefault);
        if (!window_)
            return;
        window_->setEnabled(true);
        Focus_Rest(window_, focus_);
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

}  // namespace ruzi
