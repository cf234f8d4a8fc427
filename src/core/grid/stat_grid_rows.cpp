/*
 * Builds the three cell texts of one count-grid row from a stored value and its count.
 */
#include "core/grid/stat_grid_rows.h"

#include "platform/vb_value.h"

namespace ruzi {

StatGridRow statGridRow(const QVariant& value, bool numericValue, const QVariant& count)
{
    StatGridRow row;
    // Only three cells are filled, so cell() returns empty text for any further column.
    row.cells.reserve(3);
    row.cells.push_back(numericValue ? Format(VarNum(value), QStringLiteral("0")) : VarText(value));
    row.cells.push_back(Format(VarNum(count), QStringLiteral("0")) + QStringLiteral("回"));
    row.cells.push_back(VarText(count));
    return row;
}

}  // namespace ruzi
