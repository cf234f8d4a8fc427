// The end the system asks for, run inside the test's own event loop as the program runs
// it (QApplication::exec, ended by the end's QCoreApplication::exit): the end asked for
// from a timer while a menu is open, while a box waits, while the condition window
// (予想条件設定) is open and while a handler still lets events in, and by Qt's quit at
// the desktop session's end. Each closes what waits as its own close would and ends the loop in
// a moment; an end that does not is ended here at the limit and fails.
#include "app/machine_lives.h"
#include "app/system_end.h"

#include "condition_model/condition_defs.h"
#include "conditions/frm_no_sel.h"
#include "platform/qt_ui_service.h"
#include "platform/ui_service.h"
#include "platform/unattended_end.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"
#include "support/wait_until.h"

#include <QMenu>
#include <QMessageBox>
#include <QSessionManager>
#include <QTimer>

#include <array>
#include <csignal>
#include <functional>

namespace ruzi::test {
namespace {

// The status of a loop that the end did not end.
constexpr int kNotEnded = 99;

// `life` run from the event loop, as the program runs a handler; returns the status the
// loop ended with. A loop still running at the limit is ended here (its popups and modal
// windows closed first, so that their own loops return) with kNotEnded.
int RunUntilTheEnd(const std::function<void()>& life)
{
    QTimer::singleShot(0, qApp, life);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        while (QWidget* modal = QApplication::activeModalWidget())
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(0);
            else
                modal->close();
        QCoreApplication::exit(kNotEnded);
    });
    limit.start(kWaitLimitMs);
    return QApplication::exec();
}

// Calls `act` once, from the event loop, as soon as `ready()` holds; stops at the limit.
void WhenReady(const std::function<bool()>& ready, const std::function<void()>& act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    auto deadline = std::make_shared<QDeadlineTimer>(kWaitLimitMs);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, ready, act, deadline] {
        if (ready()) {
            poll->stop();
            poll->deleteLater();
            act();
        } else if (deadline->hasExpired()) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

// Without the main window: the end's own steps alone. The end signals that a test
// installs go again with it, so that Ctrl+C still stops the test program.
class SystemEndInLoop : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        for (size_t i = 0; i < kSignals.size(); ++i)
            ASSERT_EQ(::sigaction(kSignals[i], nullptr, &before_[i]), 0);
    }
    void TearDown() override
    {
        resetSystemEndForTest();
        for (size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &before_[i], nullptr);
        RuziTest::TearDown();
    }
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};
    std::array<struct sigaction, 3> before_{};
};

// With the program started over a folder that has lived.
class SystemEndInLoopWithMain : public MachineLives {
protected:
    void TearDown() override
    {
        resetSystemEndForTest();
        MachineLives::TearDown();
    }
    SelectionPanel* selection() { return window().findChild<SelectionPanel*>(); }
    static frmMain* mainWindow() { return SingleForm<frmMain>::loaded(); }
    static bool mainOpen() { return mainWindow() && mainWindow()->isVisible(); }
};

// A menu open (a popup, in its own loop): the end closes it, its exec returns with no
// choice, and the loop ends.
TEST_F(SystemEndInLoop, AnOpenMenuIsClosedAndTheLoopEnds)
{
    bool returned = false;
    QAction* chosen = nullptr;
    QMenu menu;
    menu.addAction(QStringLiteral("削除"));
    const int status = RunUntilTheEnd([&] {
        WhenReady([&] { return QApplication::activePopupWidget() == &menu; },
                  [] { requestSystemEnd(QStringLiteral("test")); });
        chosen = menu.exec(QPoint(10, 10));
        returned = true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(returned);
    EXPECT_EQ(chosen, nullptr);
    EXPECT_FALSE(menu.isVisible());
}

// A box waiting (Qt's own, as the program shows it): answered with its default button,
// never with the one Esc would press.
TEST_F(SystemEndInLoop, AWaitingBoxIsAnsweredWithItsDefaultButton)
{
    struct Case {
        const char* name;
        int style;
        int answer;  // the default button's
    };
    for (const Case c : {Case{"はい／いいえ", vbYesNo | vbQuestion, vbYes},
                         Case{"ＯＫ／キャンセル", vbOKCancel | vbExclamation, vbOK},
                         Case{"はい／いいえ／キャンセル, いいえ first", vbYesNoCancel | vbQuestion | vbDefaultButton2, vbNo}}) {
        SCOPED_TRACE(c.name);
        resetSystemEndForTest();
        int answer = 0;
        const int status = RunUntilTheEnd([&] {
            WhenReady([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                      [] { requestSystemEnd(QStringLiteral("test")); });
            QtUiService real;
            answer = real.msgBox(QStringLiteral("本文"), c.style, QStringLiteral("題"));
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(answer, c.answer);
    }
}

// The desktop's save (the session manager's commitDataRequest, at a logout's start or a
// checkpoint) begins no end; Qt's quit at the session's end (Die) while a box waits is
// taken by the end, which answers the box as its table says (OK here, where Qt's quit
// would close it as its escape button, キャンセル) and ends the loop; a quit with no window
// shown (the program's own end, its last window closed) ends the loop as Qt's own does.
// tests/app/test_desktop_session.cpp plays the same with a real session manager.
TEST_F(SystemEndInLoop, TheDesktopsSaveEndsNothingAndItsQuitIsTheEnds)
{
    installSystemEnd();
    auto* session = qApp->findChild<QSessionManager*>();
    ASSERT_NE(session, nullptr);
    emit qApp->commitDataRequest(*session);
    emit qApp->saveStateRequest(*session);
    EXPECT_FALSE(unattendedEnd());
    EXPECT_FALSE(systemEndUnderWay());

    int answer = 0;
    int status = RunUntilTheEnd([&] {
        WhenReady([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                  [] {
                      QEvent quit(QEvent::Quit);
                      QCoreApplication::sendEvent(qApp, &quit);
                  });
        QtUiService real;
        answer = real.msgBox(QStringLiteral("本文"), vbOKCancel | vbExclamation, QStringLiteral("題"));
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(answer, vbOK);
    EXPECT_TRUE(unattendedEnd());

    resetSystemEndForTest();
    status = RunUntilTheEnd([] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(unattendedEnd());
}

// The condition window open (modal, in its own loop): the end closes it as its own close
// does, so that it writes its conditions, then closes the main window with the exit's
// settings and the list stored, and the loop ends.
TEST_F(SystemEndInLoopWithMain, TheConditionWindowIsClosedAsItsOwnCloseThenTheMainWindow)
{
    // A condition's own key: only the window's close writes it.
    const QString key = Condition_Key(Ctl::chk1Past);
    ASSERT_TRUE(start());
    INI_Write(Ini_File, key, QStringLiteral("spoiled"));
    INI_Write(Ini_File, QStringLiteral("Disp_Area"), QStringLiteral("spoiled"));
    bool returned = false;
    const int status = RunUntilTheEnd([&] {
        WhenReady(
            [] {
                auto* frm = qobject_cast<frmNo_Sel*>(QApplication::activeModalWidget());
                return frm && frm->isReady();
            },
            [] { requestSystemEnd(QStringLiteral("test")); });
        selection()->conditionWindowShow();
        returned = true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(returned);
    EXPECT_NE(INI_Read(Ini_File, key, QString()), QStringLiteral("spoiled"));  // the window's close wrote it
    EXPECT_FALSE(mainOpen());
    EXPECT_NE(INI_Read(Ini_File, QStringLiteral("Disp_Area"), QString()), QStringLiteral("spoiled"));
    EXPECT_EQ(held(), kHistory);
}

// A handler that lets events in (DoEvents) while the end is asked for: the main window
// stays open for as long as the handler runs, however many steps the end takes
// meanwhile, and closes once the handler has returned.
TEST_F(SystemEndInLoopWithMain, TheMainWindowStaysOpenWhileAHandlerRuns)
{
    ASSERT_TRUE(start());
    bool openThroughout = true;
    bool handlerDone = false;
    const int status = RunUntilTheEnd([&] {
        requestSystemEnd(QStringLiteral("test"));
        const int from = systemEndStepsForTest();
        QDeadlineTimer limit(kWaitLimitMs);
        while (systemEndStepsForTest() < from + 5 && mainOpen() && !limit.hasExpired())
            DoEventsNow();
        openThroughout = mainOpen();
        handlerDone = true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(handlerDone);
    EXPECT_TRUE(openThroughout);
    EXPECT_FALSE(mainOpen());
    EXPECT_EQ(held(), kHistory);
}

}  // namespace
}  // namespace ruzi::test
