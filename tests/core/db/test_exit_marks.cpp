// The exit marks, moment by moment, through real files: each row of the table beside
// compactAndRotate is a moment of a user's folder, with the marks the database and the
// backup carry after it and whether the next exit then keeps the backup aside as newer.
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <map>
#include <optional>

namespace ruzi::test {
namespace {

using Mark = std::optional<qint64>;

class ExitMarks : public DbTest {
protected:
    // Clears the compaction, rotation-step and rename-fault hooks before the base teardown, so a
    // test that stops at a failed assertion while a hook is set does not carry that hook into the
    // next test.
    void TearDown() override
    {
        SetCompactHookForTest({});
        SetRotationStepHookForTest({});
        SetRenameFaultForTest({});
        DbTest::TearDown();
    }
    // Changes a file behind the program's back: every connection is closed first, then the file is
    // opened directly with an empty key and the SQL is run on it. The ASSERT_NE inside this void
    // helper returns from exec only, not from the test.
    static void exec(const QString& path, const char* sql)
    {
        DB_Close_All();
        sqlite3* db = DbOpenKeyed(path, QByteArray(), false);
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(DbExecAll(db, sql)) << sql;
        sqlite3_close(db);
    }
    // Reads the mark that dbHoldings finds in the file; rows that expect std::nullopt rely on this
    // being empty when the file carries no mark.
    static Mark mark(const QString& path) { return dbHoldings(path).mark; }
    // The database and backup files of the folder, as bytes.
    using Folder = std::map<QString, QByteArray>;
    // Connections are closed first so the bytes read are the ones on disk. Only the paths that
    // exist are kept, which lets putBack rebuild exactly that set of files.
    static Folder folder()
    {
        DB_Close_All();
        Folder f;
        for (const QString& path : {DB_Path(), dbBakPath(), dbNewPath()})
            if (QFile::exists(path))
                f[path] = readFile(path);
        return f;
    }
    // All three paths are removed before writing, so a file missing from the snapshot is also
    // missing afterwards, not left over from the last row.
    static void putBack(const Folder& f)
    {
        DB_Close_All();
        for (const QString& path : {DB_Path(), dbBakPath(), dbNewPath()})
            QFile::remove(path);
        for (const auto& [path, bytes] : f)
            writeFile(path, bytes);
    }
    // An exit whose process ends at `step`, as a kill would end it: the folder as it was
    // on disk then.
    static void exitKilledAt(const char* step)
    {
        // The hook snapshots the folder when the rotation reports `step`, and compactAndRotate
        // then runs to its end. putBack rolls the disk back to that snapshot, which is the folder
        // a kill at that step would have left. The assertion catches a step name the rotation
        // never reports, because the snapshot would then stay empty.
        Folder atKill;
        const QByteArray at(step);
        SetRotationStepHookForTest([&](const char* reached) {
            if (at == reached)
                atKill = folder();
        });
        compactAndRotate();
        SetRotationStepHookForTest({});
        ASSERT_FALSE(atKill.empty()) << step;
        putBack(atKill);
    }
    static void exitOk()
    {
        const RotationResult r = compactAndRotate();
        EXPECT_TRUE(r) << r.reason.toStdString();
    }
};

// Each row starts from the same folder. It applies one moment, checks both marks, and then runs
// the next exit.
TEST_F(ExitMarks, EachMomentLeavesTheMarksOfItsRow)
{
    // The folder before each moment: draws 1 to 4 after two exits (marks 2 and 2).
    {
        DbConnection cn;
        createAndConnect(cn);
        ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No) VALUES (1), (2), (3)", "x"));
        cn.close();
    }
    exitOk();
    exec(DB_Path(), "INSERT INTO past_data (Time_No) VALUES (4)");
    exitOk();
    ASSERT_EQ(mark(DB_Path()), Mark(2));
    ASSERT_EQ(mark(dbBakPath()), Mark(2));
    // Every row is reset to this snapshot, so no row depends on the rows before it.
    const Folder before = folder();
    const QString mdb = DB_Path();
    const QString bak = dbBakPath();

    // `database` and `backup` are the marks expected right after `happen`.
    // `nextExitKeepsTheBackup` is compared with backupNewer from the exit that follows.
    struct Row {
        const char* moment;
        std::function<void()> happen;
        Mark database;
        Mark backup;
        bool nextExitKeepsTheBackup;
    };
    const std::vector<Row> rows = {
        {"a run of the program: a draw entered, another deleted",
         [&] {
             exec(mdb, "INSERT INTO past_data (Time_No) VALUES (5)");
             exec(mdb, "DELETE FROM past_data WHERE Time_No = 1");
         },
         2, 2, false},
        {"an exit", [&] { exitOk(); }, 3, 3, false},
        {"an exit whose compaction fails (a full disk)",
         [&] {
             // Once the compaction reaches "attached", the attached copy is capped at 2 pages. The
             // copy then runs out of room the way it would on a full disk, the exit fails, and
             // both files keep mark 2.
             SetCompactHookForTest([](sqlite3* h, const char* step) {
                 if (QByteArrayView(step) == "attached")
                     sqlite3_exec(h, "PRAGMA ruzi_compact.max_page_count = 2", nullptr, nullptr, nullptr);
             });
             EXPECT_FALSE(compactAndRotate());
             SetCompactHookForTest({});
         },
         2, 2, false},
        {"an exit whose backup cannot be placed after the database was marked",
         [&] {
             // The rename fails with EIO only when it targets the backup path, so the database has
             // already been marked when the exit fails.
             SetRenameFaultForTest([bak](const QString&, const QString& to) { return to == bak ? EIO : 0; });
             EXPECT_FALSE(compactAndRotate());
             SetRenameFaultForTest({});
         },
         2, 2, false},
        {"an exit killed after marking the database", [&] { exitKilledAt("marked"); }, 3, 2, false},
        {"an exit killed after the backup was placed", [&] { exitKilledAt("backup placed"); }, 3, 3, false},
        {"a start that restores from the backup",
         [&] {
             QFile::remove(mdb);
             EXPECT_TRUE(recoverDatabaseFiles());
         },
         2, 2, false},
        {"a start that restores from the compacted copy of an exit killed after marking",
         [&] {
             exitKilledAt("marked");
             QFile::remove(mdb);
             EXPECT_TRUE(recoverDatabaseFiles());
             EXPECT_FALSE(QFile::exists(dbNewPath()));
         },
         3, 2, false},
        {"the first start of a database and backup without a mark",
         [&] {
             exec(mdb, "DELETE FROM exit_mark");
             exec(bak, "DELETE FROM exit_mark");
             EXPECT_TRUE(dbMarkAtStart());
         },
         0, std::nullopt, false},
        {"the first start of a database without a mark beside a marked backup",
         [&] {
             exec(mdb, "DELETE FROM exit_mark");
             EXPECT_TRUE(dbMarkAtStart());
         },
         2, 2, false},
        {"the first start of a database without a mark that lacks a draw of the backup",
         [&] {
             exec(mdb, "DELETE FROM exit_mark");
             exec(bak, "DELETE FROM exit_mark");
             exec(mdb, "DELETE FROM past_data WHERE Time_No = 4");
             EXPECT_TRUE(dbMarkAtStart());
         },
         std::nullopt, std::nullopt, true},
        {"the first run after an upgrade: a deletion, then its exit killed after marking",
         [&] {
             exec(mdb, "DELETE FROM exit_mark");
             exec(bak, "DELETE FROM exit_mark");
             EXPECT_TRUE(dbMarkAtStart());
             exec(mdb, "DELETE FROM past_data WHERE Time_No = 4");
             exitKilledAt("marked");
         },
         1, std::nullopt, false},
        {"the user's copy of the database taken after closing, put back one exit later",
         [&] {
             const QByteArray copy = readFile(mdb);
             exec(mdb, "INSERT INTO past_data (Time_No) VALUES (5)");
             exitOk();
             writeFile(mdb, copy);
         },
         2, 3, true},
        {"the user's copy taken while the program ran, put back after the exit",
         [&] {
             exec(mdb, "INSERT INTO past_data (Time_No) VALUES (5)");
             const QByteArray copy = readFile(mdb);
             exec(mdb, "INSERT INTO past_data (Time_No) VALUES (6)");
             exitOk();
             writeFile(mdb, copy);
         },
         2, 3, true},
        {"the backup copied over the database",
         [&] {
             exec(mdb, "DELETE FROM past_data WHERE Time_No = 4");  // lost in the run, by the user's own copy
             writeFile(mdb, readFile(bak));
         },
         2, 2, false},
    };
    // SCOPED_TRACE names the moment in any failure within the row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.moment);
        putBack(before);
        row.happen();
        EXPECT_EQ(mark(mdb), row.database);
        EXPECT_EQ(mark(bak), row.backup);
        // The exit must succeed whatever the moment left behind.
        const RotationResult next = compactAndRotate();
        EXPECT_TRUE(next) << next.reason.toStdString();
        EXPECT_EQ(next.backupNewer, row.nextExitKeepsTheBackup);
        // Whatever came before, the exit after it leaves both files with its one mark.
        const Mark after = std::max(row.database.value_or(0), row.backup.value_or(0)) + 1;
        EXPECT_EQ(mark(mdb), after);
        EXPECT_EQ(mark(bak), after);
        // putBack does not touch files matching Ruzi_Tessen.bak.unused-* in App_Path, so they are
        // removed here to make the next row start from `before` alone.
        for (const QString& name : QDir(App_Path).entryList({"Ruzi_Tessen.bak.unused-*"}, QDir::Files))
            QFile::remove(App_Path + name);
    }
}

}  // namespace
}  // namespace ruzi::test
