#pragma once
// Every top-level window of the program, each with a way to open it over a loaded main
// window, as the walk and the screenshots visit them. A new window joins both by being
// listed in window_registry.cpp.
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace ruzi {
class frmMain;
}

namespace ruzi::test {

// The draws a window is opened on.
enum class WalkHistory {
    Public,  // the public history of the repository (data/history.csv)
    Small,   // five hand-made draws
};

struct WalkWindow {
    const char* name;      // the case name
    WalkHistory history;
    // Opens the window, shown, over `main` (loaded and shown); nullptr when it would not
    // open (its load refused). The main window's own entries return `&main`.
    std::function<QWidget*(frmMain& main)> open;
};

const std::vector<WalkWindow>& WalkWindows();

}  // namespace ruzi::test
