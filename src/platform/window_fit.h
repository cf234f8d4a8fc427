#pragma once
// Windows that take the size of what they show. A small dialog laid out by a Qt layout
// is as large as its layout wants in each of its states (controls shown or hidden), is
// never resized or maximised by the user (no maximise button), and is at least as wide
// as its title needs in a usual title bar.
class QWidget;
class QString;

namespace ruzi {

// The room a usual title bar takes besides the title's text: the window icon, the three
// buttons and the bar's margins.
inline constexpr int kTitleBarButtonsRoom = 150;

// The width a window needs for its title bar to show `title` whole: the title in the
// title bar's font (the application's font, bold) and kTitleBarButtonsRoom.
int TitleBarNeed(const QString& title);

// Gives a window of fixed size a title bar with its title, system menu and close button
// only: no maximise or minimise button.
void DropMaximizeButton(QWidget* window);

// Makes `dialog` (which has a layout) fit its layout now and after every change: controls
// shown or hidden, texts changed, a new title. Drops its maximise button.
void KeepFittedToContents(QWidget* dialog);

// Fits `dialog` to its layout and title at once (KeepFittedToContents does it on the next
// pass of the event loop by itself); for code that reads the new size right away.
void FitToContentsNow(QWidget* dialog);

}  // namespace ruzi
