#pragma once
// Checks that a shown window fits its texts and the smallest supported screen: it visits
// every visible control and describes, one line each,
//   - a cut text: a label, button, check box or option caption, the widest item of a
//     combo box, a line edit's text, a group box title, a tab text, a grid cell's text at
//     its column width, each measured with the control's font against the room the
//     control's style leaves for it (indicators, arrows, frames, margins);
//   - two sibling controls that overlap (by more than a rounding pixel), and a control
//     that lies past its parent's edge
//     (a scroll area's content, and a control marked with MarkIntendedOverlay, may);
//   - a scroll bar over a grid's data: on a grid marked with MarkShowsAllData (a horizontal
//     one on a grid marked with MarkShowsAllColumns), or one
//     whose scroll range is no more than the bar's own thickness;
//   - a window whose frame (title bar included; estimated where the platform draws none)
//     is larger than the 1366×768 screen less a 40-pixel desktop panel;
//   - a window narrower than its title needs in a usual title bar (titleBarNeed), and a
//     window of fixed size that offers a maximise button;
//   - boxes of one array (line edits txtTNo1, txtTNo2, … under one parent) of unequal widths;
//   - room a dialog does not use: a band across its whole width or height that holds no
//     control, wider than a layout's margins; a read-only text box higher than its text
//     (or lower: its text cut behind a scroll bar).
// The internals of composite controls (a combo box's field, a spin box's line edit, a
// grid's panes) are the control's own business and are not visited.
#include <QSize>
#include <QStringList>

#include <functional>

class QWidget;

namespace ruzi::test {

// The largest frame a top-level window may have, and the title bar assumed when the
// platform (offscreen) reports a frame no larger than the window.
inline constexpr QSize kFitScreenArea{1366, 728};
inline constexpr int kEstimatedTitleBar = 30;

// The problems of `window` as it is shown now (only the current page of each tab control).
QStringList WindowFitProblems(QWidget* window);

// The problems of `window` with each page of each of its tab controls shown in turn
// (nested ones too); every tab control gets its first page back. Duplicates are merged.
QStringList WindowFitProblemsOnEveryTab(QWidget* window);

// Calls `visit` with the window as it is shown, then with each page of each of its tab
// controls shown in turn (nested ones too); every tab control gets its first page back.
void ForEveryTabPage(QWidget* window, const std::function<void()>& visit);

// Controls whose children are their own parts (a combo box's field, a grid's panes): the
// checks look at the control, not inside it.
bool IsComposite(const QWidget* w);

// The frame size of a top-level window (title bar estimated on the offscreen platform).
QSize EstimatedFrameSize(const QWidget* window);

// The message box the program shows for `text`, checked while it is up: its window fits
// the screen, no text is cut, and no file name (a path wraps only after a "/") is wider
// than the text's room. "no box" when none showed.
QStringList ShownBoxProblems(const QString& text, int style, const QString& title);

}  // namespace ruzi::test
