// The draws each exit left, kept as what changed since the set before (exit_draw_sets, see
// the table of moments in db_exit_draws.cpp): every row of that table through real files,
// each set read back as the draws its exit left, and what ten ordinary runs add to the
// compacted database.
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_history.h"
#include "core/db/db_judgement.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"
#include "platform/ini_file.h"
#include "shell/draw_entry.h"
#include "shell/draw_store.h"
#include "support/history_fixture.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <map>

namespace ruzi::test {
namespace {

using Draws = std::map<qint64, QByteArray>;

class ExitDrawSets : public DbTest {
protected:
    static sqlite3* open(const QByteArray& key = QByteArray())
    {
        DB_Close_All();
        return DbOpenKeyed(DB_Path(), key, false);
    }
    // An exit of the open database `db` as the exit writes it into its compacted copy
    // (dbInsertExit): a new identity with the digest and the draws of the rows as they
    // are. Gives the digest of its draws.
    static QByteArray exitOf(sqlite3* db)
    {
        DbCompactExit exit;
        exit.id = static_cast<qint64>(QRandomGenerator::global()->generate64() >> 1) | 1;
        exit.digest = dbRowsDigest(db).value_or(QByteArray());
        exit.newestDraw = std::max<qint64>(0, dbNumber(db, "SELECT coalesce(max(Time_No), 0) FROM past_data"));
        exit.drawsDigest = dbDrawsDigest(db, "main", exit.newestDraw).value_or(QByteArray());
        exit.drawSet = dbDrawSet(db, "main").value_or(QByteArray());
        EXPECT_TRUE(DbExecAll(db, "BEGIN") && dbInsertExit(db, "main", exit) && DbExecAll(db, "COMMIT"))
            << DbLastError(db).message.toStdString();
        return exit.drawsDigest;
    }
    static Draws drawsNow(sqlite3* db) { return dbDrawsOfSet(dbDrawSet(db, "main").value_or("x")).value_or(Draws()); }
    static QByteArray stored(sqlite3* db, const QByteArray& digest)
    {
        DbStmt st;
        if (!st.prepare(db, "SELECT Draws FROM exit_draw_sets WHERE Draws_Digest = ?") ||
            sqlite3_bind_blob(st.get(), 1, digest.constData(), static_cast<int>(digest.size()), SQLITE_TRANSIENT) !=
                SQLITE_OK ||
            sqlite3_step(st.get()) != SQLITE_ROW)
            return QByteArray();
        return DbColumn(st.get(), 0).toByteArray();
    }
    static qint64 setBytes(sqlite3* db)
    {
        return dbNumber(db, "SELECT coalesce(sum(length(Draws)), 0) FROM exit_draw_sets");
    }
    // A set kept whole, as the version before kept every set.
    static QByteArray whole(const Draws& draws)
    {
        QByteArray out;
        for (const auto& [number, digest] : draws) {
            char n[4];
            qToLittleEndian<qint32>(static_cast<qint32>(number), n);
            out.append(n, 4);
            out.append(digest);
        }
        return out;
    }
    // Every set of the open database `db` rewritten whole, as the version before left it.
    static void keepWhole(sqlite3* db)
    {
        std::vector<std::pair<QByteArray, Draws>> sets;
        {
            DbStmt st;
            ASSERT_TRUE(st.prepare(db, "SELECT Draws_Digest FROM exit_draw_sets"));
            while (sqlite3_step(st.get()) == SQLITE_ROW) {
                const QByteArray digest = DbColumn(st.get(), 0).toByteArray();
                const auto draws = dbDrawsOfStoredSet(db, "main", digest);
                ASSERT_TRUE(draws);
                sets.emplace_back(digest, *draws);
            }
        }
        for (const auto& [digest, draws] : sets)
            ASSERT_TRUE(DbExecBound(db, "UPDATE exit_draw_sets SET Draws = ? WHERE Draws_Digest = ?",
                                    {whole(draws), digest}));
    }
    // 登録 in 当選データ更新, through the program's own connection.
    static void enter(const DrawRecord& r)
    {
        DrawValues d;
        d.timeNo = r.timeNo;
        d.ymd = r.ymd;
        d.no = r.no;
        d.bonus = r.bonus;
        d.setBall = r.setBall;
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(Draw_Entry_Store(cn, d, false));
        cn.close();
        DB_Close_All();
    }
};

// Each row of the table of moments: what the exit keeps, and every set read back as the
// draws its exit left, as a later start reads it; a chained set is never read as a set
// by a program that knows only whole sets.
TEST_F(ExitDrawSets, EachSetIsKeptAsItsChangesAndReadsAsTheDrawsItsExitLeft)
{
    {
        DbConnection cn;
        createAndConnect(cn);
        cn.close();
    }
    ASSERT_TRUE(LoadDraws(GenerateHistory(40)));
    sqlite3* db = open();
    ASSERT_NE(db, nullptr);
    struct Row {
        const char* moment;
        const char* change;
        qint64 bytes;  // what the exit adds to the sets: -1 the whole set, 0 nothing
    };
    const qint64 link = 2 + 1 + 32 + 4;  // a chained set without its draws
    const std::vector<Row> rows = {
        {"the first exit", "", -1},
        {"draw 41 entered", "INSERT INTO past_data (Time_No, TNo1) VALUES (41, 4)", link + 12},
        {"draw 10 corrected", "UPDATE past_data SET TNoB = 44 WHERE Time_No = 10", link + 12},
        {"draw 41 deleted", "DELETE FROM past_data WHERE Time_No = 41", link + 4},
        {"past records up to 20 deleted", "DELETE FROM past_data WHERE Time_No <= 20", link + 20 * 4},
        {"draw 30 deleted and 42 entered", "DELETE FROM past_data WHERE Time_No = 30; "
                                           "INSERT INTO past_data (Time_No) VALUES (42)", link + 4 + 12},
        {"draw 43 entered", "INSERT INTO past_data (Time_No) VALUES (43)", link + 12},
        {"draw 43 deleted: the set of the exit before", "DELETE FROM past_data WHERE Time_No = 43", 0},
        {"every draw corrected", "UPDATE past_data SET YMD = date(YMD, '+1 day')", -1},
        {"a look", "", 0},
    };
    std::map<QByteArray, Draws> left;  // the draws each exit left, by the digest of its draws
    for (const Row& r : rows) {
        SCOPED_TRACE(r.moment);
        ASSERT_TRUE(DbExecAll(db, r.change));
        const qint64 before = setBytes(db);
        const Draws now = drawsNow(db);
        const QByteArray digest = exitOf(db);
        left[digest] = now;
        const QByteArray kept = stored(db, digest);
        if (r.bytes < 0) {
            EXPECT_EQ(kept, whole(now));
        } else if (r.bytes > 0) {
            EXPECT_EQ(kept.size(), r.bytes);
            EXPECT_FALSE(dbDrawsOfSet(kept));
        }
        EXPECT_EQ(setBytes(db) - before, r.bytes < 0 ? whole(now).size() : r.bytes);
        for (const auto& [d, draws] : left)
            EXPECT_EQ(dbDrawsOfStoredSet(db, "main", d), std::optional<Draws>(draws));
    }
    sqlite3_close(db);
}

// A chain of changes ends after 256 of them: the next set is kept whole, and every set
// along the way still reads as its exit left it.
TEST_F(ExitDrawSets, TheChainOfChangesIsKeptWholeAgainAfterItsLongestRun)
{
    {
        DbConnection cn;
        createAndConnect(cn);
        cn.close();
    }
    ASSERT_TRUE(LoadDraws(GenerateHistory(30)));
    sqlite3* db = open();
    ASSERT_NE(db, nullptr);
    std::map<QByteArray, Draws> left;
    for (int i = 0; i <= 260; ++i) {
        ASSERT_TRUE(DbExecAll(db, QByteArray("UPDATE past_data SET YMD = date('2000-01-01', '+") +
                                      QByteArray::number(i) + " days') WHERE Time_No = 1"));
        left[exitOf(db)] = drawsNow(db);
    }
    const qint64 whole = 30 * 12;
    EXPECT_EQ(dbNumber(db, "SELECT count(*) FROM exit_draw_sets WHERE length(Draws) = ?", {whole}), 2);
    EXPECT_EQ(dbNumber(db, "SELECT count(*) FROM exit_draw_sets WHERE length(Draws) % 2 = 1"), 259);
    for (const auto& [d, draws] : left)
        ASSERT_EQ(dbDrawsOfStoredSet(db, "main", d), std::optional<Draws>(draws));
    sqlite3_close(db);
}

// Ten runs, each entering the next draw and ending with 終了: the compacted database grows
// by the ten draws' rows and the exits' own records, not by a set of every draw at each
// exit. Plain and encrypted.
TEST_F(ExitDrawSets, TenRunsEachEnteringTheNextDrawGrowTheDatabaseByWhatTheyChanged)
{
    const std::vector<DrawRecord> history = PublicHistory();
    ASSERT_EQ(history.size(), 2137u);
    for (const char* key : {"", "a key"}) {
        SCOPED_TRACE(key);
        DB_Close_All();
        for (const QString& path : {DB_Path(), dbBakPath(), dbNewPath()})
            QFile::remove(path);
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromUtf8(key));
        ASSERT_TRUE(LoadDraws(std::vector<DrawRecord>(history.begin(), history.end() - 10)));
        recoverDatabaseFiles();
        dbJudgeAtStart();
        ASSERT_TRUE(compactAndRotate());
        const qint64 before = QFileInfo(DB_Path()).size();
        std::map<QByteArray, Draws> left;
        for (qint64 n = 2128; n <= 2137; ++n) {
            recoverDatabaseFiles();
            EXPECT_TRUE(dbJudgeAtStart().kept.empty());
            enter(history[static_cast<size_t>(n - 1)]);
            const RotationResult exit = compactAndRotate();
            ASSERT_TRUE(exit) << exit.reason.toStdString();
            sqlite3* db = open(key);
            ASSERT_NE(db, nullptr);
            left[dbDrawsDigest(db, "main", n).value_or(QByteArray())] = drawsNow(db);
            sqlite3_close(db);
        }
        const qint64 grown = QFileInfo(DB_Path()).size() - before;
        EXPECT_LT(grown, 64 * 1024) << grown;
        sqlite3* db = open(key);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(dbNumber(db, "SELECT count(*) FROM exit_history"), 11);
        // The first exit's set whole, then the ten draws, one each.
        EXPECT_EQ(setBytes(db), 2127 * 12 + 10 * (2 + 1 + 32 + 4 + 12));
        for (const auto& [d, draws] : left)
            EXPECT_EQ(dbDrawsOfStoredSet(db, "main", d), std::optional<Draws>(draws));
        sqlite3_close(db);
    }
}

// A history taken from a backup of the version before, whose sets are whole, brings them
// as changes: both machines entered draw 101, this one first with a wrong number it
// corrected in a later run, the other also a prediction; the other's database was copied
// over this one's, and the
// start takes the backup's history. The wrong version's set comes as its changes, and
// reads as that exit left it.
TEST_F(ExitDrawSets, AHistoryTakenFromAFileOfTheVersionBeforeBringsItsSetsAsChanges)
{
    {
        DbConnection cn;
        createAndConnect(cn);
        cn.close();
    }
    ASSERT_TRUE(LoadDraws(GenerateHistory(100)));
    ASSERT_TRUE(compactAndRotate());
    const DbFiles common = takeDbFiles({DB_Path(), dbBakPath()});
    const char* right = "INSERT INTO past_data (Time_No, TNo1) VALUES (101, 5)";
    sqlite3* db = open();
    ASSERT_TRUE(DbExecAll(db, right));
    ASSERT_TRUE(DbExecAll(db, "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                              "VALUES (102, 1, 1, 2, 3, 4, 5, 6)"));
    sqlite3_close(db);
    ASSERT_TRUE(compactAndRotate());
    const QByteArray others = readFile(DB_Path());
    putDbFilesBack(common);
    db = open();
    ASSERT_TRUE(DbExecAll(db, "INSERT INTO past_data (Time_No, TNo1) VALUES (101, 6)"));
    const Draws wrong = drawsNow(db);
    const QByteArray wrongDigest = dbDrawsDigest(db, "main", 101).value_or(QByteArray());
    sqlite3_close(db);
    ASSERT_TRUE(compactAndRotate());
    db = open();
    ASSERT_TRUE(DbExecAll(db, "DELETE FROM past_data WHERE Time_No = 101"));
    ASSERT_TRUE(DbExecAll(db, right));
    sqlite3_close(db);
    ASSERT_TRUE(compactAndRotate());
    // The backup as the version before would have written it.
    {
        DB_Close_All();
        sqlite3* bak = DbOpenKeyed(dbBakPath(), QByteArray(), false);
        ASSERT_NE(bak, nullptr);
        ASSERT_EQ(dbNumber(bak, "SELECT count(*) FROM exit_draw_sets WHERE Draws_Digest = ?", {wrongDigest}), 1);
        keepWhole(bak);
        ASSERT_TRUE(DbExecAll(bak, "PRAGMA user_version = 8"));
        sqlite3_close(bak);
    }
    writeFile(DB_Path(), others);
    recoverDatabaseFiles();
    EXPECT_TRUE(dbJudgeAtStart().kept.empty());
    db = open();
    ASSERT_NE(db, nullptr);
    const QByteArray kept = stored(db, wrongDigest);
    EXPECT_EQ(kept.size(), 2 + 1 + 32 + 4 + 12);
    EXPECT_EQ(dbDrawsOfStoredSet(db, "main", wrongDigest), std::optional<Draws>(wrong));
    EXPECT_EQ(dbNumber(db, "SELECT count(*) FROM exit_draw_sets WHERE length(Draws) % 12 = 0"), 1);
    sqlite3_close(db);
}

}  // namespace
}  // namespace ruzi::test
