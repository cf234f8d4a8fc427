/*
 * Chooses where keyboard focus lands in a window. It uses the requested control if it can take
 * focus, otherwise the first control in the tab order that can. A control that already holds the
 * window's focus keeps it.
 */
#include "core/window_focus.h"

#include <QWidget>

namespace ruzi {

namespace {

// Whether `w`, a control of `window`, can take the focus now (or once the window shows).
bool canTakeFocus(const QWidget* window, const QWidget* w, Qt::FocusPolicy needed)
{
    // A control counts only if it belongs to this exact top-level window, is enabled and visible
    // within it, has every policy bit of `needed`, and forwards focus to no proxy.
    return w && w != window && w->window() == window && w->isEnabled() && w->isVisibleTo(window) &&
           (w->focusPolicy() & needed) == needed && !w->focusProxy();
}

}  // namespace

QWidget* firstTabControl(QWidget* window)
{
    if (!window)
        return nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (canTakeFocus(window, w, Qt::TabFocus))
            return w;
    return nullptr;
}

void focusRest(QWidget* window, QWidget* wanted)
{
    if (!window)
        return;
    // canTakeFocus compares against w->window(), so a child widget passed in is first replaced by
    // its top-level window.
    window = window->window();
    // Passing Qt::NoFocus makes the policy test always pass, so any enabled, visible holder keeps
    // focus whatever its policy.
    if (QWidget* current = window->focusWidget(); current && canTakeFocus(window, current, Qt::NoFocus))
        return;
    QWidget* target = canTakeFocus(window, wanted, Qt::ClickFocus) ? wanted : firstTabControl(window);
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

}  // namespace ruzi
