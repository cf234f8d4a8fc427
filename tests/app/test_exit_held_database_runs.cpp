// Runs of a folder through the real program in which another program (a database browser
// in a child process) takes the database's write lock at 終了, just after the prediction
// list is stored, each followed box by box: held for a while, the exit waits for it as
// its other steps wait and renews the backup without a word; held past that wait, the
// exit says the database is in use, keeps the backup and the window open, and 終了 once
// the other program is closed renews the backup; "はい" ends without it, and the next exit
// renews it. Never is the database said to be damaged, and the run's deletion stays.
#include "app/machine_lives.h"

#include "core/db/db_busy_wait.h"
#include "support/other_program_write.h"

#include <chrono>
#include <thread>

namespace ruzi::test {
namespace {

class ExitHeldDatabaseRuns : public MachineLives {
protected:
    void TearDown() override
    {
        SetRotationStepHookForTest({});
        MachineLives::TearDown();
    }
    // The backup holds what the database holds, no more and no less, and is whole.
    static void expectBackupIsTheDatabase()
    {
        EXPECT_EQ(dbCheckFile(dbBakPath()), DbFileState::Complete);
        EXPECT_FALSE(dbLacks(dbBakPath(), DB_Path()).any());
        EXPECT_FALSE(dbLacks(DB_Path(), dbBakPath()).any());
    }
    // A start with no box and the run's deletion of draw 105; the browser takes the write
    // lock (BEGIN EXCLUSIVE) as the exit begins, once the list is stored, and `held` is
    // called then (with the browser, to let it go when it will); the user closes the
    // window, and gives `answer` if asked. True when it closed.
    bool closeWhileHeld(const char* key, OtherProgramWrite& browser, int answer, const std::function<void()>& held)
    {
        livedFolderWithKey(key);
        SetDbBusyTimeoutForTest(waitMs_);
        backupBefore_ = readFile(dbBakPath());
        EXPECT_TRUE(start());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        deleteDraw(105);
        // 終了 is the user's next action: its wait has the whole time (the test plays the
        // actions without the event loop waiting between them).
        dbBusyNextAction();
        ui().messages.clear();
        ui().answers.clear();
        ui().answers.push_back(answer);  // asked only when told
        bool taken = false;
        SetRotationStepHookForTest([&](const char* step) {
            if (std::string(step) != "begun" || taken)
                return;
            taken = true;
            EXPECT_TRUE(browser.begin(DB_Path(), key, "BEGIN EXCLUSIVE"));
            held();
        });
        const bool closed = window().close();
        SetRotationStepHookForTest({});
        EXPECT_TRUE(taken);
        return closed;
    }
    void endWindow()
    {
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DB_Close_All();
    }
    // The question of an exit kept waiting, as asked.
    void expectAsked()
    {
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ警告"));
        EXPECT_EQ(ui().messages[0].style, vbYesNo | vbExclamation | vbDefaultButton2);
        EXPECT_EQ(ui().messages[0].text.toStdString(),
                  (QStringLiteral("データベース（Ruzi_Tessen.mdb）をほかのプログラムが使用中のため、整合性の検査ができず、"
                                  "最適化とバックアップを行いませんでした！！\n予想数字は保存しました。\nバックアップ"
                                  "ファイルは前回のまま残しています：\n") +
                   dbBakPath() +
                   QStringLiteral("\nそのプログラムを終了してからもう一度終了すると、最適化とバックアップを行います。\n"
                                  "バックアップを作らずに終了しますか？"))
                      .toStdString());
        ui().messages.clear();
    }
    // The run's deletion stays, nothing is kept aside, and the next life is quiet and
    // leaves the backup the database.
    void expectTheDeletionKept()
    {
        EXPECT_FALSE(held().contains(QStringLiteral("draw 105"))) << held().toStdString();
        EXPECT_TRUE(held().contains(QStringLiteral("draw 104"))) << held().toStdString();
        EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
        quietLife();
        EXPECT_FALSE(held().contains(QStringLiteral("draw 105"))) << held().toStdString();
        expectBackupIsTheDatabase();
        EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
    }
    QByteArray backupBefore_;  // the backup as the start found it
    int waitMs_ = 0;           // the wait of every statement; 0: the program's own
};

// The browser holds the lock for a set time (the scenario), 3 s and 30 s, plain and
// encrypted: 3 s, less than the exit's one wait, is waited for; 30 s is told, the window kept open, and closed again once
// the browser let go.
TEST_F(ExitHeldDatabaseRuns, ALockHeldAtTheExitIsWaitedForOrToldAndTheBackupRenewedAfter)
{
    struct Case {
        const char* what;
        const char* key;
        int seconds;
    };
    const std::vector<Case> cases = {
        {"3 s, plain", "", 3},
        {"3 s, encrypted", "鍵", 3},
        {"30 s, plain", "", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OtherProgramWrite browser;
        std::thread letGo;
        const bool waitedFor = c.seconds <= kDbBusyTimeoutMs / 1000;
        const bool closed = closeWhileHeld(c.key, browser, vbNo, [&] {
            letGo = std::thread([&browser, seconds = c.seconds] {
                std::this_thread::sleep_for(std::chrono::seconds(seconds));
                EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
            });
        });
        const QByteArray backupAtTheExit = readFile(dbBakPath());
        ui().answers.clear();
        EXPECT_EQ(closed, waitedFor);
        if (!closed) {
            expectAsked();
            EXPECT_TRUE(backupAtTheExit == readFile(dbBakPath()));
            EXPECT_TRUE(window().isVisible());
        } else {
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        }
        // The browser ends (the thread that holds it returns).
        letGo.join();
        if (!closed) {
            EXPECT_TRUE(window().close());
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        }
        endWindow();
        expectBackupIsTheDatabase();
        EXPECT_FALSE(readFile(dbBakPath()) == backupBefore_);
        expectTheDeletionKept();
    }
}

// The same with the wait shortened, the browser holding the lock until the test lets it
// go: "いいえ" keeps the window open and 終了 after the browser ends renews the backup;
// "はい" ends with the backup as it was, and the next exit renews it.
TEST_F(ExitHeldDatabaseRuns, TheQuestionOfAHeldExitKeepsTheWindowOpenOrEndsWithTheBackupAsItWas)
{
    for (const int answer : {vbNo, vbYes}) {
        SCOPED_TRACE(answer);
        waitMs_ = 100;
        OtherProgramWrite browser;
        const bool closed = closeWhileHeld("", browser, answer, [] {});
        const QByteArray backup = backupBefore_;
        EXPECT_EQ(closed, answer == vbYes);
        expectAsked();
        EXPECT_TRUE(readFile(dbBakPath()) == backup);
        EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
        if (!closed) {
            EXPECT_TRUE(window().close());
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
            endWindow();
            expectBackupIsTheDatabase();
            EXPECT_FALSE(readFile(dbBakPath()) == backup);
        } else {
            endWindow();
            // Nothing compacted, nothing kept aside, the backup the last exit's.
            EXPECT_TRUE(readFile(dbBakPath()) == backup);
            EXPECT_FALSE(QFile::exists(dbNewPath()));
        }
        waitMs_ = 0;
        SetDbBusyTimeoutForTest(0);
        expectTheDeletionKept();
    }
}

}  // namespace
}  // namespace ruzi::test
