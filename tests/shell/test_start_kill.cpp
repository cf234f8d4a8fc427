// The start's restore of a lost database killed at each of its file steps, in a child
// process, as a power cut or a killed program would stop it: a plain program folder, a
// Ruzi_Tessen.mdb that is a link to an emptied file in another folder, an encrypted
// database. The next start finds the whole history in Ruzi_Tessen.mdb and says where it
// came from once, as its own restore or as the one the killed start never showed.
#include "shell_test.h"

#include "core/db/db_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

struct StartKillCase {
    const char* kind;  // "plain", "linked", "encrypted"
    const char* from;  // the complete file the start restores from: "backup", "copy" (the exit's compacted copy)
    // The step the start is killed at; "copying" is the backup's copy cut off half-way
    // under its temporary name.
    const char* step;
};

void PrintTo(const StartKillCase& c, std::ostream* os) { *os << c.step << ' ' << c.from << ' ' << c.kind; }

std::vector<StartKillCase> Cases()
{
    std::vector<StartKillCase> out;
    for (const char* kind : {"plain", "linked", "encrypted"}) {
        for (const char* step : {"noted", "copying", "copied", "restored"})
            out.push_back({kind, "backup", step});
        // A link's compacted copy is written beside the file it points to, never in the
        // program folder: only a plain folder holds one the start takes.
        if (QByteArray(kind) != "linked")
            for (const char* step : {"noted", "restored"})
                out.push_back({kind, "copy", step});
    }
    return out;
}

class StartKill : public ShellTest, public ::testing::WithParamInterface<StartKillCase> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        loadSmallHistory(kind() == "encrypted", {"01-02-03-04-05-06", "10-11-12-13-14-15"});
        liveOnce();  // the backup holds both predictions
        if (from() == "copy") {
            // An exit killed once its compacted copy, with a third prediction, was whole.
            DbConnection cn;
            ASSERT_TRUE(DB_Connect(cn, DB_Path()));
            ASSERT_TRUE(DB_SQL_Exec(cn, "DELETE FROM result_data", "x"));
            cn.close();
            insertStoredPredictions(106, {"01-02-03-04-05-06", "10-11-12-13-14-15", "20-21-22-23-24-25"});
            DB_Close_All();
            ASSERT_TRUE(QFile::copy(DB_Path(), dbNewPath()));
        }
        DB_Close_All();
        // The database lost: gone from a plain folder; the file a link points to emptied.
        if (kind() == "linked") {
            linkDatabaseTo(target());
            QFile f(target());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        } else {
            ASSERT_TRUE(QFile::remove(DB_Path()));
        }
        ui().messages.clear();
    }
    void TearDown() override
    {
        SetRotationStepHookForTest({});
        INI_Write(Ini_File, "DB_PassWord", QString());
        ShellTest::TearDown();
    }
    QByteArray kind() const { return GetParam().kind; }
    QByteArray from() const { return GetParam().from; }
    QByteArray step() const { return GetParam().step; }
    QString target() const { return tmpPath() + "/drive/history.mdb"; }
    // The file the database is: the link's target for a linked one.
    QString databaseFile() const { return kind() == "linked" ? target() : DB_Path(); }

    // Runs the start's repair of the files in a child killed at the case's step; true
    // when the child died by the kill.
    bool killed() const
    {
        const QByteArray at = step() == "copying" ? QByteArray("copied") : step();
        const bool cutOff = step() == "copying";
        const QString tmp = databaseFile() + ".tmp";
        const pid_t pid = ::fork();
        if (pid == 0) {
            SetRotationStepHookForTest([at, cutOff, tmp](const char* reached) {
                if (at != reached)
                    return;
                // What a kill in the middle of the copy leaves: its first half.
                if (cutOff && !QFile::resize(tmp, QFileInfo(tmp).size() / 2))
                    ::_exit(98);
                ::raise(SIGKILL);
                ::_exit(99);
            });
            recoverDatabaseFiles();
            ::_exit(0);
        }
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
};

TEST_P(StartKill, TheNextStartHasTheWholeHistoryAndSaysWhereItCameFromOnce)
{
    ASSERT_TRUE(killed());
    const QStringList history = from() == "copy"
                                    ? QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15", "20-21-22-23-24-25"})
                                    : QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"});
    const QString restoredFrom = from() == "copy" ? dbNewPath() : dbBakPath();
    const QString restored =
        QStringLiteral("データベースが無かったため、") +
        (from() == "copy" ? QStringLiteral("前回の終了時に最適化したファイル") : QStringLiteral("バックアップファイル")) +
        QStringLiteral("から復元しました！\n復元元：\n") + restoredFrom +
        (from() == "copy" ? QStringLiteral("\n（当選数字5回分（第105回まで）、予想数字3件）")
                          : QStringLiteral("\n（当選数字5回分（第105回まで）、予想数字2件）")) +
        QStringLiteral("\n復元先：\n") + DB_Path() +
        (from() == "copy" ? QString()
                          : QStringLiteral("\nバックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選"
                                           "数字と予想数字は入っていません！"));
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    EXPECT_EQ(w.results->items(), history);
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
    // Told once: by the killed start that put the database back, or by this one, which did.
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text,
              (step() == "restored" ? QStringLiteral("前回は、次のお知らせを表示する前後にプログラムが終了しました！念のため、もう一度表示します。\n")
                                    : QString()) +
                  restored);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
    // The database is where the link leads, the link a link; nothing half-written is left
    // or kept aside, and the backup stays whole.
    EXPECT_EQ(QFileInfo(DB_Path()).isSymLink(), kind() == "linked");
    EXPECT_GT(QFileInfo(databaseFile()).size(), 0);
    EXPECT_FALSE(QFile::exists(databaseFile() + ".tmp"));
    EXPECT_TRUE(QDir(App_Path).entryList({"*.unused-*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(dbIsComplete(dbBakPath()));
    // The lives after it are quiet and keep it all.
    ui().messages.clear();
    ASSERT_TRUE(closeWindow());
    window_.reset();
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(window_->results->items(), history);
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(QFileInfo(DB_Path()).isSymLink(), kind() == "linked");
}

INSTANTIATE_TEST_SUITE_P(Steps, StartKill, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<StartKillCase>& info) {
                             return std::string(info.param.step) + '_' + info.param.from + '_' + info.param.kind;
                         });

// A restore beside a file kept aside earlier that holds more (draw 106, and everything the
// restored database holds), killed before the database is back ("noted"), once it is back
// ("restored"), and while its box waits ("box"; in one case the user follows the box's
// steps before starting again). The next start's box is worked out from the files as they
// are then: it names the kept file with its steps, or, once they were followed, says what
// the database now is and that it holds everything the kept file holds.
struct RestoreBesideKeptCase {
    const char* kind;  // "plain", "encrypted"
    const char* from;  // "backup", "copy"
    const char* step;  // "noted", "restored", "box", "box followed"
};

void PrintTo(const RestoreBesideKeptCase& c, std::ostream* os) { *os << c.step << ' ' << c.from << ' ' << c.kind; }

class RestoreBesideKeptKill : public ShellTest, public ::testing::WithParamInterface<RestoreBesideKeptCase> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        loadSmallHistory(kind() == "encrypted", {"01-02-03-04-05-06", "10-11-12-13-14-15"});
        liveOnce();
        DB_Close_All();
        // Kept aside by an earlier start: the database as it is, and draw 106.
        ASSERT_TRUE(QFile::copy(DB_Path(), kept()));
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, kept()));
        ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No) VALUES (106)", "x"));
        cn.close();
        DB_Close_All();
        if (from() == "copy") {
            ASSERT_TRUE(QFile::copy(DB_Path(), dbNewPath()));  // an exit cut off after its compaction
        }
        ASSERT_TRUE(QFile::remove(DB_Path()));
        ui().messages.clear();
    }
    void TearDown() override
    {
        SetRotationStepHookForTest({});
        INI_Write(Ini_File, "DB_PassWord", QString());
        ShellTest::TearDown();
    }
    QByteArray kind() const { return GetParam().kind; }
    QByteArray from() const { return GetParam().from; }
    QByteArray step() const { return GetParam().step; }
    static QString kept() { return App_Path + QStringLiteral("Ruzi_Tessen.bak.unused-20260101-080000"); }
    bool killed() const
    {
        const QByteArray at = step().startsWith("box") ? QByteArray() : step();
        const pid_t pid = ::fork();
        if (pid == 0) {
            SetRotationStepHookForTest([at](const char* reached) {
                if (at == reached) {
                    ::raise(SIGKILL);
                    ::_exit(99);
                }
            });
            recoverDatabaseFiles();
            ::raise(SIGKILL);  // with the box up
            ::_exit(99);
        }
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // As the box says, with the program closed: the restored database renamed, the kept
    // file copied to its name.
    static void followTheSteps()
    {
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + ".restored"));
        ASSERT_TRUE(QFile::copy(kept(), DB_Path()));
    }
};

TEST_P(RestoreBesideKeptKill, TheNextStartNamesTheKeptFileOrWhatTheDatabaseNowIs)
{
    ASSERT_TRUE(killed());
    const bool followedFirst = step() == "box followed";
    if (followedFirst)
        followTheSteps();
    open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    const QString restoredFrom = from() == "copy" ? dbNewPath() : dbBakPath();
    const QString what = from() == "copy" ? QStringLiteral("前回の終了時に最適化したファイル")
                                          : QStringLiteral("バックアップファイル");
    // What the file put back held, as both the box and the one told again say it.
    const QString held = QStringLiteral("\n（当選数字5回分（第105回まで）、予想数字2件）");
    const QString toldAgain =
        step() == "noted" ? QString()
                          : QStringLiteral("前回は、次のお知らせを表示する前後にプログラムが終了しました！念のため、もう一度"
                                           "表示します。\n");
    const QString box =
        followedFirst
            ? QStringLiteral("データベースが無かったため、") + what +
                  QStringLiteral("から復元しました！今のデータベースは、その後に置き換えたか書き換えたファイルです：\n") +
                  DB_Path() + QStringLiteral("\n（当選数字6回分（第106回まで）、予想数字2件）\n復元元：\n") + restoredFrom +
                  held +
                  QStringLiteral("\n今のデータベースには、前に別名で残した次のファイルにあるものがすべて入っています！\n") +
                  kept()
            : QStringLiteral("データベースが無かったため、") + what + QStringLiteral("から復元しました！\n復元元：\n") +
                  restoredFrom + held + QStringLiteral("\n復元先：\n") + DB_Path() +
                  (from() == "copy" ? QString()
                                    : QStringLiteral("\nバックアップファイルは最後に最適化した終了時の内容です。その後に"
                                                     "入力した当選数字と予想数字は入っていません！")) +
                  QStringLiteral("\n前に別名で残した次のファイルには、今のデータベースに無い当選数字か予想数字があります：\n") +
                  kept() +
                  QStringLiteral("\n（当選数字6回分（第106回まで）、予想数字2件）\n"
                                 "元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                                 "１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.restored）\n"
                                 "２．このファイルを Ruzi_Tessen.mdb という名前でコピーする");
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text.toStdString(), (toldAgain + box).toStdString());
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
    ui().messages.clear();
    ASSERT_TRUE(closeWindow());
    window_.reset();
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    if (!followedFirst)
        followTheSteps();
    // Draw 106 is in the database, and the lives after it are quiet.
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        ui().messages.clear();
        open();
        ASSERT_TRUE(loadedOk_);
        EXPECT_EQ(scalar("SELECT count(*) FROM past_data WHERE Time_No = 106"), 1);
        EXPECT_EQ(scalar("SELECT count(*) FROM result_data WHERE Time_No = 106"), 2);
        ASSERT_TRUE(closeWindow());
        window_.reset();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    }
}

std::vector<RestoreBesideKeptCase> RestoreBesideKeptCases()
{
    std::vector<RestoreBesideKeptCase> out;
    for (const char* kind : {"plain", "encrypted"})
        for (const char* from : {"backup", "copy"})
            for (const char* step : {"noted", "restored", "box", "box followed"})
                out.push_back({kind, from, step});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Steps, RestoreBesideKeptKill, ::testing::ValuesIn(RestoreBesideKeptCases()),
                         [](const ::testing::TestParamInfo<RestoreBesideKeptCase>& info) {
                             std::string name = std::string(info.param.step) + '_' + info.param.from + '_' + info.param.kind;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace ruzi::test
