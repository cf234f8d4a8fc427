#pragma once
// The summary lines of the switched-on conditions, as the condition summary CSV of the
// result window lists them after "【条件】": one line (one CSV record) or more per
// condition that is on, conditions 1 to 30 in order, built from a ConditionSet. A
// condition that is off writes nothing, whatever its other controls hold; the lines of a
// condition that is on are written whatever the visibility of its controls.
//
// Each condition has one rule in a table keyed by its number (condition_summary.cpp),
// written with the controls of condition_defs.h. Two helpers build most lines:
//   count list     the prefix, then each ticked member's caption followed by ","; then the
//                  last character of the line is dropped (with nothing ticked, the
//                  prefix's ":")
//   position list  the prefix, then "(" + pattern + ")" for each of the three lists that
//                  has a choice; the pattern is read whole (positionItemPattern)
#include "condition_model/condition_set.h"

#include <QStringList>

namespace ruzi {

// The summary lines of one condition (1 to 30); empty when it is off.
QStringList conditionSummaryLines(const ConditionSet& set, int condition);
// The summary lines of every condition, 1 to 30.
QStringList conditionSummary(const ConditionSet& set);

}  // namespace ruzi
