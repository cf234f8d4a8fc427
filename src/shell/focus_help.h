#pragma once
// The main window's keyboard habits: Enter moves the focus on in its grids, options,
// lists and tab controls, and the status bar explains the control that gets the focus
// (when the focus moves to it from another control, not when it comes back to it).
// Both follow tables of control names, so a panel's controls take part as soon as the
// panel creates them under their names (members of a control array as name_index).
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QLabel;
class QWidget;

namespace ruzi {

struct FocusHelpEntry {
    const char* control;  // control name
    const char* text;     // the help text (UTF-8)
    bool toolTip;         // the text is the control's tool tip as well
};

// The help texts of the main window, and the controls whose Enter moves the focus on.
const std::vector<FocusHelpEntry>& mainFocusHelp();
const std::vector<const char*>& mainEnterControls();

// Whether `objectName` names `control` or a member of its control array ("optNo_3").
bool isControl(const QString& objectName, const char* control);

class MainFocusHelp : public QObject {
    Q_OBJECT
public:
    // Watches the focus inside `window` and writes the texts into `panel`.
    MainFocusHelp(QWidget* window, QLabel* panel);
    // Gives the tool-tip entries to the controls that exist now and hooks Enter on the
    // controls of the Enter table. Runs once the window's panels are all created.
    void attach();

private:
    void focusChanged(QWidget* now);

    QWidget* window_;
    QPointer<QLabel> panel_;
    QPointer<QWidget> last_;  // the control of the window that had the focus last
};

}  // namespace ruzi
