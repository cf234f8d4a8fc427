#pragma once
// Checks of typed text: empty, half-width (one CP932 byte per character), a number in
// a range.
#include <QString>

namespace ruzi {

// Yes when the text is empty.
bool IsNull_Str(const QString& text);
// Yes when every character takes one byte in CP932 (ASCII and half-width katakana);
// yes for the empty text.
bool Hankaku_Check(const QString& text);
// Yes when the text is empty, or is half-width and made only of "0" to "9", "." and a
// "-" in first place, and its leading number (Val) lies within minimum..maximum.
bool IsNum_Check(const QString& text, int minimum, int maximum);

}  // namespace ruzi
