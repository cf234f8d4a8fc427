#include "core/input/enter_key_mover.h"

#include "core/input/control_action.h"
#include "platform/vb_keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace ruzi {

EnterKeyMover::EnterKeyMover(QWidget* window) : QObject(window), window_(window) {}

void EnterKeyMover::watch(QWidget* field, const QString& nextField, const QString& multiLineBox)
{
    if (!field)
        return;
    const Names names{nextField, multiLineBox};
    // Keys go to the focus proxy when a field has one (a grid's inner view).
    for (QWidget* w : {field, field->focusProxy()}) {
        if (w && !names_.contains(w)) {
            names_.insert(w, names);
            w->installEventFilter(this);
            connect(w, &QObject::destroyed, this, [this, w] { names_.remove(w); });
        }
    }
}

void EnterKeyMover::watch(std::initializer_list<QWidget*> fields)
{
    for (QWidget* f : fields)
        watch(f);
}

bool EnterKeyMover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched == resending_)
        return false;
    const auto it = names_.constFind(watched);
    if (it == names_.constEnd())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    int keyCode = VbKeyCode(key->key());
    if (keyCode != vbKeyReturn)
        return false;
    const Names names = it.value();
    const int shift = VbShiftState(key->modifiers());
    if (!names.multiLine.isEmpty() && watched->objectName() == names.multiLine) {
        // The multi-line box types its line break first, as it did when a cancelled
        // key-down still produced the character; Enter_Key_Move then takes it out again
        // (no Shift/Ctrl/Alt) or leaves it (one held).
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(),
                       key->isAutoRepeat(), static_cast<quint16>(key->count()));
        resending_ = watched;
        QCoreApplication::sendEvent(watched, &copy);
        resending_ = nullptr;
    }
    Enter_Key_Move(shift, keyCode, window_, names.next, names.multiLine);
    return keyCode == 0;
}

FocusTextSelector::FocusTextSelector(QWidget* window) : QObject(window) {}

void FocusTextSelector::watch(QWidget* field, const QString& format)
{
    if (!field || formats_.contains(field))
        return;
    formats_.insert(field, format);
    field->installEventFilter(this);
    connect(field, &QObject::destroyed, this, [this, field] { formats_.remove(field); });
}

void FocusTextSelector::watch(std::initializer_list<QWidget*> fields)
{
    for (QWidget* f : fields)
        watch(f);
}

bool FocusTextSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const auto it = formats_.constFind(watched);
        if (it != formats_.constEnd()) {
            // After the field's own focus handling and the click that gave the focus,
            // which would otherwise place the caret over the selection.
            QPointer<QWidget> field = static_cast<QWidget*>(watched);
            const QString format = it.value();
            QTimer::singleShot(0, this, [field, format] {
                if (field && field->hasFocus())
                    Focus_Text_Select(field, format);
            });
        }
    }
    return false;
}

}  // namespace ruzi
