#pragma once
// How the program waits for another program that holds its database (a database browser
// with an unsaved edit, a backup reading the file): one wait of a few seconds
// (kDbBusyTimeoutMs) per user action, with the hourglass, never one per statement or
// table.
//
// Every connection of the layer waits through one busy handler. A wait lasts until the
// other program lets go or the action's time runs out; once a wait of an action has run
// out, every later wait of the same action fails at once, so that a step of many
// statements reports the database in use after one wait. The action ends, and the next
// one may wait again, when the event loop it runs from goes back to waiting for the user
// (QAbstractEventDispatcher::aboutToBlock at that loop's level, not in a box the action
// shows, nor in a DoEvents). The hourglass is shown from a wait's first sleep until the
// statement's caller lets events run again, or the wait runs out.
//
// The engine calls the handler only where waiting can help: a connection that has read
// in its transaction cannot wait for the write lock (the other program may be waiting
// for that read to end). So every write transaction of the layer asks for the write lock
// as it begins (BEGIN IMMEDIATE), before it reads. Internal to src/core/db, but for the
// test seams.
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

// Tests: how many waits have begun in this process (read from any thread: a test's
// other program lets go once it sees the program waiting).
qint64 dbBusyWaitsBegunForTest();
// Tests: whether a wait of the current action has run out.
bool dbBusyRanOutForTest();

}  // namespace ruzi
