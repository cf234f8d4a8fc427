/*
 * Builds the description that frmAVR_Bunseki is opened with, from the kind named by Bunseki_Target
 * and the main window's panels. The kind picks one tab type, found among host.panels() by dynamic
 * type, and that tab's grid and row give the value through cellAt. The number and compatibility
 * kinds also carry the caption of their checked option, and the compatibility kind carries its
 * base. A missing tab or an unknown row leaves the field empty.
 */
#include "shell/avr_bunseki_host.h"

#include "core/globals.h"
#include "platform/flex_grid.h"
#include "shell/frm_main.h"
#include "tabs_number/aisyo_tab.h"
#include "tabs_number/no_tab.h"
#include "tabs_number/shimo_tab.h"
#include "tabs_number/wa_tab.h"
#include "tabs_pattern/apattern_tab.h"
#include "tabs_pattern/avr_tab.h"
#include "tabs_pattern/pattern_tab.h"
#include "tabs_pattern/set_ball_tab.h"

#include <QComboBox>
#include <QRadioButton>

namespace ruzi {

namespace {

// Row 0 is never read. A null grid or a row past the last one gives an empty text, so a grid that
// is not yet filled names nothing.
QString cellAt(const FlexGrid* grid, int row)
{
    if (!grid || row < 1 || row >= grid->rows())
        return {};
    return grid->textMatrix(row, 0);
}

// Returns the first panel whose dynamic type is Tab, or nullptr when the window holds none.
template <typename Tab>
Tab* panelOf(const frmMain& host)
{
    for (MainPanel* p : host.panels())
        if (auto* t = dynamic_cast<Tab*>(p))
            return t;
    return nullptr;
}

// Returns the text of the first checked button in order, skipping null slots; empty when none is
// checked.
template <size_t N>
QString chosenCaption(const std::array<QRadioButton*, N>& options)
{
    for (QRadioButton* o : options)
        if (o && o->isChecked())
            return o->text();
    return {};
}

}  // namespace

AvrBunsekiChoice avrBunsekiChoice(const frmMain& host)
{
    AvrBunsekiChoice c;
    c.target = Bunseki_Target;
    const QString& t = Bunseki_Target;
    if (t == QLatin1String("AVR")) {
        if (auto* tab = panelOf<AvrTab>(host))
            c.value = cellAt(tab->msgAVR, AVR_Row);
    } else if (t == QLatin1String("Pattern")) {
        if (auto* tab = panelOf<PatternTab>(host))
            c.value = cellAt(tab->msgPattern, Pattern_Row);
    } else if (t == QLatin1String("APattern")) {
        if (auto* tab = panelOf<APatternTab>(host))
            c.value = cellAt(tab->msgAPattern, APattern_Row);
    } else if (t == QLatin1String("SetBall")) {
        if (auto* tab = panelOf<SetBallTab>(host))
            c.value = cellAt(tab->msgSetBall, SetBall_Row);
    } else if (t == QLatin1String("No")) {
        if (auto* tab = panelOf<NoTab>(host)) {
            c.value = cellAt(tab->msgNo, tab->msgNo->row());
            c.optionCaption = chosenCaption(tab->optNo);
        }
    } else if (t == QLatin1String("Shimo")) {
        if (auto* tab = panelOf<ShimoTab>(host))
            c.value = cellAt(tab->msgShimo, Shimo_Row);
    } else if (t.startsWith(QLatin1String("Wa"))) {
        // "Wa" is the first grid and "Wa2" to "Wa4" the others, so "Wa3" gives k = 3 and the row
        // Wa3_Row. A suffix that is not 2 to 4 matches no tab and leaves the value empty.
        const int k = t == QLatin1String("Wa") ? 1 : t.mid(2).toInt();
        const std::int16_t rows[] = {Wa_Row, Wa2_Row, Wa3_Row, Wa4_Row};
        for (MainPanel* p : host.panels())
            if (auto* tab = dynamic_cast<WaTab*>(p); tab && tab->which() == k && k >= 1 && k <= 4)
                c.value = cellAt(tab->msgWa, rows[k - 1]);
    } else if (auto* tab = panelOf<AisyoTab>(host)) {
        c.value = cellAt(tab->msgAisyo, tab->msgAisyo->row());
        c.optionCaption = chosenCaption(tab->optAisyo);
        c.aisyoSyu = Aisyo_Syu;
        // The base is read only for Aisyo_Syu 1 to 4 and only when that slot holds a combo box.
        if (Aisyo_Syu >= 1 && Aisyo_Syu <= 4 && tab->cmbAisyo[static_cast<size_t>(Aisyo_Syu)])
            c.aisyoBase = tab->cmbAisyo[static_cast<size_t>(Aisyo_Syu)]->currentText();
    }
    return c;
}

}  // namespace ruzi
