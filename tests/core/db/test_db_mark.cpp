// The write mark in the database header: every write the program makes raises it by one
// as the first write of its transaction (so that its journal begins with page 1), a
// rolled-back write leaves it, reads and writes to other files do not touch it, and every
// new file (a created database, each compaction copy) starts with a random one of its own.
// Each row of the table of moments in db_mark.cpp is held here.
#include "core/db/db_handle.h"
#include "core/db/db_judgement.h"
#include "core/db/db_mark.h"
#include "core/db/db_rotation.h"
#include "db_test_env.h"
#include "platform/ini_file.h"
#include "results/past_record_rows.h"
#include "results/result_store.h"
#include "shell/draw_entry.h"
#include "shell/draw_import.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sqlite3.h>

namespace ruzi::test {
namespace {

// While it lives, the engine's default file system notes, at the first write into the
// database file Ruzi_Tessen.mdb after arm(), what its journal holds then: the page of the
// journal's first record and, for a plain file, the mark in that record's image of page 1.
class FirstJournalRecord {
public:
    FirstJournalRecord();
    ~FirstJournalRecord();
    void arm()
    {
        seen = false;
        firstPage = -1;
        imageMark = 0;
        armed_ = true;
    }
    bool seen = false;
    int firstPage = -1;
    qint32 imageMark = 0;

    static FirstJournalRecord* current;
    bool armed_ = false;
};

FirstJournalRecord* FirstJournalRecord::current = nullptr;

sqlite3_vfs* gReal = nullptr;

struct WatchedFile {
    sqlite3_file base;
    bool database;
    char name[512];
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<WatchedFile*>(f) + 1); }

quint32 BigEndian(const QByteArray& b, qsizetype at)
{
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) | (quint32(quint8(b[at + 2])) << 8) |
           quint32(quint8(b[at + 3]));
}

int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at)
{
    auto* w = reinterpret_cast<WatchedFile*>(f);
    FirstJournalRecord* watch = FirstJournalRecord::current;
    if (w->database && watch && watch->armed_) {
        watch->armed_ = false;
        watch->seen = true;
        QFile j(QString::fromUtf8(w->name) + QStringLiteral("-journal"));
        if (j.open(QIODevice::ReadOnly)) {
            const QByteArray journal = j.readAll();
            if (journal.size() >= 28) {
                const quint32 sector = BigEndian(journal, 20);
                if (journal.size() >= qsizetype(sector) + 4 + 72) {
                    watch->firstPage = static_cast<int>(BigEndian(journal, sector));
                    watch->imageMark = static_cast<qint32>(BigEndian(journal, sector + 4 + 68));
                }
            }
        }
    }
    return Real(f)->pMethods->xWrite(Real(f), b, n, at);
}
int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), b, n, at); }
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int Reserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int Control(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Device(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

// Version 1: every page write goes through Write.
const sqlite3_io_methods kMethods = {1,       Close,   Read,     Write,   Truncate,   Sync,    FileSize,
                                     Lock,    Unlock,  Reserved, Control, SectorSize, Device,  nullptr,
                                     nullptr, nullptr, nullptr,  nullptr, nullptr};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* w = reinterpret_cast<WatchedFile*>(f);
    w->database = (flags & SQLITE_OPEN_MAIN_DB) && name && QByteArray(name).endsWith("/Ruzi_Tessen.mdb");
    qstrncpy(w->name, name ? name : "", sizeof w->name);
    const int rc = gReal->xOpen(gReal, name, Real(f), flags, outFlags);
    f->pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
    return rc;
}

FirstJournalRecord::FirstJournalRecord()
{
    static sqlite3_vfs vfs;
    if (!gReal) {
        gReal = sqlite3_vfs_find(nullptr);
        vfs = *gReal;
        vfs.zName = "ruzi_first_journal_record";
        vfs.szOsFile = static_cast<int>(sizeof(WatchedFile)) + gReal->szOsFile;
        vfs.xOpen = Open;
    }
    DB_Close_All();
    sqlite3_vfs_register(&vfs, 1);
    current = this;
}

FirstJournalRecord::~FirstJournalRecord()
{
    DB_Close_All();
    current = nullptr;
    sqlite3_vfs_register(gReal, 1);
}

class DbMarkTest : public DbTest {
protected:
    void TearDown() override
    {
        SetDbSharedOpenHookForTest({});
        DbTest::TearDown();
    }
    static QByteArray key() { return INI_Read(Ini_File, QStringLiteral("DB_PassWord"), QString()).toUtf8(); }
    // The mark of the file `path`, read through the engine (plain or encrypted).
    static qint32 markOf(const QString& path)
    {
        sqlite3* db = DbOpenKeyed(path, key(), false);
        qint32 mark = 0;
        EXPECT_TRUE(db && dbReadMark(db, "main", mark)) << path.toStdString();
        sqlite3_close(db);
        return mark;
    }
    static DrawValues draw(qint64 timeNo, int first)
    {
        DrawValues d;
        d.timeNo = timeNo;
        d.ymd = QDate(2020, 1, 6).addDays(7 * timeNo);
        d.no = {first, first + 3, first + 9, first + 15, first + 20, first + 25};
        d.bonus = first + 1;
        d.setBall = QStringLiteral("C");
        return d;
    }
    // A database with draws 1 to 30 and predictions of draws 25 to 31.
    void makeDatabase()
    {
        DbConnection cn;
        createAndConnect(cn);
        std::vector<DrawValues> draws;
        for (int t = 1; t <= 30; ++t)
            draws.push_back(draw(t, 1 + t % 15));
        ASSERT_TRUE(importDraws(cn, draws, nullptr, nullptr));
        for (int t = 25; t <= 31; ++t) {
            QString last;
            ASSERT_TRUE(replaceResultData(cn, t, {QStringLiteral("01-02-03-04-05-06"), QStringLiteral("07-11-23-30-41-43")},
                                          last));
        }
        cn.close();
        DB_Close_All();
    }
};

// A write of the program, with the number of its transactions.
struct WriteKind {
    const char* what;
    std::function<void()> arrange;   // before the watch (not watched, not counted)
    std::function<void()> write;
    // The file the write leaves the raised mark in (the exit's database becomes the backup).
    std::function<QString()> raised;
};

TEST_F(DbMarkTest, EveryWriteOfTheProgramRaisesTheMarkByOneAndJournalsPageOneFirst)
{
    const auto connected = [](const std::function<void(DbConnection&)>& f) {
        return [f] {
            DbConnection cn;
            ASSERT_TRUE(DB_Connect(cn, DB_Path()));
            f(cn);
        };
    };
    const auto database = [] { return DB_Path(); };
    std::vector<DrawValues> many;
    for (int t = 31; t <= 1100; ++t)
        many.push_back(draw(t, 1 + t % 17));
    const std::vector<WriteKind> kinds = {
        {"登録 of a draw", {}, connected([&](DbConnection& cn) { EXPECT_TRUE(Draw_Entry_Store(cn, draw(31, 4), false)); }),
         database},
        {"削除 of the newest draw", {}, connected([](DbConnection& cn) { EXPECT_TRUE(Draw_Entry_Delete(cn, 30)); }),
         database},
        {"a correction", {}, connected([&](DbConnection& cn) { EXPECT_TRUE(Draw_Entry_Store(cn, draw(12, 5), true)); }),
         database},
        {"過去記録削除", {}, connected([](DbConnection& cn) { EXPECT_TRUE(deleteResultsUpTo(cn, 28)); }), database},
        {"the prediction list saved", {}, connected([](DbConnection& cn) {
             QString last;
             EXPECT_TRUE(replaceResultData(cn, 31, {QStringLiteral("02-04-06-08-10-12")}, last));
         }),
         database},
        {"an import of many rows, its cache spilling part-way",
         [] { SetDbSharedOpenHookForTest([](sqlite3* db) { sqlite3_exec(db, "PRAGMA cache_size = 2", nullptr, nullptr, nullptr); }); },
         connected([&](DbConnection& cn) { EXPECT_TRUE(importDraws(cn, many, nullptr, nullptr)); }), database},
        {"a saved query replaced", {},
         connected([](DbConnection& cn) {
             EXPECT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT Time_No FROM past_data"), QStringLiteral("Q_mark")));
         }),
         database},
        {"the bookkeeping tables made again",
         [] {
             // Dropped by another program: no mark of the program's.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(QFile::encodeName(DB_Path()).constData(), &db), SQLITE_OK);
             if (!key().isEmpty())
                 sqlite3_key(db, key().constData(), static_cast<int>(key().size()));
             ASSERT_EQ(sqlite3_exec(db, "DROP TABLE exit_digest; DROP TABLE judged_backup", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         [] { EXPECT_TRUE(upgradeDbSchema()); }, database},
        {"the exit's identity (in the database that becomes the backup)", {},
         [] { EXPECT_TRUE(compactAndRotate()); }, [] { return dbBakPath(); }},
        {"the start's judged backup",
         [] {
             ASSERT_TRUE(compactAndRotate());
             DB_Close_All();
         },
         [] { EXPECT_TRUE(dbJudgeAtStart().kept.empty()); }, database},
    };
    for (const char* k : {"", "Ruzi-2024"}) {
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromLatin1(k));
        for (const WriteKind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.what) + (*k ? " (encrypted)" : " (plain)"));
            DB_Close_All();
            QFile::remove(DB_Path());
            QFile::remove(dbBakPath());
            makeDatabase();
            if (kind.arrange)
                kind.arrange();
            DB_Close_All();
            const qint32 before = markOf(DB_Path());
            {
                FirstJournalRecord watch;
                watch.arm();
                kind.write();
                SetDbSharedOpenHookForTest({});
                EXPECT_TRUE(watch.seen);
                // The journal's first record is page 1 when the first page of the write
                // reaches the file.
                EXPECT_EQ(watch.firstPage, 1);
                // Its image carries the mark from before the write (readable in a plain file).
                if (!*k) {
                    EXPECT_EQ(watch.imageMark, before);
                }
            }
            EXPECT_EQ(markOf(kind.raised()), dbNextMark(before));
            EXPECT_TRUE(ui().messages.empty());
            ui().messages.clear();
        }
    }
}

TEST_F(DbMarkTest, ReadsRollbacksAndRefusedWritesLeaveTheMark)
{
    makeDatabase();
    const qint32 before = markOf(DB_Path());
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    // Reads.
    Recordset rs;
    ASSERT_TRUE(DB_SQL_Open(cn, rs, QStringLiteral("SELECT * FROM past_data"), false));
    ASSERT_TRUE(DB_Table_Open(cn, rs, QStringLiteral("result_data"), QStringLiteral("R"), QString(), QString(), false));
    const auto past = PastRecordRows::read(cn);
    ASSERT_TRUE(past);
    PastRecord record;
    if (past->rowCount() > 0) {
        ASSERT_TRUE(past->record(past->rowCount() - 1, record));
    }
    // A transaction rolled back, its write inside.
    {
        DbTransaction tx(cn, QStringLiteral("予想数字の保存"));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data"), QString()));
        tx.rollback();
    }
    // A statement the engine refuses, run alone: its own transaction goes back whole.
    ASSERT_FALSE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO past_data (Time_No) VALUES (1)"), QStringLiteral("当選データ登録")));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("当選データ登録の実行に失敗しました！！エラーＳＱＬファイルを出力します！"));
    EXPECT_EQ(errSql(), QByteArray("INSERT INTO past_data (Time_No) VALUES (1)\r\n"));
    ui().messages.clear();
    // A saved query whose text is already stored is left as it is.
    ASSERT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT 1 AS x"), QStringLiteral("Q_same")));
    const qint32 afterView = markOf(DB_Path());
    EXPECT_EQ(afterView, dbNextMark(before));
    ASSERT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT 1 AS x"), QStringLiteral("Q_same")));
    // VACUUM copies the file with its mark.
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("VACUUM"), QStringLiteral("x")));
    cn.close();
    DB_Close_All();
    // Another program's write.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(DB_Path()).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "DELETE FROM result_data WHERE Time_No = 25", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    EXPECT_EQ(markOf(DB_Path()), afterView);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DbMarkTest, AWriteTakenBackToASavepointIsRaisedAgainByTheNextWrite)
{
    makeDatabase();
    const qint32 before = markOf(DB_Path());
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    {
        DbTransaction outer(cn, QStringLiteral("集計"));
        {
            // The first write, and with it the raise, inside a savepoint rolled back.
            DbTransaction inner(cn);
            ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data"), QString()));
            inner.rollback();
        }
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data WHERE Time_No = 25"), QString()));
        ASSERT_TRUE(outer.commit());
    }
    {
        // Raised once, however many writes the transaction makes.
        DbTransaction tx(cn);
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data WHERE Time_No = 26"), QString()));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data WHERE Time_No = 27"), QString()));
        ASSERT_TRUE(tx.commit());
    }
    cn.close();
    DB_Close_All();
    EXPECT_EQ(markOf(DB_Path()), dbNextMark(dbNextMark(before)));
}

TEST_F(DbMarkTest, TheMarkWrapsPastTheLargestNumberWithoutBecomingZero)
{
    EXPECT_EQ(dbNextMark(5), 6);
    EXPECT_EQ(dbNextMark(0x7fffffff), static_cast<qint32>(0x80000000u));
    EXPECT_EQ(dbNextMark(-2), -1);
    EXPECT_EQ(dbNextMark(-1), 1);  // 2^32 - 1 is followed by 1
    makeDatabase();
    {
        sqlite3* db = DbOpenKeyed(DB_Path(), key(), false);
        ASSERT_TRUE(db);
        // Set as another program would: the program's next write follows it.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA application_id = -1", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data WHERE Time_No = 25"), QString()));
    cn.close();
    DB_Close_All();
    EXPECT_EQ(markOf(DB_Path()), 1);
}

TEST_F(DbMarkTest, ANewFileAndEachCompactionCopyStartALineOfTheirOwn)
{
    for (const char* k : {"", "Ruzi-2024"}) {
        SCOPED_TRACE(*k ? "encrypted" : "plain");
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromLatin1(k));
        DB_Close_All();
        QFile::remove(DB_Path());
        QFile::remove(dbBakPath());
        // Created: random and never 0; two created files differ.
        ASSERT_TRUE(DB_Ensure_Created());
        const qint32 created = markOf(DB_Path());
        EXPECT_NE(created, 0);
        const QString first = DB_Path() + QStringLiteral(".first");
        ASSERT_TRUE(QFile::rename(DB_Path(), first));
        ASSERT_TRUE(DB_Ensure_Created());
        EXPECT_NE(markOf(DB_Path()), created);
        EXPECT_NE(markOf(DB_Path()), 0);
        QFile::remove(first);
        // A user's copy keeps the mark; the line's writes raise the file's past it.
        makeDatabase();
        const QString userCopy = App_Path + QStringLiteral("copy.mdb");
        QFile::remove(userCopy);
        ASSERT_TRUE(QFile::copy(DB_Path(), userCopy));
        const qint32 atCopy = markOf(DB_Path());
        EXPECT_EQ(markOf(userCopy), atCopy);
        // Compacted twice, each copy with a new mark: never 0, never its source's.
        for (int exit = 0; exit < 2; ++exit) {
            DbConnection cn;
            ASSERT_TRUE(DB_Connect(cn, DB_Path()));
            ASSERT_TRUE(Draw_Entry_Store(cn, draw(31 + exit, 3), false));
            cn.close();
            DB_Close_All();
            const qint32 source = markOf(DB_Path());
            ASSERT_TRUE(compactAndRotate());
            const qint32 copy = markOf(DB_Path());
            EXPECT_NE(copy, 0);
            EXPECT_NE(copy, source);
            EXPECT_NE(copy, dbNextMark(source));
            // The database that became the backup: its exit's identity raised it.
            EXPECT_EQ(markOf(dbBakPath()), dbNextMark(source));
        }
        // The copy taken earlier in the first line: the writes since raised that line past
        // it; the database now is of another line.
        EXPECT_EQ(markOf(userCopy), atCopy);
        // The plain compaction without an exit (the engine's copy on its own) as well.
        const QString plainCopy = App_Path + QStringLiteral("compact.mdb");
        ASSERT_TRUE(DB_Compact_Database(DB_Path(), plainCopy));
        EXPECT_NE(markOf(plainCopy), markOf(DB_Path()));
        EXPECT_NE(markOf(plainCopy), 0);
        EXPECT_TRUE(ui().messages.empty());
    }
}

TEST_F(DbMarkTest, AReadOnlyConnectionFailsItsWritesWithTheSameBoxesAndKeepsTheMark)
{
    makeDatabase();
    const qint32 before = markOf(DB_Path());
    SetDbSharedOpenHookForTest([](sqlite3* db) { sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr); });
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    EXPECT_FALSE(Draw_Entry_Delete(cn, 30));
    EXPECT_FALSE(deleteResultsUpTo(cn, 28));
    {
        QString last;
        EXPECT_FALSE(replaceResultData(cn, 31, {QStringLiteral("02-04-06-08-10-12")}, last));
    }
    ASSERT_EQ(ui().messages.size(), 3u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("当選データ削除の実行に失敗しました！！データベースに書き込めません（読み取り専用です）！"));
    EXPECT_EQ(ui().messages[1].text,
              QStringLiteral("過去記録削除の実行に失敗しました！！データベースに書き込めません（読み取り専用です）！"));
    EXPECT_EQ(ui().messages[2].text,
              QStringLiteral("予想数字の保存に失敗しました！！データベースに書き込めません（読み取り専用です）！"));
    for (const auto& m : ui().messages) {
        EXPECT_EQ(m.title, QStringLiteral("ＤＢ書き込みエラー"));
        EXPECT_EQ(m.style, 48);
    }
    EXPECT_FALSE(QFile::exists(App_Path + QStringLiteral("Err_SQL.txt")));
    cn.close();
    DB_Close_All();
    SetDbSharedOpenHookForTest({});
    EXPECT_EQ(markOf(DB_Path()), before);
}

}  // namespace
}  // namespace ruzi::test
