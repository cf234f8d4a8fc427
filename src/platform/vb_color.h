#pragma once
// Colours as the program stores them: 24-bit &HBBGGRR values (blue in the high byte),
// plus the system colours &H800000nn.
#include <QColor>
#include <cstdint>

namespace ruzi {

using VbColor = std::uint32_t;

// The classic 16-colour palette (QBColor).
VbColor QBColor(int index);
// RGB(r, g, b) in &HBBGGRR form.
constexpr VbColor RGB(int r, int g, int b)
{
    return static_cast<VbColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// The screen colour of a stored value; system colours map to the application palette.
QColor ToQColor(VbColor color);
// The stored value of a screen colour.
VbColor FromQColor(const QColor& color);

constexpr VbColor vbBlack = 0x000000;
constexpr VbColor vbWhite = 0xFFFFFF;
constexpr VbColor vbButtonFace = 0x8000000F;
constexpr VbColor vbMenuText = 0x80000007;
constexpr VbColor vbWindowBackground = 0x80000005;
constexpr VbColor vbWindowText = 0x80000008;

}  // namespace ruzi
