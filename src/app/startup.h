#pragma once
// Program start-up (Main): the single-copy check, the program folder and settings file,
// the start-up password window or the splash, and the main window. It sits above the
// windows it opens; nothing below it includes it.
namespace ruzi {

// Runs the start-up steps. Returns true when a window was opened and the event loop
// should run; false when the program ends at once (a second running copy, a data folder
// or lock file that cannot be used, settings that cannot be read).
bool Main();

// The whole program after the application is set up: the start-up, then the event loop.
// The process's exit status: 0 after a normal end, kFailedStartStatus (never 0) after
// every start that failed or was refused, whether it ended at once or in the event loop.
int runProgram();

// Shows the main window; a failure while it loads is reported there and ends the program.
void Show_Main_Window();

// Tests: lets the lock of the data folder go, so that the next start takes it anew.
void ReleaseInstanceLockForTest();

}  // namespace ruzi
