#include "shell/result_host.h"

#include "conditions/frm_no_sel.h"
#include "history/draw_list_panel.h"
#include "platform/flex_grid.h"
#include "results/condition_csv.h"
#include "results/frm_no_disp.h"
#include "results/result_exports.h"
#include "results/result_panel.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"
#include "shell/frm_main.h"
#include "tabs_pattern/avr_tab.h"

#include <QLabel>
#include <QTabWidget>

namespace ruzi {

QWidget* makeResultPanel(frmMain& host, QWidget* parent)
{
    auto* results = new ResultPanel(parent);
    host.results = results;
    // The panels made before this one: the number-group controls and the average tab.
    SelectionPanel* selection = nullptr;
    AvrTab* avr = nullptr;
    for (MainPanel* p : host.panels()) {
        if (auto* s = dynamic_cast<SelectionPanel*>(p))
            selection = s;
        if (auto* a = dynamic_cast<AvrTab*>(p))
            avr = a;
    }
    // A click on a prediction: its six numbers become the direct picks, shown over the
    // draw list from its header row.
    results->predictionLoad = [&host, selection](const QString& key) {
        if (host.drawList && host.drawList->msgData)
            host.drawList->msgData->setRow(0);
        const bool drawn = selection ? selection->Prediction_Load(key) : true;
        if (host.sstData)
            host.sstData->setVisible(true);
        return drawn;
    };
    if (selection) {
        results->selClear = [selection] { selection->Sel_Clear(QString()); };
        results->noGraphDraw = [selection] { return selection->No_Graph_Draw(); };
    }
    if (avr)
        results->avrGraphDraw = [avr] { return avr->AVR_Graph_Draw(); };
    // Every change of the list is stored at once, as the exit stores it.
    results->listChanged = [&host] { host.storeListChange(); };
    connectResultExports(*results);
    return results;
}

void connectResultWindow(frmNo_Sel& conditions, ResultPanel* results)
{
    frmNo_Sel* f = &conditions;
    f->showResultWindow = [f, results] {
        Open_frmNo_Disp(f->lstNo, f->lblCNT_O->text(), results, f, [f](frmNo_Disp& d) {
            QStringList groups;
            for (size_t i = 1; i <= 4; ++i)
                groups << f->runGroupTexts[i];
            exportConditionCsv(f->runConditions, groups, d.survivors(), d.checkedSurvivors(), &d);
        });
    };
}

}  // namespace ruzi
