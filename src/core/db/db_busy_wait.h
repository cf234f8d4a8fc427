#pragma once
// How the program waits for another program that holds its database (a database browser
// with an unsaved edit, a backup reading the file): a few seconds (kDbBusyTimeoutMs) per
// user action, with the hourglass, never a few seconds per statement or table.
//
// Every connection of the layer waits through one busy handler. The action's time is
// shared by all its waits: a wait lasts until the other program lets go or the action's
// time runs out, and one let go in time leaves what is left of it to the action's later
// waits, so that an action of many statements, each meeting a hold, waits no longer in
// all than the time of one. Once the time has run out, every later wait of the same
// action fails at once, and the step reports the database in use. The action ends, and
// the next one has the whole time again, when the event loop it runs from goes back to
// waiting for the user (QAbstractEventDispatcher::aboutToBlock at that loop's level, not
// in a box the action shows, nor in a DoEvents). The start, which runs before any loop,
// is an action too: it ends when the main loop first waits for the user
// (dbBusyMainLoopBegins). The hourglass is shown from a wait's first sleep until the
// statement's caller lets events run again, or the time runs out.
//
// The engine calls the handler only where waiting can help: a connection that has read
// in its transaction cannot wait for the write lock (the other program may be waiting
// for that read to end). So every write transaction of the layer asks for the write lock
// as it begins (BEGIN IMMEDIATE), before it reads. Internal to src/core/db, but for the
// test seams and the start's end.
#include <QtGlobal>

struct sqlite3;

namespace ruzi {

// Makes the connection `db`, just opened by the layer, wait as above.
void dbWaitForOtherPrograms(sqlite3* db);

// The user's next action begins: the time to wait is whole again. The event loop's hook
// calls it; so does a caller where the answer to its box begins the next action (a
// question whose "はい" tries again what another program kept waiting), since the box's
// own loop does not end the action; tests call it between the actions they play.
void dbBusyNextAction();
// The start is over and the main event loop is about to run (called just before it):
// where the start's time ran out, the next action begins when that loop first waits.
void dbBusyMainLoopBegins();

// Tests: how many waits have begun in this process (read from any thread: a test's
// other program lets go once it sees the program waiting).
qint64 dbBusyWaitsBegunForTest();
// Tests: whether the current action's time to wait has run out.
bool dbBusyRanOutForTest();
// Tests: the sleeps the current action's waits have been given, in ms (read from any
// thread): at most the action's time, however many waits it made.
qint64 dbBusySleptForTest();

}  // namespace ruzi
