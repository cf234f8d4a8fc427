#pragma once
#include "platform/ui_service.h"

// The hourglass is an override cursor of the application. While a message box or a save
// dialog waits for the user it gives way to the normal arrow, also when the program sets
// the pointer meanwhile; once the box is answered, the pointer is what the program last
// asked for.

namespace ruzi {

// The property of each message box that holds its style (vbYesNo | vbQuestion | ...).
inline constexpr char kMsgBoxStyleProperty[] = "ruziStyle";

// The UI service of the running program: Qt message boxes and file dialogs.
class QtUiService : public UiService {
public:
    int msgBox(const QString& text, int style, const QString& title) override;
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& initialName) override;
    void setMousePointer(int pointer) override;
    int mousePointer() const override { return pointer_; }
    void processEvents() override;

    // "desc|pattern|desc|pattern" → "desc (pattern);;desc (pattern)".
    static QString qtFilter(const QString& vbFilter);

private:
    // A box or dialog waiting for the user: the pointer over it is the normal arrow.
    struct Waiting;
    // Puts on the screen the pointer that the program asked for and the waits allow.
    void showPointer();

    int pointer_ = 0;
    int waiting_ = 0;      // boxes and dialogs open
    int shownShape_ = -1;  // the override cursor this service holds on screen; -1 none
};

}  // namespace ruzi
