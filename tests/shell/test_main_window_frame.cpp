// The main window's frame: focus help in the status bar, Enter moving on, the blinking
// busy label, the web links and the re-hooked wheel after the export window.
#include "shell_test.h"
#include "support/key_press.h"
#include "support/grid_click.h"
#include "support/wait_until.h"

#include "core/globals.h"
#include "core/mouse_wheel.h"
#include "history/draw_list_panel.h"
#include "history/period_frame.h"
#include "platform/browser_link.h"
#include "platform/flex_grid.h"
#include "shell/focus_help.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <vector>

namespace ruzi::test {
namespace {

class MainWindowFrame : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        load(SmallHistory());
        SetBrowserOpenerForTest([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        SetBrowserOpenerForTest(nullptr);
        ShellTest::TearDown();
    }
    frmMain& openActive()
    {
        frmMain& w = open();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
        return w;
    }
    static void focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // The statistics grid `name`, with its tab page brought to the front.
    static FlexGrid& statGrid(frmMain& w, const char* name)
    {
        auto* grid = w.findChild<FlexGrid*>(QString::fromLatin1(name));
        EXPECT_NE(grid, nullptr) << name;
        for (QTabWidget* tabs : w.findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(grid))
                    tabs->setCurrentIndex(i);
        QApplication::processEvents();
        return *grid;
    }
    static void releaseMouse(QWidget* w)
    {
        const QPointF p(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    QStringList opened;
};

TEST_F(MainWindowFrame, TheStatusBarExplainsTheFocusedControl)
{
    frmMain& w = openActive();
    EXPECT_EQ(w.cmdEnd->toolTip(), QStringLiteral("プログラムを終了します"));
    focus(w.cmdEnd);
    EXPECT_EQ(w.statusPanel->text(), QStringLiteral("プログラムを終了します"));
    focus(w.results->cmdDel);
    EXPECT_EQ(w.statusPanel->text(), QStringLiteral("チェックされている予想データを削除します"));
    // A member of a control array shares the array's text; a grid's cell view is the grid.
    focus(w.fraTime->optTime[2]);
    EXPECT_EQ(w.statusPanel->text(), QStringLiteral("当選データの表示種別を指定してください。"));
    focus(w.drawList->msgData);
    EXPECT_EQ(w.statusPanel->text(), QStringLiteral("見出しの数字を左クリックで選択、右クリックで選択解除"));
    // A control not in the table leaves the text; the analysis grid empties it.
    auto* other = new QLineEdit(w.selectionSlot);
    other->show();
    focus(other);
    EXPECT_EQ(w.statusPanel->text(), QStringLiteral("見出しの数字を左クリックで選択、右クリックで選択解除"));
    auto* msgGraph = new FlexGrid(w.graphSlot);
    msgGraph->setObjectName(QStringLiteral("msgGraph"));
    msgGraph->show();
    focus(msgGraph);
    EXPECT_EQ(w.statusPanel->text(), QString());
}

TEST_F(MainWindowFrame, ControlNamesMatchTheirArrays)
{
    EXPECT_TRUE(isControl("optNo", "optNo"));
    EXPECT_TRUE(isControl("optNo_8", "optNo"));
    EXPECT_TRUE(isControl("cmbAisyo_12", "cmbAisyo"));
    EXPECT_FALSE(isControl("optNo_", "optNo"));
    EXPECT_FALSE(isControl("optNo_a", "optNo"));
    EXPECT_FALSE(isControl("msgWa2", "msgWa"));
    EXPECT_FALSE(isControl("cmdNo_Out", "cmdNo"));
}

TEST_F(MainWindowFrame, EnterInTheDrawListMovesTheFocusOn)
{
    frmMain& w = openActive();
    FlexGrid& g = *w.drawList->msgData;
    focus(&g);
    const int row = g.row();
    const int col = g.col();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(QApplication::focusWidget(), &enter);
    QApplication::processEvents();
    EXPECT_FALSE(g.isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == &g);
    EXPECT_EQ(g.row(), row);
    EXPECT_EQ(g.col(), col);
}

TEST_F(MainWindowFrame, LostFocusLeavesNoPredictionCurrent)
{
    insertStoredPredictions(106, {"01-02-03-04-05-06", "07-08-09-10-11-12"});
    frmMain& w = openActive();
    QListWidget* list = w.results->lstResult;
    focus(list);
    list->setCurrentRow(1);
    focus(w.cmdEnd);
    EXPECT_EQ(list->currentRow(), -1);
}

TEST_F(MainWindowFrame, Timer1BlinksTheBusyLabel)
{
    frmMain& w = open();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 500);
    EXPECT_TRUE(w.lblAnalyse->isHidden());
    w.Timer1_Timer();
    EXPECT_FALSE(w.lblAnalyse->isHidden());
    w.Timer1_Timer();
    EXPECT_TRUE(w.lblAnalyse->isHidden());
}

TEST_F(MainWindowFrame, TheSiteOpensAtOnceOnceConfirmedAndAfterTheConfirmationOtherwise)
{
    frmMain& w = open();
    int confirmations = 0;
    w.connectConfirm = [&] { ++confirmations; };
    Connect = "0";
    w.cmdURL->click();
    EXPECT_EQ(confirmations, 1);
    EXPECT_TRUE(opened.isEmpty());
    Connect = "1";
    w.cmdURL->click();
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(opened, QStringList({"https://example.com/ruzi_tessen/"}));
    INI_Write(Ini_File, "Site_URL", "http://localhost:8080/ruzi/");
    w.cmdURL->click();
    EXPECT_EQ(opened.last(), "http://localhost:8080/ruzi/");
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(MainWindowFrame, TheManualOpensOnAMouseReleaseOnly)
{
    frmMain& w = open();
    w.cmdHelp->click();  // as the keyboard would
    EXPECT_TRUE(opened.isEmpty());
    releaseMouse(w.cmdHelp);
    EXPECT_EQ(opened, QStringList({"https://example.com/ruzi_tessen/manual.pdf"}));
}

TEST_F(MainWindowFrame, OnlyWebAddressesAreOpened)
{
    frmMain& w = open();
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "", "https://"}) {
        ui().messages.clear();
        INI_Write(Ini_File, "Manual_URL", bad);
        w.cmdHelp_MouseUp();
        ASSERT_EQ(ui().messages.size(), 1u) << bad;
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("リンクエラー"));
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(openBrowserLink("ftp://example.com/x"));
    EXPECT_TRUE(openBrowserLink("HTTPS://example.com/x"));
}

// An address that is not a web page: the box names the setting the button reads and the
// settings file. As it says, a web address written into that setting: the next click
// opens it, without a box.
TEST_F(MainWindowFrame, ARefusedAddressNamesItsSettingAndTheSettingsFileAndTheRightOneOpens)
{
    frmMain& w = open();
    Connect = "1";
    struct Case {
        const char* setting;
        std::function<void()> click;
        const char* right;
    };
    const std::vector<Case> cases = {
        {"Site_URL", [&] { w.cmdURL->click(); }, "https://example.org/site/"},
        {"Manual_URL", [&] { releaseMouse(w.cmdHelp); }, "http://example.org/manual.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        INI_Write(Ini_File, c.setting, "ftp://example.org/x");
        ui().messages.clear();
        c.click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("リンクエラー"));
        EXPECT_EQ(ui().messages[0].style, vbExclamation);
        EXPECT_EQ(ui().messages[0].text.toStdString(),
                  (QStringLiteral("リンク先のアドレスが正しくありません！\n設定ファイルの ") +
                   QString::fromLatin1(c.setting) +
                   QStringLiteral(" に http または https のアドレスを指定してください。\n") + Ini_File)
                      .toStdString());
        EXPECT_TRUE(opened.isEmpty());
        // As the box says.
        INI_Write(Ini_File, c.setting, c.right);
        ui().messages.clear();
        c.click();
        EXPECT_TRUE(ui().messages.empty());
        EXPECT_EQ(opened, QStringList({QString::fromLatin1(c.right)}));
        opened.clear();
    }
}

TEST_F(MainWindowFrame, APageThatCannotBeOpenedIsReportedWithItsAddress)
{
    frmMain& w = open();
    SetBrowserOpenerForTest([](const QUrl&) { return false; });  // no browser on this desktop
    Connect = "1";
    w.cmdURL->click();
    releaseMouse(w.cmdHelp);
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("ページを開けませんでした！\nhttps://example.com/ruzi_tessen/"));
    EXPECT_EQ(ui().messages[1].text,
              QStringLiteral("ページを開けませんでした！\nhttps://example.com/ruzi_tessen/manual.pdf"));
    for (const ShownMessage& m : ui().messages) {
        EXPECT_EQ(m.title, QStringLiteral("リンクエラー"));
        EXPECT_EQ(m.style, vbExclamation);
    }
}

// The desktop's opener (xdg-open) says only by its end whether a browser took the page:
// one that finds none brings the box with the address once it has ended, one that hands
// the page over brings none, and one that keeps running (a browser it started in the
// foreground) holds up nothing.
TEST_F(MainWindowFrame, ADesktopThatOpensNoBrowserIsReportedWithTheAddress)
{
    const QString bin = tmpPath() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString got = tmpPath() + "/handed.txt";
    const QString stop = tmpPath() + "/browser-closed";
    // Writes the address it was given, then ends as `status` says: a number, or "wait"
    // (running until the browser is closed).
    const auto opener = [&](const QByteArray& status) {
        const QByteArray end = status == "wait"
                                   ? "while [ ! -e '" + stop.toUtf8() + "' ] && [ -d '" + bin.toUtf8() +
                                         "' ]; do sleep 0.05; done\nexit 0\n"
                                   : "exit " + status + "\n";
        writeFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + got.toUtf8() + "'\n" + end);
        ASSERT_TRUE(QFile::setPermissions(bin + "/xdg-open", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner));
    };
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + path);
    struct RestorePath {
        QByteArray path;
        ~RestorePath() { qputenv("PATH", path); }
    } restorePath{path};
    SetBrowserOpenerForTest(nullptr);
    frmMain& w = open();
    Connect = "1";
    const auto handed = [&] { return QString::fromUtf8(readFile(got)).split('\n', Qt::SkipEmptyParts); };
    const auto ended = [] { return WaitUntil([] { return browserOpenersRunningForTest() == 0; }); };

    // No browser found (xdg-open's 3: no tool, 4: every way failed): the box, each link
    // with its own address.
    opener("3");
    w.cmdURL->click();
    ASSERT_TRUE(WaitUntil([&] { return ui().messages.size() == 1; }));
    opener("4");
    releaseMouse(w.cmdHelp);
    ASSERT_TRUE(WaitUntil([&] { return ui().messages.size() == 2; }));
    EXPECT_EQ(handed(), QStringList({"https://example.com/ruzi_tessen/", "https://example.com/ruzi_tessen/manual.pdf"}));
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("ページを開けませんでした！\nhttps://example.com/ruzi_tessen/"));
    EXPECT_EQ(ui().messages[1].text,
              QStringLiteral("ページを開けませんでした！\nhttps://example.com/ruzi_tessen/manual.pdf"));
    for (const ShownMessage& m : ui().messages) {
        EXPECT_EQ(m.title, QStringLiteral("リンクエラー"));
        EXPECT_EQ(m.style, vbExclamation);
    }

    // Handed over: no box.
    ui().messages.clear();
    QFile::remove(got);
    opener("0");
    w.cmdURL->click();
    ASSERT_TRUE(ended());
    EXPECT_EQ(handed(), QStringList({"https://example.com/ruzi_tessen/"}));
    EXPECT_TRUE(ui().messages.empty());

    // Still running: the click has returned and the window takes input; no box then or
    // after the browser is closed.
    QFile::remove(got);
    opener("wait");
    w.cmdURL->click();
    EXPECT_EQ(browserOpenersRunningForTest(), 1);
    ASSERT_TRUE(WaitUntil([&] { return !handed().isEmpty(); }));
    EXPECT_EQ(browserOpenersRunningForTest(), 1);
    EXPECT_TRUE(w.isEnabled());
    writeFile(stop, "");
    ASSERT_TRUE(ended());
    EXPECT_TRUE(ui().messages.empty());

    // An opener that does not start at all: the box too.
    writeFile(bin + "/xdg-open", "#!/no/such/shell\n");
    ASSERT_TRUE(QFile::setPermissions(bin + "/xdg-open", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    w.cmdURL->click();
    ASSERT_TRUE(ended());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("ページを開けませんでした！\nhttps://example.com/ruzi_tessen/"));
}

TEST_F(MainWindowFrame, EnterPressesTheFocusedButtonExceptTheMouseOnlyHelp)
{
    frmMain& w = openActive();
    int shown = 0;
    w.dataExportShow = [&] { ++shown; };
    focus(w.cmdDataOut);
    PressEnter(w.cmdDataOut);
    EXPECT_EQ(shown, 1);
    // Space presses it as before; Enter on a disabled or unfocused button does nothing.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(w.cmdDataOut, &space);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(w.cmdDataOut, &spaceUp);
    EXPECT_EQ(shown, 2);
    focus(w.cmdHelp);
    PressEnter(w.cmdHelp);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(MainWindowFrame, TheSortMessageStandsAndTheGridKeepsTheFocus)
{
    frmMain& w = openActive();
    struct Case {
        const char* grid;
        int col;
        Qt::MouseButton button;
        const char* message;
    };
    const Case cases[] = {
        {"msgPattern", 1, Qt::LeftButton, "奇数偶数パターンを回数の昇順にソートしました！"},
        {"msgAVR", 1, Qt::RightButton, "平均値出現回数を回数の降順にソートしました！"},
        {"msgNo", 0, Qt::LeftButton, "数字別出現回数を数字の昇順にソートしました！"},  // no focus given back
        {"msgWa2", 0, Qt::RightButton, "和２出現回数をX+Yの降順にソートしました！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        FlexGrid& g = statGrid(w, c.grid);
        focus(w.cmdEnd);
        focus(&g);  // as the press of the mouse gives it: the grid's help stands
        ASSERT_NE(w.statusPanel->text(), QStringLiteral("プログラムを終了します"));
        ClickCell(g, 0, c.col, c.button);
        QApplication::processEvents();
        EXPECT_EQ(w.statusPanel->text(), QString::fromUtf8(c.message));
        QWidget* f = QApplication::focusWidget();
        EXPECT_TRUE(f == &g || g.isAncestorOf(f)) << (f ? f->objectName().toStdString() : "no focus");
    }
    // Moving on to another control shows its help again.
    focus(w.cmdEnd);
    EXPECT_EQ(w.statusPanel->text(), QStringLiteral("プログラムを終了します"));
}

TEST_F(MainWindowFrame, TheWheelStaysGuardedAfterTheExportWindow)
{
    frmMain& w = open();
    int shown = 0;
    w.dataExportShow = [&] {
        ++shown;
        // The export window hooks its own lists while it is open.
        CMouseWheel own;
        own.setForm(w.fraTime->cmbTime);
        own.SubClassHookForm();
        own.SubClassUnHookForm();
    };
    w.cmdDataOut->click();
    EXPECT_EQ(shown, 1);
    for (QComboBox* c : {w.fraTime->cmbTime, w.fraTime->cmbMM, w.fraTime->cmbWeek, w.fraTime->cmbAVR})
        EXPECT_NE(Wheel_Hook_Of(c), nullptr) << c->objectName().toStdString();
}

}  // namespace
}  // namespace ruzi::test
