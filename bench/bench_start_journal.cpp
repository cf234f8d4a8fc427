// The start's file steps as the user waits for them, with 300,000 stored predictions
// (1,000 past records of each of the draws 1838 to 2137) beside the real history: the
// journal's settling, the repair of the files, the first open and the schema check, the
// steps the main window runs before it reads anything. hot:0 is a start after a normal
// exit (no journal); hot:1 a start after a write of the program was killed part-way
// (過去記録削除 up to draw 2000, its cache spilled into the file, so the journal beside the
// database is hot and the database's own). Plain and encrypted (keyed:1, where every open
// of a file derives its key anew). The database and its journal are put back before each
// start (not timed); the fixture is built once per key.
#include "core/db/db_access.h"
#include "core/db/db_rotation.h"
#include "core/db/db_schema.h"
#include "core/globals.h"
#include "platform/ini_file.h"
#include "support/bench_env.h"
#include "support/history_gen.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace ruzi;

constexpr int kFirstRecordDraw = 1838;
constexpr int kLastRecordDraw = 2137;
constexpr int kPerDraw = 1000;

// 1,000 different combinations for each draw of kFirstRecordDraw..kLastRecordDraw.
bool StorePastRecords()
{
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path()))
        return false;
    DbTransaction tx(cn);
    DbBatch insert(cn,
                   QStringLiteral("INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   QStringLiteral("bench"));
    quint32 seed = 20240101;
    for (int draw = kFirstRecordDraw; draw <= kLastRecordDraw; ++draw) {
        for (int seq = 1; seq <= kPerDraw; ++seq) {
            // Six different numbers of 1 to 43, ascending.
            std::array<bool, 44> taken{};
            int picked = 0;
            while (picked < 6) {
                seed = seed * 1103515245u + 12345u;
                const int n = static_cast<int>((seed >> 16) % 43) + 1;
                if (!taken[n]) {
                    taken[n] = true;
                    ++picked;
                }
            }
            insert.bind(1, draw);
            insert.bind(2, seq);
            int at = 3;
            for (int n = 1; n <= 43; ++n)
                if (taken[n])
                    insert.bind(at++, n);
            if (!insert.run())
                return false;
        }
    }
    return tx.commit();
}

// A write of the program killed part-way, in a child process: the past records up to draw
// 2000 deleted with a cache of a few pages, so that the write spills into the file before
// its end. Leaves the database and its hot journal as the kill left them.
bool KillAWritePartWay()
{
    DB_Close_All();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        DbConnection cn;
        if (!DB_Connect(cn, DB_Path()))
            _exit(2);
        sqlite3_exec(cn.raw(), "PRAGMA cache_size = 8", nullptr, nullptr, nullptr);
        DbTransaction tx(cn, QStringLiteral("過去記録削除"));
        const bool ok = DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data WHERE Time_No <= 2000"), QString());
        _exit(ok ? 0 : 3);  // inside the transaction: the journal stays hot
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    QFile journal(DB_Path() + QStringLiteral("-journal"));
    return journal.size() > 0;
}

struct Fixture {
    QByteArray database;  // after a normal exit
    QByteArray cutOff;    // the database as the kill left it
    QByteArray journal;   // its hot journal
    bool ok = false;
};

const Fixture& FixtureFor(bool keyed)
{
    static std::map<bool, Fixture> built;
    auto it = built.find(keyed);
    if (it != built.end())
        return it->second;
    Fixture& f = built[keyed];
    DB_Close_All();
    for (const QString& path : {DB_Path(), DB_Path() + QStringLiteral("-journal"), dbBakPath(), dbNewPath()})
        QFile::remove(path);
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), keyed ? QStringLiteral("bench key") : QString());
    const auto draws = bench::RealHistory();
    if (draws.empty() || !test::LoadDraws(draws) || !StorePastRecords())
        return f;
    DB_Close_All();
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    f.database = read(DB_Path());
    if (!KillAWritePartWay())
        return f;
    f.cutOff = read(DB_Path());
    f.journal = read(DB_Path() + QStringLiteral("-journal"));
    f.ok = !f.database.isEmpty() && !f.cutOff.isEmpty() && !f.journal.isEmpty();
    return f;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The start's file steps, in the main window's order, up to the schema check.
bool StartFileSteps()
{
    const DbRecoveryReport report = dbPrepareAtStart({});
    if (report.journalStopsStart() || !DB_Ensure_Created())
        return false;
    DbConnection cn;
    return connectOrReport(cn) && upgradeDbSchema();
}

void BM_Start_File_Steps(benchmark::State& state)
{
    bench::InitBenchEnv();
    const bool keyed = state.range(0) != 0;
    const bool hot = state.range(1) != 0;
    const Fixture& f = FixtureFor(keyed);
    if (!f.ok) {
        state.SkipWithError("preparing the database failed (data/history.csv, or the killed write)");
        return;
    }
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), keyed ? QStringLiteral("bench key") : QString());
    qint64 rows = -1;
    for (auto _ : state) {
        state.PauseTiming();
        DB_Close_All();
        QFile::remove(dbBakPath());
        QFile::remove(DB_Path() + QStringLiteral("-journal"));
        // What a start before kept aside or noted goes: each start finds the same folder.
        const QDir folder(App_Path);
        for (const QString& name : folder.entryList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files))
            QFile::remove(folder.filePath(name));
        dbClearUntold();
        if (!Write(DB_Path(), hot ? f.cutOff : f.database) ||
            (hot && !Write(DB_Path() + QStringLiteral("-journal"), f.journal))) {
            state.SkipWithError("the files could not be put in place");
            break;
        }
        state.ResumeTiming();
        if (!StartFileSteps()) {
            state.SkipWithError("the start's file steps failed");
            break;
        }
        state.PauseTiming();
        if (QFile::exists(DB_Path() + QStringLiteral("-journal"))) {
            state.SkipWithError("the journal was not settled");
            break;
        }
        DbConnection cn;
        Recordset rs;
        if (DB_Connect(cn, DB_Path()) &&
            DB_SQL_Open(cn, rs, QStringLiteral("SELECT count(*) FROM result_data"), false))
            rows = rs.value(0).toLongLong();
        state.ResumeTiming();
    }
    // Played back, the write left no trace: every stored prediction is there.
    state.counters["stored_predictions"] = static_cast<double>(rows);
    state.counters["db_mib"] = static_cast<double>(f.database.size()) / (1024.0 * 1024.0);
    state.counters["journal_kib"] = hot ? static_cast<double>(f.journal.size()) / 1024.0 : 0.0;
}
BENCHMARK(BM_Start_File_Steps)
    ->ArgNames({"keyed", "hot"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
