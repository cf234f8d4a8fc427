#pragma once
// Where the program keeps its files. The start-up itself sits above the windows it
// opens, in app/startup.h.
#include <QString>

namespace ruzi {

// The data folder of the program: $XDG_DATA_HOME/Ruzi_Tessen/ (default
// ~/.local/share/Ruzi_Tessen/), always ending in exactly one "/".
QString Program_Folder();

}  // namespace ruzi
