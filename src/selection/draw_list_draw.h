#pragma once
// The draw that the draw list shows first (msgData's first data row): its six numbers,
// read from the number columns in column order, the bonus mark "◎" left out. After an
// extraction this need not be the newest draw of the period.
#include <array>
#include <optional>

namespace ruzi {

class FlexGrid;

// Nothing when the list shows no draw.
std::optional<std::array<int, 6>> drawListFirstDraw(const FlexGrid& msgData);

}  // namespace ruzi
