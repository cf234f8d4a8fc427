#pragma once
// The export buttons of the results corner of frmMain (ResultPanel): cmdResult_OUT (the
// prediction list with its attributes), cmdNo (how often each number is used) and
// cmdResult_Out2 (the past records). The records are built by result_csv.h; these
// handlers read the list, the grid and the draw list, ask for the file and write it
// through the shared CSV frame, with the main window disabled meanwhile.
#include <array>
#include <functional>
#include <optional>

namespace ruzi {

class ResultPanel;

// The six numbers of the draw list's first row (msgData), nothing when it shows no draw.
using DrawListDrawFn = std::function<std::optional<std::array<int, 6>>()>;

// Connects the three buttons' clicks to the handlers below. Without `drawListDraw` the
// draw list is looked up as the FlexGrid "msgData" of the panel's window at each click.
void connectResultExports(ResultPanel& panel, DrawListDrawFn drawListDraw = {});

void cmdResult_OUT_Click(ResultPanel& panel, const DrawListDrawFn& drawListDraw);
void cmdNo_Click(ResultPanel& panel);
void cmdResult_Out2_Click(ResultPanel& panel);

}  // namespace ruzi
