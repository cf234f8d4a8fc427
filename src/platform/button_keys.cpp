/*
 * Installs one application-wide filter that turns Return or Enter on a focused push button into a
 * click, and marks buttons as mouse-only through a dynamic property that the filter reads.
 */
#include "platform/button_keys.h"

#include "platform/application_filter.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace ruzi {

namespace {

constexpr char kMouseOnly[] = "ruziMouseOnly";

class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        // Only push buttons that have the focus are handled; every other event passes on
        // unchanged.
        if (!button || !button->hasFocus())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        // A held Enter presses once; a mouse-only button takes the key and does nothing.
        if (!key->isAutoRepeat() && !isMouseOnly(button) && button->isEnabled())
            button->click();
        // The key is consumed even when no click happens, so a mouse-only or disabled button never
        // passes Enter to its window.
        return true;
    }
};

}  // namespace

void installEnterPressesButtons() { installApplicationFilterOnce<EnterPressesButton>(); }

void setMouseOnly(QAbstractButton* button)
{
    if (button)
        button->setProperty(kMouseOnly, true);
}

bool isMouseOnly(const QAbstractButton* button) { return button && button->property(kMouseOnly).toBool(); }

}  // namespace ruzi
