#pragma once
// Program start-up.
#include <QString>

namespace ruzi {

// The data folder of the program: $XDG_DATA_HOME/Ruzi_Tessen/ (default
// ~/.local/share/Ruzi_Tessen/), always ending in exactly one "/".
QString Program_Folder();

// Runs the start-up steps. Returns true when a window was opened and the event loop
// should run; false when the program ends at once (a second running copy).
bool Main();

// Shows the main window; a failure while it loads is reported there and ends the program.
void Show_Main_Window();

}  // namespace ruzi
