#pragma once
// The busy state of a handler: the hourglass shown and the window of `w` disabled, with
// pending events run once; both undone when the object goes, on every path out.
#include "platform/ui_service.h"

#include <QPointer>
#include <QWidget>

namespace ruzi {

class BusyWindow {
public:
    explicit BusyWindow(QWidget* w) : window_(w->window())
    {
        SetMousePointer(vbHourglass);
        window_->setEnabled(false);
        DoEventsNow();
    }
    ~BusyWindow()
    {
        SetMousePointer(vbDefault);
        if (window_)
            window_->setEnabled(true);
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QPointer<QWidget> window_;
};

}  // namespace ruzi
