#include "core/input/control_action.h"

#include "core/input/check.h"
#include "core/input/replace.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace ruzi {

namespace {

// The text cursor of a multi-line box, or nullptr for other widgets.
QTextCursor* CursorOf(QWidget* box, QTextCursor& storage)
{
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        storage = p->textCursor();
    else if (auto* t = qobject_cast<QTextEdit*>(box))
        storage = t->textCursor();
    else
        return nullptr;
    return &storage;
}

void SetCursorOf(QWidget* box, const QTextCursor& cursor)
{
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        p->setTextCursor(cursor);
    else if (auto* t = qobject_cast<QTextEdit*>(box))
        t->setTextCursor(cursor);
}

bool IsLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

// Takes out the line break that Enter typed just before the caret ("\r\n" counts as one).
// When none is there (the box was full, or the key never reached it) nothing changes.
void RemoveBreakBeforeCaret(QWidget* box)
{
    QTextCursor storage;
    QTextCursor* cursor = CursorOf(box, storage);
    if (!cursor || cursor->hasSelection())
        return;
    QTextDocument* doc = cursor->document();
    const int pos = cursor->position();
    if (pos < 1 || !IsLineBreak(doc->characterAt(pos - 1)))
        return;
    cursor->deletePreviousChar();
    if (pos >= 2 && doc->characterAt(pos - 2) == QLatin1Char('\r'))
        cursor->deletePreviousChar();
    SetCursorOf(box, *cursor);
}

// Moves the focus as a Tab keystroke on the window does: to the next field in tab order.
void SendTab(QWidget* window)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &tab);
}

void MoveOn(QWidget* window, const QString& nextField)
{
    if (!nextField.isEmpty()) {
        // A name the window does not have is the caller's mistake; the focus then stays.
        if (QWidget* next = window->findChild<QWidget*>(nextField))
            next->setFocus(Qt::TabFocusReason);
        return;
    }
    SendTab(window);
}

}  // namespace

QString FieldText(const QWidget* field)
{
    if (auto* e = qobject_cast<const QLineEdit*>(field))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(field))
        return c->currentText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(field))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(field))
        return t->toPlainText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(field))
        return s->text();
    return QString();
}

bool SetFieldText(QWidget* field, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(field)) {
        e->setText(text);
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(field); c && c->isEditable()) {
        c->setEditText(text);
        return true;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(field)) {
        p->setPlainText(text);
        return true;
    }
    if (auto* t = qobject_cast<QTextEdit*>(field)) {
        t->setPlainText(text);
        return true;
    }
    return false;
}

void Enter_Key_Move(int shift, int& keyCode, QWidget* window, const QString& nextField,
                    const QString& multiLineBox)
{
    if (keyCode != vbKeyReturn)
        return;
    keyCode = 0;
    if (!window)
        return;
    if (multiLineBox.isEmpty()) {
        MoveOn(window, nextField);
        return;
    }
    if (shift != 0)
        return;  // Shift/Ctrl/Alt+Enter keeps the line break in the box
    DoEventsNow();  // the box takes the line break Enter typed
    if (QWidget* box = window->findChild<QWidget*>(multiLineBox))
        RemoveBreakBeforeCaret(box);
    MoveOn(window, nextField);
}

void Focus_Text_Select(QWidget* field, const QString& format)
{
    if (!field || field->objectName().startsWith(QStringLiteral("chk")) || !field->isEnabled())
        return;
    // Only fields with a text selection take part; the others stay as they are.
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    if (auto* combo = qobject_cast<QComboBox*>(field))
        edit = combo->isEditable() ? combo->lineEdit() : nullptr;
    auto* plain = qobject_cast<QPlainTextEdit*>(field);
    auto* rich = qobject_cast<QTextEdit*>(field);
    if (!edit && !plain && !rich)
        return;

    const QString text = FieldText(field);
    if (!text.isEmpty() && !format.isEmpty()) {
        const QString digits = Num_UnFormat(text, format);
        if (digits != text)
            SetFieldText(field, digits);
    }
    if (edit)
        edit->selectAll();
    else if (plain)
        plain->selectAll();
    else
        rich->selectAll();
}

bool Check_Text_Num(QWidget* field, bool required, const QString& caption, int minimum,
                    int maximum, const QString& format, bool showMessage)
{
    const QString text = FieldText(field);
    QString message;
    if (IsNull_Str(text)) {
        if (!required)
            return true;
        message = caption + QStringLiteral("が未入力です！");
    } else if (!Hankaku_Check(text)) {
        message = caption + QStringLiteral("は半角数字のみの入力です！");
    } else {
        const QString digits = format.isEmpty() ? text : Num_UnFormat(text, format);
        if (IsNum_Check(digits, minimum, maximum)) {
            if (!format.isEmpty())
                SetFieldText(field, Format(Val(digits), format));
            return true;
        }
        message = caption + QStringLiteral("は") + QString::number(minimum) +
                  QStringLiteral("～") + QString::number(maximum) +
                  QStringLiteral("の半角数字のみの入力です！");
    }
    if (showMessage) {
        MsgBox(message, vbExclamation, kInputErrorTitle);
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

}  // namespace ruzi
