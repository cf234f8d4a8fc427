/*
 * Factories that build each number tab with the main window's statistics-tab context; the four sum
 * tabs share one class, told apart by the template argument.
 */
#include "tabs_number/number_tab_host.h"

#include "tabs_number/aisyo_tab.h"
#include "tabs_number/no_tab.h"
#include "tabs_number/shimo_tab.h"
#include "tabs_number/wa_tab.h"
#include "tabs_pattern/stat_tab_host.h"

namespace ruzi {

QWidget* makeNoTab(frmMain& host, QWidget* parent) { return new NoTab(statTabContext(host), parent); }

QWidget* makeAisyoTab(frmMain& host, QWidget* parent) { return new AisyoTab(statTabContext(host), parent); }

QWidget* makeShimoTab(frmMain& host, QWidget* parent) { return new ShimoTab(statTabContext(host), parent); }

template <int K>
QWidget* makeWaTab(frmMain& host, QWidget* parent)
{
    return new WaTab(K, statTabContext(host), parent);
}

// Explicit instantiations for 和1 to 和4, needed because the template is defined only here; any
// other K would fail to link.
template QWidget* makeWaTab<1>(frmMain&, QWidget*);
template QWidget* makeWaTab<2>(frmMain&, QWidget*);
template QWidget* makeWaTab<3>(frmMain&, QWidget*);
template QWidget* makeWaTab<4>(frmMain&, QWidget*);

}  // namespace ruzi
