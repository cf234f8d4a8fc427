#pragma once
// Windows that take the size of what they show. A small dialog laid out by a Qt layout
// is as large as its layout wants in each of its states (controls shown or hidden), is
// never resized or maximised by the user (no maximise button), and is at least as wide
// as its title needs in a usual title bar.
//
// Which fit to use:
//   - a new dialog built with Qt layouts, fixed in size: keepFittedToContents (here);
//   - a window that keeps the old program's arrangement of controls placed by
//     coordinates: fitForm (form_fit.h);
//   - a window the user may resize (a list that the user enlarges) opens at a size of
//     its own, at least titleBarNeed wide; a control whose size Qt cannot tell from its
//     text (a text box sized to its text) is sized by its window, which is then fitted
//     here. Each such window says why at the place it sizes.
// No window is larger than the smallest screen allows (screen_room.h).
class QWidget;
class QString;

namespace ruzi {

// The room a usual title bar takes besides the title's text: the window icon, the three
// buttons and the bar's margins.
inline constexpr int kTitleBarButtonsRoom = 150;

// The width a window needs for its title bar to show `title` whole: the title in the
// title bar's font (the application's font, bold) and kTitleBarButtonsRoom.
int titleBarNeed(const QString& title);

// Gives a window of fixed size a title bar with its title, system menu and close button
// only: no maximise or minimise button.
void dropMaximizeButton(QWidget* window);

// Makes `dialog` (which has a layout) fit its layout now and after every change: controls
// shown or hidden, texts changed, a new title. Drops its maximise button.
void keepFittedToContents(QWidget* dialog);

// Fits `dialog` to its layout and title at once (keepFittedToContents does it on the next
// pass of the event loop by itself); for code that reads the new size right away.
void fitToContentsNow(QWidget* dialog);

}  // namespace ruzi
