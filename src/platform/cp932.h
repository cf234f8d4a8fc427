#pragma once
// Conversion between the program's text and CP932 (the Japanese ANSI code page of the
// files the program reads and writes).
#include <QByteArray>
#include <QString>
#include <optional>

namespace ruzi {

// The text in CP932, or nothing when a character has no CP932 form.
std::optional<QByteArray> ToCp932(const QString& text);
// CP932 bytes as text; a byte sequence that is not CP932 becomes U+FFFD.
QString FromCp932(const QByteArray& bytes);
// Byte length of the text in CP932; a character without a CP932 form counts as two.
int Cp932Length(const QString& text);

}  // namespace ruzi
