// The start-up password window on a real (offscreen) window: tries, messages, Enter and
// Esc in the field, Cancel ending the program, and the settings file kept private.
#include "core/frm_pass_in.h"
#include "core/frm_about.h"
#include "core/globals.h"
#include "app/startup.h"
#include "core/startup.h"
#include "platform/ini_file.h"
#include "platform/screen_room.h"
#include "platform/single_form.h"
#include "shell/frm_main.h"
#include "support/screen_room_check.h"
#include "support/test_env.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <cstdlib>

namespace ruzi::test {
namespace {

const QString kWrongAgain = QStringLiteral("パスワードが違います！正しいパスワードを再度入力してください！");
const QString kLocked = QStringLiteral("パスワードが違います！不正アクセスとみなし、処理を終了します！");

class FrmPassInTest : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        INI_Write(Ini_File, QStringLiteral("PassWord"), QStringLiteral("Ruzi6abc"));
        // The window itself must end the program; Qt's own quit on the last closed window
        // would also leave a quit request behind for later tests.
        quitOnLastWindowClosed = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        SingleForm<frmPassIN>::unload();
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QApplication::processEvents();
        QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
        RuziTest::TearDown();
    }
    bool quitOnLastWindowClosed = true;

    frmPassIN* open()
    {
        Show_Password_Window(&Show_Main_Window);
        frmPassIN* f = SingleForm<frmPassIN>::loaded();
        QApplication::setActiveWindow(f);
        QApplication::processEvents();
        return f;
    }
    static void type(QWidget* w, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
    static void enterPassword(frmPassIN* f, const QString& text)
    {
        f->txtPassWord->setText(text);
        f->OKButton->click();
        QApplication::processEvents();
    }
    // Runs `action` inside the program's event loop; the result is what the program
    // ended with, or -1 when nothing ended it within the generous limit. (The application's own exec() also clears
    // the quit state afterwards, so later tests can run event loops.)
    static int runUntilEnd(const std::function<void()>& action)
    {
        QObject guard;
        QTimer::singleShot(0, &guard, action);
        QTimer::singleShot(kWaitLimitMs, &guard, [] { QCoreApplication::exit(-1); });
        return QApplication::exec();
    }
};

TEST_F(FrmPassInTest, OpensWithCaptionMaskedFieldAndPrompt)
{
    frmPassIN* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("【zo６riduv　ルジ鉄扇】  使用者認識"));
    EXPECT_EQ(f->lblMSG->text(), QStringLiteral("パスワードを入力してください！"));
    EXPECT_EQ(f->lblPassWord->text(), QStringLiteral("パスワード"));
    EXPECT_EQ(f->OKButton->text(), QStringLiteral("OK(&O)"));
    EXPECT_EQ(f->CancelButton->text(), QStringLiteral("ｷｬﾝｾﾙ(&C)"));
    EXPECT_EQ(f->txtPassWord->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f->txtPassWord->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                 f->txtPassWord),
              '*');
    EXPECT_EQ(f->txtPassWord->maxLength(), 10);
    EXPECT_EQ(f->txtPassWord->nextInFocusChain(), f->OKButton);
    EXPECT_EQ(f->OKButton->nextInFocusChain(), f->CancelButton);
    EXPECT_EQ(f->PassWord_Err_Cnt, 0);
    EXPECT_EQ(QApplication::focusWidget(), f->txtPassWord);
    // The load shows the hourglass and takes it away again.
    ASSERT_GE(ui().pointerHistory.size(), 2u);
    EXPECT_EQ(ui().pointerHistory.front(), 11);
    EXPECT_EQ(ui().pointer, 0);
}

TEST_F(FrmPassInTest, EnterMovesToOkWithoutCheckingAndEscDoesNothing)
{
    frmPassIN* f = open();
    f->txtPassWord->setText(QStringLiteral("wrong"));
    type(f->txtPassWord, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->txtPassWord);
    type(f->txtPassWord, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), f->OKButton);
    EXPECT_EQ(f->PassWord_Err_Cnt, 0);
    EXPECT_EQ(f->lblMSG->text(), QStringLiteral("パスワードを入力してください！"));
    EXPECT_EQ(f->txtPassWord->text(), QStringLiteral("wrong"));
    EXPECT_EQ(SingleForm<frmMain>::loaded(), nullptr);
    // Enter on the focused OK button presses it.
    type(f->OKButton, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(f->PassWord_Err_Cnt, 1);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(FrmPassInTest, ThreeWrongPasswordsLockTheWindowUntilCancel)
{
    frmPassIN* f = open();
    for (int i = 1; i <= 2; ++i) {
        enterPassword(f, QStringLiteral("ruzi6abc"));  // case matters
        EXPECT_EQ(f->PassWord_Err_Cnt, i);
        EXPECT_EQ(f->lblMSG->text(), kWrongAgain);
        EXPECT_TRUE(f->txtPassWord->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), f->txtPassWord);
        EXPECT_TRUE(f->OKButton->isVisible());
    }
    enterPassword(f, QStringLiteral("Ｒuzi6abc"));  // width matters
    EXPECT_EQ(f->lblMSG->text(), kLocked);
    EXPECT_FALSE(f->OKButton->isVisible());
    EXPECT_FALSE(f->txtPassWord->isVisible());
    EXPECT_FALSE(f->lblPassWord->isVisible());
    EXPECT_TRUE(f->CancelButton->isVisible());
    EXPECT_TRUE(f->isVisible());  // the program goes on until Cancel
    EXPECT_EQ(SingleForm<frmMain>::loaded(), nullptr);
    EXPECT_TRUE(ui().messages.empty());

    EXPECT_EQ(runUntilEnd([f] { f->CancelButton->click(); }), kFailedStartStatus);
    EXPECT_EQ(SingleForm<frmPassIN>::loaded(), nullptr);
    EXPECT_EQ(SingleForm<frmMain>::loaded(), nullptr);
}

TEST_F(FrmPassInTest, RightPasswordOnTheThirdTryOpensTheMainWindow)
{
    frmPassIN* f = open();
    enterPassword(f, QStringLiteral("x"));
    enterPassword(f, QString());
    ui().pointerHistory.clear();
    enterPassword(f, QStringLiteral("Ruzi6abc"));
    EXPECT_EQ(SingleForm<frmPassIN>::loaded(), nullptr);
    ASSERT_NE(SingleForm<frmMain>::loaded(), nullptr);
    EXPECT_TRUE(SingleForm<frmMain>::loaded()->isVisible());
    EXPECT_EQ(SingleForm<frmAbout>::loaded(), nullptr);  // no splash on this path
}

// The password window and the main window it opens stand within the room the screen
// keeps for windows, never under a desktop panel at the screen's edge.
TEST_F(FrmPassInTest, TheWindowsOfTheStartStandWithinTheScreenRoom)
{
    frmPassIN* f = open();
    ASSERT_TRUE(WaitUntilExposed(f));
    EXPECT_EQ(FrameOutsideScreenRoom(f), QString());
    // In the middle of the room, as far as a frame assumed before the window had one allows.
    const QRect room = f->screen()->availableGeometry();
    EXPECT_LE((f->frameGeometry().center() - room.center()).manhattanLength(), 2 * kUsualFrame.height())
        << f->frameGeometry().center().x() << "," << f->frameGeometry().center().y();
    enterPassword(f, QStringLiteral("Ruzi6abc"));
    frmMain* main = SingleForm<frmMain>::loaded();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitUntilExposed(main));
    EXPECT_EQ(FrameOutsideScreenRoom(main), QString());
    // Placed by the program, not left to the window manager (the offscreen screen is
    // smaller than the main window, so its corner is where either would put it).
    EXPECT_TRUE(main->testAttribute(Qt::WA_Moved));
}

TEST_F(FrmPassInTest, CancelAtOnceEndsTheProgram)
{
    frmPassIN* f = open();
    EXPECT_EQ(runUntilEnd([f] { f->CancelButton->click(); }), kFailedStartStatus);
    EXPECT_EQ(SingleForm<frmPassIN>::loaded(), nullptr);
    EXPECT_EQ(SingleForm<frmMain>::loaded(), nullptr);
}

TEST_F(FrmPassInTest, ClosingTheWindowEndsTheProgram)
{
    frmPassIN* f = open();
    EXPECT_EQ(runUntilEnd([f] { f->close(); }), kFailedStartStatus);
    EXPECT_EQ(SingleForm<frmPassIN>::loaded(), nullptr);
    EXPECT_EQ(SingleForm<frmMain>::loaded(), nullptr);
}

TEST_F(FrmPassInTest, PasswordLongerThanTheFieldNeverMatches)
{
    INI_Write(Ini_File, QStringLiteral("PassWord"), QStringLiteral("0123456789AB"));
    frmPassIN* f = open();
    f->txtPassWord->setText(QStringLiteral("0123456789AB"));
    EXPECT_EQ(f->txtPassWord->text(), QStringLiteral("0123456789"));
    f->OKButton->click();
    EXPECT_EQ(f->PassWord_Err_Cnt, 1);
    EXPECT_EQ(SingleForm<frmMain>::loaded(), nullptr);
}

// The stored value is read at every press: an edit of the file between tries counts.
TEST_F(FrmPassInTest, StoredPasswordIsReadAtEveryPress)
{
    frmPassIN* f = open();
    enterPassword(f, QStringLiteral("new"));
    EXPECT_EQ(f->PassWord_Err_Cnt, 1);
    INI_Write(Ini_File, QStringLiteral("PassWord"), QStringLiteral("new"));
    enterPassword(f, QStringLiteral("new"));
    EXPECT_NE(SingleForm<frmMain>::loaded(), nullptr);
}

// Main holds the single-instance lock for the rest of the process, so it runs in a
// child process of its own.
TEST_F(FrmPassInTest, MainAsksForThePasswordInsteadOfTheSplash)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool started = Main();
            const frmPassIN* f = SingleForm<frmPassIN>::loaded();
            int code = 0;
            if (!started)
                code = 2;
            else if (!f || !f->isVisible())
                code = 3;
            else if (SingleForm<frmMain>::loaded() || SingleForm<frmAbout>::loaded())
                code = 4;
            else if (ui().pointer != 0)
                code = 5;
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FrmPassInTest, SecretComparisonIsExact)
{
    struct Case { const char* typed; const char* stored; bool same; };
    const Case cases[] = {
        {"abc", "abc", true},   {"", "", true},        {"abc", "ABC", false},
        {"abc", "ab", false},   {"ab", "abc", false},  {"ａbc", "abc", false},
        {"", "x", false},       {"パス", "パス", true}, {"パス", "バス", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameSecret(QString::fromUtf8(c.typed), QString::fromUtf8(c.stored)), c.same)
            << c.typed << " / " << c.stored;
}

// The settings file that holds the password stays readable by its owner only.
TEST_F(FrmPassInTest, SettingsFileIsPrivateToTheUser)
{
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto modeBits = ownerOnly | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Written by the program, new or existing.
    EXPECT_EQ(QFile::permissions(Ini_File) & modeBits, ownerOnly);
    QFile::setPermissions(Ini_File, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    INI_Write(Ini_File, QStringLiteral("Connect"), QStringLiteral("1"));
    EXPECT_EQ(QFile::permissions(Ini_File) & modeBits, ownerOnly);
    EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("PassWord"), QString()), QStringLiteral("Ruzi6abc"));

    // Written by hand with a readable mode: the password window tightens it.
    writeFile(Ini_File, "[Setting]\r\nPassWord=hand\r\n");
    QFile::setPermissions(Ini_File, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    open();
    EXPECT_EQ(QFile::permissions(Ini_File) & modeBits, ownerOnly);
    EXPECT_EQ(readFile(Ini_File), QByteArray("[Setting]\r\nPassWord=hand\r\n"));
}

}  // namespace
}  // namespace ruzi::test
