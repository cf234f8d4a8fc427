#include "core/window_focus.h"

#include <QWidget>

namespace ruzi {

namespace {

// Whether `w`, a control of `window`, can take the focus now (or once the window shows).
bool Can_Take_Focus(const QWidget* window, const QWidget* w, Qt::FocusPolicy needed)
{
    return w && w != window && w->window() == window && w->isEnabled() && w->isVisibleTo(window) &&
           (w->focusPolicy() & needed) == needed && !w->focusProxy();
}

}  // namespace

QWidget* First_Tab_Control(QWidget* window)
{
    if (!window)
        return nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (Can_Take_Focus(window, w, Qt::TabFocus))
            return w;
    return nullptr;
}

void Focus_Rest(QWidget* window, QWidget* wanted)
{
    if (!window)
        return;
    window = window->window();
    if (QWidget* current = window->focusWidget(); current && Can_Take_Focus(window, current, Qt::NoFocus))
        return;
    QWidget* target = Can_Take_Focus(window, wanted, Qt::ClickFocus) ? wanted : First_Tab_Control(window);
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

}  // namespace ruzi
