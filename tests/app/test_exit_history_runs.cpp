// Runs of a user's folder through the real program, each followed box by box: the
// user's own deletions (削除 of a draw, 過去記録削除, an emptied list) raise nothing,
// a file outside the database's history that holds more (an older copy of the database
// put in place, another machine's copy, the backup copied over the database after a
// cut-off exit) is kept aside and told at the start, with what the kept file and the
// database each hold, and the lives after the user's choice are quiet. A kept file is a
// file of its own: a copy written into the backup in place (while the program runs, or
// after a start killed while its box waited) leaves it as the box named it, and renamed
// back to the backup it is told again. A look on one machine takes no identity, so that
// a deletion made on another machine's copy of its database and copied back is quiet;
// so does a look after a start that took the history of a backup holding nothing more.
// A journal left by a kill beside a database the user then put aside as a box's steps
// say is kept aside from the file copied in its place. Each run ends with the history
// the user meant to keep, and with the database then lost, the start puts that history
// back.
#include "app/machine_lives.h"

#include "platform/date_picker.h"
#include "results/frm_time_no_sel.h"
#include "results/result_panel.h"
#include "shell/data_csv_lines.h"
#include "shell/data_server.h"
#include "shell/frm_connect.h"
#include "shell/frm_in.h"
#include "support/full_disk.h"
#include "support/kill_vfs.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

class ExitHistoryRuns : public MachineLives {
protected:
    static void exec(const QString& path, const char* sql)
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(path, QByteArray(), false);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(DbExecAll(h, sql)) << sql;
        sqlite3_close(h);
    }
    // The older copy of the folder's database: this folder's first exit, with draws
    // 101 to 105 and the predictions of 106. Two lives after it enter draw 106 and
    // predictions of 107: the backup then holds them.
    QByteArray livedOnAfterAnOlderCopy()
    {
        const QByteArray older = readFile(DB_Path());
        quietLife([&] {
            enterDraw(106);
            addToList(QStringLiteral("05-06-07-08-09-10"));
        });
        quietLife();
        return older;
    }
    // A life whose start keeps a file aside with one box (of the text `box` gives for
    // the kept file, when given), `work` done in the window, and a quiet exit. Gives the
    // kept file.
    QString lifeWithABox(const std::function<void()>& work, const std::function<QString(const QString&)>& box)
    {
        const QStringList before = keptFiles();
        ui().messages.clear();
        EXPECT_TRUE(start());
        QString aside;
        for (const QString& name : keptFiles())
            if (!before.contains(name))
                aside = App_Path + name;
        EXPECT_EQ(keptFiles().size(), before.size() + 1) << keptFiles().join('|').toStdString();
        EXPECT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        if (!ui().messages.empty()) {
            EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ保護"));
            EXPECT_EQ(ui().messages[0].style, 48);
            lastBox_ = ui().messages[0].text;
            if (box) {
                EXPECT_EQ(ui().messages[0].text.toStdString(), box(aside).toStdString());
            }
        }
        ui().messages.clear();
        if (work)
            work();
        ui().messages.clear();
        EXPECT_TRUE(exitProgram());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        return aside;
    }
    // `copy` put in place of the database and one life over it (see lifeWithABox).
    QString lifeOver(const QByteArray& copy, const std::function<void()>& work,
                     const std::function<QString(const QString&)>& box)
    {
        DB_Close_All();
        writeFile(DB_Path(), copy);
        return lifeWithABox(work, box);
    }
    // The older copy of livedOnAfterAnOlderCopy put in place and one life over it.
    QString lifeOverAnOlderCopy(const std::function<void()>& work, const std::function<QString(const QString&)>& box)
    {
        return lifeOver(livedOnAfterAnOlderCopy(), work, box);
    }
    // The start's box about a backup (or, `copy`, the compaction copy of a cut-off exit)
    // that holds what the database lacks, as it names the kept file: with the two steps
    // where the kept file holds everything the database holds, else with what to enter
    // again (`lacks`) and the draws both hold otherwise (`otherwise`, both versions).
    QString olderCopyBox(const QString& kept, const QString& keptHolds, const QString& databaseHolds,
                         const QString& lacks = QString(), bool copy = false, const QString& otherwise = QString())
    {
        return (copy ? QStringLiteral("前回の終了時に最適化したファイル") : QStringLiteral("バックアップファイル")) +
               QStringLiteral("に、今のデータベースに無いか内容が違う当選数字か予想数字がありました！別名で残しました：\n") +
               kept + QStringLiteral("\n別名で残したファイル：") + keptHolds + QStringLiteral("\n今のデータベース：") +
               databaseHolds +
               (lacks.isEmpty() && otherwise.isEmpty()
                    ? QStringLiteral("\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                                     "１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.older）\n"
                                     "２．別名で残したファイルを Ruzi_Tessen.mdb という名前でコピーする")
                    : QStringLiteral("\n別名で残したファイルには今のデータベースにしか無いものもあるため、ファイルは置き換え"
                                     "ずに、") +
                          (lacks.isEmpty() ? QStringLiteral("次の当選数字を確かめて下さい！")
                                           : QStringLiteral("次のものを今のデータベースに入力し直して下さい！") + lacks) +
                          (otherwise.isEmpty()
                               ? QString()
                               : QStringLiteral("\n別名で残したファイルと今のデータベースで内容が違う当選数字（どちらが"
                                                "正しいか確かめて、今のデータベースの方が違っていれば当選データ更新で"
                                                "直して下さい！）：") +
                                     otherwise));
    }
    // Both files as the version before the exit history left them: an exit mark, no
    // history.
    void ofTheVersionBefore()
    {
        for (const QString& path : {DB_Path(), dbBakPath()})
            exec(path, "DROP TABLE exit_history; CREATE TABLE exit_mark (Mark INTEGER NOT NULL); "
                       "INSERT INTO exit_mark (Mark) VALUES (3); PRAGMA user_version = 4");
    }
    // The database as another machine's copy of it: draws 101 to 105 alike, its own
    // draw 106, and `exits` exits of its own.
    QByteArray anotherMachinesCopy(int exits)
    {
        DB_Close_All();
        const QByteArray mine = readFile(DB_Path());
        writeFile(DB_Path(), lived_);
        exec(DB_Path(), "INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall) "
                        "VALUES (106, '2024-01-04', 5, 12, 20, 28, 36, 43, 1, 'E'); DELETE FROM exit_history");
        for (int i = 0; i < exits; ++i)
            exec(DB_Path(), QStringLiteral("INSERT INTO exit_history (Exit_Id) VALUES (%1)")
                                .arg(static_cast<qint64>(QRandomGenerator::global()->generate64() >> 1))
                                .toUtf8()
                                .constData());
        const QByteArray other = readFile(DB_Path());
        writeFile(DB_Path(), mine);
        return other;
    }
    // Half the database lost, then a start: it fails with the database layer's two boxes,
    // then the start's own.
    void startWithHalfTheDatabaseLost()
    {
        DB_Close_All();
        QFile::resize(DB_Path(), QFileInfo(DB_Path()).size() / 2);
        ui().messages.clear();
        EXPECT_FALSE(start());
        EXPECT_EQ(ui().messages.size(), 3u) << shownTexts().join('|').toStdString();
    }
    // A life whose exit is cut off, as a kill would cut it, once the exit reached `step`:
    // the folder as it was then.
    void lifeCutOffAt(const char* step, const std::function<void()>& work)
    {
        std::map<QString, QByteArray> atKill;
        const QByteArray at(step);
        SetRotationStepHookForTest([&](const char* reached) {
            if (at != reached)
                return;
            for (const QString& path : {DB_Path(), dbBakPath(), dbNewPath()})
                if (QFile::exists(path))
                    atKill[path] = readFile(path);
        });
        EXPECT_TRUE(start());
        work();
        ui().messages.clear();
        EXPECT_TRUE(exitProgram());
        SetRotationStepHookForTest({});
        ASSERT_FALSE(atKill.empty());
        DB_Close_All();
        for (const QString& path : {DB_Path(), dbBakPath(), dbNewPath()})
            QFile::remove(path);
        for (const auto& [path, bytes] : atKill)
            writeFile(path, bytes);
    }
    // Draw 106's numbers as the database (or the file at `path`) holds them.
    static QString numbersOf106(const QString& path = DB_Path())
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(path, QByteArray(), false);
        QString out;
        sqlite3_stmt* st = nullptr;
        if (h && sqlite3_prepare_v2(h, "SELECT TNo1 || '-' || TNo6 FROM past_data WHERE Time_No = 106", -1, &st,
                                    nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(h);
        return out;
    }
    // An exit whose compaction finds no room: one box, 最適化エラー.
    void exitOnAFullDisk()
    {
        SetCompactHookForTest([](sqlite3* h, const char* step) {
            if (QByteArrayView(step) == "attached")
                sqlite3_exec(h, "PRAGMA ruzi_compact.max_page_count = 2", nullptr, nullptr, nullptr);
        });
        ui().messages.clear();
        EXPECT_TRUE(exitProgram());
        SetCompactHookForTest({});
        EXPECT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        if (!ui().messages.empty()) {
            EXPECT_EQ(ui().messages[0].title, QStringLiteral("最適化エラー"));
        }
    }
    // The box's two steps, in its order.
    static void putBack(const QString& kept)
    {
        DB_Close_All();
        QFile::remove(DB_Path() + QStringLiteral(".older"));
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".older")));
        ASSERT_TRUE(QFile::copy(kept, DB_Path()));
    }

    // 最新データ取込, the data server handing out `csv` as data.csv; 接続 answered with OK.
    void importDraws(const QByteArray& csv)
    {
        Set_Data_Server_For_Test([csv](const FtpRequest& r) {
            FtpResult out;
            if (r.fileName == QLatin1String("data.csv"))
                out.data = csv;
            return out;
        });
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto* connect = qobject_cast<frmConnect*>(QApplication::activeModalWidget());
            ASSERT_NE(connect, nullptr);
            reached = true;
            connect->cmdOK->click();
        });
        window().cmdInport->click();
        EXPECT_TRUE(reached);
        Set_Data_Server_For_Test([](const FtpRequest&) { return FtpResult{}; });
    }
    // The program killed while it runs: its window gone, no exit.
    static void killedWhileRunning()
    {
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DB_Close_All();
    }
    // A write into the database that a kill ends part-way, once some of its pages are in
    // the file: its journal stays beside it, hot.
    static void writeKilledPartWay()
    {
        DB_Close_All();
        const pid_t pid = ::fork();
        if (pid == 0) {
            sqlite3* h = DbOpenKeyed(DB_Path(), QByteArray(), false);
            if (h)
                sqlite3_exec(h,
                             "PRAGMA cache_size = 1; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                             "FROM n WHERE i < 3000) INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, "
                             "TNo5, TNo6) SELECT 900, i, 1, 2, 3, 4, 5, 6 FROM n; UPDATE past_data SET TNoB = 43;",
                             nullptr, nullptr, nullptr);
            ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status));
        ASSERT_GT(QFileInfo(DB_Path() + QStringLiteral("-journal")).size(), 0);
    }
    // The program's start in a child process killed while its box of `title` waits;
    // true when the child died by the kill.
    bool startKilledWhileTheBoxWaits(const QString& title)
    {
        DB_Close_All();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ui().onMessage = [title](const ShownMessage& m) {
                if (m.title == title)
                    ::raise(SIGKILL);
            };
            start();
            ::_exit(0);
        }
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // `from` copied onto `to` as cp copies onto an existing file: `to` opened for
    // writing, truncated and written, the same file as before.
    static void copyInPlace(const QString& from, const QString& to)
    {
        DB_Close_All();
        struct stat before {};
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(to).constData(), &before), 0);
        writeFile(to, readFile(from));
        ASSERT_EQ(::stat(QFile::encodeName(to).constData(), &after), 0);
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_TRUE(readFile(to) == readFile(from));
    }
    static Folder folderNow()
    {
        DB_Close_All();
        return filesNow();
    }
    // `lives` on another machine whose folder is `other`; gives that folder after them,
    // this machine's folder as it was.
    Folder onAnotherMachine(const Folder& other, const std::function<void()>& lives)
    {
        const Folder here = folderNow();
        putFolder(other);
        lives();
        const Folder after = folderNow();
        putFolder(here);
        return after;
    }
    // Another machine's database over this one's draw 106: a copy of this folder before
    // the draw, and that machine's own draw 106 entered there.
    QByteArray anotherMachinesDraw106()
    {
        const Folder before = folderNow();
        quietLife([&] { enterDraw(106); });
        return onAnotherMachine(before, [&] {
                   quietLife([&] { enterDraw(106, {"5", "12", "20", "28", "36", "43"}); });
               }).at(QStringLiteral("Ruzi_Tessen.mdb"));
    }
    // The box over another machine's draw 106 (see anotherMachinesDraw106).
    QString anotherMachinesDraw106Box(const QString& kept)
    {
        return olderCopyBox(
            kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字2件"),
            QStringLiteral("当選数字6回分（第106回まで）、予想数字2件"), QString(), false,
            QStringLiteral("\n第106回：2024/01/04　03 10 17 24 31 38　ボーナス09　セット球A（別名で残したファイル）"
                           "\n第106回：2024/01/04　05 12 20 28 36 43　ボーナス09　セット球A（今のデータベース）"));
    }

    // The program files of the folder as they are on disk (all but the lock), read
    // without the database layer, as a kill would find them.
    static Folder filesNow()
    {
        Folder out;
        for (const QString& name : programFiles())
            out[name] = readFile(App_Path + name);
        return out;
    }
    // The folder put back as a kill found it: a file made since removed, a file written
    // since written back in place (its inode and the time it was made kept), one removed
    // since made again.
    static void asAtTheKill(const Folder& atKill)
    {
        DB_Close_All();
        for (const QString& name : programFiles())
            if (!atKill.count(name))
                QFile::remove(App_Path + name);
        for (const auto& [name, bytes] : atKill)
            if (!QFile::exists(App_Path + name) || readFile(App_Path + name) != bytes)
                writeFile(App_Path + name, bytes);
    }
    // The program killed during 登録 of draw `timeNo`, just before its `n`-th write into
    // the database file (see DatabaseWriteWatch): the folder as it was then, the journal of
    // the write hot beside the database, the window gone.
    void entryKilled(int timeNo, int n)
    {
        std::optional<Folder> atKill;
        {
            DatabaseWriteWatch watch;
            EXPECT_TRUE(start());
            watch.arm(n, [&] { atKill = filesNow(); });
            enterDraw(timeNo);
            killedWhileRunning();
        }
        ASSERT_TRUE(atKill);
        asAtTheKill(*atKill);
        ASSERT_TRUE(hotJournal());
    }
    // A life, `work` done in the window, whose exit is killed just before its first write
    // into the database after the compaction (the exit's identity added to the database's
    // history): the folder as it was then, what the exit noted still noted, the journal
    // hot.
    void exitKilledInItsWrite(const std::function<void()>& work)
    {
        std::optional<Folder> atKill;
        {
            DatabaseWriteWatch watch;
            EXPECT_TRUE(start());
            work();
            SetRotationStepHookForTest([&](const char* step) {
                if (QByteArrayView(step) == "compacted")
                    watch.arm(1, [&] { atKill = filesNow(); });
            });
            ui().messages.clear();
            exitProgram();
            SetRotationStepHookForTest({});
        }
        ASSERT_TRUE(atKill);
        asAtTheKill(*atKill);
        ASSERT_TRUE(hotJournal());
    }
    static bool hotJournal()
    {
        QFile j(DB_Path() + QStringLiteral("-journal"));
        return j.open(QIODevice::ReadOnly) && j.size() > 0 && j.read(1) != QByteArray(1, '\0');
    }
    // The state of the database file alone, checked on a copy so that nothing plays into it.
    DbFileState stateAlone()
    {
        const QString copy = tmpPath() + QStringLiteral("/alone-check.mdb");
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(DB_Path(), copy));
        const DbFileState s = dbCheckFile(copy);
        QFile::remove(copy);
        return s;
    }
    // The folder copied elsewhere and used there, as a copy of the whole folder makes its
    // files anew: the journal first.
    void folderCopiedJournalFirst()
    {
        DB_Close_All();
        const QString away = tmpPath() + QStringLiteral("/away/");
        QDir(away).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(away));
        const QStringList names = QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen*")}, QDir::Files);
        for (const QString& name : names)
            ASSERT_TRUE(QFile::rename(App_Path + name, away + name));
        QStringList order = names;
        std::stable_partition(order.begin(), order.end(),
                              [](const QString& n) { return n.endsWith(QLatin1String("-journal")); });
        for (const QString& name : order)
            ASSERT_TRUE(QFile::copy(away + name, App_Path + name));
    }
    // The journal a start kept aside; empty: none, or more than one.
    static QString keptJournal()
    {
        const QStringList names =
            QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.mdb-journal.unused-*")}, QDir::Files);
        return names.size() == 1 ? App_Path + names[0] : QString();
    }
    // The box of a journal kept aside under `kept`, naming the file it belongs to where
    // one of the folder carries its identity (`owner`, its name; empty: none, and the box
    // gives no step).
    static QString journalBox(const QString& kept, const QString& owner = QString())
    {
        const QString found =
            QStringLiteral("データベースの横に、途中で終わった書き込みの記録（Ruzi_Tessen.mdb-journal）がありました。"
                           "今の Ruzi_Tessen.mdb のものと確かめられなかったため、当てずに別名で残しました：\n") +
            kept +
            QStringLiteral("\nこの記録は、書き込みが途中で終わった時に Ruzi_Tessen.mdb という名前だったファイルの"
                           "ものです。");
        // No file of the folder is the journal's: no step, as none could be followed.
        if (owner.isEmpty())
            return found + QStringLiteral("そのファイルは、このフォルダにはありません。今の Ruzi_Tessen.mdb は別のファイルの"
                                          "ため、記録を当てずにそのまま使います。");
        const QString that = owner + QLatin1Char(' ');
        return found + that +
               QStringLiteral("を書き込みの前の状態に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                              "１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.current）\n２．") +
               that +
               QStringLiteral("の名前を Ruzi_Tessen.mdb に戻す\n"
                              "３．別名で残した記録の名前を Ruzi_Tessen.mdb-journal に戻す\n"
                              "次の起動で、") +
               that + QStringLiteral("を書き込みの前の状態に戻します。");
    }
    // A start with `more` boxes besides the one that tells of the journal kept aside,
    // whole, the `at`-th (all in lastBoxes_, title and text); gives the kept journal. The
    // window stays open.
    QString startWithTheJournalBox(size_t more = 0, size_t at = 0, const QString& owner = QString())
    {
        const QByteArray journal = readFile(DB_Path() + QStringLiteral("-journal"));
        ui().messages.clear();
        EXPECT_TRUE(start()) << shownTexts().join('|').toStdString();
        const QString kept = keptJournal();
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_TRUE(readFile(kept) == journal) << "the journal kept with other bytes";
        EXPECT_FALSE(QFile::exists(DB_Path() + QStringLiteral("-journal")));
        EXPECT_EQ(ui().messages.size(), 1 + more) << shownTexts().join('|').toStdString();
        lastBoxes_.clear();
        for (const auto& m : ui().messages)
            lastBoxes_ << m.title + QStringLiteral(": ") + m.text;
        if (ui().messages.size() > at) {
            EXPECT_EQ(ui().messages[at].title, QStringLiteral("データベース復元"));
            EXPECT_EQ(ui().messages[at].style, 64);
            EXPECT_EQ(ui().messages[at].text.toStdString(), journalBox(kept, owner).toStdString());
        }
        ui().messages.clear();
        return kept;
    }
    // The kept file of a start over an older copy: it alone holds draw 106 and the
    // prediction of 107 (kWith106).
    QString keptFileWith106()
    {
        return lifeOverAnOlderCopy({}, [&](const QString& kept) {
            return olderCopyBox(kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字3件"),
                                QStringLiteral("当選数字5回分（第105回まで）、予想数字2件"));
        });
    }

    QStringList lastBoxes_;  // the boxes of the last startWithTheJournalBox, title and text
    QString lastBox_;  // the text of the box of the last lifeWithABox
    const QString kToldAgain =
        QStringLiteral("前回は、次のお知らせを表示する前後にプログラムが終了しました！念のため、もう一度表示します。\n");
    const QString kWith106 = QStringLiteral(
        "draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, kept 106:1:1-6, kept 106:2:10-15, "
        "kept 107:1:5-10");
};

TEST_F(ExitHistoryRuns, EachRunKeepsTheHistoryTheUserMeantAndShowsOnlyTheBoxesTheUserCaused)
{
    const QString db = DB_Path();
    const QString bak = dbBakPath();
    struct Run {
        const char* what;
        std::function<QString()> run;  // the user's lives, box by box; gives the history meant
    };
    const std::vector<Run> runs = {
        {"削除 of the newest draw",
         [&] {
             quietLife([&] { deleteDraw(105); });
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, kept 106:1:1-6, kept 106:2:10-15");
         }},
        {"a draw mistyped, deleted, and the right one entered",
         [&] {
             quietLife([&] { enterDraw(160); });
             quietLife([&] {
                 deleteDraw(160);
                 enterDraw(106);
             });
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, kept 106:1:1-6, "
                                   "kept 106:2:10-15");
         }},
        {"過去記録削除",
         [&] {
             // Records of earlier draws, in the backup too after one life.
             exec(db, "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES "
                      "(104, 1, 1, 2, 3, 4, 5, 6), (105, 1, 1, 2, 3, 4, 5, 7)");
             quietLife();
             quietLife([&] { deleteRecordsUpTo(105); });
             quietLife();
             return kHistory;
         }},
        {"an emptied list before a new draw",
         [&] {
             quietLife([&] { window().results->lstResult->clear(); });
             quietLife([&] { enterDraw(106); });
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106");
         }},
        {"an older copy put in place",
         [&] {
             const QString aside = lifeOverAnOlderCopy({}, [&](const QString& kept) {
                 return olderCopyBox(kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字3件"),
                                     QStringLiteral("当選数字5回分（第105回まで）、予想数字2件"));
             });
             putBack(aside);
             quietLife();
             quietLife();
             return kWith106;
         }},
        {"an older copy put in place, the box followed, then 過去記録削除 and 削除",
         [&] {
             putBack(lifeOverAnOlderCopy({}, {}));
             quietLife([&] { deleteRecordsUpTo(106); });
             quietLife([&] { deleteDraw(106); });
             quietLife();
             EXPECT_EQ(keptFiles().size(), 1);
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, kept 107:1:5-10");
         }},
        {"an older copy that holds a record the backup lacks, what the box lists entered again",
         [&] {
             // Each file holds something the other lacks: the kept file is no way back
             // that costs nothing; the draw the database lacks is entered again, and the
             // coming draw's prediction with ６ and セット from the numbers the box lists.
             QByteArray older = livedOnAfterAnOlderCopy();
             DB_Close_All();
             writeFile(DB_Path(), older);
             exec(DB_Path(), "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                             "VALUES (104, 1, 1, 2, 3, 4, 5, 6)");
             older = readFile(DB_Path());
             lifeOver(
                 older,
                 [&] {
                     enterDraw(106);
                     addToList(QStringLiteral("05-06-07-08-09-10"));
                 },
                 [&](const QString& kept) {
                     return olderCopyBox(kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字3件"),
                                         QStringLiteral("当選数字5回分（第105回まで）、予想数字3件"),
                                         QStringLiteral("\n当選数字：第106回\n"
                                                        "予想数字（第107回、６とセットで入力できます）：\n"
                                                        "05-06-07-08-09-10\n"
                                                        "予想数字はいちばん新しい当選数字の次の回に保存されるため、"
                                                        "当選数字を先に入力して下さい！"));
                 });
             quietLife();
             EXPECT_EQ(keptFiles().size(), 1);
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, kept 104:1:1-6, "
                                   "kept 106:1:1-6, kept 106:2:10-15, kept 107:1:5-10");
         }},
        {"a copy taken after closing, put back one exit later",
         [&] {
             const QByteArray copy = readFile(DB_Path());
             quietLife([&] { enterDraw(106); });
             putBack(lifeOver(copy, {}, [&](const QString& kept) {
                 return olderCopyBox(kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字2件"),
                                     QStringLiteral("当選数字5回分（第105回まで）、予想数字2件"));
             }));
             quietLife();
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, kept 106:1:1-6, "
                                   "kept 106:2:10-15");
         }},
        {"a draw corrected after a copy was taken",
         [&] {
             quietLife([&] { enterDraw(106, {"3", "11", "19", "27", "35", "43"}); });
             const QByteArray copy = readFile(DB_Path());
             quietLife([&] {
                 deleteDraw(106);
                 enterDraw(106, {"3", "11", "19", "27", "35", "42"});
             });
             quietLife();
             // The box shows draw 106 as each file holds it; in the same life the user
             // corrects the database's, which is the wrong one.
             lifeOver(
                 copy,
                 [&] {
                     deleteDraw(106);
                     enterDraw(106, {"3", "11", "19", "27", "35", "42"});
                 },
                 [&](const QString& kept) {
                     return olderCopyBox(
                         kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字2件"),
                         QStringLiteral("当選数字6回分（第106回まで）、予想数字2件"), QString(), false,
                         QStringLiteral("\n第106回：2024/01/04　03 11 19 27 35 42　ボーナス09　セット球A（別名で残したファイル）"
                                        "\n第106回：2024/01/04　03 11 19 27 35 43　ボーナス09　セット球A（今のデータベース）"));
                 });
             quietLife();
             EXPECT_EQ(numbersOf106(), QStringLiteral("3-42"));
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, kept 106:1:1-6, "
                                   "kept 106:2:10-15");
         }},
        {"the coming draw's predictions made after a copy was taken",
         [&] {
             const QByteArray copy = readFile(DB_Path());
             quietLife([&] {
                 for (const char* p : {"01-02-03-04-05-07", "01-02-03-04-05-08", "01-02-03-04-05-09"})
                     addToList(QString::fromLatin1(p));
             });
             quietLife();
             putBack(lifeOver(copy, {}, [&](const QString& kept) {
                 return olderCopyBox(kept, QStringLiteral("当選数字5回分（第105回まで）、予想数字5件"),
                                     QStringLiteral("当選数字5回分（第105回まで）、予想数字2件"));
             }));
             quietLife();
             quietLife();
             // The list keeps its combinations in order.
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, kept 106:1:1-6, "
                                   "kept 106:2:1-7, kept 106:3:1-8, kept 106:4:1-9, kept 106:5:10-15");
         }},
        {"an older copy's box followed one run late",
         [&] {
             const QString first = lifeOverAnOlderCopy({}, {});
             quietLife([&] { enterDraw(107); });
             // The first box's two steps, one run late: the next start finds the draw the
             // database lacks and asks for it, never for the file the user just left.
             putBack(first);
             lifeWithABox({}, {});
             EXPECT_TRUE(lastBox_.endsWith(
                 QStringLiteral("次のものを今のデータベースに入力し直して下さい！\n当選数字：第107回")))
                 << lastBox_.toStdString();
             quietLife([&] { enterDraw(107); });
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, draw 107, "
                                   "kept 106:1:1-6, kept 106:2:10-15, kept 107:1:5-10");
         }},
        {"files of the version before, a deletion in the first run",
         [&] {
             // A draw mistyped in the last run of that version.
             quietLife([&] { enterDraw(160); });
             ofTheVersionBefore();
             quietLife([&] {
                 deleteDraw(160);
                 enterDraw(106);
             });
             quietLife();
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, kept 106:1:1-6, "
                                   "kept 106:2:10-15");
         }},
        {"files of the version before, the database an older copy",
         [&] {
             const QByteArray older = livedOnAfterAnOlderCopy();
             DB_Close_All();
             writeFile(DB_Path(), older);
             ofTheVersionBefore();
             putBack(lifeWithABox({}, [&](const QString& kept) {
                 return olderCopyBox(kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字3件"),
                                     QStringLiteral("当選数字5回分（第105回まで）、予想数字2件"));
             }));
             quietLife();
             quietLife();
             return kWith106;
         }},
        {"a full disk at 終了 over an older copy",
         [&] {
             const QByteArray older = livedOnAfterAnOlderCopy();
             DB_Close_All();
             writeFile(DB_Path(), older);
             EXPECT_TRUE(start());
             EXPECT_EQ(keptFiles().size(), 1);
             exitOnAFullDisk();
             // With room, the next lives are quiet: the kept file was told at the start.
             quietLife();
             EXPECT_EQ(keptFiles().size(), 1);
             if (!keptFiles().isEmpty())
                 putBack(App_Path + keptFiles()[0]);
             quietLife();
             return kWith106;
         }},
        {"an older copy put in place, the box not followed",
         [&] {
             lifeOverAnOlderCopy({}, {});
             quietLife();
             quietLife();
             EXPECT_EQ(keptFiles().size(), 1);
             return kHistory;
         }},
        {"another machine's copy put in place, with more, as many and fewer exits",
         [&] {
             // This machine's draw 106 and a prediction of 107; then, each time, another
             // machine's copy with its own draw 106 over the database. The box shows draw
             // 106 as each file holds it, and the user keeps this machine's; the prediction
             // it lists is entered again.
             quietLife([&] {
                 enterDraw(106);
                 addToList(QStringLiteral("05-06-07-08-09-10"));
             });
             const QByteArray mine = readFile(DB_Path());
             const QByteArray mineBackup = readFile(bak);
             for (const int exits : {5, 2, 1}) {
                 SCOPED_TRACE(exits);
                 DB_Close_All();
                 writeFile(bak, mineBackup);
                 for (const QString& name : keptFiles())
                     QFile::remove(App_Path + name);
                 writeFile(DB_Path(), mine);
                 lifeOver(
                     anotherMachinesCopy(exits),
                     [&] {
                         deleteDraw(106);
                         enterDraw(106);
                         addToList(QStringLiteral("05-06-07-08-09-10"));
                     },
                     [&](const QString& kept) {
                         return olderCopyBox(
                             kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字3件"),
                             QStringLiteral("当選数字6回分（第106回まで）、予想数字2件"),
                             QStringLiteral("\n予想数字（第107回、６とセットで入力できます）：\n05-06-07-08-09-10"), false,
                             QStringLiteral("\n第106回：2024/01/04　03 10 17 24 31 38　ボーナス09　セット球A（別名で残したファイル）"
                                            "\n第106回：2024/01/04　05 12 20 28 36 43　ボーナス01　セット球E（今のデータベース）"));
                     });
                 quietLife();
             }
             return kWith106;
         }},
        {"an exit cut off after its compaction, then the backup copied over the database",
         [&] {
             lifeCutOffAt("compacted", [&] {
                 enterDraw(106);
                 addToList(QStringLiteral("05-06-07-08-09-10"));
             });
             DB_Close_All();
             writeFile(DB_Path(), readFile(bak));
             putBack(lifeWithABox({}, [&](const QString& kept) {
                 return olderCopyBox(kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字3件"),
                                     QStringLiteral("当選数字5回分（第105回まで）、予想数字2件"), QString(), true);
             }));
             quietLife();
             quietLife();
             EXPECT_FALSE(QFile::exists(dbNewPath()));
             return kWith106;
         }},
        {"a damaged database beside a kept file that holds more than the backup",
         [&] {
             lifeOverAnOlderCopy({}, {});
             const QString kept = App_Path + keptFiles().value(0);
             quietLife();
             startWithHalfTheDatabaseLost();
             if (!ui().messages.empty()) {
                 EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー"));
                 EXPECT_TRUE(ui().messages.back().text.contains(
                     QStringLiteral("\n前に別名で残した次のファイルには、バックアップファイルに無い当選数字か予想数字が"
                                    "あります：\n") +
                     kept +
                     QStringLiteral("\n（当選数字6回分（第106回まで）、予想数字3件）\nこのファイルにはバックアップファイル"
                                    "にあるものもすべて入っているため、２．ではバックアップファイルの代わりにこのファイル"
                                    "をコピーして下さい！")))
                     << ui().messages.back().text.toStdString();
             }
             // As the box says, with the kept file in the backup's place.
             putBack(kept);
             quietLife();
             return kWith106;
         }},
        {"a damaged database beside the compaction copy of an exit cut off after writing it",
         [&] {
             lifeCutOffAt("compacted", [&] {
                 enterDraw(106);
                 addToList(QStringLiteral("05-06-07-08-09-10"));
             });
             EXPECT_TRUE(dbIsComplete(dbNewPath()));
             startWithHalfTheDatabaseLost();
             // The copy, which holds draw 106, is the file to put in place, and the backup
             // is the exit's before.
             if (!ui().messages.empty()) {
                 EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー"));
                 EXPECT_TRUE(ui().messages.back().text.endsWith(
                     QStringLiteral("\n前回の終了時に最適化したファイルは使えます：\n") + dbNewPath() +
                     QStringLiteral("\n（当選数字6回分（第106回まで）、予想数字3件）\n"
                                    "元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                                    "１．使えない Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.damaged）\n"
                                    "２．前回の終了時に最適化したファイルを Ruzi_Tessen.mdb という名前でコピーする\n"
                                    "前回の終了は、このファイルを書いた後で途中で終わりました。このファイルは前回の終了時の"
                                    "内容です。その後に入力した当選数字と予想数字は入っていません！\n"
                                    "バックアップファイルは、その前の終了時の内容です：\n") +
                     bak))
                     << ui().messages.back().text.toStdString();
             }
             // As the box says: the damaged database renamed, the copy copied to its name.
             DB_Close_All();
             EXPECT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".damaged")));
             EXPECT_TRUE(QFile::copy(dbNewPath(), DB_Path()));
             quietLife();
             quietLife();
             EXPECT_FALSE(QFile::exists(dbNewPath()));
             return kWith106;
         }},
        {"both files older copies",
         [&] {
             // A record deleted in a later life; then both files replaced by hand with
             // older copies: the backup older than the database, with the record the
             // database lacks.
             exec(db, "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES "
                      "(104, 1, 1, 2, 3, 4, 5, 6)");
             quietLife();
             const QByteArray withRecord = readFile(db);
             quietLife([&] { deleteRecordsUpTo(104); });
             const QByteArray withoutRecord = readFile(db);
             quietLife();
             quietLife();
             DB_Close_All();
             writeFile(db, withoutRecord);
             writeFile(bak, withRecord);
             quietLife();
             return kHistory;
         }},
        {"a deletion, then a full disk at 終了",
         [&] {
             EXPECT_TRUE(start());
             deleteDraw(105);
             exitOnAFullDisk();
             // The backup under its name, as it was; nothing kept aside.
             EXPECT_EQ(readFile(bak), livedBackup_);
             EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
             // With room again, the next exit renews the backup, quietly.
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, kept 106:1:1-6, kept 106:2:10-15");
         }},
        {"another machine's copy over this machine's draw, then the database copied into the backup in place "
         "while the program runs",
         [&] {
             DB_Close_All();
             writeFile(db, anotherMachinesDraw106());
             // While the program runs after the box: the database copied into the backup
             // as cp copies; then the box's advice, this machine's draw 106.
             QByteArray keptAtTheBox;
             const QString kept = lifeWithABox(
                 [&] {
                     keptAtTheBox = readFile(App_Path + keptFiles().value(0));
                     copyInPlace(db, bak);
                     deleteDraw(106);
                     enterDraw(106);
                 },
                 [&](const QString& k) { return anotherMachinesDraw106Box(k); });
             EXPECT_TRUE(readFile(kept) == keptAtTheBox) << "the kept file changed";
             EXPECT_EQ(numbersOf106(kept), QStringLiteral("3-38"));
             quietLife();
             quietLife();
             EXPECT_TRUE(readFile(kept) == keptAtTheBox) << "the kept file changed";
             EXPECT_EQ(numbersOf106(), QStringLiteral("3-38"));
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, kept 106:1:1-6, "
                                   "kept 106:2:10-15");
         }},
        {"another machine's copy over this machine's draw, the start killed while its box waits, then the "
         "database copied into the backup in place",
         [&] {
             DB_Close_All();
             writeFile(db, anotherMachinesDraw106());
             EXPECT_TRUE(startKilledWhileTheBoxWaits(QStringLiteral("バックアップ保護")));
             EXPECT_EQ(keptFiles().size(), 1) << keptFiles().join('|').toStdString();
             const QString kept = App_Path + keptFiles().value(0);
             const QByteArray keptAtTheBox = readFile(kept);
             EXPECT_EQ(numbersOf106(kept), QStringLiteral("3-38"));
             copyInPlace(db, bak);
             EXPECT_TRUE(readFile(kept) == keptAtTheBox) << "the kept file changed";
             // The box told again, whole, as the files are now; its advice followed.
             ui().messages.clear();
             EXPECT_TRUE(start());
             EXPECT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
             if (!ui().messages.empty()) {
                 EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ保護"));
                 EXPECT_EQ(ui().messages[0].text.toStdString(),
                           (kToldAgain + anotherMachinesDraw106Box(kept)).toStdString());
             }
             deleteDraw(106);
             enterDraw(106);
             ui().messages.clear();
             EXPECT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             quietLife();
             quietLife();
             EXPECT_EQ(keptFiles(), QStringList({QFileInfo(kept).fileName()}));
             EXPECT_TRUE(readFile(kept) == keptAtTheBox) << "the kept file changed";
             EXPECT_EQ(numbersOf106(), QStringLiteral("3-38"));
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, kept 106:1:1-6, "
                                   "kept 106:2:10-15");
         }},
        {"an older copy put in place, its kept file renamed back to the backup after the box",
         [&] {
             const auto box = [&](const QString& kept) {
                 return olderCopyBox(kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字3件"),
                                     QStringLiteral("当選数字5回分（第105回まで）、予想数字2件"));
             };
             const QString first = lifeOverAnOlderCopy({}, box);
             const QByteArray keptBytes = readFile(first);
             // "The backup put back", as mv does: renamed over the backup.
             DB_Close_All();
             EXPECT_EQ(std::rename(QFile::encodeName(first).constData(), QFile::encodeName(bak).constData()), 0);
             const QString again = lifeWithABox({}, box);
             EXPECT_TRUE(readFile(again) == keptBytes) << "kept again with other bytes";
             putBack(again);
             quietLife();
             quietLife();
             return kWith106;
         }},
        {"a look here, 削除 on another machine with a copy of this database, that copy put back here",
         [&] {
             const Folder there = {{QStringLiteral("Ruzi_Tessen.mdb"), readFile(db)}};
             quietLife();
             const Folder after = onAnotherMachine(there, [&] { quietLife([&] { deleteDraw(105); }); });
             DB_Close_All();
             writeFile(db, after.at(QStringLiteral("Ruzi_Tessen.mdb")));
             quietLife();
             quietLife();
             EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, kept 106:1:1-6, kept 106:2:10-15");
         }},
        {"a look here, 過去記録削除 on another machine with a copy of this database, that copy put back here",
         [&] {
             exec(db, "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES "
                      "(104, 1, 1, 2, 3, 4, 5, 6), (105, 1, 1, 2, 3, 4, 5, 7)");
             quietLife();
             const Folder there = {{QStringLiteral("Ruzi_Tessen.mdb"), readFile(db)}};
             quietLife();
             const Folder after = onAnotherMachine(there, [&] { quietLife([&] { deleteRecordsUpTo(105); }); });
             DB_Close_All();
             writeFile(db, after.at(QStringLiteral("Ruzi_Tessen.mdb")));
             quietLife();
             quietLife();
             EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
             return kHistory;
         }},
        {"a draw entered here, 削除 on another machine with an earlier copy of this database, that copy put back "
         "here",
         [&] {
             const Folder there = {{QStringLiteral("Ruzi_Tessen.mdb"), readFile(db)}};
             quietLife([&] { enterDraw(106); });
             const Folder after = onAnotherMachine(there, [&] { quietLife([&] { deleteDraw(105); }); });
             DB_Close_All();
             writeFile(db, after.at(QStringLiteral("Ruzi_Tessen.mdb")));
             // Told: the backup holds draw 106, which the copy lacks, and every row the copy
             // holds, but not the copy's history (its 削除): it is never offered in the
             // copy's place, and what the copy lacks is listed, but never draw 105, which
             // the copy deleted after the two parted; entered as listed.
             const QString kept = lifeWithABox(
                 [&] { enterDraw(106); },
                 [&](const QString& k) {
                     return QStringLiteral("バックアップファイルに、今のデータベースに無いか内容が違う当選数字か予想数字"
                                           "がありました！別名で残しました：\n") +
                            k +
                            QStringLiteral("\n別名で残したファイル：当選数字6回分（第106回まで）、予想数字2件\n今の"
                                           "データベース：当選数字4回分（第104回まで）、予想数字2件\n別名で残したファイル"
                                           "には今のデータベースで行った削除などの変更が入っていないため、ファイルは置き"
                                           "換えずに、次のものを今のデータベースに入力し直して下さい！\n当選数字：第106回");
                 });
             EXPECT_EQ(numbersOf106(kept), QStringLiteral("3-38"));
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 106, kept 106:1:1-6, "
                                   "kept 106:2:10-15");
         }},
        {"the same draw entered on both machines, the other's database with a prediction more copied here, a "
         "look here, 過去記録削除 and 削除 there, that database copied here again",
         [&] {
             const Folder there = folderNow();
             quietLife([&] { enterDraw(106); });
             Folder other = onAnotherMachine(there, [&] {
                 quietLife([&] {
                     enterDraw(106);
                     addToList(QStringLiteral("05-06-07-08-09-10"));
                 });
             });
             DB_Close_All();
             writeFile(db, other.at(QStringLiteral("Ruzi_Tessen.mdb")));
             // The backup holds nothing more: the database takes its history, quietly,
             // and a look here takes no identity.
             quietLife();
             quietLife();
             other = onAnotherMachine(other, [&] {
                 quietLife([&] {
                     deleteRecordsUpTo(106);
                     deleteDraw(105);
                 });
             });
             DB_Close_All();
             writeFile(db, other.at(QStringLiteral("Ruzi_Tessen.mdb")));
             quietLife();
             quietLife();
             EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 106, kept 107:1:5-10");
         }},
        {"an older copy's box followed after a kill in a later write left the database's journal",
         [&] {
             const QByteArray older = livedOnAfterAnOlderCopy();
             DB_Close_All();
             writeFile(db, older);
             ui().messages.clear();
             EXPECT_TRUE(start());
             EXPECT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
             EXPECT_EQ(keptFiles().size(), 1) << keptFiles().join('|').toStdString();
             const QString kept = App_Path + keptFiles().value(0);
             if (!ui().messages.empty()) {
                 EXPECT_EQ(ui().messages[0].text.toStdString(),
                           olderCopyBox(kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字3件"),
                                        QStringLiteral("当選数字5回分（第105回まで）、予想数字2件"))
                               .toStdString());
             }
             // The box answered, the program killed in a later write.
             killedWhileRunning();
             writeKilledPartWay();
             const QByteArray journal = readFile(db + QStringLiteral("-journal"));
             // The box's two steps, the journal left where it is.
             putBack(kept);
             ui().messages.clear();
             EXPECT_TRUE(start()) << shownTexts().join('|').toStdString();
             const QStringList aside =
                 QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.mdb-journal.unused-*")}, QDir::Files);
             EXPECT_EQ(aside.size(), 1) << keptFiles().join('|').toStdString();
             EXPECT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
             if (!ui().messages.empty() && !aside.isEmpty()) {
                 EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
                 EXPECT_EQ(ui().messages[0].text.toStdString(), journalBox(App_Path + aside[0], QStringLiteral("Ruzi_Tessen.mdb.older")).toStdString());
                 EXPECT_TRUE(readFile(App_Path + aside[0]) == journal) << "the journal kept with other bytes";
             }
             EXPECT_FALSE(QFile::exists(db + QStringLiteral("-journal")));
             ui().messages.clear();
             EXPECT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             quietLife();
             return kWith106;
         }},
        {"one machine's lives: entries, an import, 削除, 過去記録削除, looks, kills while running and during 終了",
         [&] {
             quietLife([&] {
                 enterDraw(106);
                 addToList(QStringLiteral("05-06-07-08-09-10"));
             });
             quietLife();
             quietLife([&] {
                 importDraws(CsvLine(106, "2024/01/04", {3, 10, 17, 24, 31, 38}, 9, "A") + "\r\n" +
                             CsvLine(107, "2024/01/04", {2, 9, 16, 23, 30, 37}, 8, "B") + "\r\n");
             });
             quietLife([&] { enterDraw(160); });
             quietLife([&] {
                 deleteDraw(160);
                 deleteRecordsUpTo(106);
             });
             quietLife();
             // Killed while running, after an entry; then with a write of its own cut off.
             EXPECT_TRUE(start());
             enterDraw(108);
             killedWhileRunning();
             quietLife();
             EXPECT_TRUE(start());
             killedWhileRunning();
             writeKilledPartWay();
             quietLife();
             // 終了 cut off at each of its steps, after a change in the run.
             int next = 109;
             for (const char* step : {"compacted", "marked", "backup linked", "backup placed", "renamed"}) {
                 SCOPED_TRACE(step);
                 const int timeNo = next++;
                 lifeCutOffAt(step, [&] { enterDraw(timeNo); });
                 quietLife();
             }
             quietLife([&] { deleteDraw(113); });
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, draw 107, draw 108, "
                                   "draw 109, draw 110, draw 111, draw 112, kept 107:1:5-10");
         }},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        restoreLivedFolder();
        const QString meant = r.run();
        EXPECT_EQ(held(), meant);
        // No box the user did not cause left a file behind but the one the box named.
        if (!QString::fromUtf8(r.what).contains(QStringLiteral("copy")) &&
            !QString::fromUtf8(r.what).contains(QStringLiteral("copied")) &&
            !QString::fromUtf8(r.what).contains(QStringLiteral("put back")) &&
            !QString::fromUtf8(r.what).contains(QStringLiteral("kept file"))) {
            EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
        }
        // The database lost: the start puts the same history back from the backup.
        DB_Close_All();
        ASSERT_TRUE(QFile::remove(db));
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
        EXPECT_TRUE(ui().messages[0].text.contains(QStringLiteral("バックアップファイルから復元しました")));
        ui().messages.clear();
        ASSERT_TRUE(exitProgram());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(held(), meant);
    }
}

// A journal left by a kill during 登録, on a drive filled to its last page: its owner is
// read from memory, so the start plays it into its own file as on any drive. What then
// needs room is the start's statistics, whose box says to make room; as it says, room
// made, the next lives are quiet with every row.
TEST_F(ExitHistoryRuns, AJournalOnAFullDriveIsPlayedAndTheStartSaysWhatNeedsRoom)
{
    const Folder lived = filesNow();
    SmallDisk disk(QFileInfo(DB_Path()).absolutePath(), 4 * 1024 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << "a small drive needs the right to mount one";
    asAtTheKill(lived);
    entryKilled(106, 6);
    ASSERT_TRUE(disk.leaveRoom(0));
    ui().messages.clear();
    EXPECT_FALSE(start());
    EXPECT_FALSE(QFileInfo::exists(DB_Path() + QStringLiteral("-journal"))) << "the journal not played";
    EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー"));
    EXPECT_TRUE(ui().messages.back().text.contains(QStringLiteral("空きを作ってから起動して下さい！")))
        << shownTexts().join('|').toStdString();
    disk.makeRoom();
    quietLife();
    quietLife();
    EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
    EXPECT_EQ(held(), kHistory);
}

TEST_F(ExitHistoryRuns, TenLivesWithADeletionInEachLeaveNoKeptFile)
{
    // Predictions of earlier draws to delete, a few lives at a time.
    exec(DB_Path(), "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES "
                    "(101, 1, 1, 2, 3, 4, 5, 6), (102, 1, 1, 2, 3, 4, 5, 6), (103, 1, 1, 2, 3, 4, 5, 6), "
                    "(104, 1, 1, 2, 3, 4, 5, 6), (105, 1, 1, 2, 3, 4, 5, 6)");
    quietLife();
    for (int life = 0; life < 10; ++life) {
        SCOPED_TRACE(life);
        quietLife([&] {
            if (life == 0)
                window().results->lstResult->clear();  // the predictions of 106
            else if (life < 6)
                deleteRecordsUpTo(100 + life);
            else
                deleteDraw(105 - (life - 6));  // the newest, then the one before, ...
        });
    }
    EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
    EXPECT_EQ(held(), QStringLiteral("draw 101"));
}


// Ruzi_Tessen.mdb made a symbolic link (ln -s) to a kept file, in place of the copy a
// box's step ２ makes, or to the backup. Where the copy that replaces the link cannot be
// put in place, the start stops and says so, the file untouched; with the cause lifted,
// as the box says, the start makes the database a file of its own, quietly, and 削除, a
// new draw and the exits leave the kept file, and the backup until the exit replaces it,
// byte for byte. A link to the user's own place for the database stays a link, and the
// program works through it.
TEST_F(ExitHistoryRuns, ADatabaseLinkedToAKeptFileOrTheBackupBecomesAFileOfItsOwn)
{
    const QString db = DB_Path();
    const QString moved = db + QStringLiteral(".moved");
    struct Run {
        const char* what;
        std::function<QString()> file;  // the file linked to, made as the user has it
        QByteArray link;                // the link's text, as ln -s is given it; empty: the file's path
        const char* kind;               // as the box calls the file
        QString meant;
    };
    const std::vector<Run> runs = {
        {"ln -s to a kept file", [&] { return keptFileWith106(); }, {}, "別名で残したファイル",
         QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 106, draw 107, kept 106:1:1-6, "
                        "kept 106:2:10-15, kept 107:1:5-10")},
        {"ln -s to the backup, in the folder", [&] { return dbBakPath(); }, "Ruzi_Tessen.bak", "バックアップファイル",
         QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 107, kept 106:1:1-6, kept 106:2:10-15")},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        restoreLivedFolder();
        const QString file = r.file();
        const QByteArray bytes = readFile(file);
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(db, moved));
        const QByteArray link = r.link.isEmpty() ? QFile::encodeName(file) : r.link;
        ASSERT_EQ(::symlink(link.constData(), QFile::encodeName(db).constData()), 0);

        // No room for the copy: the start stops before anything opens the file.
        SetRenameFaultForTest([db](const QString&, const QString& to) { return to == db ? ENOSPC : 0; });
        ui().messages.clear();
        EXPECT_FALSE(start());
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("起動エラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        const QString kind = QString::fromUtf8(r.kind);
        EXPECT_EQ(ui().messages[0].text.toStdString(),
                  (QStringLiteral("データベース（Ruzi_Tessen.mdb）は") + kind + QStringLiteral("へのシンボリックリンクです。") +
                   kind +
                   QStringLiteral("を残すため、データベースをそのコピーに置き換えようとしましたが、できませんでした！！\n"
                                  "リンク：\n") +
                   db + QStringLiteral("\nリンク先：\n") + file + QLatin1Char('\n') + kind +
                   QStringLiteral("に書き込まないように、起動を中止しました。ファイルには何も手を加えていません。ディスク"
                                  "に空きを作ってから（このフォルダに書き込めない場合は書き込めるようにしてから）、もう一度"
                                  "起動して下さい！"))
                      .toStdString());
        EXPECT_TRUE(QFileInfo(db).isSymLink());
        EXPECT_TRUE(readFile(file) == bytes);

        // As the box says: room made, the program started again.
        SetRenameFaultForTest({});
        quietLife([&] {
            EXPECT_FALSE(QFileInfo(db).isSymLink());
            deleteDraw(105);
            enterDraw(107);
            EXPECT_TRUE(readFile(file) == bytes) << "the file changed while the program ran";
        });
        quietLife();
        if (file != dbBakPath()) {
            EXPECT_TRUE(readFile(file) == bytes) << "the kept file changed";
        }
        EXPECT_FALSE(QFileInfo(db).isSymLink());
        EXPECT_FALSE(dbSameFile(file, db));
        EXPECT_EQ(held(), r.meant);
    }

    // The user's own place for the database: a link it stays.
    restoreLivedFolder();
    const QString elsewhere = tmpPath() + QStringLiteral("/drive/Ruzi_Tessen.mdb");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));
    ASSERT_TRUE(QFile::rename(db, elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, db));
    quietLife([&] {
        deleteDraw(105);
        enterDraw(107);
    });
    quietLife();
    EXPECT_TRUE(QFileInfo(db).isSymLink());
    EXPECT_EQ(QFileInfo(db).symLinkTarget(), elsewhere);
    EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 107, kept 106:1:1-6, "
                                     "kept 106:2:10-15"));
}

// Ruzi_Tessen.mdb made a second name of a kept file (ln, in place of the copy of a box's
// step ２). Where the copy that separates them cannot be put in place (no room, or a
// file system that takes no write), the start stops as it does for a symbolic link, nothing
// opened or changed; with the cause lifted, as the box says, the start is quiet, and 削除,
// a new draw and the exits leave the kept file byte for byte.
TEST_F(ExitHistoryRuns, ADatabaseThatStaysASecondNameOfAKeptFileStopsTheStart)
{
    const QString db = DB_Path();
    for (const int cause : {ENOSPC, EROFS}) {
        SCOPED_TRACE(cause == ENOSPC ? "no room" : "a read-only file system");
        restoreLivedFolder();
        const QString kept = keptFileWith106();
        const QByteArray bytes = readFile(kept);
        DB_Close_All();
        ASSERT_TRUE(QFile::remove(db));
        ASSERT_EQ(::link(QFile::encodeName(kept).constData(), QFile::encodeName(db).constData()), 0);
        SetRenameFaultForTest([db, cause](const QString&, const QString& to) { return to == db ? cause : 0; });
        ui().messages.clear();
        EXPECT_FALSE(start());
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("起動エラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_EQ(ui().messages[0].text.toStdString(),
                  (QStringLiteral("データベース（Ruzi_Tessen.mdb）は別名で残したファイルと同じファイルです（ハードリンク）。"
                                  "別名で残したファイルを残すため、データベースをそのコピーに置き換えようとしましたが、"
                                  "できませんでした！！\nデータベース：\n") +
                   db + QStringLiteral("\n別名で残したファイル：\n") + kept +
                   QStringLiteral("\n別名で残したファイルに書き込まないように、起動を中止しました。ファイルには何も手を"
                                  "加えていません。ディスクに空きを作ってから（このフォルダに書き込めない場合は書き込める"
                                  "ようにしてから）、もう一度起動して下さい！"))
                      .toStdString());
        EXPECT_TRUE(dbSameFile(db, kept));
        EXPECT_TRUE(readFile(kept) == bytes);

        // As the box says: room made (or the folder made writable), the program started again.
        liftFaults();
        quietLife([&] {
            EXPECT_FALSE(dbSameFile(db, kept));
            deleteDraw(106);
            enterDraw(107);
            EXPECT_TRUE(readFile(kept) == bytes) << "the kept file changed while the program ran";
        });
        quietLife();
        EXPECT_TRUE(readFile(kept) == bytes) << "the kept file changed";
        EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 107, kept 106:1:1-6, "
                                         "kept 106:2:10-15, kept 107:1:5-10"));
    }
}

// A journal left by a kill during 登録 beside the database, then each way a user puts a
// file in the database's place (mv, cp over the old file, a fresh copy; with a note of an
// exit to tell again), a folder copied elsewhere with its journal, and a database made
// with ln from a kept file. Each run follows every box, ends with what the user meant in
// Ruzi_Tessen.mdb or in a file a box names, whole, and shows no box the user did not
// cause; with the database then lost, the start puts the same history back.
TEST_F(ExitHistoryRuns, AJournalIsPlayedOnlyIntoTheFileItBelongsTo)
{
    const QString db = DB_Path();
    const QString bak = dbBakPath();
    const QString moved = db + QStringLiteral(".moved");
    // 登録 writes the draw's row in its second commit, after a first one of three pages:
    // the sixth write into the file leaves the row in the table and not yet in its index.
    constexpr int kPartWay = 6;
    // An exit with a change (a new identity); then a life that enters draw 106 while
    // another machine's copy is put over the backup, its exit killed in its write after
    // keeping that backup aside (noted, not yet told); then `put` puts the database as it
    // was before both lives (`copy`) in place. The journal of the cut-off write would
    // write the later exit history into that file: it is kept aside and told before the
    // exit's box, told again, opens the file; that box and the compaction copy's, which
    // holds the draw entered, follow. The compaction copy's steps are followed.
    const QString movedName = QFileInfo(moved).fileName();
    const auto afterAnExitKilledInItsWrite = [&](const std::function<void(const QByteArray&)>& put,
                                                 const QString& owner) {
        const QByteArray copy = readFile(db);
        quietLife([&] { addToList(QStringLiteral("05-06-07-08-09-10")); });
        const QByteArray other = anotherMachinesCopy(2);
        exitKilledInItsWrite([&] {
            enterDraw(106);
            writeFile(bak, other);
        });
        EXPECT_TRUE(QFile::exists(dbUntoldPath()));
        DB_Close_All();
        put(copy);
        startWithTheJournalBox(2, 1, owner);
        const QString keptBackup = asideOf(bak);
        const QString keptCopy = asideOf(dbNewPath());
        EXPECT_EQ(numbersOf106(keptBackup), QStringLiteral("5-43"));
        EXPECT_EQ(numbersOf106(keptCopy), QStringLiteral("3-38"));
        EXPECT_EQ(lastBoxes_.value(0).toStdString(),
                  (QStringLiteral("バックアップ保護: ") + kToldAgain +
                   QStringLiteral("バックアップファイルに、データベースに無い当選数字か予想数字がありました！"
                                  "新しいバックアップを作る前に、別名で残しました：\n") +
                   keptBackup +
                   QStringLiteral("\n別名で残したファイル：当選数字6回分（第106回まで）、予想数字2件\n"
                                  "今のデータベース：当選数字5回分（第105回まで）、予想数字2件\n"
                                  "別名で残したファイルには今のデータベースで行った削除などの変更が入っていないため、"
                                  "ファイルは置き換えずに、次のものを今のデータベースに入力し直して下さい！\n"
                                  "当選数字：第106回"))
                      .toStdString());
        EXPECT_EQ(lastBoxes_.value(2).toStdString(),
                  (QStringLiteral("バックアップ保護: ") +
                   olderCopyBox(keptCopy, QStringLiteral("当選数字6回分（第106回まで）、予想数字3件"),
                                QStringLiteral("当選数字5回分（第105回まで）、予想数字2件"), QString(), true))
                      .toStdString());
        EXPECT_EQ(held(), kHistory);
        EXPECT_TRUE(exitProgram());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        putBack(keptCopy);
        quietLife();
        quietLife();
        return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, kept 106:1:1-6, "
                              "kept 106:2:5-10, kept 106:3:10-15");
    };
    struct Run {
        const char* what;
        std::function<QString()> run;  // the user's lives, box by box; gives the history meant
    };
    const std::vector<Run> runs = {
        {"登録 killed before any page of it reached the file",
         [&] {
             entryKilled(106, 1);
             quietLife();
             quietLife();
             return kHistory;
         }},
        {"登録 killed part-way through its commit",
         [&] {
             entryKilled(106, kPartWay);
             EXPECT_NE(stateAlone(), DbFileState::Complete) << "the kill left the file whole";
             quietLife();
             quietLife();
             return kHistory;
         }},
        {"登録 killed part-way, then the folder copied elsewhere with its journal first",
         [&] {
             entryKilled(106, kPartWay);
             folderCopiedJournalFirst();
             quietLife();
             quietLife();
             return kHistory;
         }},
        {"登録 killed, then a kept file that alone holds a draw moved in with mv",
         [&] {
             const QString kept = keptFileWith106();
             entryKilled(107, kPartWay);
             DB_Close_All();
             EXPECT_TRUE(QFile::rename(db, moved));
             EXPECT_TRUE(QFile::rename(kept, db));
             const QString journal = startWithTheJournalBox(0, 0, movedName);
             EXPECT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             quietLife();
             EXPECT_TRUE(QFile::exists(journal));
             return kWith106;
         }},
        {"登録 killed, then the backup moved in with mv",
         [&] {
             entryKilled(106, kPartWay);
             DB_Close_All();
             EXPECT_TRUE(QFile::rename(db, moved));
             EXPECT_TRUE(QFile::rename(bak, db));
             startWithTheJournalBox(0, 0, movedName);
             EXPECT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             quietLife();
             return kHistory;
         }},
        {"登録 killed, then an older copy moved in with mv, the backup's box followed",
         [&] {
             const QByteArray olderBytes = livedOnAfterAnOlderCopy();
             const QString olderCopy = App_Path + QStringLiteral("older-copy.mdb");
             writeFile(olderCopy, olderBytes);
             entryKilled(107, kPartWay);
             DB_Close_All();
             EXPECT_TRUE(QFile::rename(db, moved));
             EXPECT_TRUE(QFile::rename(olderCopy, db));
             startWithTheJournalBox(1, 0, movedName);
             QString keptBackup;
             for (const QString& name : keptFiles())
                 if (name.startsWith(QLatin1String("Ruzi_Tessen.bak.unused-")))
                     keptBackup = App_Path + name;
             EXPECT_EQ(lastBoxes_.value(1).toStdString(),
                       (QStringLiteral("バックアップ保護: ") +
                        olderCopyBox(keptBackup, QStringLiteral("当選数字6回分（第106回まで）、予想数字3件"),
                                     QStringLiteral("当選数字5回分（第105回まで）、予想数字2件")))
                           .toStdString());
             EXPECT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             putBack(keptBackup);
             quietLife();
             quietLife();
             return kWith106;
         }},
        {"登録 killed, then a kept file copied over the old database in place",
         [&] {
             const QString kept = keptFileWith106();
             entryKilled(107, kPartWay);
             copyInPlace(kept, db);
             startWithTheJournalBox();
             EXPECT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             quietLife();
             return kWith106;
         }},
        {"登録 killed, then a fresh copy taken before put in place, the journal's box followed",
         [&] {
             const QByteArray copy = readFile(db);
             entryKilled(106, kPartWay);
             DB_Close_All();
             EXPECT_TRUE(QFile::rename(db, moved));
             writeFile(db, copy);
             const QString journal = startWithTheJournalBox(0, 0, movedName);
             EXPECT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             // As the box says: this database renamed and kept, the file the journal
             // belongs to under its name again, the journal beside it.
             DB_Close_All();
             EXPECT_TRUE(QFile::rename(db, db + QStringLiteral(".current")));
             EXPECT_TRUE(QFile::rename(moved, db));
             EXPECT_TRUE(QFile::rename(journal, db + QStringLiteral("-journal")));
             quietLife();
             quietLife();
             EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
             return kHistory;
         }},
        {"登録 killed, then a fresh copy put in place in a folder that takes no rename for a while",
         [&] {
             const QByteArray copy = readFile(db);
             entryKilled(106, kPartWay);
             DB_Close_All();
             EXPECT_TRUE(QFile::rename(db, moved));
             writeFile(db, copy);
             const QByteArray journal = readFile(db + QStringLiteral("-journal"));
             SetRenameFaultForTest([](const QString& from, const QString&) {
                 return from.endsWith(QLatin1String("-journal")) ? EACCES : 0;
             });
             ui().messages.clear();
             EXPECT_FALSE(start());
             EXPECT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
             ui().messages.resize(1);
             EXPECT_EQ(ui().messages[0].title, QStringLiteral("起動エラー"));
             EXPECT_EQ(ui().messages[0].style, 48);
             EXPECT_EQ(ui().messages[0].text.toStdString(),
                       (QStringLiteral("データベースの横に、途中で終わった書き込みの記録（Ruzi_Tessen.mdb-journal）が"
                                       "ありました。今の Ruzi_Tessen.mdb のものと確かめられなかったため、別名で"
                                       "残そうとしましたが、できませんでした！！\n") +
                        db + QStringLiteral("-journal\n今の Ruzi_Tessen.mdb に当てないように、起動を中止しました。"
                                            "このフォルダに書き込めるようにしてから（ディスクに空きが無ければ空きを"
                                            "作ってから）、もう一度起動して下さい！"))
                           .toStdString());
             // Nothing opened the copy: it and the journal are as they were.
             EXPECT_TRUE(readFile(db) == copy);
             EXPECT_TRUE(readFile(db + QStringLiteral("-journal")) == journal);
             // As the box says: the folder takes the rename again, and the program starts.
             SetRenameFaultForTest({});
             startWithTheJournalBox(0, 0, movedName);
             EXPECT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             quietLife();
             return kHistory;
         }},
        {"登録 killed, then a fresh copy put in place, the start killed while the journal's box waits",
         [&] {
             const QByteArray copy = readFile(db);
             entryKilled(106, kPartWay);
             DB_Close_All();
             EXPECT_TRUE(QFile::rename(db, moved));
             writeFile(db, copy);
             const QByteArray journal = readFile(db + QStringLiteral("-journal"));
             EXPECT_TRUE(startKilledWhileTheBoxWaits(QStringLiteral("データベース復元")));
             const QString kept = keptJournal();
             EXPECT_TRUE(readFile(kept) == journal);
             // Told again, as the files are now; the database as it was put in place.
             ui().messages.clear();
             EXPECT_TRUE(start());
             EXPECT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
             if (!ui().messages.empty()) {
                 EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
                 EXPECT_EQ(ui().messages[0].text.toStdString(), (kToldAgain + journalBox(kept, movedName)).toStdString());
             }
             ui().messages.clear();
             EXPECT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             quietLife();
             EXPECT_EQ(keptJournal(), kept);
             return kHistory;
         }},
        {"an exit's keep-aside cut off by a kill in its write, then a fresh copy put in place",
         [&] {
             return afterAnExitKilledInItsWrite(
                 [&](const QByteArray& copy) {
                     EXPECT_TRUE(QFile::rename(db, moved));
                     writeFile(db, copy);
                 },
                 movedName);
         }},
        {"an exit's keep-aside cut off by a kill in its write, then a copy written over the database in place",
         [&] { return afterAnExitKilledInItsWrite([&](const QByteArray& copy) { writeFile(db, copy); }, QString()); }},
        {"an exit's keep-aside cut off by a kill in its write, then an older copy moved in with mv",
         [&] {
             const QString olderCopy = App_Path + QStringLiteral("older-copy.mdb");
             writeFile(olderCopy, readFile(db));
             return afterAnExitKilledInItsWrite(
                 [&](const QByteArray&) {
                     EXPECT_TRUE(QFile::rename(db, moved));
                     EXPECT_TRUE(QFile::rename(olderCopy, db));
                 },
                 movedName);
         }},
        {"the database made with ln from a kept file, then 削除 and a new draw",
         [&] {
             const QString kept = keptFileWith106();
             const QByteArray keptBytes = readFile(kept);
             DB_Close_All();
             EXPECT_TRUE(QFile::rename(db, moved));
             EXPECT_EQ(::link(QFile::encodeName(kept).constData(), QFile::encodeName(db).constData()), 0);
             quietLife([&] {
                 deleteDraw(105);
                 enterDraw(107);
             });
             quietLife();
             EXPECT_TRUE(readFile(kept) == keptBytes) << "the kept file changed";
             EXPECT_FALSE(dbSameFile(kept, db));
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 106, draw 107, kept 106:1:1-6, "
                                   "kept 106:2:10-15, kept 107:1:5-10");
         }},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        restoreLivedFolder();
        QDir(tmpPath() + QStringLiteral("/away")).removeRecursively();
        QFile::remove(App_Path + QStringLiteral("older-copy.mdb"));
        const QString meant = r.run();
        EXPECT_EQ(held(), meant);
        EXPECT_EQ(dbCheckFile(db), DbFileState::Complete);
        EXPECT_FALSE(QFile::exists(db + QStringLiteral("-journal")));
        EXPECT_FALSE(QFileInfo::exists(db + QStringLiteral(".settling")));
        // The database lost: the start puts the same history back from the backup.
        DB_Close_All();
        ASSERT_TRUE(QFile::remove(db));
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
        ui().messages.clear();
        ASSERT_TRUE(exitProgram());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(held(), meant);
    }
}

// Every kind of write the user makes through the window (and the start's own first write)
// killed before each of its steps into the files: a page written into the database, a
// write into its journal, a sync of either, the journal's removal. The next start plays
// the database's own journal quietly: the rows are exactly those before the write or
// after it, and no box is shown, at that start or its exit. The same on a database
// encrypted with the key of the settings; there each key derivation makes a life slow,
// so every kind of step is killed at its first, middle and last moment (each kind's
// steps counted in a life of their own), not at every one.
class EveryWriteKilled : public ExitHistoryRuns, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryWriteKilled, AtEveryStepEndsBeforeOrAfterItQuietly)
{
    const char* const key = GetParam();
    const bool thinned = *key != '\0';
    struct Write {
        const char* what;
        std::function<void()> work;  // in the window, after a start; empty: the start itself
        QString after;               // the history after the write
    };
    const QString base = QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105");
    const QString predictions = QStringLiteral("kept 106:1:1-6, kept 106:2:10-15");
    const std::vector<Write> writes = {
        {"登録", [&] { enterDraw(106); }, base + QStringLiteral(", draw 106, ") + predictions},
        {"削除", [&] { deleteDraw(105); },
         QStringLiteral("draw 101, draw 102, draw 103, draw 104, ") + predictions},
        {"a correction", [&] { enterDraw(105, {"1", "2", "3", "4", "5", "6"}); }, kHistory},
        {"過去記録削除", [&] { deleteRecordsUpTo(102); },
         QStringLiteral("draw 103, draw 104, draw 105, ") + predictions},
        {"最新データ取込",
         [&] {
             importDraws(CsvLine(106, "2024/01/04", {3, 10, 17, 24, 31, 38}, 9, "A") + "\r\n" +
                         CsvLine(107, "2024/01/04", {2, 9, 16, 23, 30, 37}, 8, "B") + "\r\n");
         },
         base + QStringLiteral(", draw 106, draw 107, ") + predictions},
        {"the start's own first write", {}, kHistory},
        {"the prediction list and the exit's identity at 終了",
         [&] {
             addToList(QStringLiteral("05-06-07-08-09-10"));
             exitProgram();
         },
         base + QStringLiteral(", kept 106:1:1-6, kept 106:2:5-10, kept 106:3:10-15")},
    };
    const std::vector<std::pair<FileStep, const char*>> kinds = {{FileStep::DatabaseWrite, "page write"},
                                                                 {FileStep::JournalWrite, "journal write"},
                                                                 {FileStep::Sync, "sync"},
                                                                 {FileStep::JournalRemoval, "journal removal"}};
    // A life over the lived folder: a start, the write `w`, a kill. `watching` arms the
    // watch as the steps of the write begin.
    const auto life = [&](const Write& w, const std::function<void(DatabaseWriteWatch&)>& watching) {
        DatabaseWriteWatch watch;
        watch.only(DB_Path());
        if (!w.work)
            watching(watch);
        ASSERT_TRUE(start());
        if (w.work) {
            watching(watch);
            w.work();
        }
        killedWhileRunning();
    };
    int runs = 0;
    for (const Write& w : writes) {
        for (const auto& [kind, name] : kinds) {
            // The moments to kill at, thinned: the first, middle and last step of the kind.
            std::vector<int> moments;
            if (thinned) {
                livedFolderWithKey(key);
                int steps = 0;
                std::function<void()> counted;
                life(w, [&](DatabaseWriteWatch& watch) {
                    counted = [&, kind = kind] {
                        ++steps;
                        watch.arm(kind, 1, counted);
                    };
                    watch.arm(kind, 1, counted);
                });
                if (steps > 0)
                    moments = {1, (steps + 1) / 2, steps};
                moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
            }
            for (size_t i = 0; !thinned || i < moments.size(); ++i) {
                const int n = thinned ? moments[i] : static_cast<int>(i) + 1;
                SCOPED_TRACE(std::string(w.what) + ", before " + name + " " + std::to_string(n));
                livedFolderWithKey(key);
                const QString before = held();
                std::optional<Folder> atKill;
                life(w, [&](DatabaseWriteWatch& watch) { watch.arm(kind, n, [&] { atKill = filesNow(); }); });
                if (!atKill) {
                    EXPECT_FALSE(thinned) << "a step counted was not reached";
                    break;  // the write has fewer steps of this kind
                }
                ++runs;
                asAtTheKill(*atKill);
                ui().messages.clear();
                ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
                EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
                EXPECT_FALSE(QFile::exists(DB_Path() + QStringLiteral("-journal")));
                EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
                ASSERT_TRUE(exitProgram());
                EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
                const QString now = held();
                EXPECT_TRUE(now == before || now == w.after) << now.toStdString();
            }
        }
    }
    EXPECT_GT(runs, 0);
}

INSTANTIATE_TEST_SUITE_P(ExitHistoryRuns, EveryWriteKilled, ::testing::Values("", "Ruzi-2024"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return *info.param ? std::string("Encrypted") : std::string("Plain");
                         });

}  // namespace
}  // namespace ruzi::test
