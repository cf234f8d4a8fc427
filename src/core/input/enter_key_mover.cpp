#include "core/input/enter_key_mover.h"

#include "core/input/control_action.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace ruzi {

int VbKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;  // same codes, 48-57
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;  // same codes, 65-90
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    return key;
}

int VbShiftState(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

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
    int keyCode = VbKeyCode(key);
    if (keyCode != vbKeyReturn)
        return false;
    const Names names = it.value();
    const int shift = VbShiftState(key);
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
