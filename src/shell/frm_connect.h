#pragma once
// frmConnect: the confirmation before the draw import (Connect_Mode "Inport") or before
// the author's web page opens (Connect_Mode "Connect"). Shown modally; OK in "Inport"
// mode sets Dlg_OK, in "Connect" mode stores the check box in Connect and opens the page.
#include <QDialog>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace ruzi {

class frmConnect : public QDialog {
    Q_OBJECT
public:
    explicit frmConnect(QWidget* parent = nullptr);

    // Opens the author's web page (the browser link); run by OK in "Connect" mode.
    std::function<void()> openAuthorPage;

    QPlainTextEdit* txtMSG = nullptr;
    QCheckBox* chkCheck = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCan = nullptr;

public slots:
    void Form_Load();
    void cmdOK_Click();
    void cmdCan_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fitMessage();
};

}  // namespace ruzi
