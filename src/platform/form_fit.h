#pragma once
// Fitting of windows whose controls are placed by absolute coordinates (the old twip
// geometry). The old places were drawn for other fonts and controls; the fit keeps the
// arrangement (what stands beside what, the order, the groupings) and lets every control
// take the room its text and its widest list item need with our font and Qt's controls:
//   - each control grows to what it needs (never shrinks);
//   - a control that grows pushes the later controls on its row to the right and the
//     controls under it down, keeping at most the gap they had;
//   - controls that started in one column (same left) or one row (same top) stay aligned;
//   - frames and group boxes grow around their children, the form around everything.
// Hidden controls take part like shown ones, so showing or hiding one moves nothing.
// Containers with a Qt layout are left to the layout (their size hint is what they need).
// A new dialog built with Qt layouts is fitted by keepFittedToContents (window_fit.h),
// which also follows its changes; this fit is done once.
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QWidget;

namespace ruzi {

struct FitOptions {
    int gapX = 4;      // the least room between neighbours on a row that had room between them
    int gapY = 2;      // the same between a control and the one under it
    int maxGapY = -1;  // >= 0: gaps between rows shrink to this and rows move up
    // < 1: tighter rows; old tops and heights are scaled by this first, and every control
    // then grows back to what it needs (rows of 20 pixels become rows of what they need).
    double scaleY = 1.0;
    int margin = 8;    // the most room kept right of and under the last control of a container
};

// Fits the children of `form` (recursively) and grows `form` around them; a window is at
// least as wide as its title needs (window_fit.h). A fixed-size window keeps a fixed size,
// the new one, and has no maximise button. Call once after the controls are built, their
// lists filled and the window's title set.
void fitForm(QWidget* form, const FitOptions& options = {});

// What a control needs to show its text whole with its own font and style, never less
// than its current size in the direction the control does not size itself (a text box
// keeps its width for its longest text, a grid or a picture keeps its size).
QSize neededSize(const QWidget* w);

// The texts a control will hold once its data is read (lists and captions filled after
// the fit, from the database or at the first show): the fit gives it room for the widest.
void setFitSamples(QWidget* w, const QStringList& samples);

// A caption with blanks where other controls sit ("直近　　　回で…" with a text box in the
// blank): the caption is cut at its runs of blanks. `host` (a check box, option button or
// label) keeps the part before the first blank and ends where the first inset begins; the
// part after each inset becomes a label of the host's font right of that inset, on the
// host's row, which clicks the host when the host is a button. Returns the new labels,
// one per inset; none when the caption has fewer blanks than insets.
std::vector<QLabel*> splitCaptionAtInsets(QWidget* host, const std::vector<QWidget*>& insets);

// The parts of a caption between its runs of two or more blanks (ASCII or ideographic).
QStringList captionParts(const QString& caption);

}  // namespace ruzi
