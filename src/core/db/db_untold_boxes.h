#pragma once
// The boxes an unattended end (unattended_end.h) did not show, or answered in the user's
// place, kept in the note of what is still to be told (Ruzi_Tessen.untold, dbUntoldPath)
// on lines of their own, "box" with the box's style, title and text percent-encoded,
// beside whatever else the note holds. A question is noted as what the end did, its
// answer told (app/system_end.cpp); every box stays noted until it has been shown.
// When each line is written and removed:
//   moment                                      the box lines after it
//   ------------------------------------------  ------------------------------------------
//   an unattended end, at each box not shown    that box added (dbNoteUntoldBox), the
//   or open and answered by the end             note's other lines kept
//   the duplicates of a セット at that end,      one box for all of them, added once the
//   once the handler that met them returned     pass is done (the note written once);
//   (or before the next box is noted)           met again later: rewritten in its place
//                                               (dbReplaceUntoldBox)
//   that end's close of the main window stored  a told form that said the close would try
//   the list                                    again rewritten in its place with what
//                                               the close did (dbReplaceUntoldBox)
//   the exit's and the start's own notes        kept: dbNoteUntold writes them back, and
//   (dbNoteUntold) and their clearing           dbClearUntold removes every line but them
//   (dbClearUntold)
//   the next start, before its file steps       read (dbUntoldBoxes); its file steps keep
//                                               them
//   that start shows a box and the user         that one removed (dbDropUntoldBox); the
//   answers it                                  note goes with its last line
//   an end the system asks for while such a     that one stays (the end notes no second
//   box waits, or before it is shown            line of it); the start after tells it
//   a kill before that start showed them        the lines stay: the start after tells them
#include "platform/unattended_end.h"

#include <QStringList>
#include <vector>

namespace ruzi {

// Notes `boxes` in place of the boxes noted before, every other line kept; with no boxes
// and nothing else left, the note is removed. False when it could not be written.
bool dbNoteUntoldBoxes(const std::vector<UnshownBox>& boxes);
// Adds `box` after the boxes noted before, every other line kept. False when it could
// not be written.
bool dbNoteUntoldBox(const UnshownBox& box);
// Puts `now` in the place of the box `was` (its first line), every other line kept; where
// `was` is not noted, `now` is added after the boxes. False when it could not be written.
bool dbReplaceUntoldBox(const UnshownBox& was, const UnshownBox& now);
// The box has been shown: its first line is removed, every other line kept; with
// nothing left, the note is removed. False when it could not be written.
bool dbDropUntoldBox(const UnshownBox& box);
// The boxes noted, in their order; none when there is no note.
std::vector<UnshownBox> dbUntoldBoxes();
// The note's box lines as they are written.
QStringList dbUntoldBoxLines();
// Where the note holds boxes, every other line is removed and true given; false (the
// note untouched) when it holds none.
bool dbKeepOnlyUntoldBoxes();
// Tests: how often this program wrote (or removed) the note of boxes.
int dbUntoldBoxWritesForTest();

}  // namespace ruzi
