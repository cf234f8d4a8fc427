#pragma once
// Where the controls of a shown window stand: every visible control's rectangle in window
// coordinates, taken with each page of each tab control in front in turn, so that two
// states of the window (other data, another period, another kind) can be compared
// control by control. The insides of composite controls are not visited (as in the fit
// check).
#include <QMap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace ruzi::test {

struct ControlPlaces {
    QMap<QString, QRect> rects;  // control path -> rectangle in window coordinates
    QSize minimumSize;           // the window's minimum size hint
    QSize size;                  // the window's size
    QStringList unsteady;        // controls that moved when another tab page came to the front
};

// A control's path: the object names (or class and index among same-class siblings) from
// the window down, joined by "/".
QString ControlPath(const QWidget* w);

// The places of `window`'s visible controls with every tab page shown in turn; every tab
// control gets its page back afterwards.
ControlPlaces ControlPlacesOnEveryTab(QWidget* window);

// What a control may do between two states on purpose.
enum class PlaceRule {
    Steady,       // keeps its place and size
    SizeFollows,  // keeps its place (top-left); its size follows the state
    Free,         // a drawing of the data (a bar of a graph): not compared
};
using PlaceRules = std::function<PlaceRule(const QWidget* w)>;

// One line per control shown in both states that stands elsewhere or has another size,
// per changed minimum or window size, and per unsteady control of `after`.
QStringList MovedControls(const ControlPlaces& before, const ControlPlaces& after);

// `rules` decide, when the places are taken, which controls the comparison leaves alone
// or compares by place only.
ControlPlaces ControlPlacesOnEveryTab(QWidget* window, const PlaceRules& rules);

// The places of the controls visible right now, the tab pages left as they are and no
// events run: a sample taken in the middle of a handler's work.
ControlPlaces ControlPlacesNow(QWidget* window, const PlaceRules& rules);

}  // namespace ruzi::test
