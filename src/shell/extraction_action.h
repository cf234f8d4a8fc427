#pragma once
// The extraction button 抽出 (cmdSel) of the main window's draw list: keeps in the list
// only the draws that match the row chosen last in a statistics grid (Bunseki_Target),
// with the draw that follows each (for 和3 the matching draws alone), writes their
// averages to AVR_Bunseki and shows the average analysis window frmAVR_Bunseki. The list
// keeps its draw count; the next repaint (全表示, a row pick, a period change) brings
// every draw of the period back.
#include "core/grid/stat_grid_defs.h"

#include <QObject>
#include <functional>
#include <utility>

namespace ruzi {

class DrawListPanel;
class FlexGrid;
class frmMain;

class ExtractionAction : public QObject {
    Q_OBJECT
public:
    explicit ExtractionAction(DrawListPanel* list, QObject* parent = nullptr);

    // What the action reads of the statistics tabs. `statGrid`: the grid of a kind
    // (nullptr when there is none); `noKind`: optNo's index; `aisyoPartnerKind`:
    // optAisyo's index; `aisyoBase`: the base the compatibility lists hold as
    // (Aisyo_Syu, smaller number), Aisyo_Syu updated, kind 0 when none holds one.
    std::function<FlexGrid*(StatGrid)> statGrid;
    std::function<int()> noKind;
    std::function<int()> aisyoPartnerKind;
    std::function<std::pair<int, int>()> aisyoBase;
    // Shows frmAVR_Bunseki modally over AVR_Bunseki.
    std::function<void()> showAvrBunseki;

    // The click on cmdSel. Without a usable chosen row (its grid hidden, no row chosen,
    // a count of "0回") Bunseki_Target becomes empty and nothing else happens.
    void frmMain_cmdSel_Click();

private:
    DrawListPanel* list_;
};

// Connects cmdSel of the host's draw list to an extraction over the host's statistics
// tabs; the analysis window opens through host.showAvrBunseki.
ExtractionAction* connectExtraction(frmMain& host);

}  // namespace ruzi
