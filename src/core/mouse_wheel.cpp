/*
 * Lets a CMouseWheel object intercept the wheel events of one control through an event filter,
 * raising MouseWheel so that a handler can swallow them. One table, shared by all objects, maps
 * each hooked control to its object. Hooking therefore moves a control from one object to another.
 * Unhooking, the control's destruction and the object's destruction each remove the entry.
 */
#include "core/mouse_wheel.h"

#include <QEvent>
#include <QHash>

namespace ruzi {

namespace {

// Hooked controls and the object that answers for each.
QHash<const QObject*, CMouseWheel*>& Wheel_Hook_Table()
{
    static QHash<const QObject*, CMouseWheel*> table;
    return table;
}

void Unhook(const QObject* control)
{
    auto& table = Wheel_Hook_Table();
    const auto it = table.find(control);
    if (it == table.end())
        return;
    const_cast<QObject*>(control)->removeEventFilter(it.value());
    table.erase(it);
}

}  // namespace

CMouseWheel::CMouseWheel(QObject* parent) : QObject(parent) {}

CMouseWheel::~CMouseWheel()
{
    // An object released while hooked takes its hook with it.
    auto& table = Wheel_Hook_Table();
    for (auto it = table.begin(); it != table.end();) {
        if (it.value() == this) {
            const_cast<QObject*>(it.key())->removeEventFilter(this);
            it = table.erase(it);
        } else {
            ++it;
        }
    }
}

void CMouseWheel::setForm(QWidget* control) { form_ = control; }

void CMouseWheel::SubClassHookForm()
{
    QWidget* control = form_;
    if (!control)
        return;
    auto& table = Wheel_Hook_Table();
    // The control is already hooked by this object, and installing the filter again would add a
    // second filter.
    if (table.value(control) == this)
        return;
    // Drops any other object's filter and table entry first.
    Unhook(control);
    control->installEventFilter(this);
    table.insert(control, this);
    // A control destroyed while hooked leaves the table with it.
    connect(control, &QObject::destroyed, this, [](QObject* gone) { Wheel_Hook_Table().remove(gone); });
}

void CMouseWheel::SubClassUnHookForm()
{
    QWidget* control = form_;
    if (control && Wheel_Hook_Table().value(control) == this)
        Unhook(control);
}

void CMouseWheel::FireMouseWheel() { emit MouseWheel(cancel_); }

bool CMouseWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || Wheel_Hook_Table().value(watched) != this)
        return false;
    FireMouseWheel();
    // cancel_ is never reset, so after one non-zero answer every later wheel event is swallowed.
    return cancel_ != 0;
}

CMouseWheel* Wheel_Hook_Of(const QWidget* control) { return Wheel_Hook_Table().value(control); }

}  // namespace ruzi
