#pragma once
// The counts over a row of bars that stand one to a grid column (the draw list's
// co-appearance bars, the analysis graph, 平均値出現回数): each count is centred over its
// column, as wide as its text, in one font for the whole row. The font is the old labels'
// 7 points, or the largest smaller size at which the widest count (and at least a
// three-digit one) leaves a gap to its neighbour's, so every count reads whole and on its
// own.
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

namespace ruzi {

// The least room, in pixels, between the texts of neighbouring counts.
inline constexpr int kBarLabelGap = 2;

// The width in pixels the text `text` takes in `font`: what a label asks for it, or its ink
// where that reaches further.
int barLabelTextWidth(const QFont& font, const QString& text);

// The font for counts over columns `columnWidth` pixels wide: `base` at 7 points, or at the
// largest smaller pixel size at which each of `texts` and "999" is at most `columnWidth` -
// kBarLabelGap wide (never below 5 pixels).
QFont barLabelFont(const QFont& base, int columnWidth, const QStringList& texts = {});

// Where the count `text` stands over the column that starts at `columnLeft` and is
// `columnWidth` wide: as wide as its text in `font`, centred over the column, from `top`
// down `height` pixels.
QRect barLabelRect(const QFont& font, int columnLeft, int columnWidth, const QString& text, int top, int height);

}  // namespace ruzi
