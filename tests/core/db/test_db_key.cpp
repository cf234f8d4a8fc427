// An encrypted file's key is derived from the passphrase once per salt in a run: every
// other open of a file of that salt (the settling's pages, the open that plays the
// database's own journal, the start's opens) is keyed with the derived key in the
// engine's raw form. The tests run the engine with another default derivation (one
// round), so that any open which let the engine derive from the passphrase would read
// nothing; and, with files the engine made under that derivation, as an engine that
// derives otherwise than the program, whose files the passphrase alone opens.
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_journal.h"
#include "core/db/db_key.h"
#include "core/db/db_recovery.h"
#include "core/db/db_test_env.h"
#include "platform/ini_file.h"

#include <QFile>
#include <QLoggingCategory>
#include <csignal>
#include <openssl/evp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

// The messages logged while it lives, as "category: message".
class LogCapture {
public:
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handle); lines().clear(); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& ctx, const QString& msg)
    {
        lines() << QString::fromLatin1(ctx.category ? ctx.category : "") + QStringLiteral(": ") + msg;
    }
    QtMessageHandler previous_;
};

class DbKey : public DbTest {
protected:
    void TearDown() override
    {
        EngineRounds(64000);
        dbForgetKeysForTest();
        DbTest::TearDown();
    }
    // The engine's own derivation of the opens that give it the passphrase.
    static void EngineRounds(int rounds)
    {
        sqlite3* h = nullptr;
        sqlite3_open(":memory:", &h);
        sqlite3_exec(h, ("PRAGMA cipher_default_kdf_iter = " + QByteArray::number(rounds)).constData(), nullptr,
                     nullptr, nullptr);
        sqlite3_close(h);
    }
    static void setKey(const char* k) { INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromLatin1(k)); }
    // A database of draws 1 to 400 under the key of the settings.
    void makeDatabase()
    {
        DbConnection cn;
        createAndConnect(cn);
        ASSERT_TRUE(DB_SQL_Exec(cn,
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                               "WHERE i < 400) INSERT INTO past_data (Time_No, YMD, TNo1) "
                                               "SELECT i, '2026-01-01', i % 43 + 1 FROM n"),
                                "x"));
        cn.close();
        DB_Close_All();
    }
    static qint64 draws(const QString& path)
    {
        DB_Close_All();
        const auto key = DbKeyFromSettings();
        sqlite3* h = DbOpenKeyed(path, key.value_or(QByteArray()), false);
        const qint64 n = h ? dbNumber(h, "SELECT count(*) FROM past_data") : -1;
        sqlite3_close(h);
        return n;
    }
    // 過去記録削除 of the program killed part-way, its pages spilled into the file: the
    // database's own journal stays hot beside it.
    void killedDeletion()
    {
        DB_Close_All();
        const pid_t pid = ::fork();
        if (pid == 0) {
            DbConnection cn;
            if (DB_Connect(cn, DB_Path())) {
                sqlite3_exec(cn.raw(), "PRAGMA cache_size = 1", nullptr, nullptr, nullptr);
                DbTransaction tx(cn, QStringLiteral("過去記録削除"));
                DB_SQL_Exec(cn, QStringLiteral("DELETE FROM past_data WHERE Time_No <= 300"), QString());
                ::raise(SIGKILL);
            }
            ::_exit(1);
        }
        int status = 0;
        ASSERT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status));
        ASSERT_GT(QFile(DB_Path() + QStringLiteral("-journal")).size(), 0);
    }
};

// A start after a write cut off, encrypted: the settling reads both page 1s, plays the
// journal and the start opens the database, the key derived once for all of them.
TEST_F(DbKey, AStartWithTheDatabasesOwnJournalDerivesTheKeyOnce)
{
    setKey("Ruzi-2024");
    makeDatabase();
    killedDeletion();
    EngineRounds(1);
    dbForgetKeysForTest();
    const qint64 before = dbKeyDerivationsForTest();
    const DbRecoveryReport report = dbPrepareAtStart({});
    EXPECT_FALSE(report.journalStopsStart());
    EXPECT_TRUE(report.foreignJournal.from.isEmpty());
    EXPECT_FALSE(QFile::exists(DB_Path() + QStringLiteral("-journal")));
    ASSERT_TRUE(DB_Ensure_Created());
    DbConnection cn;
    ASSERT_TRUE(connectOrReport(cn));
    EXPECT_TRUE(upgradeDbSchema());
    cn.close();
    EXPECT_EQ(draws(DB_Path()), 400);
    EXPECT_EQ(dbKeyDerivationsForTest() - before, 1);
    EXPECT_TRUE(ui().messages.empty());
}

// The raw form opens what the passphrase opens, and nothing more: a wrong passphrase
// opens nothing; another file of the same passphrase put in the database's place (its own
// salt) opens; a plain file keyed, and a new file, are as the engine alone makes them.
TEST_F(DbKey, TheDerivedKeyOpensWhatThePassphraseOpensAndNothingElse)
{
    setKey("Ruzi-2024");
    makeDatabase();
    const QString other = tmpPath() + QStringLiteral("/other.mdb");
    ASSERT_TRUE(QFile::copy(DB_Path(), other));
    {
        sqlite3* h = DbOpenKeyed(other, "Ruzi-2024", false);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(DbExecAll(h, "DELETE FROM past_data WHERE Time_No > 10; VACUUM"));
        sqlite3_close(h);
    }
    EngineRounds(1);
    EXPECT_EQ(draws(DB_Path()), 400);
    int code = SQLITE_OK;
    EXPECT_EQ(DbOpenKeyed(DB_Path(), "Ruzi-2025", false, nullptr, &code), nullptr);
    EXPECT_EQ(code & 0xff, SQLITE_NOTADB);
    // A new file gets a salt of its own from the engine, which derives its key there.
    EngineRounds(64000);
    const QString fresh = tmpPath() + QStringLiteral("/fresh.mdb");
    {
        sqlite3* h = DbOpenKeyed(fresh, "Ruzi-2024", true);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(DbExecAll(h, "CREATE TABLE past_data (Time_No INTEGER); INSERT INTO past_data VALUES (7)"));
        sqlite3_close(h);
    }
    ASSERT_NE(QFile(fresh).size(), 0);
    {
        QFile a(DB_Path()), b(fresh);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_NE(a.read(16), b.read(16)) << "a new file shares another file's salt";
    }
    EngineRounds(1);
    EXPECT_EQ(draws(fresh), 1);
    // Another file moved in under the name of one whose key was derived.
    ASSERT_TRUE(QFile::remove(DB_Path()));
    ASSERT_TRUE(QFile::rename(fresh, DB_Path()));
    EXPECT_EQ(draws(DB_Path()), 1);
    // A plain file given a key: not a database under it, as before.
    setKey("");
    EngineRounds(64000);
    const QString plain = tmpPath() + QStringLiteral("/plain.mdb");
    {
        sqlite3* h = DbOpenKeyed(plain, "", true);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(DbExecAll(h, "CREATE TABLE t (x)"));
        sqlite3_close(h);
    }
    EXPECT_EQ(DbOpenKeyed(plain, "Ruzi-2024", false, nullptr, &code), nullptr);
    EXPECT_EQ(code & 0xff, SQLITE_NOTADB);
}

// An engine that derives a file's key otherwise than the program (here one round, where
// the program derives with 64,000) opens the files it made through the passphrase alone.
// The first open of each salt in a run finds that the derived key reads nothing there and
// the passphrase does, says so in the log without a key, and every open of the run gives
// the engine the passphrase: the database reopens, a start plays the database's own
// journal, and another file's journal is kept aside, nothing played into that file, and
// played into its own file once the box's steps are followed.
TEST_F(DbKey, AnEngineThatDerivesOtherwiseOpensEveryFileWithThePassphrase)
{
    EngineRounds(1);
    dbForgetKeysForTest();
    setKey("Ruzi-2024");
    const QString journal = DB_Path() + QStringLiteral("-journal");
    {
        LogCapture log;
        makeDatabase();  // made, then reopened to write its draws
        EXPECT_EQ(draws(DB_Path()), 400);
        const QStringList told = LogCapture::lines().filter(QStringLiteral("ruzi.db.key"));
        ASSERT_EQ(told.size(), 1) << LogCapture::lines().join('\n').toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("otherwise"))) << told[0].toStdString();
        // The key the program derived for the file: in no message.
        QFile f(DB_Path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray salt = f.read(16);
        QByteArray derived(32, '\0');
        ASSERT_EQ(PKCS5_PBKDF2_HMAC("Ruzi-2024", 9, reinterpret_cast<const unsigned char*>(salt.constData()), 16,
                                    64000, EVP_sha1(), 32, reinterpret_cast<unsigned char*>(derived.data())),
                  1);
        for (const QString& line : LogCapture::lines()) {
            EXPECT_FALSE(line.contains(QStringLiteral("Ruzi-2024"))) << line.toStdString();
            EXPECT_FALSE(line.contains(QString::fromLatin1(derived.toHex()), Qt::CaseInsensitive)) << line.toStdString();
        }
    }

    // A start after a write cut off: the journal is the database's own, played; the key
    // derived once in the run, for the one salt.
    killedDeletion();
    dbForgetKeysForTest();
    const qint64 before = dbKeyDerivationsForTest();
    DbRecoveryReport report = dbPrepareAtStart({});
    EXPECT_FALSE(report.journalStopsStart());
    EXPECT_TRUE(report.foreignJournal.from.isEmpty());
    EXPECT_FALSE(QFile::exists(journal));
    ASSERT_TRUE(DB_Ensure_Created());
    {
        DbConnection cn;
        ASSERT_TRUE(connectOrReport(cn));
        EXPECT_TRUE(upgradeDbSchema());
    }
    EXPECT_EQ(draws(DB_Path()), 400);
    EXPECT_EQ(dbKeyDerivationsForTest() - before, 1);
    EXPECT_TRUE(ui().messages.empty());

    // Another file of the passphrase (a salt of its own, made by this engine) moved in
    // beside the database's journal.
    const QString other = tmpPath() + QStringLiteral("/other.mdb");
    const QString older = DB_Path() + QStringLiteral(".older");
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(DB_Path(), "Ruzi-2024", false);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(DbExecAll(h, "ATTACH '" + other.toUtf8() +
                                     "' AS o KEY 'Ruzi-2024'; CREATE TABLE o.past_data AS SELECT * FROM "
                                     "main.past_data WHERE Time_No > 10"));
        sqlite3_close(h);
    }
    killedDeletion();
    ASSERT_TRUE(QFile::rename(DB_Path(), older));
    ASSERT_TRUE(QFile::rename(other, DB_Path()));
    const QByteArray moved = readFile(DB_Path());
    dbForgetKeysForTest();
    report = dbPrepareAtStart({});
    EXPECT_FALSE(report.journalStopsStart());
    EXPECT_FALSE(report.journalLeftForKey.has_value());
    ASSERT_EQ(report.foreignJournal.from, journal);
    EXPECT_EQ(report.foreignJournal.owner, older);
    ASSERT_TRUE(QFile::exists(report.foreignJournal.to));
    EXPECT_TRUE(readFile(DB_Path()) == moved) << "the journal was played into another file";
    EXPECT_EQ(draws(DB_Path()), 390);
    // The box's steps followed: the kept journal beside the file it belongs to makes that
    // file whole at the next start.
    DB_Close_All();
    ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".current")));
    ASSERT_TRUE(QFile::rename(older, DB_Path()));
    ASSERT_TRUE(QFile::rename(report.foreignJournal.to, journal));
    dbForgetKeysForTest();
    report = dbPrepareAtStart({});
    EXPECT_TRUE(report.foreignJournal.from.isEmpty());
    EXPECT_FALSE(report.journalStopsStart());
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(draws(DB_Path()), 400);
}

}  // namespace
}  // namespace ruzi::test
