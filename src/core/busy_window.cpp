#include "core/busy_window.h"

#include "core/window_focus.h"
#include "platform/ui_service.h"

#include <QWidget>

namespace ruzi {

namespace {

// The name of the state object that each window carries once it has been busy.
constexpr char kStateName[] = "ruziBusyState";

// The busy state of one top-level window: a child of the window, so it goes with it.
class WindowBusyState : public QObject {
public:
    explicit WindowBusyState(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QString::fromLatin1(kStateName));
    }

    static WindowBusyState* find(const QWidget* w)
    {
        if (!w)
            return nullptr;
        return static_cast<WindowBusyState*>(
            w->window()->findChild<QObject*>(QString::fromLatin1(kStateName), Qt::FindDirectChildrenOnly));
    }
    static WindowBusyState* of(QWidget* w)
    {
        if (!w)
            return nullptr;
        WindowBusyState* s = find(w);
        return s ? s : new WindowBusyState(w->window());
    }

    int depth() const { return depth_; }

    void begin()
    {
        if (depth_++ > 0)
            return;
        focus_ = window_->focusWidget();
        window_->setEnabled(false);
    }
    // `restore`: the window takes input again and the focus comes back; without it only
    // the count goes down (the holder is going away).
    void end(bool restore)
    {
        if (depth_ == 0 || --depth_ > 0)
            return;
        const QPointer<QWidget> focus = focus_;
        focus_ = nullptr;
        if (!restore)
            return;
        window_->setEnabled(true);
        focusRest(window_, focus);
    }

private:
    QWidget* window_;
    int depth_ = 0;
    QPointer<QWidget> focus_;  // the control with the focus when the first level began
};

// Levels that show the hourglass, over all windows and waits.
int hourglassDepth = 0;

void pushHourglass()
{
    if (hourglassDepth++ == 0)
        SetMousePointer(vbHourglass);
}

void popHourglass()
{
    if (hourglassDepth > 0 && --hourglassDepth == 0)
        SetMousePointer(vbDefault);
}

}  // namespace

void holdHourglass() { pushHourglass(); }
void releaseHourglass() { popHourglass(); }

BusySwitch::BusySwitch(QWidget* w, BusyPointer pointer) : widget_(w), pointer_(pointer) {}

BusySwitch::~BusySwitch()
{
    if (!on_)
        return;
    if (auto* s = static_cast<WindowBusyState*>(state_.data()))
        s->end(false);
    if (pointer_ == BusyPointer::Hourglass)
        popHourglass();
}

void BusySwitch::set(bool busy)
{
    if (busy == on_)
        return;
    on_ = busy;
    if (busy) {
        if (pointer_ == BusyPointer::Hourglass)
            pushHourglass();
        WindowBusyState* s = WindowBusyState::of(widget_);
        state_ = s;
        if (s)
            s->begin();
        if (pointer_ == BusyPointer::Hourglass)
            DoEventsNow();
        return;
    }
    if (auto* s = static_cast<WindowBusyState*>(state_.data()))
        s->end(true);
    state_ = nullptr;
    if (pointer_ == BusyPointer::Hourglass)
        popHourglass();
}

int busyDepth(const QWidget* w)
{
    const WindowBusyState* s = WindowBusyState::find(w);
    return s ? s->depth() : 0;
}

}  // namespace ruzi
