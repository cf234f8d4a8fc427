// The desktop's session, played by a real session manager (XSMP over libSM/libICE,
// support/desktop_session.h) on a virtual X server, the program in a process of its own
// with Qt's xcb platform and SESSION_MANAGER set, as a desktop starts it: a logout while a
// box waits (the end's table answers the box, notes it and the next start tells it, as at
// SIGTERM, nothing set lost), a checkpoint (the list and the settings stored, the program
// goes on), a logout cancelled (the program goes on as it was, the box still waiting), and
// a store that fails during the save (its box never holds the session's save).
#include "app/machine_lives.h"
#include "app/startup.h"
#include "app/system_end.h"

#include "core/attributes/combo_attributes.h"
#include "core/db/db_untold.h"
#include "core/db/db_untold_boxes.h"
#include "generator/prediction_run.h"
#include "results/frm_no_disp.h"
#include "shell/data_server.h"
#include "shell/untold_boxes.h"
#include "support/desktop_session.h"
#include "support/other_program_write.h"
#include "support/wait_until.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <X11/SM/SM.h>

namespace ruzi::test {
namespace {

// --- the program's process: its states told, the test's commands done ---

// "<top>|<list>": the box that waits ("box:<title>"), another window that waits
// ("window:<class>"), the main window ("main") or none; the prediction list, as shown.
QString ProgramState()
{
    QString top = QStringLiteral("none");
    frmMain* main = SingleForm<frmMain>::loaded();
    if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible())
        top = qobject_cast<QMessageBox*>(m) ? QStringLiteral("box:") + m->windowTitle()
                                             : QStringLiteral("window:") + QString::fromLatin1(m->metaObject()->className());
    else if (main && main->isVisible() && main->isLoaded())
        top = QStringLiteral("main");
    const QString list = main && main->isLoaded() ? main->results->items().join(QLatin1Char(',')) : QString();
    return top + QLatin1Char('|') + list;
}

void Command(const QString& line)
{
    frmMain* main = SingleForm<frmMain>::loaded();
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (line == QLatin1String("set-duplicates") && main) {
        // Five combinations checked in the result window and set; the first and the fourth
        // are in the list already.
        QTimer::singleShot(0, main, [main] {
            QTimer::singleShot(0, [] {
                auto* dlg = qobject_cast<frmNo_Disp*>(QApplication::activeModalWidget());
                if (!dlg)
                    return;
                for (int i = 0; i < 5; ++i)
                    dlg->setChecked(i, true);
                dlg->cmdSet->click();
            });
            Open_frmNo_Disp({maskOf(std::array{1, 2, 3, 4, 5, 6}), maskOf(std::array{7, 8, 9, 10, 11, 12}),
                             maskOf(std::array{7, 8, 9, 10, 11, 13}), maskOf(std::array{10, 11, 12, 13, 14, 15}),
                             maskOf(std::array{20, 21, 22, 23, 24, 25})},
                            Survivor_Count_Text(5), main->results, main);
        });
    } else if (line.startsWith(QLatin1String("add ")) && main) {
        // A combination in the list that is not stored yet.
        auto* item = new QListWidgetItem(line.mid(4));
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
        main->results->lstResult->addItem(item);
    } else if ((line == QLatin1String("ok") || line == QLatin1String("cancel")) && box) {
        // The user's answer.
        QAbstractButton* b = box->button(line == QLatin1String("ok") ? QMessageBox::Ok : QMessageBox::Cancel);
        if (b)
            QTimer::singleShot(0, b, [b] { b->click(); });
    } else if (line == QLatin1String("end") && main) {
        QTimer::singleShot(0, main, [main] { main->cmdEnd->click(); });  // 終了
    } else if (line.startsWith(QLatin1String("echo "))) {
        tellState(QStringLiteral("echo:") + line.mid(5));
    }
}

// The program as it runs on a desktop: runProgram, its states told every few ms.
int ProgramOnTheDesktop()
{
    auto* watch = new QTimer(qApp);
    watch->setInterval(5);
    QObject::connect(watch, &QTimer::timeout, [] { tellState(ProgramState()); });
    watch->start();
    onCommand(&Command);
    // As in every test: the data server's files come empty, the network untouched.
    Set_Data_Server_For_Test([](const FtpRequest&) { return FtpResult{}; });
    return runProgram();
}

const bool kRegistered = (registerChildLife("program-on-the-desktop", &ProgramOnTheDesktop), true);

// --- the tests ---

const QString kStartList = QStringLiteral("01-02-03-04-05-06,10-11-12-13-14-15");
const QString kDuplicateTitle = QStringLiteral("セット数字ダブりエラー");

class DesktopSession : public MachineLives {
protected:
    static void SetUpTestSuite()
    {
        missing_ = new QString(desktopMissing());
        if (!missing_->isEmpty())
            return;
        display_ = new VirtualDisplay;
        manager_ = new SessionManager;
    }
    static void TearDownTestSuite()
    {
        delete manager_;
        delete display_;
        delete missing_;
        manager_ = nullptr;
        display_ = nullptr;
        missing_ = nullptr;
    }
    void SetUp() override
    {
        MachineLives::SetUp();
        if (!missing_->isEmpty())
            GTEST_SKIP() << missing_->toStdString();
        ASSERT_FALSE(display_->empty()) << display_->why().toStdString();
        ASSERT_TRUE(manager_->listening()) << manager_->why().toStdString();
    }
    void TearDown() override
    {
        child_.reset();
        MachineLives::TearDown();
    }
    SessionManager& manager() { return *manager_; }
    ChildProgram& child() { return *child_; }

    // The program started on the desktop as a session starts it: connected, registered,
    // and through the first save the manager asks of a new client (local, no logout).
    // True once it tells `state` (its start's state: the main window, or a box).
    bool startOnTheDesktop(const std::function<bool(const QString&)>& state)
    {
        DB_Close_All();
        ReleaseInstanceLockForTest();
        child_.reset();
        manager_->forgetClient();
        const QString iceAuthority = tmpPath() + QStringLiteral("/ICEauthority");
        child_ = std::make_unique<ChildProgram>(
            "program-on-the-desktop",
            std::map<std::string, std::string>{{"QT_QPA_PLATFORM", "xcb"},
                                               {"DISPLAY", display_->display().toStdString()},
                                               {"SESSION_MANAGER", manager_->address().toStdString()},
                                               {"ICEAUTHORITY", iceAuthority.toStdString()}});
        if (!child_->started()) {
            ADD_FAILURE() << "the program's process did not start";
            return false;
        }
        if (!child_->waitUntil(manager_, [this] { return manager_->client().registered; }, kLimitMs)) {
            ADD_FAILURE() << "the program did not register with the session manager\n" << child_->log();
            return false;
        }
        manager_->saveYourselfLocal();
        if (!waitForSave(1))
            return false;
        if (!child_->waitUntil(manager_, [&] { return state(child_->state()); }, kLimitMs)) {
            ADD_FAILURE() << "the program did not come to the state awaited; it told: "
                          << child_->states().join(QStringLiteral(" / ")).toStdString() << "\n"
                          << child_->log();
            return false;
        }
        return true;
    }
    // Waits until the program has answered `saves` saves in all.
    bool waitForSave(int saves)
    {
        if (!child_->waitUntil(manager_, [&] { return manager_->client().savesDone >= saves; }, kLimitMs)) {
            ADD_FAILURE() << "the program did not answer the session's save (" << manager_->client().savesDone
                          << " of " << saves << ")\n"
                          << child_->log();
            return false;
        }
        return true;
    }
    // The program, still running, has taken every message sent so far and tells `state`.
    bool runsAndTells(const QString& state)
    {
        static int serial = 0;
        const QString echo = QStringLiteral("echo:") + QString::number(++serial);
        child_->send(echo.mid(5).prepend(QStringLiteral("echo ")));
        const bool echoed =
            child_->waitUntil(manager_, [&] { return child_->states().contains(echo); }, kLimitMs) &&
            child_->waitUntil(manager_, [&] { return child_->state() != echo; }, kLimitMs);
        EXPECT_TRUE(echoed && !child_->ended()) << "the program ended: status " << child_->status() << ", signal "
                                                << child_->signal() << "\n"
                                                << child_->log();
        EXPECT_EQ(child_->state(), state);
        return echoed && child_->state() == state;
    }
    bool waitForState(const QString& state)
    {
        const bool came = child_->waitUntil(manager_, [&] { return child_->state() == state; }, kLimitMs);
        EXPECT_TRUE(came) << "awaited " << state.toStdString() << "; told: "
                          << child_->states().join(QStringLiteral(" / ")).toStdString() << "\n"
                          << child_->log();
        return came;
    }
    // The program's end, waited for: exited with 0, its connection closed.
    void endsWithZero()
    {
        ASSERT_TRUE(child_->waitForEnd(manager_, kLimitMs)) << "the program did not end\n" << child_->log();
        EXPECT_TRUE(child_->exited()) << "signal " << child_->signal() << "\n" << child_->log();
        EXPECT_EQ(child_->status(), 0) << child_->log();
        manager_->pump(0);
    }
    // A setting that only the main window's unload writes, spoiled so that its writing shows.
    static void spoilExitSetting() { INI_Write(Ini_File, QStringLiteral("Disp_Area"), QStringLiteral("spoiled")); }
    static bool exitSettingWritten() { return INI_Read(Ini_File, QStringLiteral("Disp_Area"), QString()) != "spoiled"; }

    static constexpr int kLimitMs = 60000;
    static inline QString* missing_ = nullptr;
    static inline VirtualDisplay* display_ = nullptr;
    static inline SessionManager* manager_ = nullptr;
    std::unique_ptr<ChildProgram> child_;
};

// A logout while the result window's セット waits at its duplicate box: the save stores
// and answers nothing; at Die the end's table answers the box with OK (not Qt's quit,
// which would close it as キャンセル), the セット goes on with the rest, the second
// duplicate is noted unshown, the list and the settings are stored, and the next start
// tells both boxes once.
TEST_F(DesktopSession, ALogoutWhileTheDuplicateBoxWaitsAnswersItAsTheEndDoesAndTheNextStartTellsIt)
{
    ASSERT_TRUE(startOnTheDesktop([](const QString& s) { return s == QStringLiteral("main|") + kStartList; }));
    child().send(QStringLiteral("set-duplicates"));
    const QString boxUp = QStringLiteral("box:") + kDuplicateTitle + QLatin1Char('|') + kStartList;
    ASSERT_TRUE(waitForState(boxUp));
    spoilExitSetting();
    // The logout's save, the user may be asked: it asks nothing and ends nothing.
    manager().saveYourself(true, SmInteractStyleAny);
    ASSERT_TRUE(waitForSave(2));
    EXPECT_TRUE(manager().client().lastSaveSucceeded);
    EXPECT_EQ(manager().client().interactRequests, 0);
    ASSERT_TRUE(runsAndTells(boxUp));
    EXPECT_FALSE(QFile::exists(dbUntoldPath()));
    // The session ends.
    manager().die();
    endsWithZero();
    EXPECT_TRUE(manager().client().closed);
    EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, kept 106:1:1-6, "
                                     "kept 106:2:7-12, kept 106:3:7-13, kept 106:4:10-15, kept 106:5:20-25"));
    EXPECT_TRUE(exitSettingWritten());
    // Both duplicates in one box, as at SIGTERM.
    nextStartTells({{QStringLiteral("次の2組の組み合わせは既にセットされています！\n01-02-03-04-05-06\n"
                                    "10-11-12-13-14-15\nシステムからの終了の求めのため「OK」と答え、これらの組み合わせ"
                                    "は飛ばしてセットを続けました。"),
                     vbQuestion, kDuplicateTitle}});
}

// A logout while a box of the start waits (バックアップ保護: another machine's database
// without this machine's draw copied over this one's): the end answers it with OK and
// notes it whole; the next start tells it once, naming the kept file, which stays.
TEST_F(DesktopSession, ALogoutWhileAStartBoxWaitsNotesItAndTheNextStartTellsIt)
{
    const QByteArray without = readFile(DB_Path());
    quietLife([&] { enterDraw(107); });
    DB_Close_All();
    writeFile(DB_Path(), without);  // as cp writes over the file
    ASSERT_TRUE(startOnTheDesktop([](const QString& s) { return s.startsWith(QStringLiteral("box:バックアップ保護|")); }));
    const QStringList kept = keptFiles();
    ASSERT_EQ(kept.size(), 1) << kept.join('|').toStdString();
    manager().saveYourself(true, SmInteractStyleAny);
    ASSERT_TRUE(waitForSave(2));
    ASSERT_TRUE(runsAndTells(QStringLiteral("box:バックアップ保護|")));
    manager().die();
    endsWithZero();
    const std::vector<UnshownBox> noted = dbUntoldBoxes();
    ASSERT_EQ(noted.size(), 1u);
    EXPECT_EQ(noted[0].title, QStringLiteral("バックアップ保護"));
    EXPECT_TRUE(noted[0].text.contains(kept[0])) << noted[0].text.toStdString();
    EXPECT_EQ(noted[0].style & 0x7, vbOKOnly);
    nextStartTells(noted);
    EXPECT_EQ(keptFiles(), kept);
}

// A save without a logout (a checkpoint), as desktops send to keep a session: the list
// as shown (a combination not stored yet) and the settings of the main window are stored,
// and the program goes on; its own 終了 later ends it as always.
TEST_F(DesktopSession, ACheckpointStoresTheListAndTheSettingsAndTheProgramGoesOn)
{
    ASSERT_TRUE(startOnTheDesktop([](const QString& s) { return s == QStringLiteral("main|") + kStartList; }));
    const QString combination = QStringLiteral("20-21-22-23-24-25");
    child().send(QStringLiteral("add ") + combination);
    const QString withIt = QStringLiteral("main|") + kStartList + QLatin1Char(',') + combination;
    ASSERT_TRUE(waitForState(withIt));
    spoilExitSetting();
    EXPECT_EQ(held(), kHistory);
    for (const int style : {SmInteractStyleAny, SmInteractStyleNone}) {
        SCOPED_TRACE(style == SmInteractStyleAny ? "the user may be asked" : "nobody asked");
        const int saves = manager().client().savesDone;
        manager().saveYourself(false, style);
        ASSERT_TRUE(waitForSave(saves + 1));
        EXPECT_TRUE(manager().client().lastSaveSucceeded);
        manager().saveComplete();
        ASSERT_TRUE(runsAndTells(withIt));
        EXPECT_EQ(held(), kHistory + QStringLiteral(", kept 106:3:20-25"));
        EXPECT_TRUE(exitSettingWritten());
        spoilExitSetting();
    }
    EXPECT_EQ(manager().client().interactRequests, 0);
    // The user ends it.
    child().send(QStringLiteral("end"));
    endsWithZero();
    EXPECT_TRUE(exitSettingWritten());
    EXPECT_FALSE(QFile::exists(dbUntoldPath()));
    quietLife([&] { EXPECT_EQ(window().results->items().join(QLatin1Char(',')), kStartList + QLatin1Char(',') + combination); });
}

// A logout cancelled after its save (another program asked the user, who cancelled it):
// the program goes on as it was, the duplicate box still waiting for the user, nothing
// noted; the user's キャンセル then stops the セット, and 終了 ends the program with
// nothing changed.
TEST_F(DesktopSession, ALogoutCancelledLeavesTheProgramAsItWas)
{
    ASSERT_TRUE(startOnTheDesktop([](const QString& s) { return s == QStringLiteral("main|") + kStartList; }));
    child().send(QStringLiteral("set-duplicates"));
    const QString boxUp = QStringLiteral("box:") + kDuplicateTitle + QLatin1Char('|') + kStartList;
    ASSERT_TRUE(waitForState(boxUp));
    manager().saveYourself(true, SmInteractStyleAny);
    ASSERT_TRUE(waitForSave(2));
    ASSERT_TRUE(runsAndTells(boxUp));
    manager().shutdownCancelled();
    manager().pump(0);
    ASSERT_TRUE(runsAndTells(boxUp));
    EXPECT_EQ(held(), kHistory);
    EXPECT_FALSE(QFile::exists(dbUntoldPath()));
    // The user answers the box that waited: キャンセル stops the セット.
    child().send(QStringLiteral("cancel"));
    ASSERT_TRUE(waitForState(QStringLiteral("window:ruzi::frmNo_Disp|") + kStartList));
    EXPECT_FALSE(manager().client().closed);
    // A later logout ends the program as the end does, with nothing to answer but the
    // result window.
    manager().saveYourself(true, SmInteractStyleAny);
    ASSERT_TRUE(waitForSave(3));
    manager().die();
    endsWithZero();
    EXPECT_EQ(held(), kHistory);
    EXPECT_FALSE(QFile::exists(dbUntoldPath()));
    quietLife();
}

// A save during which another program holds the database past the wait: the store fails,
// and its box does not hold the save. The desktop that lets the program ask the user gives
// it its turn and the box is shown within it; a desktop that does not gets the save done
// at once, and the box comes after it. The list stays on the screen, and the next 終了
// stores it.
TEST_F(DesktopSession, AStoreThatFailsDuringTheSaveShowsItsBoxOnlyWhereTheSessionLetsIt)
{
    for (const int style : {SmInteractStyleAny, SmInteractStyleNone}) {
        SCOPED_TRACE(style == SmInteractStyleAny ? "the user may be asked" : "nobody asked");
        restoreLivedFolder();
        ASSERT_TRUE(startOnTheDesktop([](const QString& s) { return s == QStringLiteral("main|") + kStartList; }));
        const QString combination = QStringLiteral("20-21-22-23-24-25");
        child().send(QStringLiteral("add ") + combination);
        const QString withIt = QStringLiteral("main|") + kStartList + QLatin1Char(',') + combination;
        ASSERT_TRUE(waitForState(withIt));
        OtherProgramWrite browser;
        ASSERT_TRUE(browser.begin(DB_Path(), QByteArray(), "BEGIN EXCLUSIVE"));
        const int saves = manager().client().savesDone;
        const int turns = manager().client().interactRequests;
        manager().saveYourself(false, style);
        // The store's first box (the database in use), the list still as shown.
        ASSERT_TRUE(child().waitUntil(&manager(), [&] { return child().state().startsWith(QStringLiteral("box:")); },
                                      kLimitMs))
            << child().states().join(QStringLiteral(" / ")).toStdString() << "\n" << child().log();
        EXPECT_TRUE(child().state().endsWith(QLatin1Char('|') + kStartList + QLatin1Char(',') + combination));
        if (style == SmInteractStyleAny) {
            // Shown in the turn the desktop gave; the save is done once it is answered.
            EXPECT_EQ(manager().client().interactRequests, turns + 1);
            EXPECT_EQ(manager().client().savesDone, saves);
        } else {
            ASSERT_TRUE(waitForSave(saves + 1));
            EXPECT_EQ(manager().client().interactRequests, turns);
        }
        EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
        // The user answers it (and the statement's box after it, where there is one).
        while (child().state().startsWith(QStringLiteral("box:"))) {
            const qsizetype told = child().states().size();
            child().send(QStringLiteral("ok"));
            ASSERT_TRUE(child().waitUntil(&manager(), [&] { return child().states().size() > told; }, kLimitMs));
        }
        ASSERT_TRUE(waitForSave(saves + 1));
        EXPECT_TRUE(manager().client().lastSaveSucceeded);
        ASSERT_TRUE(runsAndTells(withIt));
        EXPECT_EQ(held(), kHistory);
        child().send(QStringLiteral("end"));
        endsWithZero();
        EXPECT_EQ(held(), kHistory + QStringLiteral(", kept 106:3:20-25"));
        EXPECT_FALSE(QFile::exists(dbUntoldPath()));
    }
}

}  // namespace
}  // namespace ruzi::test
