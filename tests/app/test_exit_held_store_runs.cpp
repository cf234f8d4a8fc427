// Runs of a folder through the real program in which another program holds the database
// when the user ends the program, before the prediction list is stored, as a database
// browser's unsaved edit (its write lock), a BEGIN EXCLUSIVE or a slow read would: the
// exit asks for the write lock at the start of its store and waits for the hold as every
// statement waits; a hold let go within the wait costs no box, and the list, the
// compaction and the backup are made; a longer one is asked about (バックアップ警告),
// the window kept open with the list until the other program ends, or ended without the
// list and the backup where the user says so. And another program that takes the database
// just after the exit's integrity check (a shutdown, or 終了) is told as a database in
// use, never as a backup holding what the database lacks.
#include "app/machine_lives.h"

#include "core/db/db_busy_wait.h"
#include "platform/unattended_end.h"
#include "support/busy_wait_watch.h"
#include "support/other_program_write.h"

#include <thread>

namespace ruzi::test {
namespace {

// How the other program holds the database.
struct Hold {
    const char* what;
    const char* sql;
};
const Hold kHolds[] = {
    {"an unsaved edit (its write lock)", "BEGIN IMMEDIATE"},
    {"BEGIN EXCLUSIVE", "BEGIN EXCLUSIVE"},
    {"a slow read", "BEGIN; SELECT count(*) FROM past_data"},
};

class ExitHeldStoreRuns : public MachineLives {
protected:
    void TearDown() override
    {
        SetRotationStepHookForTest({});
        setUnshownBoxSink({});
        resetUnattendedEndForTest();
        MachineLives::TearDown();
    }
    void endWindow()
    {
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DB_Close_All();
    }
    static void expectBackupIsTheDatabase()
    {
        EXPECT_EQ(dbCheckFile(dbBakPath()), DbFileState::Complete);
        EXPECT_FALSE(dbLacks(dbBakPath(), DB_Path()).any());
        EXPECT_FALSE(dbLacks(DB_Path(), dbBakPath()).any());
        EXPECT_TRUE(dbLacks(DB_Path(), dbBakPath()).read);
    }
    // The list of the window: emptied, or the stored two and one more.
    void setList(bool withList)
    {
        window().results->lstResult->clear();
        if (withList)
            for (const char* c : {"01-02-03-04-05-06", "10-11-12-13-14-15", "20-21-22-23-24-25"})
                addToList(QString::fromLatin1(c));
    }
    static QString storedWith(bool withList)
    {
        const QString draws = QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105");
        return withList ? draws + QStringLiteral(", kept 106:1:1-6, kept 106:2:10-15, kept 106:3:20-25") : draws;
    }
    static QString heldQuestion(bool withList)
    {
        return QStringLiteral("データベース（Ruzi_Tessen.mdb）をほかのプログラムが使用中のため、予想数字を保存できず、"
                              "最適化とバックアップを行いませんでした！！") +
               (withList ? QStringLiteral("\n予想数字は画面に残っています！") : QString()) +
               QStringLiteral("\nバックアップファイルは前回のまま残しています：\n") + dbBakPath() +
               QStringLiteral("\nそのプログラムを終了してからもう一度終了すると、予想数字を保存し、最適化とバックアップを"
                              "行います。\n予想数字を保存せず、バックアップを作らずに終了しますか？");
    }
    static QString inUseAfterCheck()
    {
        return QStringLiteral("データベース（Ruzi_Tessen.mdb）をほかのプログラムが使用中のため、最適化とバックアップを"
                              "行いませんでした！！\n予想数字は保存しました。\nバックアップファイルは前回のまま"
                              "残しています：\n") +
               dbBakPath() +
               QStringLiteral("\nそのプログラムを終了してからもう一度終了すると、最適化とバックアップを行います。\n"
                              "バックアップを作らずに終了しますか？");
    }
};

// Every hold, let go once the program waits for it or held past the wait, with the list
// emptied or holding a new combination.
TEST_F(ExitHeldStoreRuns, AHoldAtTheStoreIsWaitedForOrAskedAndTheListAndBackupFollow)
{
    for (const Hold& hold : kHolds)
        for (const bool beyond : {false, true})
            for (const bool withList : {false, true}) {
                SCOPED_TRACE(std::string(hold.what) + (beyond ? ", held past the wait" : ", let go") +
                             (withList ? ", a list" : ", an empty list"));
                restoreLivedFolder();
                // Each case is an action of its own, as the user's clicks are.
                dbBusyNextAction();
                // The program's own wait where the hold is let go; a short one for a hold
                // past it.
                SetDbBusyTimeoutForTest(beyond ? 100 : 0);
                BusyWaitWatch watch;
                const QByteArray backupBefore = readFile(dbBakPath());
                ASSERT_TRUE(start());
                ASSERT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
                setList(withList);
                OtherProgramWrite browser;
                ASSERT_TRUE(browser.begin(DB_Path(), "", hold.sql));
                // Let go once the program waits for it, from another thread: the program's
                // own thread waits inside the engine.
                const int sleptBefore = BusyWaitWatch::sleeps();
                std::thread letGo;
                if (!beyond)
                    letGo = std::thread([&browser, sleptBefore] {
                        EXPECT_TRUE(BusyWaitWatch::waitForASleep(sleptBefore)) << "the program never waited";
                        EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
                    });
                ui().answers.push_back(vbNo);  // asked only when told
                const bool closed = window().close();
                if (letGo.joinable())
                    letGo.join();
                EXPECT_GT(BusyWaitWatch::sleeps(), sleptBefore);
                if (!beyond) {
                    EXPECT_TRUE(closed);
                    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
                    endWindow();
                } else {
                    EXPECT_FALSE(closed);
                    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
                    EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ警告"));
                    EXPECT_EQ(ui().messages[0].style, vbYesNo | vbExclamation | vbDefaultButton2);
                    EXPECT_EQ(ui().messages[0].text.toStdString(), heldQuestion(withList).toStdString());
                    EXPECT_TRUE(window().isVisible());
                    EXPECT_TRUE(window().isEnabled());
                    EXPECT_EQ(window().results->items().size(), withList ? 3 : 0);
                    ui().messages.clear();
                    ui().answers.clear();
                    // The other program ends; nothing was stored, compacted or renewed.
                    EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
                    EXPECT_TRUE(readFile(dbBakPath()) == backupBefore);
                    EXPECT_FALSE(QFile::exists(dbNewPath()));
                    {
                        // The stored predictions as they were, read beside the open window
                        // on a connection of its own.
                        sqlite3* db = DbOpenKeyed(DB_Path(), QByteArray(), false);
                        ASSERT_NE(db, nullptr);
                        EXPECT_EQ(dbNumber(db, "SELECT count(*) FROM result_data"), 2);
                        sqlite3_close(db);
                    }
                    // 終了 again, as the box says: the list, the compaction and the backup.
                    dbBusyNextAction();
                    EXPECT_TRUE(window().close());
                    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
                    endWindow();
                }
                ui().answers.clear();
                EXPECT_EQ(held(), storedWith(withList));
                expectBackupIsTheDatabase();
                EXPECT_FALSE(readFile(dbBakPath()) == backupBefore);
                EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
                SetDbBusyTimeoutForTest(0);
            }
}

// "はい" ends without the list and without the backup, as the box says, and so does an
// end the system asked for, which tells it without asking; the next exit makes the
// backup, and nothing else was lost.
TEST_F(ExitHeldStoreRuns, EndingWithoutTheListLeavesTheStoredOnesAndTheBackupForTheNextExit)
{
    struct Case {
        const char* what;
        bool withList;
        bool systemEnd;
    };
    for (const Case c : {Case{"はい, an empty list", false, false}, Case{"はい, a list", true, false},
                         Case{"a shutdown, a list", true, true}}) {
        SCOPED_TRACE(c.what);
        restoreLivedFolder();
        SetDbBusyTimeoutForTest(100);
        const QByteArray backupBefore = readFile(dbBakPath());
        ASSERT_TRUE(start());
        setList(c.withList);
        OtherProgramWrite browser;
        ASSERT_TRUE(browser.begin(DB_Path(), "", "BEGIN EXCLUSIVE"));
        std::vector<UnshownBox> unshown;
        if (c.systemEnd) {
            setUnshownBoxSink([&unshown](const UnshownBox& box) { unshown.push_back(box); });
            beginUnattendedEnd(QStringLiteral("SIGTERM"));
        } else {
            ui().answers.push_back(vbYes);
        }
        EXPECT_TRUE(window().close());
        resetUnattendedEndForTest();
        setUnshownBoxSink({});
        if (c.systemEnd) {
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
            // The hold told, then the combination the list held that is not stored.
            ASSERT_EQ(unshown.size(), 2u);
            EXPECT_EQ(unshown[1].title, QStringLiteral("予想数字保存エラー"));
            EXPECT_TRUE(unshown[1].text.endsWith(QStringLiteral("６とセットで入力し直して下さい！\n20-21-22-23-24-25")))
                << unshown[1].text.toStdString();
            EXPECT_EQ(unshown[0].title, QStringLiteral("バックアップ警告"));
            EXPECT_EQ(unshown[0].style, vbExclamation);
            EXPECT_EQ(unshown[0].text.toStdString(),
                      (QStringLiteral("データベース（Ruzi_Tessen.mdb）をほかのプログラムが使用中のため、予想数字を保存"
                                      "できず、最適化とバックアップを行いませんでした！！\nバックアップファイルは前回の"
                                      "まま残しています：\n") +
                       dbBakPath() + QStringLiteral("\n次の終了時に、最適化とバックアップを行います。"))
                          .toStdString());
        } else {
            ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
            EXPECT_EQ(ui().messages[0].text.toStdString(), heldQuestion(c.withList).toStdString());
        }
        EXPECT_TRUE(browser.commit());
        endWindow();
        EXPECT_TRUE(readFile(dbBakPath()) == backupBefore);
        EXPECT_FALSE(QFile::exists(dbNewPath()));
        EXPECT_EQ(held(), kHistory);
        SetDbBusyTimeoutForTest(0);
        quietLife();
        EXPECT_EQ(held(), kHistory);
        expectBackupIsTheDatabase();
        EXPECT_FALSE(readFile(dbBakPath()) == backupBefore);
        EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
    }
}

// Another program takes the database just after the exit's integrity check, and holds it
// past the wait: at 終了 (answered "はい") and at an end the system asked for. The exit
// keeps everything as it was and says that the database was in use; the next start says
// nothing of a backup holding more, keeps nothing aside, and the prediction stored at
// that exit is there.
TEST_F(ExitHeldStoreRuns, AHoldTakenAfterTheCheckIsToldAsADatabaseInUseNeverAsABackupHoldingMore)
{
    for (const char* sql : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"})
        for (const bool systemEnd : {false, true}) {
            SCOPED_TRACE(std::string(sql) + (systemEnd ? ", a shutdown" : ", 終了"));
            restoreLivedFolder();
            SetDbBusyTimeoutForTest(100);
            const QByteArray backupBefore = readFile(dbBakPath());
            ASSERT_TRUE(start());
            setList(true);
            OtherProgramWrite browser;
            bool taken = false;
            SetRotationStepHookForTest([&](const char* step) {
                if (std::string(step) != "checked" || taken)
                    return;
                taken = true;
                EXPECT_TRUE(browser.begin(DB_Path(), "", sql));
            });
            std::vector<UnshownBox> unshown;
            if (systemEnd) {
                setUnshownBoxSink([&unshown](const UnshownBox& box) { unshown.push_back(box); });
                beginUnattendedEnd(QStringLiteral("SIGTERM"));
            } else {
                ui().answers.push_back(vbYes);
            }
            window().close();
            SetRotationStepHookForTest({});
            EXPECT_TRUE(taken);
            std::vector<std::pair<QString, QString>> told;
            for (const auto& m : ui().messages)
                told.emplace_back(m.title, m.text);
            for (const UnshownBox& b : unshown)
                told.emplace_back(b.title, b.text);
            ASSERT_EQ(told.size(), 1u) << shownTexts().join('|').toStdString();
            EXPECT_EQ(told[0].first, QStringLiteral("バックアップ警告"));
            EXPECT_EQ(told[0].second.toStdString(), inUseAfterCheck().toStdString());
            ui().messages.clear();
            ui().answers.clear();
            resetUnattendedEndForTest();
            setUnshownBoxSink({});
            EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
            endWindow();
            // Nothing compacted, kept aside or noted; the backup the last exit's.
            EXPECT_TRUE(readFile(dbBakPath()) == backupBefore);
            EXPECT_FALSE(QFile::exists(dbNewPath()));
            EXPECT_FALSE(QFile::exists(dbUntoldPath()));
            EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
            // The next life is quiet and keeps the prediction stored at that exit.
            SetDbBusyTimeoutForTest(0);
            quietLife();
            EXPECT_EQ(held(), storedWith(true));
            expectBackupIsTheDatabase();
            EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
        }
}

}  // namespace
}  // namespace ruzi::test
