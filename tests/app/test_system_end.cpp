// The program ended by the system rather than by the user, run in a child process as the
// real program runs (its end signals installed, its event loop): a combination set with
// ６ セット, then SIGTERM, SIGHUP, SIGINT or SIGKILL. The next start finds the combination
// in the list and stored under its draw, nothing else lost, and starts quiet. A signal
// ends the program as 終了 does (settings written, compaction and backup), also while
// the condition window or a box waits, and a box that the end would show is logged and
// told at the next start.
#include "app/machine_lives.h"
#include "app/system_end.h"

#include "conditions/frm_no_sel.h"
#include "core/db/db_files.h"
#include "platform/unattended_end.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

const QString kSet = QStringLiteral("20-21-22-23-24-25");
const QString kHeldWithSet = QStringLiteral(
    "draw 101, draw 102, draw 103, draw 104, draw 105, kept 106:1:1-6, kept 106:2:10-15, kept 106:3:20-25");

// How a child ended: exited with `status`, or killed by `signal`.
struct Ended {
    bool ended = false;
    bool exited = false;
    int status = -1;
    int signal = 0;
};

class SystemEnd : public MachineLives {
protected:
    void TearDown() override
    {
        resetUnattendedEndForTest();
        MachineLives::TearDown();
    }
    // `life` run in a child process inside the program's event loop, with the end signals
    // installed as the program installs them (and Qt's own boxes when `realBoxes`). The
    // child's end is waited for as a state, within a limit no end comes near.
    Ended childLife(const std::function<void()>& life, bool realBoxes = false)
    {
        DB_Close_All();
        // The painting's worker threads (Qt's pool for large fills) do not follow a fork:
        // a pool that still held idle ones would hand the child's painting to threads it
        // does not have. They leave the pool once idle for a while.
        if (!pooledThreadsGone())
            return {};
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (realBoxes)
                SetUiService(nullptr);
            // Started from a terminal: no end signal ignored, whatever runs the tests.
            for (int s : {SIGTERM, SIGHUP, SIGINT})
                ::signal(s, SIG_DFL);
            installSystemEnd();
            bool lived = false;
            QTimer::singleShot(0, [&] {
                life();
                lived = true;
            });
            const int status = QApplication::exec();
            ::_exit(lived ? status : 3);
        }
        Ended e;
        QElapsedTimer waited;
        waited.start();
        int status = 0;
        pid_t got = 0;
        while ((got = ::waitpid(pid, &status, WNOHANG)) == 0 && waited.elapsed() < 60000)
            QThread::msleep(5);
        if (got != pid) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the program did not end";
            return e;
        }
        e.ended = true;
        e.exited = WIFEXITED(status);
        e.status = e.exited ? WEXITSTATUS(status) : -1;
        e.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return e;
    }
    static bool pooledThreadsGone()
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            bool pooled = false;
            for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (readFile(QStringLiteral("/proc/self/task/") + task + QStringLiteral("/comm")).startsWith("Thread (pooled"))
                    pooled = true;
            if (!pooled)
                return true;
            if (waited.elapsed() > 60000) {
                ADD_FAILURE() << "the painting's pooled threads stay";
                return false;
            }
            QThread::msleep(10);
        }
    }
    SelectionPanel* selection() { return window().findChild<SelectionPanel*>(); }
    // ６: the six numbers on the draw list's header, then セット.
    void setCombination()
    {
        ASSERT_TRUE(start());
        SelectionPanel* s = selection();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->Prediction_Load(kSet));
        s->cmdSet->click();
        ASSERT_TRUE(window().results->items().contains(kSet));
    }
    // A setting that only the exit writes, spoiled so that its writing shows.
    static void spoilExitSetting() { INI_Write(Ini_File, QStringLiteral("Disp_Area"), QStringLiteral("spoiled")); }
    static bool exitSettingWritten() { return INI_Read(Ini_File, QStringLiteral("Disp_Area"), QString()) != "spoiled"; }
    // The predictions of draw 106 in the backup.
    static qint64 backupPredictions()
    {
        sqlite3* db = DbOpenKeyed(dbBakPath(), QByteArray(), false);
        if (!db)
            return -1;
        const qint64 n = dbNumber(db, "SELECT count(*) FROM result_data WHERE Time_No = 106");
        sqlite3_close(db);
        return n;
    }
    // The next start: quiet, the combination in the list and stored under its draw with
    // everything else; then a quiet exit and another quiet life.
    void nextStartHasEverything()
    {
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(window().results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15", kSet}));
        ASSERT_TRUE(exitProgram());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(held(), kHeldWithSet);
        quietLife();
        EXPECT_EQ(held(), kHeldWithSet);
    }
};

// SIGTERM, SIGHUP and SIGINT end the program as 終了 does; SIGKILL ends it at once. The
// combination set before is there whichever it was.
TEST_F(SystemEnd, ACombinationSetThenASignalIsThereAtTheNextStart)
{
    struct Case {
        const char* name;
        int signal;
        bool asTheExit;  // the program ends as 終了 does
    };
    for (const Case c : {Case{"SIGTERM", SIGTERM, true}, Case{"SIGHUP", SIGHUP, true}, Case{"SIGINT", SIGINT, true},
                         Case{"SIGKILL", SIGKILL, false}}) {
        SCOPED_TRACE(c.name);
        restoreLivedFolder();
        spoilExitSetting();
        const Ended e = childLife([&] {
            setCombination();
            ::raise(c.signal);
        });
        ASSERT_TRUE(e.ended);
        if (c.asTheExit) {
            EXPECT_TRUE(e.exited);
            EXPECT_EQ(e.status, 0);
        } else {
            EXPECT_EQ(e.signal, SIGKILL);
        }
        // The list was in the database from セット on.
        EXPECT_EQ(held(), kHeldWithSet);
        // The exit's settings and its compaction with the backup, only at an end that
        // runs as 終了.
        EXPECT_EQ(exitSettingWritten(), c.asTheExit);
        EXPECT_EQ(backupPredictions(), c.asTheExit ? 3 : 2);
        EXPECT_FALSE(QFile::exists(dbUntoldPath()));
        nextStartHasEverything();
    }
}

// SIGTERM while the condition window is open: the window closes as its own close does,
// writing its conditions, and the program ends as 終了 does, the list stored.
TEST_F(SystemEnd, SigtermWhileTheConditionWindowIsOpenClosesItAndEnds)
{
    const QString key = QStringLiteral("Sel_No_Cnt1");
    INI_Write(Ini_File, key, QStringLiteral("spoiled"));
    spoilExitSetting();
    const Ended e = childLife([&] {
        setCombination();
        auto* watch = new QTimer(qApp);
        watch->setInterval(5);
        QObject::connect(watch, &QTimer::timeout, [watch] {
            auto* frm = qobject_cast<frmNo_Sel*>(QApplication::activeModalWidget());
            if (frm && frm->isReady()) {
                watch->stop();
                ::raise(SIGTERM);
            }
        });
        watch->start();
        selection()->conditionWindowShow();
    });
    ASSERT_TRUE(e.ended);
    EXPECT_TRUE(e.exited);
    EXPECT_EQ(e.status, 0);
    EXPECT_NE(INI_Read(Ini_File, key, QString()), QStringLiteral("spoiled"));  // the window's close wrote it
    EXPECT_TRUE(exitSettingWritten());
    EXPECT_EQ(held(), kHeldWithSet);
    EXPECT_EQ(backupPredictions(), 3);
    nextStartHasEverything();
}

// SIGTERM while a box waits for its answer (Qt's own box, as the program shows it): the
// box is answered with its default button and the program ends as 終了 does; the next
// start tells the box once.
TEST_F(SystemEnd, SigtermWhileABoxWaitsAnswersItAndEnds)
{
    spoilExitSetting();
    const Ended e = childLife(
        [&] {
            setCombination();
            auto* watch = new QTimer(qApp);
            watch->setInterval(5);
            QObject::connect(watch, &QTimer::timeout, [watch] {
                if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    watch->stop();
                    ::raise(SIGTERM);
                }
            });
            watch->start();
            window().results->cmdDel->click();  // nothing checked: 削除データなし waits
        },
        true);
    ASSERT_TRUE(e.ended);
    EXPECT_TRUE(e.exited);
    EXPECT_EQ(e.status, 0);
    EXPECT_TRUE(exitSettingWritten());
    EXPECT_EQ(held(), kHeldWithSet);
    EXPECT_EQ(backupPredictions(), 3);
    ui().messages.clear();
    ASSERT_TRUE(start());
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("削除データなし"));
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("前回は、システムからの終了の求めでプログラムを終了したため、次のお知ら"
                                                    "せを表示できませんでした！\n削除対象データが未チェックです！"));
    EXPECT_EQ(ui().messages[0].style, vbExclamation);
    ASSERT_TRUE(exitProgram());
    nextStartHasEverything();
}

// A box that the end would show (here the exit's, about a settings file it cannot
// write) is not shown: it is logged and noted, and the next start tells it, once, with
// its title, icon and text after a line that says why it comes now.
TEST_F(SystemEnd, ABoxTheEndWouldShowIsToldAtTheNextStart)
{
    const QByteArray ini = QFile::encodeName(Ini_File);
    const Ended e = childLife([&] {
        setCombination();
        ::chmod(ini.constData(), 0400);
        ::raise(SIGTERM);
    });
    ASSERT_TRUE(e.ended);
    EXPECT_EQ(e.status, 0);
    ::chmod(ini.constData(), 0600);
    EXPECT_EQ(held(), kHeldWithSet);
    EXPECT_EQ(backupPredictions(), 3);
    ASSERT_TRUE(QFile::exists(dbUntoldPath()));

    ui().messages.clear();
    ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
    const std::vector<ShownMessage> told = ui().messages;
    EXPECT_FALSE(QFile::exists(dbUntoldPath()));
    // What an ordinary exit shows with the settings file read-only.
    ::chmod(ini.constData(), 0400);
    ui().messages.clear();
    ASSERT_TRUE(exitProgram());
    const std::vector<ShownMessage> exitBoxes = ui().messages;
    ::chmod(ini.constData(), 0600);
    ASSERT_FALSE(exitBoxes.empty());
    ASSERT_EQ(told.size(), exitBoxes.size());
    const QString why = QStringLiteral("前回は、システムからの終了の求めでプログラムを終了したため、次のお知らせを表示できま"
                                       "せんでした！\n");
    for (size_t i = 0; i < exitBoxes.size(); ++i) {
        EXPECT_EQ(told[i].title, exitBoxes[i].title);
        EXPECT_EQ(told[i].text, why + exitBoxes[i].text);
        EXPECT_EQ(told[i].style, exitBoxes[i].style & 0x70);
    }
    // Told once: the starts after are quiet.
    nextStartHasEverything();
}

}  // namespace
}  // namespace ruzi::test
