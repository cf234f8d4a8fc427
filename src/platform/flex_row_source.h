#pragma once
// Rows a FlexGrid shows without holding them: a grid of hundreds of thousands of records
// asks its source for the few rows on screen (and for those a caller reads) instead of
// keeping a cell object per value.
#include "platform/vb_color.h"

#include <QString>
#include <span>

namespace ruzi {

// One cell's values for FlexGrid::setRowCells and for a row source: its text, and the
// colours and alignment it gets where setFore, setBack and an alignment of 0 to 9 say so.
struct FlexCellValues {
    QString text;
    VbColor fore = 0;
    VbColor back = 0;
    bool setFore = false;
    bool setBack = false;
    int align = -1;
};

class FlexRowSource {
public:
    virtual ~FlexRowSource() = default;
    // The rows served; fixed for the life of the source.
    virtual int rowCount() const = 0;
    // Fills the cells of row `index` (0 to rowCount() - 1) from column 0 on; `cells`
    // comes in holding default values, one per column of the grid. Called again for a
    // row that left the grid's small cache, so the same row gives the same values.
    virtual void rowCells(int index, std::span<FlexCellValues> cells) const = 0;
};

}  // namespace ruzi
