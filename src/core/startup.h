#pragma once
// Where the program keeps its files. The start-up itself sits above the windows it
// opens, in app/startup.h.
#include <QString>

namespace ruzi {

// The data folder of the program: $XDG_DATA_HOME/Ruzi_Tessen/ (default
// ~/.local/share/Ruzi_Tessen/), always ending in exactly one "/".
QString Program_Folder();

// The exit status of a program whose start failed or was refused (also when the user
// ended it at the password window); a normal end gives 0.
inline constexpr int kFailedStartStatus = 1;

}  // namespace ruzi
