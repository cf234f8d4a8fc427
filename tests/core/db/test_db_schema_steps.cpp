// Numbered schema steps on PRAGMA user_version: each runs once, in its own transaction,
// and raises the version only when it succeeded.
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_history.h"
#include "core/db/db_test_env.h"
#include "support/history_fixture.h"

#include <map>

namespace ruzi::test {
namespace {

using DbSchemaSteps = DbTest;

TEST_F(DbSchemaSteps, TheStepsRunInOrderAndEndAtTheProgramsVersion)
{
    const auto& steps = dbSchemaSteps();
    ASSERT_FALSE(steps.empty());
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].version, static_cast<int>(i) + 1);
    EXPECT_EQ(steps.back().version, kDbSchemaVersion);
}

TEST_F(DbSchemaSteps, AVersionOneFileGetsEveryLaterStepAndKeepsItsRows)
{
    DbConnection cn;
    createAndConnect(cn);
    ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No) VALUES (7)", "x"));
    ASSERT_TRUE(DB_SQL_Exec(cn, "PRAGMA user_version = 1", "x"));
    ASSERT_TRUE(upgradeDbSchema());
    EXPECT_EQ(scalar(cn, "PRAGMA user_version").toInt(), kDbSchemaVersion);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM past_data").toInt(), 1);
    // A file that has every step is left as it is.
    ASSERT_TRUE(upgradeDbSchema());
    EXPECT_TRUE(ui().messages.empty());
}

// A file the version before wrote (step 7: each exit's newest draw and one digest of its
// draws) gets the table of the draws each exit left draw by draw, its exits kept; the step
// records none (the start records the last exit's draws, see db_exit_draws.cpp).
TEST_F(DbSchemaSteps, AVersionSevenFileGetsTheDrawSetsOfItsExitsAndKeepsItsHistory)
{
    DbConnection cn;
    createAndConnect(cn);
    ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No) VALUES (7)", "x"));
    ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO exit_history (Exit_Id) VALUES (42)", "x"));
    ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO exit_draws (Exit_Id, Newest_Draw, Draws_Digest) VALUES (42, 7, x'00')",
                            "x"));
    ASSERT_TRUE(DB_SQL_Exec(cn, "DROP TABLE exit_draw_sets; PRAGMA user_version = 7", "x"));
    ASSERT_TRUE(upgradeDbSchema());
    EXPECT_EQ(scalar(cn, "PRAGMA user_version").toInt(), kDbSchemaVersion);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM exit_draw_sets").toInt(), 0);
    EXPECT_EQ(scalar(cn, "SELECT Newest_Draw FROM exit_draws WHERE Exit_Id = 42").toInt(), 7);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM exit_history").toInt(), 1);
    EXPECT_TRUE(ui().messages.empty());
}

// A file the version before wrote (step 8: every set of draws whole) gets each set kept as
// its changes since the one before it in its history, in the step's one transaction: a
// rewrite the file refuses part-way leaves every set whole and the file at version 8,
// and the step runs again at the next start. Every set reads as it did.
TEST_F(DbSchemaSteps, AVersionEightFileGetsItsDrawSetsKeptAsChangesOnce)
{
    {
        DbConnection cn;
        createAndConnect(cn);
    }
    ASSERT_TRUE(LoadDraws(GenerateHistory(50)));
    DB_Close_All();
    sqlite3* db = DbOpenKeyed(DB_Path(), QByteArray(), false);
    ASSERT_NE(db, nullptr);
    // Four exits as the version before kept them: the first, draw 51 entered, draw 10
    // corrected, draws up to 5 deleted.
    std::map<QByteArray, std::map<qint64, QByteArray>> left;
    std::vector<QByteArray> order;
    qint64 id = 0;
    for (const char* change : {"", "INSERT INTO past_data (Time_No) VALUES (51)",
                               "UPDATE past_data SET TNoB = 44 WHERE Time_No = 10",
                               "DELETE FROM past_data WHERE Time_No <= 5"}) {
        ASSERT_TRUE(DbExecAll(db, change));
        const qint64 newest = dbNumber(db, "SELECT max(Time_No) FROM past_data");
        const QByteArray digest = dbDrawsDigest(db, "main", newest).value_or(QByteArray());
        const QByteArray set = dbDrawSet(db, "main").value_or(QByteArray());
        left[digest] = dbDrawsOfSet(set).value_or(std::map<qint64, QByteArray>());
        order.push_back(digest);
        ++id;
        ASSERT_TRUE(DbExecBound(db, "INSERT INTO exit_history (Exit_Id) VALUES (?)", {id}));
        ASSERT_TRUE(DbExecBound(db, "INSERT INTO exit_draws (Exit_Id, Newest_Draw, Draws_Digest) VALUES (?, ?, ?)",
                                {id, newest, digest}));
        ASSERT_TRUE(DbExecBound(db, "INSERT INTO exit_draw_sets (Draws_Digest, Draws) VALUES (?, ?)", {digest, set}));
    }
    const qint64 wholeBytes = dbNumber(db, "SELECT sum(length(Draws)) FROM exit_draw_sets");
    ASSERT_TRUE(DbExecAll(db, "CREATE TRIGGER refuse BEFORE UPDATE ON exit_draw_sets "
                              "WHEN NEW.Draws_Digest = (SELECT Draws_Digest FROM exit_draws WHERE Exit_Id = 3) "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END; PRAGMA user_version = 8"));
    sqlite3_close(db);
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    EXPECT_FALSE(upgradeDbSchema());
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(scalar(cn, "PRAGMA user_version").toInt(), 8);
    EXPECT_EQ(scalar(cn, "SELECT sum(length(Draws)) FROM exit_draw_sets").toLongLong(), wholeBytes);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM exit_draw_sets WHERE length(Draws) % 12 = 0").toInt(), 4);
    ui().messages.clear();

    ASSERT_TRUE(DB_SQL_Exec(cn, "DROP TRIGGER refuse", "x"));
    ASSERT_TRUE(upgradeDbSchema());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(scalar(cn, "PRAGMA user_version").toInt(), kDbSchemaVersion);
    const int link = 2 + 1 + 32 + 4;
    const std::vector<int> lengths = {50 * 12, link + 12, link + 12, link + 5 * 4};
    for (size_t i = 0; i < order.size(); ++i) {
        Recordset rs;
        ASSERT_TRUE(DB_SQL_Open(cn, rs, "SELECT length(Draws) FROM exit_draw_sets WHERE Draws_Digest = ?",
                                {order[i]}, false));
        EXPECT_EQ(rs.value(0).toInt(), lengths[i]) << i;
    }
    using Draws = std::map<qint64, QByteArray>;
    for (const auto& [digest, draws] : left)
        EXPECT_EQ(dbDrawsOfStoredSet(cn.raw(), "main", digest), std::optional<Draws>(draws));
    // A file that has the step keeps its sets as they are.
    ASSERT_TRUE(DB_SQL_Exec(cn, "PRAGMA user_version = 8", "x"));
    const QVariant bytes = scalar(cn, "SELECT sum(length(Draws)) FROM exit_draw_sets");
    ASSERT_TRUE(upgradeDbSchema());
    EXPECT_EQ(scalar(cn, "SELECT sum(length(Draws)) FROM exit_draw_sets"), bytes);
}

TEST_F(DbSchemaSteps, AVersionTwoFileGetsTheNewestFirstIndexWithEveryColumnOfADraw)
{
    DbConnection cn;
    createAndConnect(cn);
    ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No, TNo1) VALUES (7, 3)", "x"));
    ASSERT_TRUE(DB_SQL_Exec(cn, "DROP INDEX past_data_newest; CREATE INDEX past_data_newest ON past_data (Time_No DESC); "
                                "PRAGMA user_version = 2", "x"));
    ASSERT_TRUE(upgradeDbSchema());
    EXPECT_EQ(scalar(cn, "PRAGMA user_version").toInt(), kDbSchemaVersion);
    // A read of the whole draw through the index never looks at the table.
    Recordset plan;
    ASSERT_TRUE(DB_SQL_Open(cn, plan,
                            "EXPLAIN QUERY PLAN SELECT * FROM past_data INDEXED BY past_data_newest WHERE Time_No >= 0",
                            true));
    EXPECT_TRUE(plan.text("detail").contains("COVERING INDEX past_data_newest")) << plan.text("detail").toStdString();
    EXPECT_EQ(scalar(cn, "SELECT TNo1 FROM past_data INDEXED BY past_data_newest WHERE Time_No >= 0").toInt(), 3);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DbSchemaSteps, AFileThatHasEverythingButItsVersionKeepsItAllAndGetsTheVersion)
{
    DbConnection cn;
    createAndConnect(cn);
    ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No) VALUES (7)", "x"));
    ASSERT_TRUE(DB_SQL_Exec(cn, "DELETE FROM pattern WHERE Ods_Cnt = 6", "x"));  // one lookup row gone
    ASSERT_TRUE(DB_SQL_Exec(cn, "DROP VIEW Q_AVR_Bunseki_Sum", "x"));            // one saved query gone
    ASSERT_TRUE(DB_SQL_Exec(cn, "PRAGMA user_version = 0", "x"));
    ASSERT_TRUE(upgradeDbSchema());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(scalar(cn, "PRAGMA user_version").toInt(), kDbSchemaVersion);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM past_data").toInt(), 1);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM pattern").toInt(), 64);  // only what was missing
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM avr").toInt(), 38);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM sqlite_master WHERE name = 'Q_AVR_Bunseki_Sum'").toInt(), 1);
}

TEST_F(DbSchemaSteps, AFailedStepLeavesTheFileAtTheVersionBefore)
{
    DbConnection cn;
    createAndConnect(cn);
    // Steps after the ones a new file already has.
    const int v = kDbSchemaVersion;
    const std::vector<SchemaStep> steps{
        {v, {}},
        {v + 1, {"CREATE TABLE step2 (a INTEGER)"}},
        {v + 2, {"CREATE TABLE step3 (a INTEGER)", "INSERT INTO no_such_table VALUES (1)"}},
        {v + 3, {"CREATE TABLE step4 (a INTEGER)"}},
    };
    EXPECT_FALSE(runSchemaSteps(cn, steps));
    EXPECT_EQ(scalar(cn, "PRAGMA user_version").toInt(), v + 1);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM sqlite_master WHERE name = 'step2'").toInt(), 1);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM sqlite_master WHERE name IN ('step3', 'step4')").toInt(), 0);
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages.back().title, QStringLiteral("ＳＱＬ実行エラー"));

    // Mended, the same list runs on from where it stopped.
    const std::vector<SchemaStep> mended{
        steps[0], steps[1], {v + 2, {"CREATE TABLE step3 (a INTEGER)"}}, steps[3]};
    EXPECT_TRUE(runSchemaSteps(cn, mended));
    EXPECT_EQ(scalar(cn, "PRAGMA user_version").toInt(), v + 3);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM sqlite_master WHERE name IN ('step2', 'step3', 'step4')").toInt(), 3);
}

}  // namespace
}  // namespace ruzi::test
