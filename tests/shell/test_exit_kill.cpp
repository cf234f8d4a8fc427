// The exit's compaction and backup killed at each of its steps, in a child process, as
// a power cut or a killed program would stop them: the next start finds every stored
// draw and prediction, with a backup that is a file of its own, whatever the database
// folder holds; and with the database then lost by hand, it starts from a complete file.
#include "shell_test.h"

#include "core/db/db_files.h"
#include "core/db/db_handle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <tuple>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

// Ends the process at once, as a kill does: nothing is flushed, nothing cleaned up.
[[noreturn]] void Die()
{
    ::raise(SIGKILL);
    ::_exit(99);
}

// Kills the compaction in the middle of its copy: once the copy has grown past its
// first pages, a statement of the export is writing into it.
bool CompactAndDieMidway(const QString& source, const QString& target)
{
    const std::shared_ptr<DbHandle> h = DbAcquire(source);
    if (!h)
        return false;
    static QString copy;  // beside the file a linked database points to, or dbNewPath()
    copy = target;
    sqlite3_progress_handler(
        h->db(), 20,
        [](void*) -> int {
            if (QFileInfo(copy).size() >= 16 * 1024)
                Die();
            return 0;
        },
        nullptr);
    return DB_Compact_Database(source, target).ok;
}

// Runs the exit's compaction and backup in a child killed at `step`; true when the
// child died by the kill.
bool KilledAt(const char* step)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const QByteArray at(step);
        if (at == "copying")
            SetCompactForTest(&CompactAndDieMidway);
        else
            SetRotationStepHookForTest([at](const char* reached) {
                if (at == reached)
                    Die();
            });
        compactAndRotate();
        ::_exit(0);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class ExitKill : public ShellTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        load(SmallHistory());
        insertStoredPredictions(106, {"01-02-03-04-05-06"});
        // One whole exit first, so that a backup of the draws and that one prediction exists.
        open();
        ASSERT_TRUE(loadedOk_);
        ASSERT_TRUE(closeWindow());
        window_.reset();
        // The session after it stores a second prediction, as the exit's save does,
        // and the exit's compaction is then killed.
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, "DELETE FROM result_data", "x"));
        cn.close();
        insertStoredPredictions(106, {"01-02-03-04-05-06", "10-11-12-13-14-15"});
        DB_Close_All();
        ui().messages.clear();
    }
    static bool killedAt(const char* step) { return KilledAt(step); }
    const QStringList kBoth{"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"};
};

TEST_P(ExitKill, TheNextStartFindsEverythingAndABackupOfItsOwn)
{
    ASSERT_TRUE(killedAt(GetParam()));
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
    ASSERT_TRUE(QFile::exists(dbBakPath()));
    EXPECT_FALSE(dbSameFile(DB_Path(), dbBakPath()));
    EXPECT_TRUE(dbIsComplete(dbBakPath()));
    // The next exit runs through and leaves the three files as always.
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    EXPECT_FALSE(QFile::exists(dbNewPath() + "-journal"));
    EXPECT_FALSE(QFile::exists(dbBakPath() + ".tmp"));
    EXPECT_EQ(stored(106), kBoth);
}

TEST_P(ExitKill, WithTheDatabaseThenLostTheStartTakesOnlyACompleteFile)
{
    ASSERT_TRUE(killedAt(GetParam()));
    ASSERT_TRUE(QFile::remove(DB_Path()));
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
    // A complete compacted copy, or the backup once the exit had placed it, holds the
    // second prediction. A copy cut off part-way is kept aside, and the backup of the
    // exit before, with the first prediction only, is taken.
    const bool cutOff = QByteArray(GetParam()) == "copying";
    EXPECT_EQ(w.results->items().size(), cutOff ? 1 : 2);
    const QStringList aside = QDir(App_Path).entryList({"Ruzi_Tessen_New.mdb.unused-*"}, QDir::Files);
    EXPECT_EQ(aside.isEmpty(), !cutOff);
    // The start says which file it took, once.
    const bool copyGone = cutOff || QByteArray(GetParam()) == "renamed";
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
    EXPECT_TRUE(ui().messages[0].text.contains(QStringLiteral("復元元：\n") + (copyGone ? dbBakPath() : dbNewPath()) +
                                               QLatin1Char('\n')))
        << ui().messages[0].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Steps, ExitKill,
                         ::testing::Values("copying", "compacted", "marked", "backup linked", "backup placed",
                                           "renamed"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             QString name = QString::fromLatin1(info.param);
                             name.replace(' ', '_');
                             return name.toStdString();
                         });

// An older copy of the database, taken one or two exits before, put in place (a plain
// file, one reached through a link, an encrypted one), and the start that keeps the
// backup aside killed at each of its steps: once the keep-aside is noted ("judge noted"),
// once the kept file is made ("judge kept"), and while its box waits ("box"; in one case
// the user follows the box's advice before starting again). The next start tells the
// kept file once, with advice that holds for the files as they are then; following it
// brings the whole history back, and the lives after it are quiet.
class OlderCopyStartKill : public ShellTest,
                           public ::testing::WithParamInterface<std::tuple<const char*, const char*, int>> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        loadSmallHistory(kind() == "encrypted", {"01-02-03-04-05-06"});
        liveOnce();
        const QByteArray older = readFile(DB_Path());
        // Later lives: draw 106 entered, then, for a copy two exits old, one more exit.
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No) VALUES (106)", "x"));
        cn.close();
        for (int exit = 0; exit < exitsOld(); ++exit)
            liveOnce();
        DB_Close_All();
        writeFile(DB_Path(), older);
        if (kind() == "linked")
            linkDatabaseTo(target());
        ui().messages.clear();
    }
    void TearDown() override
    {
        SetRotationStepHookForTest({});
        INI_Write(Ini_File, "DB_PassWord", QString());
        ShellTest::TearDown();
    }
    QByteArray step() const { return std::get<0>(GetParam()); }
    QByteArray kind() const { return std::get<1>(GetParam()); }
    int exitsOld() const { return std::get<2>(GetParam()); }
    QString target() const { return tmpPath() + "/drive/history.mdb"; }
    // The file the database is: the link's target for a linked one.
    QString databaseFile() const { return kind() == "linked" ? target() : DB_Path(); }
    static QStringList keptFiles() { return QDir(App_Path).entryList({"Ruzi_Tessen.bak.unused-*"}, QDir::Files); }
    // The start's repair and judgement of the files in a child killed at the case's
    // step; true when the child died by the kill.
    bool killed() const
    {
        const QByteArray at = step().startsWith("box") ? QByteArray() : step();
        const pid_t pid = ::fork();
        if (pid == 0) {
            SetRotationStepHookForTest([at](const char* reached) {
                if (at == reached)
                    Die();
            });
            recoverDatabaseFiles();
            dbJudgeAtStart();
            Die();  // with the box up
        }
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // As the box says, in its order, with the program closed: the database's file
    // renamed, the kept file copied to its name.
    void followTheSteps(const QString& kept)
    {
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(databaseFile(), databaseFile() + ".older"));
        ASSERT_TRUE(QFile::copy(kept, databaseFile()));
    }
};

TEST_P(OlderCopyStartKill, TheKeptFileIsToldOnceAndFollowingItGivesTheWholeHistory)
{
    ASSERT_TRUE(killed());
    const QString keptBox = QStringLiteral("バックアップファイルに、今のデータベースに無いか内容が違う当選数字か予想数字"
                                           "がありました！別名で残しました：\n");
    const QString toldAgain =
        QStringLiteral("前回は、次のお知らせを表示する前後にプログラムが終了しました！念のため、もう一度表示します。\n");
    // Kept before the kill: the note names it.
    const bool made = step() != "judge noted";
    const bool followedFirst = step() == "box followed";
    QString kept;
    if (made) {
        ASSERT_EQ(keptFiles().size(), 1);
        kept = App_Path + keptFiles()[0];
        if (followedFirst)
            followTheSteps(kept);
    } else {
        EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
    }
    open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    ASSERT_EQ(keptFiles().size(), 1);
    kept = App_Path + keptFiles()[0];
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ保護"));
    const QString text = ui().messages[0].text;
    EXPECT_TRUE(text.startsWith((made ? toldAgain : QString()) + keptBox + kept + "\n")) << text.toStdString();
    // Advice that holds for the files as they are: the steps, or, once followed, none.
    EXPECT_EQ(text.contains(QStringLiteral("１．")), !followedFirst) << text.toStdString();
    EXPECT_EQ(text.endsWith(QStringLiteral("\n今のデータベースには、別名で残したファイルにあるものがすべて入っています！")),
              followedFirst)
        << text.toStdString();
    ui().messages.clear();
    ASSERT_TRUE(closeWindow());
    window_.reset();
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    if (!followedFirst)
        followTheSteps(kept);
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        ui().messages.clear();
        open();
        ASSERT_TRUE(loadedOk_);
        EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 6);
        ASSERT_TRUE(closeWindow());
        window_.reset();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    }
    EXPECT_EQ(keptFiles().size(), 1);
    EXPECT_EQ(QFileInfo(DB_Path()).isSymLink(), kind() == "linked");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OlderCopyStartKill,
    ::testing::Combine(::testing::Values("judge noted", "judge kept", "box", "box followed"),
                       ::testing::Values("plain", "linked", "encrypted"), ::testing::Values(1, 2)),
    [](const ::testing::TestParamInfo<std::tuple<const char*, const char*, int>>& info) {
        QString name = QString::fromLatin1(std::get<0>(info.param)) + '_' + QString::fromLatin1(std::get<1>(info.param)) +
                       QStringLiteral("_%1_exits_old").arg(std::get<2>(info.param));
        name.replace(' ', '_');
        return name.toStdString();
    });

}  // namespace
}  // namespace ruzi::test
