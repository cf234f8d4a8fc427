/*
 * Guards the program start with a password window. Each OK press reads the stored password from
 * the settings file, compares it with SameSecret and, on a match, unloads the window before
 * running the openMain callback that Show_Password_Window stored. Each miss raises
 * PassWord_Err_Cnt, and the third miss leaves only Cancel. Cancel, and any other way of closing
 * the window, ends the process with kFailedStartStatus. Show_Password_Window must be the entry
 * point, because it sets openMain and the focus.
 */
#include "core/frm_pass_in.h"

#include "core/busy_window.h"
#include "core/globals.h"
#include "core/input/enter_key_mover.h"
#include "core/startup.h"
#include "platform/ini_file.h"
#include "platform/screen_room.h"
#include "platform/single_form.h"
#include "platform/ui_service.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ruzi {

// The texts are compared as UTF-8 bytes, so two texts match only when their encodings are
// byte-for-byte equal.
bool SameSecret(const QString& typed, const QString& stored)
{
    const QByteArray a = typed.toUtf8();
    const QByteArray b = stored.toUtf8();
    // Every byte of the longer text is looked at, so the time says nothing about where
    // the texts part.
    const qsizetype n = std::max(a.size(), b.size());
    // Padding the shorter text with zero bytes alone would make "ab" equal "ab\0". Starting diff
    // at 1 when the lengths differ keeps such pairs unequal.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        // Differences are ORed together with no early exit, so a mismatch in the first byte still
        // reads every later byte.
        diff |= static_cast<unsigned>(x ^ y);
    }
    return diff == 0;
}

frmPassIN::frmPassIN(QWidget* parent) : QWidget(parent)
{
    // The busy cursor lasts until the constructor returns, because the object is destroyed at the
    // end of this scope.
    const BusyWindow hourglass(nullptr);  // while the window is built

    lblPassWord = new QLabel(QStringLiteral("パスワード"), this);
    lblPassWord->setObjectName(QStringLiteral("lblPassWord"));
    txtPassWord = new QLineEdit(this);
    txtPassWord->setObjectName(QStringLiteral("txtPassWord"));
    txtPassWord->setEchoMode(QLineEdit::Password);
    txtPassWord->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    txtPassWord->setMaxLength(10);
    OKButton = new QPushButton(QStringLiteral("OK(&O)"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // A focused button takes Enter; neither button answers Enter or Esc typed elsewhere.
    for (QPushButton* b : {OKButton, CancelButton}) {
        b->setAutoDefault(true);
        b->setDefault(false);
    }
    lblMSG = new QLabel(QStringLiteral("パスワードを入力してください！"), this);
    lblMSG->setObjectName(QStringLiteral("lblMSG"));
    lblMSG->setWordWrap(true);

    auto* fieldFrame = new QFrame(this);
    fieldFrame->setFrameShape(QFrame::Box);
    auto* fieldRow = new QHBoxLayout(fieldFrame);
    fieldRow->addWidget(lblPassWord);
    fieldRow->addWidget(txtPassWord, 1);
    auto* msgFrame = new QFrame(this);
    msgFrame->setFrameShape(QFrame::Box);
    auto* msgBox = new QVBoxLayout(msgFrame);
    msgBox->addWidget(lblMSG);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(msgFrame);
    layout->addWidget(fieldFrame);
    layout->addLayout(buttons);

    // Tab moves from the field to OK, then to Cancel, which matches the path EnterKeyMover takes
    // on Enter.
    setTabOrder(txtPassWord, OKButton);
    setTabOrder(OKButton, CancelButton);
    connect(OKButton, &QPushButton::clicked, this, &frmPassIN::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmPassIN::CancelButton_Click);
    // Enter in the field moves on to OK; the field selects its text when entered.
    (new EnterKeyMover(this))->watch(txtPassWord);
    (new FocusTextSelector(this))->watch(txtPassWord);

    setWindowTitle(kAppTitle + QStringLiteral("  使用者認識"));
    resize(380, 170);
}

void frmPassIN::OKButton_Click()
{
    // The file is read again on every press, so a password changed in the file while the window is
    // open is used on the next try.
    const QString stored = INI_Read(Ini_File, QStringLiteral("PassWord"), QString());
    if (SameSecret(txtPassWord->text(), stored)) {
        // The callback is copied before unload, so running it does not depend on this window's
        // member still being there afterwards.
        const std::function<void()> open = openMain;
        SingleForm<frmPassIN>::unload();
        // An empty std::function would throw if called; without a callback, a right password only
        // closes the window.
        if (open)
            open();
        return;
    }
    ++PassWord_Err_Cnt;
    PassWord_Err();
}

void frmPassIN::PassWord_Err()
{
    QString msg = QStringLiteral("パスワードが違います！");
    // The test is for exactly 3, so misses one and two clear the field and ask again. The third
    // miss hides OK, the field and its label, so no further attempt can be made.
    if (PassWord_Err_Cnt != 3) {
        lblMSG->setText(msg + QStringLiteral("正しいパスワードを再度入力してください！"));
        txtPassWord->clear();
        txtPassWord->setFocus(Qt::OtherFocusReason);
        return;
    }
    lblMSG->setText(msg + QStringLiteral("不正アクセスとみなし、処理を終了します！"));
    OKButton->hide();
    txtPassWord->hide();
    lblPassWord->hide();
    // Cancel takes the focus, and because it is autoDefault, Enter now ends the program.
    CancelButton->setFocus(Qt::OtherFocusReason);
}

void frmPassIN::CancelButton_Click()
{
    SingleForm<frmPassIN>::unload();
    // The program did not start: the process ends as any failed start does.
    QCoreApplication::exit(kFailedStartStatus);
}

void frmPassIN::closeEvent(QCloseEvent* e)
{
    // Closing the window any other way ends the program as Cancel does.
    e->accept();
    // The event is accepted before the Cancel path runs, so the window closes and the process
    // exits with the same status as Cancel.
    CancelButton_Click();
}

void Show_Password_Window(std::function<void()> openMain)
{
    // The settings file is restricted before the window can read the password from it.
    keepSettingsFilePrivate(Ini_File);  // it holds the password in clear text
    frmPassIN* f = SingleForm<frmPassIN>::get();
    f->openMain = std::move(openMain);
    placeWithinScreenRoom(f);
    f->show();
    f->activateWindow();
    // The field gets the focus last, after show and activateWindow, so typing goes straight into
    // it.
    f->txtPassWord->setFocus(Qt::OtherFocusReason);
}

}  // namespace ruzi
