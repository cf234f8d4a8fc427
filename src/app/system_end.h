#pragma once
// The program ended by the system or the desktop rather than by the user: SIGTERM (a
// shutdown), SIGHUP (the terminal it was started from closed), SIGINT (Ctrl+C there) and
// the desktop session's end (a logout's Die, desktop_session.h; its save and a cancelled
// logout end nothing) end it as 終了 does, within a few seconds. Every open
// window is closed as its own close would close it (the condition window writes its
// conditions), a box that waits is answered with its default button, and the main window
// closes with its unload: the settings written, the prediction list stored, the compaction
// and backup. Nothing waits for an answer meanwhile: each box that would be shown is logged
// and noted, and the next start tells it (see unattended_end.h and dbNoteUntoldBoxes). A
// question is answered as the table in system_end.cpp says, and told as what followed.
#include "platform/unattended_end.h"

#include <QString>
#include <vector>

namespace ruzi {

// Hands the three signals and the desktop session's end to requestSystemEnd.
void installSystemEnd();
// Begins the end the system asked for (`why` is logged); nothing when it has begun.
void requestSystemEnd(const QString& why);
// Whether an end has begun and not yet ended the event loop.
bool systemEndUnderWay();

// The answer the end gives `box` (its table's row; otherwise the default button).
int endAnswerFor(const UnshownBox& box);
// How the next start tells `box`: a question as what the end answered and what followed,
// with its icon and OK alone.
UnshownBox endToldForm(const UnshownBox& box);
// Each question of the table, by its title, with what its told form says (docs/).
struct EndToldSentence {
    QString title;
    QString told;
};
std::vector<EndToldSentence> endToldSentences();

// Tests: the end forgotten (its boxes, its wait, its steps), as before any request.
void resetSystemEndForTest();
// Tests: the steps the end has taken (each a look whether it can go on).
int systemEndStepsForTest();

}  // namespace ruzi
