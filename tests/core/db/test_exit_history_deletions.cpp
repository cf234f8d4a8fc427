// A draw the database deleted after it parted from a kept file, as the start's judgement
// and its box see it: two machines share a database of draws 1 to 3 (two exits, the
// second entered draw 3); each
// changes its copy and exits; the other machine's database is copied over this one's.
// Each row of the table of moments beside dbLacks (db_compare.cpp) is a row here: what the
// database lacks of this machine's backup, kept aside, and what the box says to enter
// again, followed where it asks for an order.
#include "core/db/db_compare.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_judgement.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"
#include "core/db/db_busy_wait.h"
#include "support/other_program_write.h"
#include "shell/start_notices.h"

#include <QDir>
#include <QFile>
#include <map>
#include <span>

namespace ruzi::test {
namespace {

class ExitHistoryDeletions : public DbTest {
protected:
    static void exec(const QString& path, const QString& sql)
    {
        DB_Close_All();
        sqlite3* db = DbOpenKeyed(path, QByteArray(), false);
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(DbExecAll(db, sql.toUtf8())) << sql.toStdString();
        sqlite3_close(db);
    }
    static void exitOk()
    {
        const RotationResult r = compactAndRotate();
        EXPECT_TRUE(r) << r.reason.toStdString();
    }
    using Folder = DbFiles;
    static Folder folder() { return takeDbFiles({DB_Path(), dbBakPath()}); }
    static void putBack(const Folder& f) { putDbFilesBack(f); }
    // An empty folder, then a database with the draws 1 to `last` (TNo1 the draw's
    // number) and an exit that made its backup: the history both machines share.
    void beginWithDraws(int last)
    {
        putBack({});
        QStringList rows;
        for (int d = 1; d <= last; ++d)
            rows << QStringLiteral("(%1, %1)").arg(d);
        DbConnection cn;
        createAndConnect(cn);
        EXPECT_TRUE(DB_SQL_Exec(
            cn, QStringLiteral("INSERT INTO past_data (Time_No, TNo1) VALUES ") + rows.join(QStringLiteral(", ")),
            "x"));
        cn.close();
        exitOk();
    }
    static QStringList keptFiles()
    {
        return QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files);
    }
    static QString draws()
    {
        DB_Close_All();
        sqlite3* db = DbOpenKeyed(DB_Path(), QByteArray(), false);
        QStringList out;
        {
            DbStmt st;
            if (db && st.prepare(db, "SELECT Time_No || ':' || TNo1 FROM past_data ORDER BY Time_No"))
                while (sqlite3_step(st.get()) == SQLITE_ROW)
                    out << DbColumn(st.get(), 0).toString();
        }
        sqlite3_close(db);
        return out.join(QLatin1Char(' '));
    }
};

// Draws are written here as Time_No and TNo1 alone: (3, 3) is draw 3 as both machines
// had it; (3, 33) the same draw entered again otherwise.
TEST_F(ExitHistoryDeletions, ADrawTheDatabaseDeletedSinceItPartedIsNeverListedToEnterAgain)
{
    struct Row {
        const char* moment;
        const char* there;  // on the other machine, whose database is copied over
        const char* here;   // on this machine, whose backup is judged
        std::vector<qint64> listed;     // the draws the box lists to enter again
        std::vector<qint64> differing;  // the draws it shows with both versions
        bool kept;                      // the backup kept aside (else: holds nothing more)
        bool holdsAll = false;          // offered in the database's place (it descends from it)
        // The draws the database deleted that this machine changed since: shown with this
        // machine's version, never listed.
        std::vector<qint64> deletedChanged = {};
    };
    const char* deleted3 = "DELETE FROM past_data WHERE Time_No = 3";
    const std::vector<Row> rows = {
        {"the database deleted the newest draw; this machine entered the next", deleted3,
         "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)", {4}, {}, true},
        {"削除 twice there; this machine entered the next", "DELETE FROM past_data WHERE Time_No >= 2",
         "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)", {4}, {}, true},
        {"the deleted draw is all this machine's file holds more: nothing to enter",
         "DELETE FROM past_data WHERE Time_No = 3; INSERT INTO result_data (Time_No, SEQ, TNo1) VALUES (4, 1, 9)",
         "INSERT INTO result_data (Time_No, SEQ, TNo1) VALUES (4, 1, 9)", {}, {}, false},
        {"this machine deleted the same draw and entered it otherwise: shown as deleted there, with its version",
         deleted3, "DELETE FROM past_data WHERE Time_No = 3; INSERT INTO past_data (Time_No, TNo1) VALUES (3, 33)",
         {}, {}, true, false, {3}},
        {"this machine corrected the deleted draw (当選データ更新): shown as deleted there, with its version",
         deleted3, "UPDATE past_data SET TNo1 = 33 WHERE Time_No = 3", {}, {}, true, false, {3}},
        {"this machine corrected an older draw and entered the next: the deleted draw never listed",
         "DELETE FROM past_data WHERE Time_No = 3",
         "UPDATE past_data SET TNo1 = 11 WHERE Time_No = 1; INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)", {4},
         {1}, true},
        {"this machine corrected an older draw alone: both versions of it, the deleted draw never listed", deleted3,
         "UPDATE past_data SET TNo1 = 11 WHERE Time_No = 1", {}, {1}, true},
        {"the database corrected an older draw and deleted the newest, this machine entered the next",
         "UPDATE past_data SET TNo1 = 11 WHERE Time_No = 1; DELETE FROM past_data WHERE Time_No = 3",
         "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)", {4}, {1}, true},
        // The database's rows are those of the exit before draw 3 was entered: its last exit's
        // digest equals that older exit's, which is no state after the parting.
        {"the database deleted the newest draw, this machine stored a prediction: never offered in place",
         deleted3, "INSERT INTO result_data (Time_No, SEQ, TNo1) VALUES (4, 1, 9)", {}, {}, true},
        {"the database deleted the draw and entered it otherwise: both versions",
         "DELETE FROM past_data WHERE Time_No = 3; INSERT INTO past_data (Time_No, TNo1) VALUES (3, 33)",
         "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)", {4}, {3}, true},
        // The database's rows as they were when the two parted: its exit took no identity,
        // so this machine's file descends from it, and is offered in its place.
        {"the database deleted the draw and took it again as it was (最新データ取込)",
         "DELETE FROM past_data WHERE Time_No = 3; INSERT INTO past_data (Time_No, TNo1) VALUES (3, 3)",
         "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)", {4}, {}, true, true},
        {"this machine took the next draws (最新データ取込)", deleted3,
         "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4), (5, 5)", {4, 5}, {}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.moment);
        beginWithDraws(2);
        exec(DB_Path(), "INSERT INTO past_data (Time_No, TNo1) VALUES (3, 3)");
        exitOk();
        const Folder shared = folder();
        exec(DB_Path(), QString::fromUtf8(r.there));
        exitOk();
        const QByteArray there = readFile(DB_Path());
        const QString thereDraws = draws();
        putBack(shared);
        exec(DB_Path(), QString::fromUtf8(r.here));
        exitOk();
        writeFile(DB_Path(), there);
        recoverDatabaseFiles();
        const DbStartJudgement judged = dbJudgeAtStart();
        EXPECT_EQ(draws(), thereDraws) << "the database changed";
        if (!r.kept) {
            EXPECT_TRUE(judged.kept.empty());
            EXPECT_TRUE(keptFiles().isEmpty());
            // The backup's exits come into the database's history with the draws they left.
            const std::optional<qint64> backupsLast = dbHoldings(dbBakPath()).lastExit;
            ASSERT_TRUE(backupsLast);
            sqlite3* h = DbOpenKeyed(DB_Path(), QByteArray(), false);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(dbNumber(h, "SELECT count(*) FROM exit_draws WHERE Exit_Id = ?", {*backupsLast}), 1);
            sqlite3_close(h);
            // The database took the backup's history: the next exit replaces it quietly.
            exitOk();
            recoverDatabaseFiles();
            EXPECT_TRUE(dbJudgeAtStart().kept.empty());
            EXPECT_TRUE(keptFiles().isEmpty());
            continue;
        }
        EXPECT_EQ(judged.kept.size(), 1u);
        if (judged.kept.size() != 1)
            continue;
        EXPECT_EQ(judged.kept[0].databaseLacks.draws, r.listed);
        std::vector<qint64> differing;
        for (const DbDrawVersions& d : judged.kept[0].databaseLacks.differing)
            differing.push_back(d.draw);
        EXPECT_EQ(differing, r.differing);
        std::vector<qint64> deletedChanged;
        for (const auto& [draw, row] : judged.kept[0].databaseLacks.deletedChanged)
            deletedChanged.push_back(draw);
        EXPECT_EQ(deletedChanged, r.deletedChanged);
        EXPECT_EQ(judged.kept[0].holdsAll, r.holdsAll);
    }
}

// Both machines typed draw 3, each in an exit of its own (two identities, the same draws,
// the same rows where nothing else differs): the exits after the newest both hold by
// identity that left the same rows or the same draws are where the two parted, and draw 3
// was in both there. The other machine deleted it (its rows again those of the exit both
// started from) and its database was copied over this one's: the deletion is the user's,
// never listed, never asked for first, and this machine's file is never offered in the
// database's place while it holds the draw; offered where the database changed nothing
// since.
TEST_F(ExitHistoryDeletions, ADrawBothMachinesTypedIsHeldByBothWhereTheirExitsLeftTheSameDraws)
{
    struct Row {
        const char* moment;
        const char* typedThere;  // the other machine's exit of draw 3
        const char* there;       // then, on the other machine
        const char* here;        // on this machine after its own exit of draw 3
        std::vector<qint64> listed;
        std::vector<qint64> differing;
        std::vector<qint64> deleted;  // the draws the database deleted since the two parted
        bool holdsAll;
        const char* boxEnds = "";
    };
    const char* const typed3 = "INSERT INTO past_data (Time_No, TNo1) VALUES (3, 3)";
    const char* const deleted3 = "DELETE FROM past_data WHERE Time_No = 3";
    const char* const prediction4 = "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                                    "VALUES (4, 1, 7, 8, 9, 10, 11, 12)";
    const std::vector<Row> rows = {
        {"the same exits' digest; the database deleted draw 3, this machine stored a prediction of 4", typed3,
         deleted3, prediction4, {}, {}, {3}, false,
         "\n別名で残したファイルには今のデータベースで行った削除などの変更が入っていないため、ファイルは置き換えずに、"
         "そのまま残して下さい！\n別名で残したファイルで第3回の当選数字を待っている第4回の予想数字（今は入力できません）："
         "\n07-08-09-10-11-12\n予想数字はいちばん新しい当選数字の次の回に保存されるため、第4回の予想数字は、今の"
         "データベースで削除した第3回の当選数字をもう一度入力するまで入力できません。それまでは別名で残したファイルに"
         "残ります！"},
        {"the same exits' digest; the database deleted draw 3, this machine corrected draw 1", typed3, deleted3,
         "UPDATE past_data SET TNo1 = 11 WHERE Time_No = 1", {}, {1}, {3}, false},
        {"the same exits' digest; the database deleted draw 3, this machine entered draw 4", typed3, deleted3,
         "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)", {4}, {}, {3}, false},
        {"the same draws, the other's exit with a prediction too; the database deleted draw 3",
         "INSERT INTO past_data (Time_No, TNo1) VALUES (3, 3); INSERT INTO result_data (Time_No, SEQ, TNo1) "
         "VALUES (4, 1, 8)",
         deleted3, prediction4, {}, {}, {3}, false},
        {"the same exits' digest; the database changed nothing since: offered in its place", typed3, "SELECT 1",
         prediction4, {}, {}, {}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.moment);
        beginWithDraws(2);
        const Folder shared = folder();
        exec(DB_Path(), QString::fromUtf8(typed3));
        exitOk();
        const Folder here = folder();
        putBack(shared);
        exec(DB_Path(), QString::fromUtf8(r.typedThere));
        exitOk();
        exec(DB_Path(), QString::fromUtf8(r.there));
        exitOk();
        const QByteArray there = readFile(DB_Path());
        const QString thereDraws = draws();
        putBack(here);
        exec(DB_Path(), QString::fromUtf8(r.here));
        exitOk();
        writeFile(DB_Path(), there);
        recoverDatabaseFiles();
        const DbStartJudgement judged = dbJudgeAtStart();
        EXPECT_EQ(draws(), thereDraws) << "the database changed";
        ASSERT_EQ(judged.kept.size(), 1u);
        const DbLacks& lacks = judged.kept[0].databaseLacks;
        EXPECT_EQ(lacks.draws, r.listed);
        std::vector<qint64> differing;
        for (const DbDrawVersions& d : lacks.differing)
            differing.push_back(d.draw);
        EXPECT_EQ(differing, r.differing);
        EXPECT_EQ(lacks.deleted, r.deleted);
        EXPECT_EQ(judged.kept[0].holdsAll, r.holdsAll);
        if (*r.boxEnds) {
            const std::vector<StartNotice> box = judgementNotices(judged.kept);
            ASSERT_EQ(box.size(), 1u);
            EXPECT_TRUE(box[0].text.endsWith(QString::fromUtf8(r.boxEnds))) << box[0].text.toStdString();
        }
    }
}

// Both machines typed draw 3, each its own way (set ball B here, E there) or alike beside
// draw 4 here, each in an exit of its own: no two exits after the newest both hold by
// identity left the same rows or draws, and the two parted there. The other machine deleted
// its draw 3 (its rows again those of that shared exit) and its database was copied over
// this one's: the deletion is seen as one, never listed to enter again nor asked for first;
// this machine's version is shown as that of a deleted draw it holds otherwise, and its file
// is never offered in the database's place. Its exit kept, the next start is quiet and the
// deletion stays.
TEST_F(ExitHistoryDeletions, ADrawTypedOnBothMachinesThatTheOtherDeletedIsADeletion)
{
    struct Row {
        const char* moment;
        const char* typedHere;  // this machine's exit of draw 3
        const char* here;       // then, on this machine
        std::vector<qint64> listed;
        std::vector<qint64> deletedChanged;
        const char* boxEnds;
    };
    const char* const typedB = "INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall) "
                               "VALUES (3, '2026-09-10', 3, 4, 5, 6, 7, 8, 9, 'B')";
    const char* const typedE = "INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall) "
                               "VALUES (3, '2026-09-10', 3, 4, 5, 6, 7, 8, 9, 'E')";
    const QString keptB = QStringLiteral(
        "\n今のデータベースで削除した次の当選数字は、別名で残したファイルには削除したものと違う内容で入っています（削除した"
        "ままでよいか確かめて、残す場合は別名で残したファイルの内容でもう一度入力して下さい！）：\n第3回：2026/09/10　03 04 05 06 07 08　"
        "ボーナス09　セット球B（別名で残したファイル）");
    const QString head = QStringLiteral(
        "\n別名で残したファイルには今のデータベースで行った削除などの変更が入っていないため、ファイルは置き換えずに、");
    const std::vector<Row> rows = {
        {"typed otherwise, nothing else here", typedB, "SELECT 1", {}, {3},
         "次の当選数字を確かめて下さい！"},
        {"typed otherwise, then a prediction of 4 here", typedB,
         "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES (4, 1, 7, 8, 9, 10, 11, 12)",
         {}, {3},
         "そのまま残して下さい！\n別名で残したファイルで第3回の当選数字を待っている第4回の予想数字（今は入力できません）："
         "\n07-08-09-10-11-12\n予想数字はいちばん新しい当選数字の次の回に保存されるため、第4回の予想数字は、今の"
         "データベースで削除した第3回の当選数字をもう一度入力するまで入力できません。それまでは別名で残したファイルに"
         "残ります！"},
        {"typed alike, beside draw 4 in the same exit here",
         "INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall) "
         "VALUES (3, '2026-09-10', 3, 4, 5, 6, 7, 8, 9, 'E'), (4, '2026-09-14', 4, 5, 6, 7, 8, 9, 10, 'F')",
         "SELECT 1", {4}, {},
         "次のものを今のデータベースに入力し直して下さい！\n当選数字：第4回"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.moment);
        beginWithDraws(2);
        const Folder shared = folder();
        exec(DB_Path(), QString::fromUtf8(r.typedHere));
        exitOk();
        exec(DB_Path(), QString::fromUtf8(r.here));
        exitOk();
        const Folder here = folder();
        putBack(shared);
        exec(DB_Path(), QString::fromUtf8(typedE));
        exitOk();
        exec(DB_Path(), "DELETE FROM past_data WHERE Time_No = 3");
        exitOk();
        const QByteArray there = readFile(DB_Path());
        const QString thereDraws = draws();
        putBack(here);
        writeFile(DB_Path(), there);
        recoverDatabaseFiles();
        const DbStartJudgement judged = dbJudgeAtStart();
        EXPECT_EQ(draws(), thereDraws) << "the database changed";
        ASSERT_EQ(judged.kept.size(), 1u);
        const DbLacks& lacks = judged.kept[0].databaseLacks;
        EXPECT_EQ(lacks.draws, r.listed);
        EXPECT_EQ(lacks.deleted, (std::vector<qint64>{3}));
        std::vector<qint64> deletedChanged;
        for (const auto& [draw, row] : lacks.deletedChanged)
            deletedChanged.push_back(draw);
        EXPECT_EQ(deletedChanged, r.deletedChanged);
        EXPECT_FALSE(judged.kept[0].holdsAll) << "offered in the database's place";
        const std::vector<StartNotice> box = judgementNotices(judged.kept);
        ASSERT_EQ(box.size(), 1u);
        const QString ends = head + QString::fromUtf8(r.boxEnds) + (r.deletedChanged.empty() ? QString() : keptB);
        EXPECT_TRUE(box[0].text.endsWith(ends)) << box[0].text.toStdString();
        EXPECT_FALSE(box[0].text.contains(QStringLiteral("第3回の当選数字を入力してから")));
        EXPECT_FALSE(box[0].text.contains(QStringLiteral("当選数字：第3回")));
        // The box followed (its list entered, nothing else): the deletion stays, and the
        // next start is quiet.
        if (!r.listed.empty())
            exec(DB_Path(), "INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall) "
                            "VALUES (4, '2026-09-14', 4, 5, 6, 7, 8, 9, 10, 'F')");
        const QString followed = draws();
        exitOk();
        recoverDatabaseFiles();
        EXPECT_TRUE(dbJudgeAtStart().kept.empty());
        EXPECT_EQ(draws(), followed);
        EXPECT_FALSE(draws().contains(QStringLiteral("3:3")));
        EXPECT_EQ(keptFiles().size(), 1);
    }
}

// Files whose exits carry no draws (left by the version before, or their table emptied)
// are listed as before: the deleted draw among what to enter again.
TEST_F(ExitHistoryDeletions, FilesWhoseExitsCarryNoDrawsListTheDeletedDrawAsBefore)
{
    for (const char* without : {"DROP TABLE exit_draws; PRAGMA user_version = 6", "DELETE FROM exit_draws"}) {
        SCOPED_TRACE(without);
        beginWithDraws(3);
        const Folder shared = folder();
        exec(DB_Path(), "DELETE FROM past_data WHERE Time_No = 3");
        exitOk();
        const QByteArray there = readFile(DB_Path());
        putBack(shared);
        exec(DB_Path(), "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)");
        exitOk();
        writeFile(DB_Path(), there);
        for (const QString& path : {DB_Path(), dbBakPath()})
            exec(path, QString::fromUtf8(without));
        recoverDatabaseFiles();
        const DbStartJudgement judged = dbJudgeAtStart();
        ASSERT_EQ(judged.kept.size(), 1u);
        EXPECT_EQ(judged.kept[0].databaseLacks.draws, (std::vector<qint64>{3, 4}));
    }
}

// Two machines that share exits written by the version before (their draws unrecorded:
// a file of schema step 7 with one digest of every draw, or of step 6 without it). The
// first start of this version on each machine, or a look before anything changed, records
// the draws of the last exit while the rows are still its own; then the other machine
// deletes draw 3 (or this machine corrects draw 1 too): draw 3 is never listed.
TEST_F(ExitHistoryDeletions, SharedExitsOfTheVersionBeforeAreRecordedAtTheFirstStartOrLookOfThisVersion)
{
    struct Row {
        const char* version;
        const char* strip;
    };
    const Row versions[] = {
        {"step 7", "DROP TABLE exit_draw_sets; PRAGMA user_version = 7"},
        {"step 6", "DROP TABLE exit_draw_sets; DROP TABLE exit_draws; PRAGMA user_version = 6"},
    };
    for (const Row& v : versions) {
        for (const bool look : {false, true}) {
            for (const bool corrected : {false, true}) {
                SCOPED_TRACE(std::string(v.version) + (look ? ", recorded by a look" : ", recorded by a start") +
                             (corrected ? ", draw 1 corrected here" : ""));
                beginWithDraws(3);
                for (const QString& path : {DB_Path(), dbBakPath()})
                    exec(path, QString::fromUtf8(v.strip));
                const Folder shared = folder();
                // The first run of this version on a machine: a start (the schema's steps
                // and the judgement), or a look's exit.
                const auto firstRun = [&] {
                    EXPECT_TRUE(upgradeDbSchema());
                    if (look)
                        exitOk();
                    else
                        EXPECT_TRUE(dbJudgeAtStart().kept.empty());
                    DB_Close_All();
                };
                firstRun();
                exec(DB_Path(), "DELETE FROM past_data WHERE Time_No = 3");
                exitOk();
                const QByteArray there = readFile(DB_Path());
                putBack(shared);
                firstRun();
                exec(DB_Path(), corrected ? "UPDATE past_data SET TNo1 = 11 WHERE Time_No = 1; "
                                            "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)"
                                          : "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)");
                exitOk();
                writeFile(DB_Path(), there);
                recoverDatabaseFiles();
                const DbStartJudgement judged = dbJudgeAtStart();
                ASSERT_EQ(judged.kept.size(), 1u);
                EXPECT_EQ(judged.kept[0].databaseLacks.draws, (std::vector<qint64>{4}));
                EXPECT_EQ(judged.kept[0].databaseLacks.differing.size(), corrected ? 1u : 0u);
            }
        }
    }
}

// A file of the version before whose draws changed after its last exit (a run cut off
// before its exit): the first start of this version records nothing for that exit, whose
// draws the rows no longer show.
TEST_F(ExitHistoryDeletions, AnEarlierVersionsExitWhoseRowsChangedSinceIsNotRecorded)
{
    for (const char* strip : {"DROP TABLE exit_draw_sets; PRAGMA user_version = 7",
                              "DROP TABLE exit_draw_sets; DROP TABLE exit_draws; PRAGMA user_version = 6"}) {
        SCOPED_TRACE(strip);
        beginWithDraws(2);
        exec(DB_Path(), QString::fromUtf8(strip) + "; UPDATE past_data SET TNo1 = 22 WHERE Time_No = 2");
        EXPECT_TRUE(upgradeDbSchema());
        EXPECT_TRUE(dbJudgeAtStart().kept.empty());
        DB_Close_All();
        sqlite3* db = DbOpenKeyed(DB_Path(), QByteArray(), false);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(dbNumber(db, "SELECT count(*) FROM exit_draw_sets"), 0);
        sqlite3_close(db);
    }
}

// A backup that holds nothing more gives the database its history with the draws of
// each of its exits, draw by draw: this machine deleted draw 1 (a set of draws no exit of
// the other machine left), the other entered draw 4, and its database was copied over
// this one's.
TEST_F(ExitHistoryDeletions, AHistoryTakenOverBringsTheDrawsOfItsExitsDrawByDraw)
{
    {
        DbConnection cn;
        createAndConnect(cn);
        ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No, TNo1) VALUES (1, 1), (2, 2), (3, 3)", "x"));
        cn.close();
    }
    exitOk();
    const Folder shared = folder();
    exec(DB_Path(), "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)");
    exitOk();
    const QByteArray there = readFile(DB_Path());
    putBack(shared);
    exec(DB_Path(), "DELETE FROM past_data WHERE Time_No = 1");
    exitOk();
    const std::optional<qint64> backupsLast = dbHoldings(dbBakPath()).lastExit;
    ASSERT_TRUE(backupsLast);
    writeFile(DB_Path(), there);
    recoverDatabaseFiles();
    EXPECT_TRUE(dbJudgeAtStart().kept.empty());
    DB_Close_All();
    sqlite3* db = DbOpenKeyed(DB_Path(), QByteArray(), false);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(dbNumber(db, "SELECT count(*) FROM exit_draws d JOIN exit_draw_sets s USING (Draws_Digest) "
                           "WHERE d.Exit_Id = ?",
                       {*backupsLast}),
              1);
    sqlite3_close(db);
}

// This machine corrected draw 3, which the other machine deleted: the box says that the
// database deleted it and shows this machine's version, never listing it to enter again.
TEST_F(ExitHistoryDeletions, ADeletedDrawThisMachineCorrectedIsShownWithItsVersion)
{
    {
        DbConnection cn;
        createAndConnect(cn);
        ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, "
                                    "SetBall) VALUES (1, '2026-09-03', 1, 2, 3, 4, 5, 6, 7, 'A'), "
                                    "(2, '2026-09-07', 2, 3, 4, 5, 6, 7, 8, 'B')",
                                "x"));
        cn.close();
    }
    exitOk();
    const Folder shared = folder();
    exec(DB_Path(), "DELETE FROM past_data WHERE Time_No = 2");
    exitOk();
    const QByteArray there = readFile(DB_Path());
    putBack(shared);
    exec(DB_Path(), "UPDATE past_data SET TNo6 = 43 WHERE Time_No = 2");
    exitOk();
    writeFile(DB_Path(), there);
    recoverDatabaseFiles();
    const DbStartJudgement judged = dbJudgeAtStart();
    ASSERT_EQ(judged.kept.size(), 1u);
    EXPECT_TRUE(judged.kept[0].databaseLacks.draws.empty());
    const std::vector<StartNotice> box = judgementNotices(judged.kept);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_TRUE(box[0].text.endsWith(
        QStringLiteral("\n別名で残したファイルには今のデータベースで行った削除などの変更が入っていないため、ファイルは置き換え"
                       "ずに、次の当選数字を確かめて下さい！\n今のデータベースで削除した次の当選数字は、別名で残したファイル"
                       "には削除したものと違う内容で入っています（削除したままでよいか確かめて、残す場合は別名で残したファイル"
                       "の内容でもう一度入力して下さい！）：\n第2回：2026/09/07　02 03 04 05 06 43　ボーナス08　セット球B（別名で残したファイル）")))
        << box[0].text.toStdString();
}

// The other machine deleted its newest draw 3 (or draws 3 and 2); this machine stored a
// prediction of draw 4. The draw before it is the user's deletion: the box lists the
// prediction apart, as waiting in the kept file for draw 3, never under the heading that
// asks to enter now; it says that draw 3 was deleted in the database and that the
// prediction stays in the kept file until draw 3 is entered again, and asks for no
// deleted draw.
TEST_F(ExitHistoryDeletions, APredictionOfTheDrawAfterADeletedDrawWaitsInTheKeptFile)
{
    for (const char* deletion : {"DELETE FROM past_data WHERE Time_No = 3",
                                 "DELETE FROM past_data WHERE Time_No = 3; DELETE FROM past_data WHERE Time_No = 2"}) {
        SCOPED_TRACE(deletion);
        beginWithDraws(3);
        const Folder shared = folder();
        exec(DB_Path(), QString::fromUtf8(deletion));
        exitOk();
        const QByteArray there = readFile(DB_Path());
        putBack(shared);
        exec(DB_Path(), "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                        "VALUES (4, 1, 7, 8, 9, 10, 11, 12)");
        exitOk();
        writeFile(DB_Path(), there);
        recoverDatabaseFiles();
        const DbStartJudgement judged = dbJudgeAtStart();
        ASSERT_EQ(judged.kept.size(), 1u);
        const std::vector<StartNotice> box = judgementNotices(judged.kept);
        ASSERT_EQ(box.size(), 1u);
        EXPECT_TRUE(box[0].text.endsWith(
            QStringLiteral("\n別名で残したファイルには今のデータベースで行った削除などの変更が入っていないため、ファイルは置き"
                           "換えずに、そのまま残して下さい！\n別名で残したファイルで第3回の当選数字を待っている第4回の予想数字"
                           "（今は入力できません）：\n07-08-09-10-11-12\n予想数字はいちばん新しい当選数字の次の回に保存されるため、第4回の"
                           "予想数字は、今のデータベースで削除した第3回の当選数字をもう一度入力するまで入力できません。それ"
                           "までは別名で残したファイルに残ります！")))
            << box[0].text.toStdString();
        EXPECT_FALSE(box[0].text.contains(QStringLiteral("第3回の当選数字を入力してから")));
    }
}

// A change the other machine stored in a run that did not end with 終了 (the program
// killed, or its database copied while it ran) is part of its database's history all the
// same: its rows are no longer those of its last exit, a state of its own that no kept
// file holds, so this machine's backup is never offered in its place, and the box names
// the deletion as it does after the other machine's exit. Each row ends the other run both
// ways; the box after the kill is the box after the exit, word for word.
TEST_F(ExitHistoryDeletions, AChangeStoredInARunThatDidNotEndWithItsExitIsPartOfTheHistory)
{
    struct Row {
        const char* moment;
        bool typedOnBoth;   // both machines typed draw 3 alike, each in an exit of its own
        const char* there;  // the other machine's change in the run that is killed or exits
        const char* here;   // this machine's change, then its exit
        const char* named;  // what the box says of the other machine's change
    };
    const char* const typed3 = "INSERT INTO past_data (Time_No, TNo1) VALUES (3, 3)";
    const std::vector<Row> rows = {
        {"draw 3 typed on both, deleted there (削除); a prediction of 4 here", true,
         "DELETE FROM past_data WHERE Time_No = 3",
         "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES (4, 1, 7, 8, 9, 10, 11, 12)",
         "今のデータベースで削除した第3回"},
        {"past records deleted there (過去記録削除); a prediction of the coming draw here", false,
         "DELETE FROM result_data WHERE Time_No <= 2",
         "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES (3, 3, 7, 8, 9, 10, 11, 12)",
         "抽選済みの回の予想数字（第2回の1件）"},
        {"a combination removed from the list there (削除 in the list); one added here", false,
         "DELETE FROM result_data WHERE Time_No = 3 AND SEQ = 2",
         "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES (3, 3, 7, 8, 9, 10, 11, 12)",
         "02-03-04-05-06-07"},
    };
    for (const Row& r : rows) {
        std::map<bool, QString> boxes;  // by whether the other run was killed
        for (const bool killed : {false, true}) {
            SCOPED_TRACE(std::string(r.moment) + (killed ? ", killed before its exit" : ", its exit made"));
            beginWithDraws(2);
            exec(DB_Path(), "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES "
                            "(2, 1, 1, 2, 3, 4, 5, 6), (3, 1, 1, 2, 3, 4, 5, 6), (3, 2, 2, 3, 4, 5, 6, 7)");
            exitOk();
            const Folder shared = folder();
            if (r.typedOnBoth) {
                exec(DB_Path(), QString::fromUtf8(typed3));
                exitOk();
            }
            exec(DB_Path(), QString::fromUtf8(r.here));
            exitOk();
            const Folder here = folder();
            putBack(shared);
            if (r.typedOnBoth) {
                exec(DB_Path(), QString::fromUtf8(typed3));
                exitOk();
            }
            exec(DB_Path(), QString::fromUtf8(r.there));
            if (!killed)
                exitOk();
            const QByteArray there = readFile(DB_Path());
            const QString thereDraws = draws();
            putBack(here);
            writeFile(DB_Path(), there);
            recoverDatabaseFiles();
            const DbStartJudgement judged = dbJudgeAtStart();
            EXPECT_EQ(draws(), thereDraws) << "the database changed";
            ASSERT_EQ(judged.kept.size(), 1u);
            EXPECT_FALSE(judged.kept[0].holdsAll) << "offered in the database's place";
            EXPECT_TRUE(judged.kept[0].lacksHistory);
            const std::vector<StartNotice> box = judgementNotices(judged.kept);
            ASSERT_EQ(box.size(), 1u);
            EXPECT_FALSE(box[0].text.contains(QStringLiteral("元に戻すには"))) << box[0].text.toStdString();
            EXPECT_TRUE(box[0].text.contains(QString::fromUtf8(r.named))) << box[0].text.toStdString();
            boxes[killed] = QString(box[0].text).replace(judged.kept[0].keptAs, QStringLiteral("<kept>"));
        }
        EXPECT_EQ(boxes[true].toStdString(), boxes[false].toStdString()) << r.moment;
    }
}

// The rule that keeps a kept file out of the database's place where it would make another
// kept file's waiting prediction a past draw's (dbKeptForOthers), held in the files
// themselves: the other machine deleted draw 3 while this one stored a prediction of 4,
// which waits in the kept file of that start; then draws 3 and 4 were entered and the
// older database written back, the newer file in the backup's place before a start or
// while the program ran. The newer file holds all of the database and descends from it,
// but バックアップ保護, at the start and at the exit, never gives the two steps that put
// it in place: it names the waiting file and why the newer one stays where it is.
TEST_F(ExitHistoryDeletions, AKeptFileThatWouldMakeAnotherFilesWaitingPredictionPastIsNeverAdvisedInPlace)
{
    const QString why = QStringLiteral("別名で残したファイルには今のデータベースにあるものもすべて入っていますが、ほかのファイ"
                                       "ルの予想数字を入力し直せるように、ファイルは置き換えずに、");
    for (const bool atExit : {false, true}) {
        SCOPED_TRACE(atExit ? "at the exit" : "at the start");
        beginWithDraws(3);
        const Folder shared = folder();
        exec(DB_Path(), "DELETE FROM past_data WHERE Time_No = 3");
        exitOk();
        const QByteArray there = readFile(DB_Path());
        putBack(shared);
        exec(DB_Path(), "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                        "VALUES (4, 1, 7, 8, 9, 10, 11, 12)");
        exitOk();
        writeFile(DB_Path(), there);
        recoverDatabaseFiles();
        const DbStartJudgement first = dbJudgeAtStart();
        ASSERT_EQ(first.kept.size(), 1u);
        const QString waiting = first.kept[0].keptAs;
        DB_Close_All();
        const QByteArray older = readFile(DB_Path());
        const QByteArray olderBackup = readFile(dbBakPath());
        exec(DB_Path(), "INSERT INTO past_data (Time_No, TNo1) VALUES (3, 33), (4, 4)");
        exitOk();
        const QByteArray newer = readFile(DB_Path());
        writeFile(DB_Path(), older);
        QString box;
        QString newerKept;
        if (atExit) {
            writeFile(dbBakPath(), olderBackup);
            recoverDatabaseFiles();
            EXPECT_TRUE(dbJudgeAtStart().kept.empty());
            writeFile(dbBakPath(), newer);
            const RotationResult r = compactAndRotate();
            EXPECT_TRUE(r.backupHoldsAll);
            newerKept = r.backupKeptAside;
            for (const StartNotice& n : rotationNotices(r))
                if (n.title == QStringLiteral("バックアップ保護"))
                    box = n.text;
        } else {
            writeFile(dbBakPath(), newer);
            recoverDatabaseFiles();
            const DbStartJudgement judged = dbJudgeAtStart();
            ASSERT_EQ(judged.kept.size(), 1u);
            EXPECT_TRUE(judged.kept[0].holdsAll);
            newerKept = judged.kept[0].keptAs;
            const std::vector<StartNotice> boxes = judgementNotices(judged.kept);
            ASSERT_EQ(boxes.size(), 1u);
            box = boxes[0].text;
        }
        ASSERT_FALSE(newerKept.isEmpty());
        // The rule itself: the newer file would cost the waiting file its prediction.
        DB_Close_All();
        DbKeptFile w;
        w.path = waiting;
        w.databaseLacks = dbLacks(waiting, DB_Path());
        EXPECT_EQ(w.databaseLacks.coming.size(), 1u);
        EXPECT_TRUE(dbKeptForOthers(newerKept, std::span<const DbKeptFile>(&w, 1)));
        // A comparison that cannot be read (another program keeps everyone out of the newer
        // file) is no finding either way; once it can, the rule holds again.
        {
            OtherProgramWrite other;
            ASSERT_TRUE(other.begin(newerKept, QByteArray(), "BEGIN EXCLUSIVE"));
            SetDbBusyTimeoutForTest(50);  // the hold outlasts any wait
            dbBusyNextAction();
            EXPECT_EQ(dbKeptForOthers(newerKept, std::span<const DbKeptFile>(&w, 1)), std::nullopt);
            SetDbBusyTimeoutForTest(0);
            EXPECT_TRUE(other.commit());
        }
        dbBusyNextAction();
        EXPECT_EQ(dbKeptForOthers(newerKept, std::span<const DbKeptFile>(&w, 1)), std::optional<bool>(true));
        // And the box that follows from it.
        EXPECT_FALSE(box.contains(QStringLiteral("元に戻すには"))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("Ruzi_Tessen.mdb という名前でコピーする"))) << box.toStdString();
        EXPECT_TRUE(box.contains(why)) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("\n前に別名で残した次のファイルには、今のデータベースに無い当選数字か予想数字"
                                                "があります：\n") +
                                 waiting))
            << box.toStdString();
    }
}

}  // namespace
}  // namespace ruzi::test
