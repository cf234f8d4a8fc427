#pragma once
// Program start-up (Main): the single-copy check, the program folder and settings file,
// the start-up password window or the splash, and the main window. It sits above the
// windows it opens; nothing below it includes it.
namespace ruzi {

// Runs the start-up steps. Returns true when a window was opened and the event loop
// should run; false when the program ends at once (a second running copy).
bool Main();

// Shows the main window; a failure while it loads is reported there and ends the program.
void Show_Main_Window();

}  // namespace ruzi
