#pragma once
// A text that an input method is still composing in a field (a Japanese one in full-width
// mode shows "１" underlined until it is confirmed) is kept when the user leaves the field
// first, with Tab, Enter or a click on a button: the field takes the composed text as if it
// had been confirmed, so what the field showed is what it holds and what a check of it
// reads. Qt leaves the composed text to the input method, which may drop it on a change of
// focus (and with no input method running, it is always dropped).
class QLineEdit;

namespace ruzi {

// Keeps the text composed in `field` when the field loses the focus.
void keepCompositionOnLeave(QLineEdit* field);

}  // namespace ruzi
