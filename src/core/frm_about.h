#pragma once
// The start-up splash: version and a wait message while the main window loads.
#include <QDialog>

class QLabel;

namespace ruzi {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    // "Version " + major + "." + minor with at least two digits.
    static QString versionText(int major, int minor);
    QLabel* lblVer = nullptr;
    QLabel* Label3 = nullptr;

private slots:
    void Command1_Click();
};

}  // namespace ruzi
