// The start with a hot journal of the database's own, with 300,000 stored predictions
// (1,000 past records of each of the draws 1838 to 2137) beside the real history.
//
// - BM_Start_File_Steps: the start's file steps as the user waits for them: the journal's
//   settling, the repair of the files, the first open and the schema check, the steps the
//   main window runs before it reads anything. hot:0 is a start after a normal exit (no
//   journal); hot:1 a start after a write of the program was killed part-way (過去記録削除
//   up to draw 2000, its cache spilled into the file, so the journal beside the database
//   is hot and the database's own). Plain and encrypted (keyed:1; the key is derived once
//   per salt in a run, db_key.h).
// - BM_Start_Hot_Journal: the whole start to a shown main window, each start a process of
//   its own (support/start_child.h), without a journal and with the journal of each of two
//   killed writes (the 過去記録削除 above, a big journal; 登録 of one draw killed after its
//   pages spilled, a small one), in turn, so that all three run in one quiet period.
//   After each start every row is there as before the write. Counters: the median wall
//   time and child CPU time of each, and the hot ones against the start without.
//
// The database and its journal are put back before each start (not timed); the fixture
// is built once per key.
#include "core/db/db_access.h"
#include "core/db/db_journal.h"
#include "core/db/db_key.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "core/db/db_schema.h"
#include "core/db/db_untold.h"
#include "core/globals.h"
#include "platform/ini_file.h"
#include "support/bench_env.h"
#include "support/history_gen.h"
#include "support/start_child.h"

#include <QDir>
#include <algorithm>
#include <vector>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <tuple>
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

// A write of the program killed part-way, in a child process. The big one: the past
// records up to draw 2000 deleted with a cache of a few pages, so that the write spills
// into the file before its end. The small one: 登録 of the next draw, its pages written
// into the file before its commit. Leaves the database and its hot journal as the kill
// left them.
bool KillAWritePartWay(bool big)
{
    DB_Close_All();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        DbConnection cn;
        if (!DB_Connect(cn, DB_Path()))
            _exit(2);
        bool ok = false;
        if (big) {
            sqlite3_exec(cn.raw(), "PRAGMA cache_size = 8", nullptr, nullptr, nullptr);
            DbTransaction tx(cn, QStringLiteral("過去記録削除"));
            ok = DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data WHERE Time_No <= 2000"), QString());
            _exit(ok ? 0 : 3);  // inside the transaction: the journal stays hot
        }
        DbTransaction tx(cn, QStringLiteral("登録"));
        ok = DB_SQL_Exec(cn,
                         QStringLiteral("INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, "
                                        "TNoB, SetBall) VALUES (2138, '2026-12-17', 3, 11, 19, 27, 35, 42, 7, 'B')"),
                         QString()) &&
             sqlite3_db_cacheflush(cn.raw()) == SQLITE_OK;
        _exit(ok ? 0 : 3);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    QFile journal(DB_Path() + QStringLiteral("-journal"));
    return journal.size() > 0;
}

struct Fixture {
    QByteArray database;      // after a normal exit
    QByteArray cutOff;        // the database as the big write's kill left it
    QByteArray journal;       // its hot journal
    QByteArray smallCutOff;   // the same of the small write
    QByteArray smallJournal;
    qint64 draws = 0;         // the rows before the write
    qint64 predictions = 0;
    bool ok = false;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The rows of the user's tables, as the key of the settings reads them (-1: unreadable).
std::pair<qint64, qint64> Rows()
{
    DbConnection cn;
    Recordset rs;
    if (!DB_Connect(cn, DB_Path()) ||
        !DB_SQL_Open(cn, rs, QStringLiteral("SELECT (SELECT count(*) FROM past_data), (SELECT count(*) FROM result_data)"),
                     false))
        return {-1, -1};
    return {rs.value(0).toLongLong(), rs.value(1).toLongLong()};
}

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
    std::tie(f.draws, f.predictions) = Rows();
    DB_Close_All();
    f.database = ReadAll(DB_Path());
    if (!KillAWritePartWay(true))
        return f;
    f.cutOff = ReadAll(DB_Path());
    f.journal = ReadAll(DB_Path() + QStringLiteral("-journal"));
    QFile::remove(DB_Path() + QStringLiteral("-journal"));
    if (!Write(DB_Path(), f.database) || !KillAWritePartWay(false))
        return f;
    f.smallCutOff = ReadAll(DB_Path());
    f.smallJournal = ReadAll(DB_Path() + QStringLiteral("-journal"));
    f.ok = !f.database.isEmpty() && !f.cutOff.isEmpty() && !f.journal.isEmpty() && !f.smallCutOff.isEmpty() &&
           !f.smallJournal.isEmpty() && f.predictions == 300000;
    return f;
}

// The folder as a start finds it: the database (and its journal when given), and nothing
// that a start before kept aside, noted or backed up.
bool PutBack(const QByteArray& database, const QByteArray& journal)
{
    DB_Close_All();
    QFile::remove(dbBakPath());
    QFile::remove(DB_Path() + QStringLiteral("-journal"));
    const QDir folder(App_Path);
    for (const QString& name : folder.entryList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files))
        QFile::remove(folder.filePath(name));
    dbClearUntold();
    // Each start is a run of its own: no key derived before it.
    dbForgetKeysForTest();
    return Write(DB_Path(), database) && (journal.isEmpty() || Write(DB_Path() + QStringLiteral("-journal"), journal));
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
        if (!PutBack(hot ? f.cutOff : f.database, hot ? f.journal : QByteArray())) {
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


double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_Start_Hot_Journal(benchmark::State& state)
{
    bench::InitBenchEnv();
    const bool keyed = state.range(0) != 0;
    const Fixture& f = FixtureFor(keyed);
    if (!f.ok) {
        state.SkipWithError("preparing the database failed (data/history.csv, or the killed write)");
        return;
    }
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), keyed ? QStringLiteral("bench key") : QString());
    struct Case {
        const char* name;
        QByteArray database;  // shared with the fixture's bytes, not copied
        QByteArray journal;
        std::vector<double> wall, cpu;
    };
    Case cases[] = {{"none", f.database, QByteArray(), {}, {}},
                    {"big", f.cutOff, f.journal, {}, {}},
                    {"small", f.smallCutOff, f.smallJournal, {}, {}}};
    for (auto _ : state) {
        double seconds = 0;
        for (Case& c : cases) {
            bench::StartFigures start;
            if (!PutBack(c.database, c.journal) || !bench::RunStartChild(start)) {
                state.SkipWithError("the start failed");
                return;
            }
            // Every row as before the write: the journal played, nothing kept aside.
            DB_Close_All();
            if (QFile::exists(DB_Path() + QStringLiteral("-journal")) || Rows() != std::pair{f.draws, f.predictions}) {
                state.SkipWithError("a row is missing after the start");
                return;
            }
            c.wall.push_back(start.seconds * 1000.0);
            c.cpu.push_back(start.cpuSeconds * 1000.0);
            seconds += start.seconds;
        }
        state.SetIterationTime(seconds);
    }
    for (const Case& c : cases) {
        state.counters[std::string("wall_ms_") + c.name] = Median(c.wall);
        state.counters[std::string("cpu_ms_") + c.name] = Median(c.cpu);
    }
    state.counters["wall_big_vs_none"] = Median(cases[1].wall) / Median(cases[0].wall);
    state.counters["wall_small_vs_none"] = Median(cases[2].wall) / Median(cases[0].wall);
    state.counters["stored_predictions"] = static_cast<double>(f.predictions);
    state.counters["journal_kib_big"] = static_cast<double>(f.journal.size()) / 1024.0;
    state.counters["journal_kib_small"] = static_cast<double>(f.smallJournal.size()) / 1024.0;
}
BENCHMARK(BM_Start_Hot_Journal)
    ->ArgNames({"keyed"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);

// The engine's full integrity check the exit runs on its connection before it makes the
// database the backup: on the real history alone (records:0) and with the 300,000 stored
// predictions (records:1), plain and encrypted; quick:1 the engine's quick check instead,
// for comparison (it does not match an index against its table). The connection is open
// before each check, as the exit's is (not timed).
void BM_Exit_Integrity_Check(benchmark::State& state)
{
    bench::InitBenchEnv();
    const bool keyed = state.range(0) != 0;
    const bool records = state.range(1) != 0;
    const QString check = state.range(2) != 0 ? QStringLiteral("PRAGMA quick_check(1)")
                                              : QStringLiteral("PRAGMA integrity_check(1)");
    static std::map<bool, QByteArray> historyOnly;
    QByteArray database;
    if (records) {
        const Fixture& f = FixtureFor(keyed);
        database = f.ok ? f.database : QByteArray();
    } else {
        if (!historyOnly.count(keyed)) {
            DB_Close_All();
            for (const QString& path : {DB_Path(), DB_Path() + QStringLiteral("-journal"), dbBakPath()})
                QFile::remove(path);
            INI_Write(Ini_File, QStringLiteral("DB_PassWord"), keyed ? QStringLiteral("bench key") : QString());
            const auto draws = bench::RealHistory();
            historyOnly[keyed] = !draws.empty() && test::LoadDraws(draws) ? (DB_Close_All(), ReadAll(DB_Path()))
                                                                          : QByteArray();
        }
        database = historyOnly[keyed];
    }
    if (database.isEmpty()) {
        state.SkipWithError("preparing the database failed (data/history.csv)");
        return;
    }
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), keyed ? QStringLiteral("bench key") : QString());
    if (!PutBack(database, QByteArray())) {
        state.SkipWithError("the file could not be put in place");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        DB_Close_All();
        DbConnection cn;
        if (!DB_Connect(cn, DB_Path())) {
            state.SkipWithError("the database does not open");
            break;
        }
        state.ResumeTiming();
        Recordset rs;
        if (!DB_SQL_Open(cn, rs, check, false) ||
            rs.value(0).toString() != QLatin1String("ok")) {
            state.SkipWithError("the check failed");
            break;
        }
    }
    state.counters["db_mib"] = static_cast<double>(database.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Exit_Integrity_Check)
    ->ArgNames({"keyed", "records", "quick"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

}  // namespace

int main(int argc, char** argv)
{
    if (ruzi::bench::IsStartChild())
        return ruzi::bench::RunAsStartChild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
