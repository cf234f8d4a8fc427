#pragma once
// What the main window asks of each panel it hosts (a statistics tab, the number-group
// controls, the prediction list): the panel owns its wiring, and the host only creates
// the panels and loops over them.
#include "history/stats_rebuild.h"

#include <vector>

class QComboBox;

namespace ruzi {

class MainPanel {
public:
    virtual ~MainPanel() = default;
    // Adds the panel's fills to the rebuild in their fixed places.
    virtual void registerFills(RebuildFills& fills) { (void)fills; }
    // Combo boxes whose wheel the main window keeps away while it is open.
    virtual std::vector<QComboBox*> wheelCombos() const { return {}; }
    // Restores the panel's view settings; runs in the main window's load, before the
    // first rebuild.
    virtual void restoreSettings() {}
    // Writes the panel's view settings; runs in the main window's unload.
    virtual void saveSettings() {}
};

}  // namespace ruzi
