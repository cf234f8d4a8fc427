// The draws each exit keeps (exit_draw_sets, each set as its changes since the set
// before) with a history of 1,000 exits: the real history's draws 1 to 1137 at the first
// exit, then 999 exits that each entered the next draw (up to 2136), as the exit writes
// them (dbInsertExit), then one ordinary exit. Plain and encrypted (keyed:1).
//
// - BM_Exit_Draw_Sets_1000: the exit after 登録 of draw 2137 (compaction, backup, the
//   exit's records with its set). Counters: the bytes the exit added to the sets, the
//   sets' bytes and the database's size after it, and what the sets would take kept
//   whole (as the version before kept them).
// - BM_Start_Compare_Kept_1000: the start's comparison with a kept file of the same
//   history (dbLacks): this machine entered 2137, the database (the other machine's)
//   deleted 2136 since they parted, so the comparison reads the parting exit's set
//   along its chain and leaves 2136 out of what to enter again.
//
// The files are put back before each exit or comparison (not timed); the fixture is
// built once per key.
#include "core/db/db_access.h"
#include "core/db/db_compare.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_history.h"
#include "core/db/db_rotation.h"
#include "core/globals.h"
#include "platform/ini_file.h"
#include "support/bench_env.h"
#include "support/history_gen.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <map>

namespace {

using namespace ruzi;

constexpr int kExits = 1000;
constexpr int kFirstDraws = 1137;

// An exit of the open database `db` as the exit writes it: a new identity with the
// digests and the draws of the rows as they are.
bool AddExit(sqlite3* db)
{
    DbCompactExit exit;
    exit.id = static_cast<qint64>(QRandomGenerator::global()->generate64() >> 1) | 1;
    exit.digest = dbRowsDigest(db).value_or(QByteArray());
    exit.newestDraw = std::max<qint64>(0, dbNumber(db, "SELECT coalesce(max(Time_No), 0) FROM past_data"));
    exit.drawsDigest = dbDrawsDigest(db, "main", exit.newestDraw).value_or(QByteArray());
    exit.drawSet = dbDrawSet(db, "main").value_or(QByteArray());
    return DbExecAll(db, "BEGIN") && dbInsertExit(db, "main", exit) && DbExecAll(db, "COMMIT");
}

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

struct Fixture {
    QByteArray database;  // after the 1,000 exits and an ordinary exit
    QByteArray backup;
    QByteArray kept;      // this machine: draw 2137 entered, its exit
    QByteArray deleted;   // the other machine: draw 2136 deleted, its exit
    double wholeSetsMb = 0;  // the sets of the history, each kept whole
    bool ok = false;
};

bool Run(const QByteArray& sql)
{
    DB_Close_All();
    sqlite3* db = dbOpenWithKey(DB_Path());
    const bool ok = db && DbExecAll(db, sql);
    sqlite3_close(db);
    return ok;
}

const Fixture& FixtureFor(bool keyed)
{
    static std::map<bool, Fixture> built;
    DB_Close_All();
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), keyed ? QStringLiteral("bench key") : QString());
    auto it = built.find(keyed);
    if (it != built.end())
        return it->second;
    Fixture& f = built[keyed];
    DB_Close_All();
    for (const QString& path : {DB_Path(), dbBakPath(), dbNewPath()})
        QFile::remove(path);
    const auto draws = bench::RealHistory();
    if (draws.size() < 2137 || !test::LoadDraws(draws))
        return f;
    DB_Close_All();
    sqlite3* db = dbOpenWithKey(DB_Path());
    bool ok = db && DbExecAll(db, "CREATE TEMP TABLE later AS SELECT * FROM past_data WHERE Time_No > " +
                                      QByteArray::number(kFirstDraws) +
                                      "; DELETE FROM past_data WHERE Time_No > " + QByteArray::number(kFirstDraws));
    qint64 whole = 0;
    for (int i = 0; ok && i < kExits; ++i) {
        if (i > 0)
            ok = DbExecAll(db, "INSERT INTO past_data SELECT * FROM later WHERE Time_No = " +
                                   QByteArray::number(kFirstDraws + i));
        ok = ok && AddExit(db);
        whole += 12LL * (kFirstDraws + i);
    }
    sqlite3_close(db);
    f.wholeSetsMb = static_cast<double>(whole) / (1024.0 * 1024.0);
    if (!ok || !compactAndRotate())
        return f;
    f.database = ReadAll(DB_Path());
    f.backup = ReadAll(dbBakPath());
    for (auto [bytes, change] : {std::pair<QByteArray*, QByteArray>{&f.kept, "INSERT INTO past_data (Time_No, YMD, "
                                                                                "TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, "
                                                                                "SetBall) VALUES (2137, '2026-12-17', 3, "
                                                                                "11, 19, 27, 35, 42, 7, 'B')"},
                                 std::pair<QByteArray*, QByteArray>{&f.deleted, "DELETE FROM past_data WHERE Time_No = 2136"}}) {
        if (!Write(DB_Path(), f.database) || !Run(change))
            return f;
        DB_Close_All();
        sqlite3* h = dbOpenWithKey(DB_Path());
        const bool added = h && AddExit(h);
        sqlite3_close(h);
        if (!added)
            return f;
        *bytes = ReadAll(DB_Path());
    }
    f.ok = !f.database.isEmpty() && !f.backup.isEmpty();
    return f;
}

qint64 SetBytes()
{
    DB_Close_All();
    sqlite3* db = dbOpenWithKey(DB_Path());
    const qint64 bytes = db ? dbNumber(db, "SELECT coalesce(sum(length(Draws)), 0) FROM exit_draw_sets") : -1;
    sqlite3_close(db);
    return bytes;
}

void BM_Exit_Draw_Sets_1000(benchmark::State& state)
{
    bench::InitBenchEnv();
    const Fixture& f = FixtureFor(state.range(0) != 0);
    if (!f.ok) {
        state.SkipWithError("preparing the history of 1,000 exits failed");
        return;
    }
    qint64 before = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DB_Close_All();
        const bool put = Write(DB_Path(), f.database) && Write(dbBakPath(), f.backup) &&
                         Run("INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall) "
                             "VALUES (2137, '2026-12-17', 3, 11, 19, 27, 35, 42, 7, 'B')");
        before = SetBytes();
        DB_Close_All();
        state.ResumeTiming();
        const RotationResult exit = compactAndRotate();
        if (!put || !exit) {
            state.SkipWithError("the exit failed");
            break;
        }
        state.PauseTiming();
        after = SetBytes();
        state.ResumeTiming();
    }
    state.counters["set_bytes_added"] = static_cast<double>(after - before);
    state.counters["sets_kb"] = static_cast<double>(after) / 1024.0;
    state.counters["whole_sets_mb"] = f.wholeSetsMb;
    state.counters["db_mb"] = static_cast<double>(QFileInfo(DB_Path()).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Exit_Draw_Sets_1000)->ArgName("keyed")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Start_Compare_Kept_1000(benchmark::State& state)
{
    bench::InitBenchEnv();
    const Fixture& f = FixtureFor(state.range(0) != 0);
    const QString kept = App_Path + QStringLiteral("Ruzi_Tessen.bak.unused-20261217-080000");
    DB_Close_All();
    if (!f.ok || !Write(DB_Path(), f.deleted) || !Write(kept, f.kept)) {
        state.SkipWithError("preparing the history of 1,000 exits failed");
        return;
    }
    for (auto _ : state) {
        const DbLacks lacks = dbLacks(kept, DB_Path());
        if (!lacks.read || lacks.draws != std::vector<qint64>{2137}) {
            state.SkipWithError("the comparison did not leave out the deleted draw");
            break;
        }
    }
    QFile::remove(kept);
}
BENCHMARK(BM_Start_Compare_Kept_1000)->ArgName("keyed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
