#pragma once
// The boxes an unattended end (unattended_end.h) did not show, kept in the note of what is
// still to be told (Ruzi_Tessen.untold, dbUntoldPath) on lines of their own, "box" with
// the box's style, title and text percent-encoded, beside whatever else the note holds.
// When each line is written and removed:
//   an unattended end, at each box not shown   every box of that end noted, the note's
//                                               other lines kept
//   that end's exit clears the note after its   the end notes its boxes again once the
//   own boxes (dbClearUntold)                   main window has closed
//   the next start, before its file steps       reads the boxes (dbUntoldBoxes); its
//                                               file steps replace or clear the note; it
//                                               shows the boxes, then removes any box line
//                                               still there (dbNoteUntoldBoxes({}))
//   a kill before that start showed them        the lines stay: the start after tells them
#include "platform/unattended_end.h"

#include <vector>

namespace ruzi {

// Notes `boxes` in place of the boxes noted before, every other line kept; with no boxes
// and nothing else left, the note is removed. False when it could not be written.
bool dbNoteUntoldBoxes(const std::vector<UnshownBox>& boxes);
// The boxes noted, in their order; none when there is no note.
std::vector<UnshownBox> dbUntoldBoxes();

}  // namespace ruzi
