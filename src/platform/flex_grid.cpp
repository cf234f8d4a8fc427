#include "platform/flex_grid.h"

namespace ruzi {

class FlexGridModel {};

FlexGrid::FlexGrid(QWidget* parent) : QWidget(parent) {}
FlexGrid::~FlexGrid() = default;

}  // namespace ruzi
