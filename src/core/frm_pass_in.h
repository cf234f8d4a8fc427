#pragma once
// The start-up password window: asks for the password the user keeps under "PassWord"
// in the settings file, opens the main window on the right one, locks after three wrong
// ones, and ends the program on Cancel.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ruzi {

class frmPassIN : public QWidget {
    Q_OBJECT
public:
    explicit frmPassIN(QWidget* parent = nullptr);

    QLabel* lblPassWord = nullptr;
    QLineEdit* txtPassWord = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* lblMSG = nullptr;
    // Wrong passwords entered since the window was loaded.
    std::int16_t PassWord_Err_Cnt = 0;
    // Opens the main window once the right password is in (the program start gives it).
    std::function<void()> openMain;

public slots:
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void PassWord_Err();
};

// Shows the password window (Main does so when a start-up password is set); `openMain`
// runs on the right password.
void Show_Password_Window(std::function<void()> openMain);

// Compares two texts exactly, taking the same time wherever they differ.
bool SameSecret(const QString& typed, const QString& stored);

}  // namespace ruzi
