#pragma once
// Every message box, save dialog, hourglass and message-pump call of the program goes
// through one UI service, so tests can answer dialogs and read back what was shown.
#include <QString>
#include <memory>

namespace ruzi {

// Message-box styles and answers, with the values the old platform used.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// Mouse pointers the program sets on the screen.
enum MousePointer : int { vbDefault = 0, vbHourglass = 11 };

class UiService {
public:
    virtual ~UiService() = default;
    // Shows a modal message box; returns one of MsgBoxResult.
    virtual int msgBox(const QString& text, int style, const QString& title) = 0;
    // Asks for a file to write. `filter` is in the old "desc|pattern|desc|pattern" form;
    // the dialog opens in the folder `initialName` names (or in the folder of the file it
    // names, with that name proposed).
    // Returns the chosen path, or the empty text when the user cancelled.
    virtual QString saveFileName(const QString& title, const QString& filter,
                                 const QString& initialName) = 0;
    // Sets the screen's mouse pointer (vbDefault or vbHourglass).
    virtual void setMousePointer(int pointer) = 0;
    virtual int mousePointer() const = 0;
    // Processes pending window events once.
    virtual void processEvents() = 0;
};

// The service in use; the Qt one unless a test installed another.
UiService& Ui();
// Installs a service (tests); nullptr goes back to the Qt one.
void SetUiService(std::unique_ptr<UiService> service);

// Short forms used throughout the program.
int MsgBox(const QString& text, int style, const QString& title);
void SetMousePointer(int pointer);
// Lets pending events run. Long loops call it at every step; it yields to the event
// loop at most every ~20 ms so loops stay fast.
void DoEvents();
// Lets pending events run now, whatever the time since the last call.
void DoEventsNow();

}  // namespace ruzi
