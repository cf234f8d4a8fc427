#pragma once
// Keyboard habits of every window: Enter moves to the next field, a field selects its
// whole text when it gets the focus, and a wrong number in a field is answered with a
// message and the focus going back to it.
#include <QString>

class QWidget;

namespace ruzi {

// Key code of Enter and the title of every input check message.
constexpr int vbKeyReturn = 13;
inline const QString kInputErrorTitle = QStringLiteral("入力データエラー");

// Key-down of a field. For Enter (key code 13) the key code becomes 0 and the focus
// moves on: to the window's field named `nextField` when given, else to the next field
// in tab order. `multiLineBox` names a multi-line box whose Enter typed a line break:
// with no Shift/Ctrl/Alt held (shift 0) the break just before the caret is taken out
// again and the focus moves on; with one held the break stays and the focus stays.
// Other keys are left alone.
void Enter_Key_Move(int shift, int& keyCode, QWidget* window, const QString& nextField,
                    const QString& multiLineBox);
// Got-focus of a field: selects its whole text, after turning a text shown in `format`
// back into its digits. Check boxes ("chk..."), disabled fields and fields without a
// text selection (a date picker, a drop-down list) stay unchanged.
void Focus_Text_Select(QWidget* field, const QString& format);
// Checks the number typed in a field: present when `required`, half-width, and within
// minimum..maximum. On success the text is rewritten through `format` (unchanged for
// the empty format) and the result is yes. Otherwise the result is no and, when
// `showMessage`, a message titled "入力データエラー" is shown and the focus goes back
// to the field.
bool Check_Text_Num(QWidget* field, bool required, const QString& caption, int minimum,
                    int maximum, const QString& format, bool showMessage);

// The text of a field (line edit, combo box, plain or rich text box, spin box, date
// picker); "" for other widgets.
QString FieldText(const QWidget* field);
// Replaces the text of an editable field; false when the field has no text to set.
bool SetFieldText(QWidget* field, const QString& text);

}  // namespace ruzi
