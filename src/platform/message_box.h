#pragma once
// The program's message box: Qt's QMessageBox whose text the user can select and copy,
// and which is wide enough for each line of its text to show whole.
//   - Qt sizes a box to half the screen at most and breaks longer lines wherever a line
//     may break, which cuts a file path after a "-" or a ".". This box is as wide as its
//     longest line (within the smallest screen, kWindowRoom in screen_room.h); only a line
//     longer than that breaks.
//   - A box with no window under it stands in the middle of the screen's room
//     (placeWithinScreenRoom), as the windows without an owner do.
//   - Its text is selectable by mouse and keyboard; Ctrl+C copies the selection, or the
//     whole text when nothing is selected (as the desktop's own message boxes do).
#include <QMessageBox>

namespace ruzi {

class ProgramMessageBox : public QMessageBox {
public:
    explicit ProgramMessageBox(QWidget* parent = nullptr);

    // Puts the selected text, or the whole text when nothing is selected, on the clipboard.
    void copyText() const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Widens the box until its longest line shows whole (never past the smallest screen).
    void fitLines();
};

}  // namespace ruzi
