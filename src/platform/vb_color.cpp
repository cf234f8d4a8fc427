/*
 * Converts stored &HBBGGRR colour values to and from QColor, and gives the 16-entry QBColor
 * palette.
 */
#include "platform/vb_color.h"

#include <QApplication>
#include <QPalette>

namespace ruzi {

VbColor QBColor(int index)
{
    static constexpr VbColor palette[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    // Only the low four bits count, so 16 wraps to entry 0 and -1 to entry 15.
    return palette[index & 15];
}

QColor ToQColor(VbColor color)
{
    // With the high bit set, the value is a system colour: its low byte picks an application
    // palette role, and unlisted values give the window colour.
    if (color & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (color & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);
        case 0x07:
        case 0x08:
        case 0x12: return pal.color(QPalette::WindowText);
        case 0x0F: return pal.color(QPalette::Button);
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        default: return pal.color(QPalette::Window);
        }
    }
    // Red is the low byte, so 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

VbColor FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

}  // namespace ruzi
