/*
 * Reads the draw list's first data row (row 1), scanning columns 2..44 and taking the first six
 * cells that parse as 1..43; anything else, such as the bonus mark, is skipped.
 */
#include "selection/draw_list_draw.h"

#include "platform/flex_grid.h"

namespace ruzi {

std::optional<std::array<int, 6>> drawListFirstDraw(const FlexGrid& msgData)
{
    if (msgData.rows() < 2 || msgData.cols() < 45)
        return std::nullopt;
    std::array<int, 6> no{};
    size_t found = 0;
    for (int col = 2; col <= 44 && found < 6; ++col) {
        bool isNumber = false;
        const int n = msgData.textMatrix(1, col).trimmed().toInt(&isNumber);
        if (isNumber && n >= 1 && n <= 43)
            no[found++] = n;
    }
    // A row with fewer than six numbers counts as no draw.
    if (found < 6)
        return std::nullopt;
    return no;
}

}  // namespace ruzi
