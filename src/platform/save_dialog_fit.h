#pragma once
// The size of Qt's own save dialog. Qt opens it with its file list's columns cut (the
// size, the type, the date in the system's form); the dialog opens wide enough for every
// column: each as wide as its heading and a long value of its kind (a size, the type of a
// CSV file or a folder, a date and time in the system's short form), the list as wide as
// its columns, the dialog within the smallest screen (screen_room.h).
class QFileDialog;

namespace ruzi {

// Sets the columns and the opening size of `dialog`, before it is shown.
void openWithWholeColumns(QFileDialog& dialog);

}  // namespace ruzi
