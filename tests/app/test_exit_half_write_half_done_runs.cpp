// Runs through the real program in which the user follows the steps of the box that told
// another program's unfinished write only in part: the first two renames done, the start
// before the third. Every start says which step is left, every exit keeps the backup as it
// was; the step done, the write is undone and the next exit makes the whole file the
// backup. Where the database was written before the last step, the journal no longer
// undoes the write: the exit still keeps the backup, and its steps put the backup back
// with nothing lost. Plain and encrypted.
#include "app/machine_lives.h"

#include "support/other_program_write.h"

#include <QDir>
#include <QFile>

namespace ruzi::test {
namespace {

class ExitHalfWriteHalfDoneRuns : public MachineLives {
protected:
    static QString journal() { return dbJournalPath(DB_Path()); }
    static QStringList named(const QString& pattern) { return QDir(App_Path).entryList({pattern}, QDir::Files); }
    static qint64 halfRows(const QString& path)
    {
        DB_Close_All();
        const QByteArray key = INI_Read(Ini_File, QStringLiteral("DB_PassWord"), QString()).toUtf8();
        sqlite3* h = DbOpenKeyed(path, key, false);
        const qint64 n = h ? dbNumber(h, "SELECT count(*) FROM result_data WHERE TNo6 = 7") : -1;
        sqlite3_close(h);
        return n;
    }
    // The other program's write killed after its cache spilled, told by the start and kept
    // out of the backup by the exit; then the box's first two steps: the database renamed,
    // the kept copy put in its place. Gives the kept journal's name.
    QString firstTwoStepsDone(const char* key)
    {
        livedFolderWithKey(key);
        EXPECT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(DB_Path(), key,
                                                                  "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 1",
                                                                  "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 2"));
        EXPECT_TRUE(start());
        EXPECT_TRUE(shownTexts().join('|').contains(QStringLiteral("ほかのプログラムの途中で終わった書き込みが入っています！")))
            << shownTexts().join('|').toStdString();
        ui().messages.clear();
        EXPECT_TRUE(exitProgram());
        EXPECT_TRUE(shownTitle(QStringLiteral("バックアップ保護"))) << shownTexts().join('|').toStdString();
        ui().messages.clear();
        DB_Close_All();
        const QStringList journals = named(QStringLiteral("Ruzi_Tessen.mdb-journal.unused-*"));
        const QStringList copies = named(QStringLiteral("Ruzi_Tessen.mdb.unused-*"));
        EXPECT_EQ(journals.size(), 1);
        EXPECT_EQ(copies.size(), 1);
        if (journals.size() != 1 || copies.size() != 1)
            return {};
        EXPECT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".current")));
        EXPECT_TRUE(QFile::rename(App_Path + copies[0], DB_Path()));
        return journals[0];
    }
    QString exitBoxStart() const
    {
        return QStringLiteral("データベース（Ruzi_Tessen.mdb）には、ほかのプログラムの途中で終わった書き込みが入っているため、"
                              "最適化とバックアップを行いませんでした！！\nバックアップファイルは前回のまま残しています：\n") +
               dbBakPath();
    }
    // The one box shown, its title, style and text.
    void expectOneBox(const QString& title, const QString& text)
    {
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, title);
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_EQ(ui().messages[0].text.toStdString(), text.toStdString());
        ui().messages.clear();
    }
    static void expectBackupIsTheDatabase()
    {
        EXPECT_EQ(dbCheckFile(dbBakPath()), DbFileState::Complete);
        EXPECT_FALSE(dbLacks(dbBakPath(), DB_Path()).any());
        EXPECT_FALSE(dbLacks(DB_Path(), dbBakPath()).any());
    }
};

// Steps １ and ２ done, the start before ３: each start tells the step left and stops
// before anything writes to the database, so the backup stays as it was; ３ done, the write
// is undone quietly and the backup renewed from the whole file, nothing lost.
TEST_F(ExitHalfWriteHalfDoneRuns, AStartBeforeTheLastStepTellsItAndKeepsEverything)
{
    for (const char* key : {"", "鍵"}) {
        SCOPED_TRACE(*key ? "encrypted" : "plain");
        const QString kept = firstTwoStepsDone(key);
        ASSERT_FALSE(kept.isEmpty());
        const QByteArray backup = readFile(dbBakPath());
        const QByteArray copy = readFile(DB_Path());
        for (int life = 0; life < 2; ++life) {
            SCOPED_TRACE(life);
            EXPECT_FALSE(start());
            expectOneBox(QStringLiteral("データベース復元"),
                         QStringLiteral("データベース（Ruzi_Tessen.mdb）には、ほかのプログラムの途中で終わった書き込みがまだ"
                                        "入っています！書き込みの前の状態に戻す手順は、次の３．だけが残っています：\n３．") +
                             kept +
                             QStringLiteral(" の名前を Ruzi_Tessen.mdb-journal に戻す\n次の起動で、書き込みの前の状態に"
                                            "戻します。\nこのまま使うと記録では戻せなくなるため、起動を中止しました。ファイル"
                                            "には何も手を加えず、バックアップファイルも今のまま残しています。３．を行って"
                                            "から、もう一度起動して下さい！\n別名で残した記録：\n") +
                             App_Path + kept);
            EXPECT_TRUE(readFile(dbBakPath()) == backup) << "the backup changed";
            EXPECT_TRUE(readFile(DB_Path()) == copy) << "the database was written";
        }
        // The step left, as the box says it.
        ASSERT_TRUE(QFile::rename(App_Path + kept, journal()));
        quietLife();
        EXPECT_FALSE(QFile::exists(journal()));
        EXPECT_EQ(held(), kHistory);
        expectBackupIsTheDatabase();
        EXPECT_EQ(halfRows(dbBakPath()), 0);
        EXPECT_FALSE(QFileInfo::exists(dbHalfWritesPath()));
        quietLife();
        EXPECT_EQ(held(), kHistory);
    }
}

// Steps １ and ２ done while the program still runs, a prediction added: the exit stores
// the list into the copy now in the database's place, and the journal no longer undoes the
// write. The exit keeps the backup and gives the steps that put it back with what to
// enter again; followed, nothing is lost and the next exit renews the backup.
TEST_F(ExitHalfWriteHalfDoneRuns, StepsDoneWhileTheProgramRunsKeepTheBackupAndPutItBack)
{
    for (const char* key : {"", "鍵"}) {
        SCOPED_TRACE(*key ? "encrypted" : "plain");
        livedFolderWithKey(key);
        const QByteArray backup = readFile(dbBakPath());
        ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(DB_Path(), key,
                                                                  "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 1",
                                                                  "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 2"));
        ASSERT_TRUE(start());
        ui().messages.clear();
        const QStringList copies = named(QStringLiteral("Ruzi_Tessen.mdb.unused-*"));
        ASSERT_EQ(copies.size(), 1);
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".current")));
        ASSERT_TRUE(QFile::rename(App_Path + copies[0], DB_Path()));
        addToList(QStringLiteral("20-21-22-23-24-25"));
        const QString box =
            exitBoxStart() +
            QStringLiteral("\n手順の３．の前にデータベースに書き込みがあったため、別名で残した記録では書き込みの前の状態"
                           "に戻せなくなりました！\nバックアップファイルから元に戻すには、プログラムを終了したまま、"
                           "次の順に行って下さい！\n１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb."
                           "halfwrite）\n２．バックアップファイルを Ruzi_Tessen.mdb という名前でコピーする\nバックアップ"
                           "ファイルは最後に最適化した終了時の内容です。戻した後、名前を変えて残したファイルにある次の"
                           "ものを入力し直して下さい！\n予想数字（第106回、６とセットで入力できます）：\n"
                           "01-02-03-04-05-07　20-21-22-23-24-25");
        for (int life = 0; life < 2; ++life) {
            SCOPED_TRACE(life);
            if (life > 0) {
                ASSERT_TRUE(start());
                EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
            }
            ASSERT_TRUE(exitProgram());
            expectOneBox(QStringLiteral("バックアップ保護"), box);
            EXPECT_TRUE(readFile(dbBakPath()) == backup) << "the half file became the backup";
            EXPECT_EQ(halfRows(DB_Path()), 1);
        }
        // The box's steps, and what it lists entered again.
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".halfwrite")));
        ASSERT_TRUE(QFile::copy(dbBakPath(), DB_Path()));
        quietLife([&] {
            addToList(QStringLiteral("01-02-03-04-05-07"));
            addToList(QStringLiteral("20-21-22-23-24-25"));
        });
        const QString meant = QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, kept 106:1:1-6, "
                                             "kept 106:2:1-7, kept 106:3:10-15, kept 106:4:20-25");
        EXPECT_EQ(held(), meant);
        expectBackupIsTheDatabase();
        EXPECT_FALSE(QFileInfo::exists(dbHalfWritesPath()));
        quietLife();
        EXPECT_EQ(held(), meant);
        ReleaseInstanceLockForTest();
        DB_Close_All();
        for (const QString& name : named(QStringLiteral("Ruzi_Tessen.mdb*")))
            QFile::remove(App_Path + name);
    }
}

// The same without a backup: the exit says so and that deleting the kept journal lets the
// exits make one again; done, the next exit makes the database the backup, quietly.
TEST_F(ExitHalfWriteHalfDoneRuns, WithoutABackupDeletingTheKeptJournalLetsTheExitsMakeOne)
{
    restoreLivedFolder();
    ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(DB_Path(), QByteArray(),
                                                              "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 1",
                                                              "UPDATE result_data SET TNo6 = 7 WHERE SEQ = 2"));
    ASSERT_TRUE(QFile::remove(dbBakPath()));
    ASSERT_TRUE(start());
    ui().messages.clear();
    const QStringList journals = named(QStringLiteral("Ruzi_Tessen.mdb-journal.unused-*"));
    const QStringList copies = named(QStringLiteral("Ruzi_Tessen.mdb.unused-*"));
    ASSERT_EQ(journals.size(), 1);
    ASSERT_EQ(copies.size(), 1);
    ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".current")));
    ASSERT_TRUE(QFile::rename(App_Path + copies[0], DB_Path()));
    ASSERT_TRUE(exitProgram());
    expectOneBox(QStringLiteral("バックアップ保護"),
                 QStringLiteral("データベース（Ruzi_Tessen.mdb）には、ほかのプログラムの途中で終わった書き込みが入っている"
                                "ため、最適化とバックアップを行いませんでした！！\nバックアップファイルはありません！\n"
                                "手順の３．の前にデータベースに書き込みがあったため、別名で残した記録では書き込みの前の"
                                "状態に戻せなくなりました！\n別名で残した記録を削除すると、次の終了時から最適化とバック"
                                "アップを行います。\n別名で残した記録：\n") +
                     App_Path + journals[0]);
    EXPECT_FALSE(QFile::exists(dbBakPath()));
    // As the box says.
    ASSERT_TRUE(QFile::remove(App_Path + journals[0]));
    quietLife();
    expectBackupIsTheDatabase();
    EXPECT_FALSE(QFileInfo::exists(dbHalfWritesPath()));
}

}  // namespace
}  // namespace ruzi::test
