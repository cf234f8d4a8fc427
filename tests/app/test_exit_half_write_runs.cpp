// Runs of a folder through the real program in which another program's write is in a
// database file, each followed box by box: a database browser's write killed after its
// cache spilled into the database is told at the start as the database's, with the steps
// first, and no exit makes that database the backup until the steps are followed; a
// backup the browser holds open with a write, or beside which a killed write's journal
// lies, is neither read nor replaced at the exits, and the browser's commit lands in it;
// a database that fails the engine's integrity check never becomes the backup, and the
// box's steps put the backup in its place. Each ends with nothing lost.
#include "app/machine_lives.h"

#include "support/full_disk.h"
#include "support/other_program_write.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <memory>
#include <sys/stat.h>

namespace ruzi::test {
namespace {

class ExitHalfWriteRuns : public MachineLives {
protected:
    static QString journal() { return dbJournalPath(DB_Path()); }
    static QStringList named(const QString& pattern) { return QDir(App_Path).entryList({pattern}, QDir::Files); }
    static qint64 number(const QString& path, const QByteArray& sql)
    {
        DB_Close_All();
        const QByteArray key = INI_Read(Ini_File, QStringLiteral("DB_PassWord"), QString()).toUtf8();
        sqlite3* h = DbOpenKeyed(path, key, false);
        const qint64 n = h ? dbNumber(h, sql) : -1;
        sqlite3_close(h);
        return n;
    }
    // The backup holds what the database holds, no more and no less, and is whole.
    static void expectBackupIsTheDatabase()
    {
        EXPECT_EQ(dbCheckFile(dbBakPath()), DbFileState::Complete);
        EXPECT_FALSE(dbLacks(dbBakPath(), DB_Path()).any());
        EXPECT_FALSE(dbLacks(DB_Path(), dbBakPath()).any());
    }
    // The other program's write killed after its cache spilled into the database, told by
    // the start with its steps and kept out of the backup by the exit; the steps as the
    // boxes give them.
    QString halfWriteToldAndKept()
    {
        const QByteArray backup = readFile(dbBakPath());
        EXPECT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(DB_Path(), QByteArray(),
                                                                  "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 1",
                                                                  "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 2"));
        EXPECT_TRUE(start());
        const QStringList journals = named(QStringLiteral("Ruzi_Tessen.mdb-journal.unused-*"));
        const QStringList copies = named(QStringLiteral("Ruzi_Tessen.mdb.unused-*"));
        EXPECT_EQ(journals.size(), 1);
        EXPECT_EQ(copies.size(), 1);
        if (journals.size() != 1 || copies.size() != 1)
            return {};
        EXPECT_TRUE(shownTexts().join('|').contains(QStringLiteral("ほかのプログラムの途中で終わった書き込みが入っています！")))
            << shownTexts().join('|').toStdString();
        ui().messages.clear();
        EXPECT_TRUE(exitProgram());
        const QString steps = QStringLiteral("１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.current）\n２．") +
                              copies[0] + QStringLiteral(" の名前を Ruzi_Tessen.mdb に戻す\n３．") + journals[0] +
                              QStringLiteral(" の名前を Ruzi_Tessen.mdb-journal に戻す\n次の起動で、書き込みの前の状態に"
                                             "戻します。");
        expectHalfWriteExitBox(steps);
        EXPECT_TRUE(readFile(dbBakPath()) == backup);
        return steps;
    }
    void expectHalfWriteExitBox(const QString& steps)
    {
        expectExitBox(QStringLiteral("バックアップ保護"),
                      QStringLiteral("データベース（Ruzi_Tessen.mdb）には、ほかのプログラムの途中で終わった書き込みが"
                                     "入っているため、最適化とバックアップを行いませんでした！！\nバックアップファイル"
                                     "は前回のまま残しています：\n") +
                          dbBakPath() + QStringLiteral("\n書き込みの前の状態に戻すには、次の順に行って下さい！\n") + steps);
        ui().messages.clear();
    }
    // The steps of the boxes followed: the copy and its journal back, the half file kept.
    static void followTheSteps()
    {
        DB_Close_All();
        const QStringList journals = named(QStringLiteral("Ruzi_Tessen.mdb-journal.unused-*"));
        const QStringList copies = named(QStringLiteral("Ruzi_Tessen.mdb.unused-*"));
        ASSERT_EQ(journals.size(), 1);
        ASSERT_EQ(copies.size(), 1);
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".current")));
        ASSERT_TRUE(QFile::rename(App_Path + copies[0], DB_Path()));
        ASSERT_TRUE(QFile::rename(App_Path + journals[0], journal()));
    }
    // The backup holds none of the other program's write.
    static void expectNoHalfWriteInTheBackup()
    {
        EXPECT_EQ(number(dbBakPath(), "SELECT count(*) FROM result_data WHERE TNo6 = 7"), 0);
    }
    // The file's device and inode.
    static std::pair<qint64, qint64> fileOf(const QString& path)
    {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return {qint64(st.st_dev), qint64(st.st_ino)};
    }
    static bool copyKeepingAll(const QString& from, const QString& to)
    {
        return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}) == 0;
    }
    // The database given a page that no table or index uses, which only the engine's full
    // integrity check finds.
    static void damageBeyondTheTables()
    {
        QByteArray bytes = readFile(DB_Path());
        const qint64 pageSize = 4096;
        ASSERT_EQ(bytes.size() % pageSize, 0);
        const quint32 pages = quint32(bytes.size() / pageSize) + 1;
        for (int i = 0; i < 4; ++i)
            bytes[28 + i] = char((pages >> (24 - 8 * i)) & 0xff);
        bytes.append(QByteArray(pageSize, '\0'));
        writeFile(DB_Path(), bytes);
    }
    // The one box the exit shows, its title and text.
    void expectExitBox(const QString& title, const QString& text)
    {
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, title);
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_EQ(ui().messages[0].text.toStdString(), text.toStdString());
    }
};

// A database browser's UPDATE of the two stored predictions, killed after its cache
// spilled the first into the file: its journal holds no record of page 1, the database
// holds half of the write.
TEST_F(ExitHalfWriteRuns, AnotherProgramsWriteKilledAfterASpillNeverBecomesTheBackup)
{
    for (const char* key : {"", "鍵"}) {
        SCOPED_TRACE(key);
        livedFolderWithKey(key);
        const QByteArray backup = readFile(dbBakPath());
        ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(DB_Path(), key,
                                                                  "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 1",
                                                                  "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 2"));
        ASSERT_GT(QFile(journal()).size(), 0);
        ASSERT_TRUE(start());
        const QStringList journals = named(QStringLiteral("Ruzi_Tessen.mdb-journal.unused-*"));
        const QStringList copies = named(QStringLiteral("Ruzi_Tessen.mdb.unused-*"));
        ASSERT_EQ(journals.size(), 1);
        ASSERT_EQ(copies.size(), 1);
        const QString steps = QStringLiteral("１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.current）\n２．") +
                              copies[0] + QStringLiteral(" の名前を Ruzi_Tessen.mdb に戻す\n３．") + journals[0] +
                              QStringLiteral(" の名前を Ruzi_Tessen.mdb-journal に戻す\n次の起動で、書き込みの前の状態に"
                                             "戻します。");
        // The start says first that the database holds the write, and the steps.
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_EQ(ui().messages[0].text.toStdString(),
                  (QStringLiteral("データベース（Ruzi_Tessen.mdb）に、ほかのプログラムの途中で終わった書き込みが入っています！"
                                  "その書き込みを元に戻す記録（Ruzi_Tessen.mdb-journal）を、今のデータベースのコピーと"
                                  "一緒に別名で残しました。\n書き込みの前の状態に戻すには、何も入力せずにプログラムを終了"
                                  "してから、次の順に行って下さい！\n") +
                   steps +
                   QStringLiteral("\nそれまでは、終了時に最適化とバックアップを行わず、バックアップファイルを今のまま"
                                  "残します！\n別名で残した記録：\n") +
                   App_Path + journals[0] + QStringLiteral("\n今のデータベースのコピー：\n") + App_Path + copies[0])
                      .toStdString());
        // Each exit while the database holds it keeps the backup and says why.
        const QString exitBox = QStringLiteral("データベース（Ruzi_Tessen.mdb）には、ほかのプログラムの途中で終わった書き込みが"
                                               "入っているため、最適化とバックアップを行いませんでした！！\nバックアップファイル"
                                               "は前回のまま残しています：\n") +
                                dbBakPath() + QStringLiteral("\n書き込みの前の状態に戻すには、次の順に行って下さい！\n") +
                                steps;
        for (int life = 0; life < 2; ++life) {
            SCOPED_TRACE(life);
            if (life > 0) {
                ASSERT_TRUE(start());
                EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
            }
            ui().messages.clear();
            ASSERT_TRUE(exitProgram());
            expectExitBox(QStringLiteral("バックアップ保護"), exitBox);
            ui().messages.clear();
            EXPECT_TRUE(readFile(dbBakPath()) == backup);
            EXPECT_EQ(number(DB_Path(), "SELECT count(*) FROM result_data WHERE TNo6 = 7"), 1);
        }
        // The steps, as the boxes say them: the pair is played, the write undone, and the
        // exit makes the whole file the backup.
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".current")));
        ASSERT_TRUE(QFile::rename(App_Path + copies[0], DB_Path()));
        ASSERT_TRUE(QFile::rename(App_Path + journals[0], journal()));
        quietLife();
        EXPECT_FALSE(QFile::exists(journal()));
        EXPECT_EQ(held(), kHistory);
        // The note of the half file is forgotten at that start: a later file that takes its
        // inode once the user deletes it is never held by it.
        EXPECT_FALSE(dbHalfWriteIn(DB_Path() + QStringLiteral(".current")).has_value());
        expectBackupIsTheDatabase();
        EXPECT_EQ(number(dbBakPath(), "SELECT count(*) FROM result_data WHERE TNo6 = 7"), 0);
        quietLife();
        EXPECT_EQ(held(), kHistory);
    }
}

// The note of the write knows the database by what it holds: the data folder copied with
// cp -a and used from the copy, an ext4 drive mounted again from another device, an exFAT
// drive mounted again through FUSE (its inodes numbered anew): the database's device or
// inode changes, and every exit still keeps the backup and says why, until the steps are
// followed; then the whole file becomes the backup.
TEST_F(ExitHalfWriteRuns, TheNoteOfAHalfWriteHoldsAfterTheFolderIsCopiedOrItsDriveMountedAgain)
{
    enum class Place { CopiedFolder, Ext4, ExFat };
    QStringList skipped;
    for (const Place place : {Place::CopiedFolder, Place::Ext4, Place::ExFat}) {
        const char* what = place == Place::CopiedFolder ? "the folder copied with cp -a"
                           : place == Place::Ext4       ? "an ext4 drive mounted again"
                                                        : "an exFAT drive mounted again";
        SCOPED_TRACE(what);
        restoreLivedFolder();
        std::unique_ptr<RemountableDisk> disk;
        if (place != Place::CopiedFolder) {
            // Mounted on the emptied data folder (FUSE mounts on an empty folder only).
            ReleaseInstanceLockForTest();
            DB_Close_All();
            ASSERT_TRUE(QDir(App_Path).removeRecursively());
            ASSERT_TRUE(QDir().mkpath(App_Path));
            disk = std::make_unique<RemountableDisk>(
                QDir(App_Path).absolutePath(), tmpPath() + QStringLiteral("/drive.img"), 64 * 1024 * 1024,
                place == Place::Ext4 ? RemountableDisk::Kind::Ext4 : RemountableDisk::Kind::ExFat);
            if (!disk->ok()) {
                skipped << QString::fromLatin1(what);
                continue;
            }
            writeFile(DB_Path(), lived_);
            writeFile(dbBakPath(), livedBackup_);
        }
        const QByteArray backup = readFile(dbBakPath());
        const QString steps = halfWriteToldAndKept();
        ASSERT_FALSE(steps.isEmpty());
        const auto before = fileOf(DB_Path());
        ReleaseInstanceLockForTest();
        DB_Close_All();
        if (place == Place::CopiedFolder) {
            const QString folder = QDir(App_Path).absolutePath();
            ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".orig")));
            ASSERT_TRUE(copyKeepingAll(folder + QStringLiteral(".orig"), folder));
            ASSERT_TRUE(QDir(folder + QStringLiteral(".orig")).removeRecursively());
        } else {
            ASSERT_TRUE(disk->remount());
            // FUSE's exFAT numbers the inodes in the order the files are first looked up
            // after a mount: the other files first, as a file manager may.
            QStringList others = QDir(App_Path).entryList(QDir::Files, QDir::Name | QDir::Reversed);
            others.removeAll(QStringLiteral("Ruzi_Tessen.mdb"));
            for (const QString& name : others)
                fileOf(App_Path + name);
        }
        EXPECT_NE(fileOf(DB_Path()), before) << "the database's device and inode are as they were";
        for (int life = 0; life < 2; ++life) {
            SCOPED_TRACE(life);
            ASSERT_TRUE(start());
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
            ASSERT_TRUE(exitProgram());
            expectHalfWriteExitBox(steps);
            EXPECT_TRUE(readFile(dbBakPath()) == backup);
        }
        followTheSteps();
        quietLife();
        EXPECT_EQ(held(), kHistory);
        expectBackupIsTheDatabase();
        expectNoHalfWriteInTheBackup();
        ReleaseInstanceLockForTest();
        DB_Close_All();
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.join(QStringLiteral(", ")).toStdString()
                     << ": a drive of its own needs the right to mount one (exFAT: exfatprogs and exfat-fuse)";
}

// Where the pair cannot be recorded (a folder in the record's place), the start stops and
// leaves no note: once the other program has rolled its own write back, the exits make
// the whole file the backup, quietly.
TEST_F(ExitHalfWriteRuns, AWriteWhosePairCannotBeRecordedLeavesNoNoteBehind)
{
    restoreLivedFolder();
    const QString record = App_Path + QStringLiteral("Ruzi_Tessen.journals");
    ASSERT_TRUE(QDir().mkpath(record + QStringLiteral("/in the way")));
    ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(DB_Path(), QByteArray(),
                                                              "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 1",
                                                              "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 2"));
    ASSERT_FALSE(start());
    EXPECT_TRUE(shownTitle(QStringLiteral("起動エラー"))) << shownTexts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(dbHalfWritesPath()));
    ui().messages.clear();
    // The other program opens the database again and rolls its write back.
    DB_Close_All();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(DB_Path()).constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, "SELECT count(*) FROM result_data", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
    ASSERT_FALSE(QFile::exists(journal()));
    quietLife();
    EXPECT_EQ(held(), kHistory);
    expectBackupIsTheDatabase();
    expectNoHalfWriteInTheBackup();
    QDir(record).removeRecursively();
}

// The half file deleted and a whole copy of the database, taken before the other program's
// write, copied in under its name (on a fresh ext4 drive, where the new file may take the
// half file's inode): it is not the half file; the next exit makes it the backup, quietly.
TEST_F(ExitHalfWriteRuns, AWholeCopyPutWhereTheHalfFileWasIsNotTheHalfFile)
{
    restoreLivedFolder();
    ReleaseInstanceLockForTest();
    RemountableDisk disk(QDir(App_Path).absolutePath(), tmpPath() + QStringLiteral("/drive.img"), 64 * 1024 * 1024,
                         RemountableDisk::Kind::Ext4);
    if (disk.ok()) {
        writeFile(DB_Path(), lived_);
        writeFile(dbBakPath(), livedBackup_);
    }
    const QString whole = App_Path + QStringLiteral("whole copy.mdb");
    ASSERT_TRUE(copyKeepingAll(DB_Path(), whole));
    ASSERT_FALSE(halfWriteToldAndKept().isEmpty());
    const auto half = fileOf(DB_Path());
    ASSERT_TRUE(QFile::remove(DB_Path()));
    ASSERT_TRUE(QProcess::execute(QStringLiteral("cp"), {whole, DB_Path()}) == 0);
    SCOPED_TRACE(fileOf(DB_Path()) == half ? "the same inode" : "another inode");
    quietLife();
    EXPECT_EQ(held(), kHistory);
    expectBackupIsTheDatabase();
    expectNoHalfWriteInTheBackup();
    ReleaseInstanceLockForTest();
    DB_Close_All();
}

// Another program's journal put back beside its copy as the box says, then another
// machine's database moved in over that copy before the next start: the moved-in file is
// whole, is never said to hold the other program's write, and no copy of it is paired with
// the journal; the exit makes it the backup.
TEST_F(ExitHalfWriteRuns, AnotherMachinesDatabaseMovedInBesideAPutBackJournalIsNotTheHalfFile)
{
    restoreLivedFolder();
    quietLife([&] { enterDraw(106); });
    const QByteArray otherMachine = readFile(DB_Path());
    restoreLivedFolder();
    ASSERT_FALSE(halfWriteToldAndKept().isEmpty());
    followTheSteps();
    ASSERT_TRUE(QFile::remove(DB_Path()));
    writeFile(DB_Path(), otherMachine);
    ASSERT_TRUE(start());
    EXPECT_FALSE(shownTexts().join('|').contains(QStringLiteral("ほかのプログラムの途中で終わった書き込み")))
        << shownTexts().join('|').toStdString();
    EXPECT_TRUE(named(QStringLiteral("Ruzi_Tessen.mdb.unused-*")).isEmpty()) << "a copy paired with the journal";
    EXPECT_EQ(named(QStringLiteral("Ruzi_Tessen.mdb-journal.unused-*")).size(), 1);
    ui().messages.clear();
    ASSERT_TRUE(exitProgram());
    EXPECT_FALSE(shownTitle(QStringLiteral("バックアップ保護"))) << shownTexts().join('|').toStdString();
    ui().messages.clear();
    EXPECT_TRUE(held().contains(QStringLiteral("draw 106")));
    expectBackupIsTheDatabase();
    expectNoHalfWriteInTheBackup();
}

// The browser's open write on the backup, its cache spilled into the file: at 終了 and at
// the next start and its 終了, the backup is neither read (the read would wait, or the
// key would seem wrong) nor replaced; the browser's COMMIT then succeeds into the backup,
// and the exit after it keeps that backup aside before it renews the backup.
TEST_F(ExitHalfWriteRuns, ABackupAnotherProgramIsWritingIsLeftAtEachExitAndItsCommitLandsInIt)
{
    for (const char* key : {"", "鍵"}) {
        SCOPED_TRACE(key);
        livedFolderWithKey(key);
        const QByteArray database = readFile(DB_Path());
        OtherProgramWrite browser;
        ASSERT_TRUE(browser.begin(dbBakPath(), key,
                                  "PRAGMA cache_size = 1; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i "
                                  "+ 1 FROM n WHERE i < 3000) INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, "
                                  "TNo4, TNo5, TNo6) SELECT 900, i, 1, 2, 3, 4, 5, 6 FROM n"));
        const QByteArray backup = readFile(dbBakPath());
        const QByteArray journalBytes = readFile(dbJournalPath(dbBakPath()));
        ASSERT_FALSE(journalBytes.isEmpty());
        for (int life = 0; life < 2; ++life) {
            SCOPED_TRACE(life);
            ASSERT_TRUE(start());
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
            ASSERT_TRUE(exitProgram());
            expectExitBox(QStringLiteral("バックアップ警告"),
                          QStringLiteral("バックアップファイルをほかのプログラムが書き込み中のため、最適化とバックアップを"
                                         "行いませんでした！！\nバックアップファイルは読まずに、そのまま残しています：\n") +
                              dbBakPath() +
                              QStringLiteral("\nそのプログラムを終了してから次に終了すると、バックアップを作り直します。"));
            ui().messages.clear();
            EXPECT_TRUE(readFile(dbBakPath()) == backup);
            EXPECT_TRUE(readFile(dbJournalPath(dbBakPath())) == journalBytes);
            EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
        }
        EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
        EXPECT_EQ(number(dbBakPath(), "SELECT count(*) FROM result_data WHERE Time_No = 900"), 3000);
        EXPECT_EQ(held(), kHistory);
        // The box's advice followed, the browser closed: the next exit renews the backup,
        // the backup with the browser's rows kept aside first and told.
        ASSERT_TRUE(start());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        ASSERT_TRUE(exitProgram());
        const QStringList kept = keptFiles();
        ASSERT_EQ(kept.size(), 1) << kept.join('|').toStdString();
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ保護"));
        EXPECT_TRUE(ui().messages[0].text.startsWith(
            QStringLiteral("バックアップファイルに、データベースに無い当選数字か予想数字がありました！新しいバックアップを"
                           "作る前に、別名で残しました：\n") +
            App_Path + kept[0] + QLatin1Char('\n')))
            << ui().messages[0].text.toStdString();
        ui().messages.clear();
        EXPECT_EQ(number(App_Path + kept[0], "SELECT count(*) FROM result_data WHERE Time_No = 900"), 3000);
        EXPECT_EQ(held(), kHistory);
        expectBackupIsTheDatabase();
        quietLife();
    }
}

// The browser commits stored predictions into the backup while the program runs, after
// the start judged the backup: the exit finds the backup's rows no longer those of its
// last exit, compares it, and keeps it aside before the new backup replaces it.
TEST_F(ExitHalfWriteRuns, RowsAnotherProgramCommitsIntoTheBackupWhileTheProgramRunsAreKeptAside)
{
    restoreLivedFolder();
    ASSERT_TRUE(start());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    {
        OtherProgramWrite browser;
        ASSERT_TRUE(browser.begin(dbBakPath(), QByteArray(),
                                  "BEGIN; INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                                  "VALUES (106, 3, 7, 8, 9, 10, 11, 12)"));
        ASSERT_TRUE(browser.commit()) << "its COMMIT failed";
    }
    ASSERT_TRUE(exitProgram());
    const QStringList kept = keptFiles();
    ASSERT_EQ(kept.size(), 1) << kept.join('|').toStdString();
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ保護"));
    // The kept file holds everything the database holds and more: the box offers it.
    EXPECT_EQ(ui().messages[0].text.toStdString(),
              (QStringLiteral("バックアップファイルに、データベースに無い当選数字か予想数字がありました！新しいバックアップを"
                              "作る前に、別名で残しました：\n") +
               App_Path + kept[0] +
               QStringLiteral("\n別名で残したファイル：当選数字5回分（第105回まで）、予想数字3件\n今のデータベース："
                              "当選数字5回分（第105回まで）、予想数字2件\nデータベースが古いファイルに置き換わっていた場合、"
                              "元に戻すには、プログラムを終了してから、次の順に行って下さい！\n１．今の Ruzi_Tessen.mdb の"
                              "名前を変えて残す（例：Ruzi_Tessen.mdb.older）\n２．別名で残したファイルを Ruzi_Tessen.mdb "
                              "という名前でコピーする"))
                  .toStdString());
    EXPECT_EQ(number(App_Path + kept[0], "SELECT count(*) FROM result_data WHERE Time_No = 106 AND SEQ = 3"), 1);
    ui().messages.clear();
    EXPECT_EQ(held(), kHistory);
    expectBackupIsTheDatabase();
}

// A journal of another file's write killed after a spill, put beside the backup while the
// program runs: the exit neither plays it into the backup nor replaces the backup, and
// says so; the next start plays it into nothing by a plain open.
TEST_F(ExitHalfWriteRuns, AJournalBesideTheBackupIsNeverPlayedByAPlainOpen)
{
    restoreLivedFolder();
    const QString other = tmpPath() + QStringLiteral("/other.mdb");
    QFile::remove(other);
    QFile::remove(dbJournalPath(other));
    ASSERT_TRUE(QFile::copy(DB_Path(), other));
    ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(other, QByteArray(),
                                                              "UPDATE past_data SET TNoB = 43 WHERE Time_No = 101",
                                                              "UPDATE past_data SET TNoB = 43 WHERE Time_No = 102"));
    const QByteArray journalBytes = readFile(dbJournalPath(other));
    ASSERT_FALSE(journalBytes.isEmpty());
    ASSERT_TRUE(start());
    ui().messages.clear();
    // Put there while the program runs (a journal there at the start is judged then).
    writeFile(dbJournalPath(dbBakPath()), journalBytes);
    const QByteArray backup = readFile(dbBakPath());
    ASSERT_TRUE(exitProgram());
    expectExitBox(QStringLiteral("バックアップ警告"),
                  QStringLiteral("バックアップファイルの横に、途中で終わった書き込みの記録（Ruzi_Tessen.bak-journal）が"
                                 "あるため、最適化とバックアップを行いませんでした！！\nバックアップファイルは読まずに、"
                                 "そのまま残しています：\n") +
                      dbBakPath() +
                      QStringLiteral("\n次の起動で記録を確かめ、その次の終了時にバックアップを作り直します。"));
    ui().messages.clear();
    EXPECT_TRUE(readFile(dbBakPath()) == backup);
    EXPECT_TRUE(readFile(dbJournalPath(dbBakPath())) == journalBytes);
    // The next start: the journal is not the backup's, and nothing plays it into the
    // backup; it stays beside it or is kept aside whole.
    ASSERT_TRUE(start());
    EXPECT_TRUE(readFile(dbBakPath()) == backup);
    QStringList journals = named(QStringLiteral("Ruzi_Tessen.bak-journal*"));
    ASSERT_EQ(journals.size(), 1) << journals.join('|').toStdString();
    EXPECT_TRUE(readFile(App_Path + journals[0]) == journalBytes);
    ui().messages.clear();
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(held(), kHistory);
}

// A database with a page that no table or index uses, which only the engine's full
// integrity check finds: the exit keeps the backup, and its steps put the backup in the
// database's place with nothing lost of what the backup holds.
TEST_F(ExitHalfWriteRuns, ADatabaseThatFailsTheIntegrityCheckNeverBecomesTheBackup)
{
    restoreLivedFolder();
    damageBeyondTheTables();
    const QByteArray backup = readFile(dbBakPath());
    ASSERT_TRUE(start());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    ASSERT_TRUE(exitProgram());
    expectExitBox(QStringLiteral("バックアップ保護"),
                  QStringLiteral("データベース（Ruzi_Tessen.mdb）の整合性の検査で誤りが見つかったため、最適化と"
                                 "バックアップを行いませんでした！！\nバックアップファイルは前回のまま残しています：\n") +
                      dbBakPath() +
                      QStringLiteral("\nバックアップファイルから元に戻すには、プログラムを終了したまま、次の順に行って"
                                     "下さい！\n１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.damaged）"
                                     "\n２．バックアップファイルを Ruzi_Tessen.mdb という名前でコピーする\nバックアップファ"
                                     "イルには、今の Ruzi_Tessen.mdb にある当選数字と予想数字がすべて入っています！"));
    ui().messages.clear();
    EXPECT_TRUE(readFile(dbBakPath()) == backup);
    // The steps, as the box says them.
    ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".damaged")));
    ASSERT_TRUE(QFile::copy(dbBakPath(), DB_Path()));
    quietLife();
    EXPECT_EQ(held(), kHistory);
    expectBackupIsTheDatabase();
}

// A draw entered in a run whose database fails the check: where the backup is there, the
// box lists what it lacks, and its steps and the list followed lose nothing; where it is
// not, the box names no backup and gives no steps.
TEST_F(ExitHalfWriteRuns, TheDamagedDatabasesBoxListsWhatTheBackupLacksAndNamesOnlyABackupThatIsThere)
{
    for (const bool backupThere : {true, false}) {
        SCOPED_TRACE(backupThere);
        restoreLivedFolder();
        damageBeyondTheTables();
        if (!backupThere) {
            ASSERT_TRUE(QFile::remove(dbBakPath()));
        }
        ASSERT_TRUE(start());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        enterDraw(106);
        ASSERT_TRUE(exitProgram());
        const QString found = QStringLiteral("データベース（Ruzi_Tessen.mdb）の整合性の検査で誤りが見つかったため、最適化と"
                                             "バックアップを行いませんでした！！");
        if (!backupThere) {
            expectExitBox(QStringLiteral("バックアップ保護"), found + QStringLiteral("\nバックアップファイルはありません！"));
            EXPECT_FALSE(QFile::exists(dbBakPath()));
            EXPECT_TRUE(held().contains(QStringLiteral("draw 106"))) << held().toStdString();
            continue;
        }
        expectExitBox(QStringLiteral("バックアップ保護"),
                      found + QStringLiteral("\nバックアップファイルは前回のまま残しています：\n") + dbBakPath() +
                          QStringLiteral("\nバックアップファイルから元に戻すには、プログラムを終了したまま、次の順に行って"
                                         "下さい！\n１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb."
                                         "damaged）\n２．バックアップファイルを Ruzi_Tessen.mdb という名前でコピーする\n"
                                         "バックアップファイルは最後に最適化した終了時の内容です。戻した後、名前を変えて"
                                         "残したファイルにある次のものを入力し直して下さい！\n当選数字：第106回"));
        ui().messages.clear();
        // The steps, and the list entered again.
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".damaged")));
        ASSERT_TRUE(QFile::copy(dbBakPath(), DB_Path()));
        quietLife([&] { enterDraw(106); });
        EXPECT_FALSE(dbLacks(DB_Path() + QStringLiteral(".damaged"), DB_Path()).any());
        EXPECT_TRUE(held().contains(QStringLiteral("draw 106"))) << held().toStdString();
        expectBackupIsTheDatabase();
    }
}

// A draw entered in a run while the database holds another program's half write: the
// exit's box lists it to enter again after the steps, and the steps and the list followed
// lose nothing of it.
TEST_F(ExitHalfWriteRuns, TheHalfWritesBoxListsWhatWasEnteredSinceAndFollowedLosesNothing)
{
    restoreLivedFolder();
    ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(DB_Path(), QByteArray(),
                                                              "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 1",
                                                              "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 2"));
    ASSERT_TRUE(start());
    const QStringList journals = named(QStringLiteral("Ruzi_Tessen.mdb-journal.unused-*"));
    const QStringList copies = named(QStringLiteral("Ruzi_Tessen.mdb.unused-*"));
    ASSERT_EQ(journals.size(), 1);
    ASSERT_EQ(copies.size(), 1);
    ui().messages.clear();
    enterDraw(106);
    ASSERT_TRUE(exitProgram());
    expectExitBox(QStringLiteral("バックアップ保護"),
                  QStringLiteral("データベース（Ruzi_Tessen.mdb）には、ほかのプログラムの途中で終わった書き込みが入っている"
                                 "ため、最適化とバックアップを行いませんでした！！\nバックアップファイルは前回のまま"
                                 "残しています：\n") +
                      dbBakPath() +
                      QStringLiteral("\n書き込みの前の状態に戻すには、次の順に行って下さい！\n１．今の Ruzi_Tessen.mdb の"
                                     "名前を変えて残す（例：Ruzi_Tessen.mdb.current）\n２．") +
                      copies[0] + QStringLiteral(" の名前を Ruzi_Tessen.mdb に戻す\n３．") + journals[0] +
                      QStringLiteral(" の名前を Ruzi_Tessen.mdb-journal に戻す\n次の起動で、書き込みの前の状態に戻します。"
                                     "\nその後、名前を変えて残したファイルにある次のものを入力し直して下さい！\n当選数字："
                                     "第106回"));
    ui().messages.clear();
    ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".current")));
    ASSERT_TRUE(QFile::rename(App_Path + copies[0], DB_Path()));
    ASSERT_TRUE(QFile::rename(App_Path + journals[0], journal()));
    quietLife([&] { enterDraw(106); });
    EXPECT_EQ(number(DB_Path(), "SELECT count(*) FROM result_data WHERE TNo6 = 7"), 0);
    EXPECT_TRUE(held().contains(QStringLiteral("draw 106"))) << held().toStdString();
    // Nothing of the run lost: the renamed file holds only the other program's write more.
    const DbLacks lacks = dbLacks(DB_Path() + QStringLiteral(".current"), DB_Path());
    EXPECT_TRUE(lacks.draws.empty());
    EXPECT_TRUE(lacks.differing.empty());
    expectBackupIsTheDatabase();
}

}  // namespace
}  // namespace ruzi::test
