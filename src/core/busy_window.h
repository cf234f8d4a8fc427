#pragma once
// The busy state of a window: the hourglass shown, the window disabled, pending events run
// once. Each top-level window has one busy state, nested by count, and every handler that
// holds a window goes through it:
// - the first level taken disables the window and remembers the control with the focus;
// - a level taken or given back inside it changes only the count, so no inner step can
//   enable a window that an outer step still holds;
// - the last level given back enables the window and gives the focus back once, to the
//   control remembered at the first level (disabling a window takes the focus from it), or
//   to the first control of the tab order when that one is gone or cannot take it.
// The hourglass is a stack as Qt's override cursor is: each level that shows it pushes it
// and its end pops it, so the normal pointer comes back with the last of them, whichever
// window they hold. A level of no window (nullptr) shows the hourglass alone.
#include <QPointer>

class QObject;
class QWidget;

namespace ruzi {

// Whether a level shows the hourglass and lets pending events run once as it begins, or
// only holds the window with the pointer left as it is.
enum class BusyPointer { Hourglass, Unchanged };

// One level of a window's busy state, taken and given back by separate calls, for a
// handler that ends it on several paths or across calls. set(true) on a switch that holds
// its level, or set(false) on one that does not, changes nothing. A switch destroyed while
// it holds its level gives the count and the hourglass back without touching the window,
// which may be going away with it.
class BusySwitch {
public:
    explicit BusySwitch(QWidget* w, BusyPointer pointer = BusyPointer::Hourglass);
    ~BusySwitch();
    BusySwitch(const BusySwitch&) = delete;
    BusySwitch& operator=(const BusySwitch&) = delete;
    void set(bool busy);
    bool isOn() const { return on_; }

private:
    QPointer<QWidget> widget_;
    QPointer<QObject> state_;  // the window's state this switch holds a level of
    BusyPointer pointer_;
    bool on_ = false;
};

// One level of a window's busy state for the life of the object: given back on every path out.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* w, BusyPointer pointer = BusyPointer::Hourglass) : switch_(w, pointer)
    {
        switch_.set(true);
    }
    ~BusyWindow() { switch_.set(false); }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    BusySwitch switch_;
};

// One level of the hourglass alone, without a window and without letting events run: for
// a wait inside an engine call, where no event may run. Each hold is given back by one
// release.
void holdHourglass();
void releaseHourglass();

// How many levels hold the window of `w` now; 0 when it is at rest.
int busyDepth(const QWidget* w);

}  // namespace ruzi
