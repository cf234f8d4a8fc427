#include "core/grid/bar_labels.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>

namespace ruzi {

namespace {

constexpr int kSmallestPixels = 5;
// The old labels' caption at design time: the counts are sized for three digits at least.
const QString kDesignedCount = QStringLiteral("999");

}  // namespace

int barLabelTextWidth(const QFont& font, const QString& text)
{
    const QFontMetrics fm(font);
    // What a label asks for its text (a pixel more than the advance, in some fonts).
    const int asked =
        std::max(fm.horizontalAdvance(text), fm.boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, text).width());
    const QRect ink = fm.tightBoundingRect(text);
    if (ink.isEmpty())
        return asked;
    return std::max(asked, ink.right() + 1) - std::min(0, ink.left());
}

QFont barLabelFont(const QFont& base, int columnWidth, const QStringList& texts)
{
    QFont font = base;
    font.setPointSize(7);
    const int room = columnWidth - kBarLabelGap;
    const auto fits = [&](const QFont& f) {
        if (barLabelTextWidth(f, kDesignedCount) > room)
            return false;
        return std::all_of(texts.cbegin(), texts.cend(),
                           [&](const QString& t) { return barLabelTextWidth(f, t) <= room; });
    };
    if (fits(font))
        return font;
    for (int pixels = QFontInfo(font).pixelSize() - 1; pixels >= kSmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        if (fits(font))
            return font;
    }
    return font;  // the smallest: a count too long for any size stays as readable as it can
}

QRect barLabelRect(const QFont& font, int columnLeft, int columnWidth, const QString& text, int top, int height)
{
    const int width = barLabelTextWidth(font, text);
    return {columnLeft + (columnWidth - width) / 2, top, width, height};
}

}  // namespace ruzi
