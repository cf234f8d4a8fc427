// The boxes of a start about the database files: the causes a failed start names in place
// of the backup's hint, and every box shown whole by the program's own message box, with
// the long paths of a real program folder.
#include "shell/start_notices.h"

#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/globals.h"
#include "history/history_test.h"
#include "platform/qt_ui_service.h"
#include "support/start_notice_samples.h"
#include "support/test_env.h"
#include "support/window_fit_check.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <sqlite3.h>

namespace ruzi::test {
namespace {

// An empty fixture over RuziTest that checks the message boxes shown at start, at restore and at
// exit, one word at a time. Most tests fill the fact structs by hand (FailedStartFacts,
// DbRecoveryReport, DbJudged, RotationResult), pass them to the notice builders, and compare the
// title, the style number and the whole text or its ending. Some tests first write real files
// under the program folder: the loaded small history, raw bytes, or SQL run on copies. They then
// let examineFailedStart, dbHoldings or the untold note read those files, so each case removes old
// files and closes every handle before it writes. The last tests put boxes on screen to check that
// they fit.
class StartNotices : public RuziTest {};

// A table of start failures. Each case pairs the step that failed with the facts about the
// database, backup and kept files, and gives the full text expected. The loop also checks that
// every failed start has the same title and style.
TEST_F(StartNotices, AFailedStartNamesItsStepAndTheCauseAndGivesAdviceOnlyWhereItHelps)
{
    using S = DbFileState;
    using F = DbFileFault;
    const QString db = DB_Path();
    // The backup path shows up both in the restore advice and as the base name of the kept files
    // built below.
    const QString bak = dbBakPath();
    // Only the disk-full and read-only-folder cases end with this folder path.
    const QString folder = QFileInfo(db).absolutePath();
    // This tail is added when a complete backup can take the database's place. Cases that weigh a
    // compaction copy beside the backup keep only the part before its last newline,
    // putBack.left(putBack.lastIndexOf('\n')), so the last sentence about what the backup lacks is
    // dropped.
    const QString putBack = QStringLiteral(
        "\nバックアップファイルは使えます：\n") + bak + QStringLiteral(
        "\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
        "１．使えない Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.damaged）\n"
        "２．バックアップファイルを Ruzi_Tessen.mdb という名前でコピーする\n"
        "バックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と予想数字は入っていません！");
    // Added after wrong-key causes where no backup can stand in. It ends with the settings file
    // path held in Ini_File.
    const QString keyHint = QStringLiteral(
        "\n設定ファイルの鍵（DB_PassWord）が違っている可能性があります！設定ファイルを確かめて下さい！\n") + Ini_File;
    // The hint for a file that is either not a database or encrypted with a key the settings lack.
    // It is used only where no complete backup is there to advise.
    const QString noKeyHint = QStringLiteral(
        "\n暗号化したデータベースなら、設定ファイルに鍵（DB_PassWord）が無い可能性があります！鍵を設定ファイルに"
        "書いてから起動して下さい！\n") + Ini_File;
    // The cause text shown in parentheses for the NotDatabaseOrKeyMissing state, both after the
    // database and after each file left for a key.
    const QString noKeyWhy = QStringLiteral("データベースファイルではないか、鍵が設定ファイルに無い暗号化ファイルです");
    // The name of a file kept aside earlier, formed as the backup path plus an .unused suffix. The
    // cases set it as usableAside or as a kept file beside the backup.
    const QString aside = bak + QStringLiteral(".unused-20261201-093012");
    // The line that names a usable file kept aside. asideSteps adds two copy steps to it. The
    // Restore-step case with a usable file uses this line with a one-step instruction instead,
    // because no database is there to rename.
    const QString asideNamed =
        QStringLiteral("\n前に別名で残した次のファイルは、今の設定で開けて使えます：\n") + aside;
    const QString asideSteps = asideNamed + QStringLiteral(
        "\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
        "１．使えない Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.damaged）\n"
        "２．前に別名で残したファイルを Ruzi_Tessen.mdb という名前でコピーする");
    // The facts are taken by value, so the temporary built by Facts(...) is changed and returned
    // without touching anything shared.
    const auto withAside = [&](FailedStartFacts f) {
        f.usableAside = aside;
        return f;
    };
    // Builds the facts for a Restore step that found nothing to start from. The fault is None, and
    // the database and backup are both Missing, as given to Facts. The files left under their
    // names for another key are set, plus an optional usable file kept aside, which defaults to
    // none.
    const auto leftForKey = [&](std::vector<DbRecoveryReport::Unused> files, const QString& usable = {}) {
        FailedStartFacts f = Facts(F::None, true, S::Missing, S::Missing);
        f.leftForKey = std::move(files);
        f.usableAside = usable;
        return f;
    };
    // The complete compaction copy of an exit cut off after writing it, holding draw 2138
    // that the backup lacks; with `all`, everything the backup holds as well; with
    // `after`, the later state of the backup.
    const auto withCopy = [&](FailedStartFacts f, bool all, bool after) {
        // The fields shown here are the path, the holdings and what the backup lacks, and the last
        // flag says whether the copy holds all the backup holds. The holdings {true, 2138, 2138,
        // 0, ...} come out in the text as "2138 draws, up to draw 2138, 0 predictions", so the
        // second field is the last draw, the third the count of draws and the fourth the count of
        // predictions.
        f.copyLeft = DbKeptFile{dbNewPath(), {true, 2138, 2138, 0, 12, {}}, {true, {2138}, {}, 2138, {}, {}}, all};
        // With this set, the advised copy's text adds that the backup holds the state of the exit
        // before the copy's. Without it, and without `all`, the copy is listed beside the backup
        // and not advised.
        f.copyAfterBackup = after;
        return f;
    };
    // The text for a compaction copy that is advised in the database's place. In those cases it
    // stands where putBack would stand, and the holdings line is the one the copy in withCopy
    // produces.
    const QString copySteps = QStringLiteral(
        "\n前回の終了時に最適化したファイルは使えます：\n") + dbNewPath() + QStringLiteral(
        "\n（当選数字2138回分（第2138回まで）、予想数字0件）\n"
        "元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
        "１．使えない Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.damaged）\n"
        "２．前回の終了時に最適化したファイルを Ruzi_Tessen.mdb という名前でコピーする\n"
        "前回の終了は、このファイルを書いた後で途中で終わりました。このファイルは前回の終了時の内容です。その後に入力した"
        "当選数字と予想数字は入っていません！");
    // The opening of every Restore-step case. Each file left for a key follows on its own line,
    // with its cause in parentheses, and renameToStart comes last.
    const QString leftText = QStringLiteral(
        "データベースを復元できませんでした！！データベースが無く、代わりになるファイルも開けません！新しいデータベースは"
        "作らず、次のファイルを元の名前のまま残しています：");
    // A kept file beside the backup advised: it holds draw 2138, which the backup lacks,
    // and draw 2137 otherwise.
    const DbDrawVersions corrected{2137,
                                   {QStringLiteral("2026-09-10"), {3, 11, 19, 27, 35, 43}, 7, QStringLiteral("B")},
                                   {QStringLiteral("2026-09-10"), {3, 11, 19, 27, 35, 42}, 7, QStringLiteral("B")}};
    // The compaction copy of another line beside the backup: draw 2138 the backup lacks,
    // and draw 2137 the two hold otherwise.
    FailedStartFacts copyOtherwise = withCopy(Facts(F::Io, true, S::Damaged, S::Complete), false, false);
    // The added pair gives draw 2137 in two versions. The text lists them in the copy's version
    // first, then the backup's, each labelled with its file. The dates come out with slashes, and
    // each number as two digits.
    copyOtherwise.copyLeft->databaseLacks.differing = {corrected};
    // The same damaged database beside a complete backup, but the difference is held by a kept
    // file and not by a compaction copy.
    FailedStartFacts besideOtherwise = Facts(F::Io, true, S::Damaged, S::Complete);
    // The fourth holdings field, 5, is shown as "5 predictions". The last flag is false (not
    // holdsAll), so the backup stays the file advised, and the kept file is listed after the full
    // putBack with what to enter again.
    besideOtherwise.keptBesideBackup = {{aside, {true, 2138, 2138, 5, 3, {}}, {true, {2138}, {}, 2138, {}, {corrected}}, false}};
    // Ends each Restore-step box: the start goes on with an empty database unless the user renames
    // the files listed.
    const QString renameToStart = QStringLiteral(
        "\n上のファイルを使わないときは、名前を変えて残してから起動して下さい！空のデータベースで起動します。");
    // One start failure: the step that failed, the facts built above, and the whole text expected.
    struct Case {
        // A label shown by SCOPED_TRACE when a case fails.
        const char* what;
        StartStep step;
        FailedStartFacts facts;
        QString text;
    };
    // The cases show some rules. A fault such as Busy, Full or ReadOnly names its cause and the
    // file or folder, and gives no copy advice even when the backup is complete. The second
    // argument of Facts is false only in the read-only-folder case, which names the folder. A
    // fault of None with a complete backup says only that the backup was kept. With no backup and
    // no fault, the box is just the step's heading.
    const std::vector<Case> cases = {
        {"in use, with a usable backup: no copy advice", StartStep::Open, Facts(F::Busy, true, S::Complete, S::Complete),
         QStringLiteral("データベースを開けませんでした！！データベースが他のプログラムで使用中です！そのプログラムを"
                        "終了してから起動して下さい！\n") + db},
        {"disk full", StartStep::Schema, Facts(F::Full, true, S::Complete, S::Complete),
         QStringLiteral("データベースの更新に失敗しました！！ディスクの空き容量が足りません！空きを作ってから起動して"
                        "下さい！\n") + folder},
        {"read-only folder over a sound database: no copy advice", StartStep::Statistics,
         Facts(F::Io, false, S::Complete, S::Complete),
         QStringLiteral("集計に失敗しました！！データフォルダに書き込めません！このフォルダに書き込めるようにしてから"
                        "起動して下さい！\n") + folder},
        {"read-only file without a backup", StartStep::Statistics, Facts(F::ReadOnly, true, S::Complete, S::Missing),
         QStringLiteral("集計に失敗しました！！データベースが読み取り専用です！読み取り専用を解除してから起動して"
                        "下さい！\n") + db},
        {"unreadable file, good backup: no copy advice", StartStep::Open,
         Facts(F::Io, true, S::Unreadable, S::Complete),
         QStringLiteral("データベースを開けませんでした！！データベースを読み込めません！ファイルの権限を確かめてから起動"
                        "して下さい！\n") + db},
        {"damaged, good backup", StartStep::Open, Facts(F::Io, true, S::NotDatabase, S::Complete),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（データベースファイルではありません）！\n") +
             db + putBack},
        {"integrity check failed, good backup", StartStep::Statistics, Facts(F::Io, true, S::Damaged, S::Complete),
         QStringLiteral("集計に失敗しました！！データベースが使えません（壊れています：整合性の検査で誤りが見つかりました）！\n") +
             db + putBack},
        {"damaged, good backup, the copy of an exit after the backup's", StartStep::Open,
         withCopy(Facts(F::Io, true, S::Damaged, S::Complete), false, true),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（壊れています：整合性の検査で誤りが"
                        "見つかりました）！\n") +
             db + copySteps + QStringLiteral("\nバックアップファイルは、その前の終了時の内容です：\n") + bak},
        {"damaged, good backup, a copy that holds all of it", StartStep::Open,
         withCopy(Facts(F::Io, true, S::Damaged, S::Complete), true, false),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（壊れています：整合性の検査で誤りが"
                        "見つかりました）！\n") +
             db + copySteps + QStringLiteral("\nバックアップファイルにあるものは、すべてこのファイルにも入っています：\n") +
             bak},
        {"damaged, good backup, a copy of another line that lacks some of it", StartStep::Open,
         withCopy(Facts(F::Io, true, S::Damaged, S::Complete), false, false),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（壊れています：整合性の検査で誤りが"
                        "見つかりました）！\n") +
             db + putBack.left(putBack.lastIndexOf('\n')) +
             QStringLiteral("\n前回の終了時に最適化したファイルには、バックアップファイルに無い当選数字か予想数字があり"
                            "ます：\n") +
             dbNewPath() +
             QStringLiteral("\n（当選数字2138回分（第2138回まで）、予想数字0件）\n前回の終了は、このファイルを書いた後で"
                            "途中で終わりました。バックアップファイルは前回の終了時の内容ではありません！\nバックアップ"
                            "ファイルを戻した後、このファイルにしか無い次のものを入力し直して下さい！\n当選数字：第2138回")},
        {"damaged, good backup, a copy of another line holding a draw otherwise", StartStep::Open, copyOtherwise,
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（壊れています：整合性の検査で誤りが"
                        "見つかりました）！\n") +
             db + putBack.left(putBack.lastIndexOf('\n')) +
             QStringLiteral("\n前回の終了時に最適化したファイルには、バックアップファイルに無いか内容が違う当選数字か予想"
                            "数字があります：\n") +
             dbNewPath() +
             QStringLiteral("\n（当選数字2138回分（第2138回まで）、予想数字0件）\n前回の終了は、このファイルを書いた後で"
                            "途中で終わりました。バックアップファイルは前回の終了時の内容ではありません！\nバックアップ"
                            "ファイルを戻した後、このファイルにしか無い次のものを入力し直して下さい！\n当選数字：第2138回\n"
                            "前回の終了時に最適化したファイルとバックアップファイルで内容が違う当選数字（どちらが正しいか"
                            "確かめて、バックアップファイルの方が違っていれば戻した後に当選データ更新で直して下さい！）：\n"
                            "第2137回：2026/09/10　03 11 19 27 35 43　ボーナス07　セット球B（前回の終了時に最適化した"
                            "ファイル）\n"
                            "第2137回：2026/09/10　03 11 19 27 35 42　ボーナス07　セット球B（バックアップファイル）")},
        {"damaged, damaged backup, a complete copy", StartStep::Open,
         withCopy(Facts(F::Io, true, S::CutOff, S::NotDatabase), true, false),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（途中で切れています）！\n") + db +
             QStringLiteral("\nバックアップファイルも使えません（データベースファイルではありません）！\n") + bak + copySteps},
        {"damaged, damaged backup", StartStep::Open, Facts(F::Io, true, S::CutOff, S::NotDatabase),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（途中で切れています）！\n") + db +
             QStringLiteral("\nバックアップファイルも使えません（データベースファイルではありません）！\n") + bak},
        {"damaged, no backup", StartStep::Open, Facts(F::Io, true, S::NotDatabase, S::Missing),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（データベースファイルではありません）！\n") +
             db},
        {"neither opens with the key", StartStep::Open, Facts(F::Io, true, S::WrongKey, S::WrongKey),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（設定ファイルの鍵（DB_PassWord）では"
                        "開けません）！\n") + db + keyHint},
        {"no backup and the key does not open the database", StartStep::Open, Facts(F::Io, true, S::WrongKey, S::Missing),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（設定ファイルの鍵（DB_PassWord）では"
                        "開けません）！\n") + db + keyHint},
        {"no key, neither is a database or one the settings have the key of", StartStep::Open,
         Facts(F::Io, true, S::NotDatabaseOrKeyMissing, S::NotDatabaseOrKeyMissing),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（") + noKeyWhy + QStringLiteral("）！\n") +
             db + noKeyHint},
        {"no key, a good backup", StartStep::Open, Facts(F::Io, true, S::NotDatabaseOrKeyMissing, S::Complete),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（") + noKeyWhy + QStringLiteral("）！\n") +
             db + putBack},
        {"neither opens with the key, a file kept aside does", StartStep::Open,
         withAside(Facts(F::Io, true, S::WrongKey, S::WrongKey)),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（設定ファイルの鍵（DB_PassWord）では"
                        "開けません）！\n") + db + asideSteps},
        {"damaged, damaged backup, a file kept aside opens", StartStep::Open,
         withAside(Facts(F::Io, true, S::CutOff, S::NotDatabase)),
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（途中で切れています）！\n") + db +
             QStringLiteral("\nバックアップファイルも使えません（データベースファイルではありません）！\n") + bak + asideSteps},
        {"a backup the key does not open, in place of a missing database", StartStep::Restore,
         leftForKey({{bak, QString(), S::WrongKey}}),
         leftText + QStringLiteral("\n") + bak + QStringLiteral("\n（設定ファイルの鍵（DB_PassWord）では開けません）") +
             keyHint + renameToStart},
        {"no key, a copy and a backup left", StartStep::Restore,
         leftForKey({{dbNewPath(), QString(), S::CutOff}, {bak, QString(), S::NotDatabaseOrKeyMissing}}),
         leftText + QStringLiteral("\n") + dbNewPath() + QStringLiteral("\n（途中で切れています）\n") + bak +
             QStringLiteral("\n（") + noKeyWhy + QStringLiteral("）") + noKeyHint + renameToStart},
        {"left for the key, a file kept aside opens", StartStep::Restore,
         leftForKey({{bak, QString(), S::WrongKey}}, aside),
         leftText + QStringLiteral("\n") + bak + QStringLiteral("\n（設定ファイルの鍵（DB_PassWord）では開けません）") +
             asideNamed +
             QStringLiteral("\n元に戻すには、プログラムを終了したまま、このファイルを Ruzi_Tessen.mdb という名前で"
                            "コピーして下さい！") + renameToStart},
        {"damaged, good backup, a kept file holding a draw the backup lacks and one otherwise", StartStep::Open,
         besideOtherwise,
         QStringLiteral("データベースを開けませんでした！！データベースが使えません（壊れています：整合性の検査で誤りが見つかり"
                        "ました）！\n") +
             db + putBack +
             QStringLiteral("\n前に別名で残した次のファイルには、バックアップファイルに無い当選数字か予想数字があります：\n") +
             aside +
             QStringLiteral("\n（当選数字2138回分（第2138回まで）、予想数字5件）\n"
                            "バックアップファイルを戻した後、このファイルにしか無い次のものを入力し直して下さい！\n"
                            "当選数字：第2138回\n"
                            "このファイルとバックアップファイルで内容が違う当選数字（どちらが正しいか確かめて、バックアップ"
                            "ファイルの方が違っていれば戻した後に当選データ更新で直して下さい！）：\n"
                            "第2137回：2026/09/10　03 11 19 27 35 43　ボーナス07　セット球B（このファイル）\n"
                            "第2137回：2026/09/10　03 11 19 27 35 42　ボーナス07　セット球B（バックアップファイル）")},
        {"sound database, a step refused, backup kept", StartStep::Predictions,
         Facts(F::None, true, S::Complete, S::Complete),
         QStringLiteral("保存した予想数字を読み込めませんでした！！バックアップファイルは前回のまま残しています！\n") + bak},
        {"sound database, no backup", StartStep::Statistics, Facts(F::None, true, S::Complete, S::Missing),
         QStringLiteral("集計に失敗しました！！")},
    };
    // Each case runs on its own. failedStartNotice only reads the facts given here and no files.
    for (const Case& c : cases) {
        // The label names the case in any failure message from this pass of the loop.
        SCOPED_TRACE(c.what);
        const StartNotice n = failedStartNotice(c.step, c.facts);
        // Comparing as std::string makes a failure print both whole texts, where the first
        // differing character can be found.
        EXPECT_EQ(n.text.toStdString(), c.text.toStdString());
        // Every failed start, whatever its step or cause, is expected to give the same title.
        EXPECT_EQ(n.title, QStringLiteral("起動エラー"));
        // The style number is the same for every case in this table.
        EXPECT_EQ(n.style, 48);
    }
}

// What a failed start weighs of a compaction copy left by an exit cut off after writing it,
// beside a database it cannot use (where a link leads, beside the file it leads to): only a
// complete copy; beside a complete backup only one that holds something the backup lacks or
// holds otherwise (with both versions of a draw the two hold otherwise), advised in place of
// the database where it holds everything the backup holds or descends from it; and none
// where the database may open with another key and no backup can stand in for it.
TEST_F(StartNotices, AFailedStartWeighsOnlyACompleteCopyThatHoldsMoreThanTheBackup)
{
    // Fills the test database with the small history. The SQL below assumes it holds draws up to
    // 105: it adds 106, and edits or deletes 101 and 105.
    ASSERT_TRUE(LoadDraws(SmallHistory()));
    // Closing all handles makes the file on disk complete before its bytes are read as the
    // template.
    DB_Close_All();
    // These bytes are written again as the backup and the copy, so both start from exactly the
    // same database.
    const QByteArray history = readFile(DB_Path());
    // Opens the file with an empty key and runs every statement. Closing all handles first means
    // no open connection holds the file. An ASSERT here returns from the lambda only, so the case
    // goes on after a failed open.
    const auto exec = [](const QString& path, const char* sql) {
        DB_Close_All();
        sqlite3* db = DbOpenKeyed(path, QByteArray(), false);
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(DbExecAll(db, sql)) << sql;
        sqlite3_close(db);
    };
    // The backup, after an exit of identity 111 where `exited`.
    const auto backup = [&](bool exited) {
        // exited is captured by value, because the returned writer runs later, after backup() has
        // returned. history and exec are captured by reference and outlive the case table.
        return [&, exited](const QString& bak) {
            // The backup starts as an exact copy of the history.
            writeFile(bak, history);
            if (exited)
                exec(bak, "INSERT INTO exit_history (Exit_Id) VALUES (111)");
        };
    };
    const auto noBackup = [](const QString&) {};
    // The copy: the history with `sql` run on it.
    const auto copyWith = [&](const char* sql) {
        // sql points to a string literal, which lives for the whole program, so keeping the
        // pointer in the returned writer is sound.
        return [&, sql](const QString& copy) {
            writeFile(copy, history);
            // An empty string (its first character is the terminator) leaves the copy as the
            // unchanged history.
            if (*sql)
                exec(copy, sql);
        };
    };
    // Writes nothing, so examineFailedStart finds no compaction copy.
    const auto noCopy = [](const QString&) {};
    QByteArray randomBytes(8192, '\0');
    for (char& b : randomBytes)
        b = static_cast<char>(QRandomGenerator::global()->bounded(256));
    // 8192 bytes of 'x' have no SQLite header, so the database is unusable whatever the key. The
    // copy and backup are then weighed against it.
    const QByteArray damaged(8192, 'x');
    // The exit history 111 then 222 carries on from the backup's exit 111, so this copy comes from
    // a later exit of the same line. Draw 106 is what the backup lacks. Deleting 101 adds nothing
    // lacked, because 101 is in the backup.
    const char* const laterExit = "INSERT INTO exit_history (Exit_Id) VALUES (111), (222); "
                                  "INSERT INTO past_data (Time_No, YMD) VALUES (106, '2020-02-10'); "
                                  "DELETE FROM past_data WHERE Time_No = 101";
    // One arrangement of files, with what the failed start is expected to report about the copy.
    struct Case {
        const char* what;
        QByteArray database;
        std::function<void(const QString&)> backup;
        std::function<void(const QString&)> copy;
        // Whether examineFailedStart reports a copy left, and the box names it.
        bool named;
        bool advised = false;        // in place of the database
        std::vector<qint64> lacked;  // of the copy named beside a backup: the draws the backup lacks
        size_t otherwise = 0;        // and the draws it holds otherwise
        bool linked = false;         // Ruzi_Tessen.mdb a link to a file in another folder
    };
    // The cases show these rules. A copy is named only if it holds more than the backup or holds a
    // draw otherwise. A copy with user_version reset to 0 counts as cut off, even though it holds
    // 106. A copy of another exit line (exit 333) is named but not advised. With random bytes and
    // no backup, no copy is weighed, because another key may still open the database.
    const std::vector<Case> cases = {
        {"no copy", damaged, backup(false), noCopy, false, false, {}},
        {"a complete copy holding draw 106 and all the backup holds", damaged, backup(false),
         copyWith("INSERT INTO past_data (Time_No, YMD) VALUES (106, '2020-02-10')"), true, true, {106}},
        {"the same copy cut off before its version", damaged, backup(false),
         copyWith("INSERT INTO past_data (Time_No, YMD) VALUES (106, '2020-02-10'); PRAGMA user_version = 0"), false,
         false, {}},
        {"a copy holding what the backup holds", damaged, backup(false), copyWith(""), false, false, {}},
        {"a copy holding less", damaged, backup(false), copyWith("DELETE FROM past_data WHERE Time_No = 105"), false, false,
         {}},
        {"a copy holding draw 105 otherwise", damaged, backup(false),
         copyWith("UPDATE past_data SET TNoB = 2 WHERE Time_No = 105"), true, false, {}, 1},
        {"the copy of the exit after the backup's, draw 101 deleted in it", damaged, backup(true), copyWith(laterExit),
         true, true, {106}},
        {"a copy of another line, draw 101 deleted in it", damaged, backup(false),
         copyWith("INSERT INTO exit_history (Exit_Id) VALUES (333); "
                  "INSERT INTO past_data (Time_No, YMD) VALUES (106, '2020-02-10'); "
                  "DELETE FROM past_data WHERE Time_No = 101"),
         true, false, {106}},
        {"no backup, a complete copy", damaged, noBackup, copyWith(""), true, true, {}},
        {"no backup, a database another key may open", randomBytes, noBackup, copyWith(""), false, false, {}},
        {"a link, the copy beside the file it leads to", damaged, backup(false),
         copyWith("INSERT INTO past_data (Time_No, YMD) VALUES (106, '2020-02-10')"), true, true, {106}, 0, true},
    };
    // A database in another folder. In the linked case it is the file Ruzi_Tessen.mdb points to,
    // and the copy is expected beside it.
    const QString elsewhere = tmpPath() + QStringLiteral("/drive/Ruzi_Tessen.mdb");
    // The folder must exist before the link target is written.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every handle is closed so the files can be removed and rewritten without a connection
        // from the last case.
        DB_Close_All();
        // Removes every file any case may leave, including the copy beside the link target, so
        // each case starts from only its own files.
        for (const QString& path : {DB_Path(), dbNewPath(), dbBakPath(), elsewhere, dbCopyPathFor(elsewhere)})
            QFile::remove(path);
        // The damaged bytes go to the link target when the case is linked. Through the link,
        // DB_Path() still reaches them.
        const QString database = c.linked ? elsewhere : DB_Path();
        if (c.linked) {
            // QFile::link makes DB_Path() a symbolic link to elsewhere. examineFailedStart must
            // then look for the copy beside the target, not beside the link.
            ASSERT_TRUE(QFile::link(elsewhere, DB_Path()));
        }
        // The backup and the copy are written, with their SQL run, before the database bytes are
        // put in place.
        c.backup(dbBakPath());
        c.copy(dbCopyPathFor(database));
        writeFile(database, c.database);
        // Reads the real files and reports their states, the copy and the kept files. The Io fault
        // is the one passed to it, not one it found.
        const FailedStartFacts f = examineFailedStart(DbFileFault::Io);
        // Either state is accepted, because random bytes may also read as an encrypted file whose
        // key is missing.
        EXPECT_TRUE(f.database == DbFileState::NotDatabase || f.database == DbFileState::NotDatabaseOrKeyMissing);
        // ASSERT stops the case here, because copyLeft is dereferenced below only when it is
        // expected.
        ASSERT_EQ(f.copyLeft.has_value(), c.named);
        const QString box = failedStartNotice(StartStep::Open, f).text;
        // The copy's name appears in the box exactly when the facts hold a copy.
        EXPECT_EQ(box.contains(QStringLiteral("前回の終了時に最適化したファイル")), c.named) << box.toStdString();
        // An unnamed copy has nothing more to check.
        if (!c.named)
            continue;
        // The copy is the one beside the database file itself, which is the link target in the
        // linked case.
        EXPECT_EQ(f.copyLeft->path, dbCopyPathFor(database));
        EXPECT_TRUE(box.contains(dbCopyPathFor(database))) << box.toStdString();
        // Advised means the copy can stand in for the database. The box shows this by its "usable"
        // line.
        EXPECT_EQ(f.copyAdvised(), c.advised);
        EXPECT_EQ(box.contains(QStringLiteral("\n前回の終了時に最適化したファイルは使えます：\n")), c.advised)
            << box.toStdString();
        // What the backup lacks is only worked out against a complete backup. The no-backup cases
        // stop here.
        if (f.backup != DbFileState::Complete)
            continue;
        // Only draws the backup lacks are listed. Draws the copy deleted are not.
        EXPECT_EQ(f.copyLeft->databaseLacks.draws, c.lacked);
        // ASSERT, because the expected two-version text below is checked only when one differing
        // draw is there.
        ASSERT_EQ(f.copyLeft->databaseLacks.differing.size(), c.otherwise);
        // Cases with no differing draw have no versions to look for.
        if (c.otherwise == 0)
            continue;
        // Beside the backup advised: draw 105 with both versions.
        EXPECT_TRUE(box.contains(QStringLiteral("\n第105回：2020/02/07　06 07 08 24 35 36　ボーナス02　セット球B（前回の終了時"
                                                "に最適化したファイル）\n第105回：2020/02/07　06 07 08 24 35 36　ボーナス01　"
                                                "セット球B（バックアップファイル）")))
            << box.toStdString();
    }
}

// A failed start that advises a file in place of the database names the files kept aside
// earlier that hold something that file lacks, and only those: beside the backup, or beside
// the compaction copy where the copy is advised.
TEST_F(StartNotices, AFailedStartNamesTheKeptFilesThatHoldMoreThanTheFileItAdvises)
{
    // The same small history as above. The kept file and the copy each add draw 106 to it.
    ASSERT_TRUE(LoadDraws(SmallHistory()));
    DB_Close_All();
    const QByteArray history = readFile(DB_Path());
    // Closes every handle, opens the file with an empty key, runs the SQL, and closes it again. An
    // ASSERT here returns from this lambda only.
    const auto exec = [](const QString& path, const char* sql) {
        DB_Close_All();
        sqlite3* db = DbOpenKeyed(path, QByteArray(), false);
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(DbExecAll(db, sql)) << sql;
        sqlite3_close(db);
    };
    // A file kept aside earlier, named after the backup. It gets draw 106, which the backup lacks.
    const QString kept = dbBakPath() + QStringLiteral(".unused-20200211-080000");
    struct Case {
        const char* what;
        // With a copy holding draw 106 and everything the backup holds, the copy is advised and
        // already covers what the kept file adds.
        bool copyHolds106;  // a compaction copy holding draw 106 and all the backup holds
        // Whether the box is expected to name the kept file.
        bool named;
    };
    // Both cases have the same backup and kept file and differ only in the copy.
    const std::vector<Case> cases = {
        {"beside the backup", false, true},
        {"beside the copy advised, which holds what the kept file holds", true, false},
    };
    // Each case runs against a folder rebuilt from the start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DB_Close_All();
        // The files of the last case are removed first, so the copy from the second case does not
        // stay into a later one.
        for (const QString& path : {DB_Path(), dbNewPath(), dbBakPath(), kept})
            QFile::remove(path);
        // The backup holds the plain history. The kept file holds it plus draw 106.
        writeFile(dbBakPath(), history);
        writeFile(kept, history);
        exec(kept, "INSERT INTO past_data (Time_No, YMD) VALUES (106, '2020-02-10')");
        // Only this case writes a compaction copy, and it holds the same extra draw as the kept
        // file.
        if (c.copyHolds106) {
            writeFile(dbNewPath(), history);
            exec(dbNewPath(), "INSERT INTO past_data (Time_No, YMD) VALUES (106, '2020-02-10')");
        }
        // An unusable database, so the start has to choose a file to advise.
        writeFile(DB_Path(), QByteArray(8192, 'x'));
        // Reads the files and weighs the copy and the kept files.
        const FailedStartFacts f = examineFailedStart(DbFileFault::Io);
        // The copy is advised exactly when it exists here, because it holds all the backup holds
        // and more.
        EXPECT_EQ(f.copyAdvised(), c.copyHolds106);
        // The kept file is listed only when the backup is the file advised. The advised copy
        // already holds its draw 106.
        ASSERT_EQ(f.keptBesideBackup.size(), c.named ? 1u : 0u);
        // The box text is built from the facts just read.
        const QString box = failedStartNotice(StartStep::Open, f).text;
        // The kept file's path appears in the box exactly when it is listed.
        EXPECT_EQ(box.contains(kept), c.named) << box.toStdString();
        if (!c.named)
            continue;
        // Traced: history 101–105 plus 106 is "6 draws, up to draw 106, 0 predictions". The file
        // holds all the backup holds, so step 2 is to copy it instead of the backup.
        EXPECT_TRUE(box.endsWith(QStringLiteral("\n前に別名で残した次のファイルには、バックアップファイルに無い当選数字か"
                                                "予想数字があります：\n") +
                                 kept +
                                 QStringLiteral("\n（当選数字6回分（第106回まで）、予想数字0件）\nこのファイルには"
                                                "バックアップファイルにあるものもすべて入っているため、２．ではバック"
                                                "アップファイルの代わりにこのファイルをコピーして下さい！")))
            << box.toStdString();
    }
}

// One restore from the backup, with two files that could not be used, kept aside under new names.
TEST_F(StartNotices, ARestoreNamesEachFileItCouldNotUseAndWhyEachPathOnItsOwnLine)
{
    // The suffix added to the kept-aside names. The box lists them by these new names.
    const QString stamp = QStringLiteral(".unused-20261215-093012");
    // A report of a database that was missing and was put back from the backup.
    DbRecoveryReport r;
    r.databaseMissing = true;
    // Restored from the backup, so the box adds the sentence on what the backup lacks.
    r.restoredFrom = dbBakPath();
    // Each entry holds the original path, the kept-aside path and the state. The journal's
    // NotDatabase state gets its own sentence, saying it is the journal of the vanished database,
    // in place of the generic cause. The copy's CutOff state is shown as cut off.
    r.unused = {{DB_Path() + "-journal", DB_Path() + "-journal" + stamp, DbFileState::NotDatabase},
                {dbNewPath(), dbNewPath() + stamp, DbFileState::CutOff}};
    const std::vector<StartNotice> shown = recoveryNotices(r, false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.toStdString(),
              (QStringLiteral("データベースが無かったため、バックアップファイルから復元しました！\n復元元：\n") +
               dbBakPath() + QStringLiteral("\n復元先：\n") + DB_Path() +
               QStringLiteral("\nバックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と"
                              "予想数字は入っていません！") +
               QStringLiteral("\n次のファイルは使えなかったため、別名で残しています：\n") + DB_Path() + "-journal" + stamp +
               QStringLiteral("\n（消えたデータベースのジャーナルファイルです）\n") + dbNewPath() + stamp +
               QStringLiteral("\n（途中で切れています）"))
                  .toStdString());
    // The restore boxes have their own title, not the start-error one.
    EXPECT_EQ(shown[0].title, QStringLiteral("データベース復元"));
    // This style number is different from the 48 of the error boxes above.
    EXPECT_EQ(shown[0].style, 64);
}

// A restore says what was so: the database missing (or empty), or a file there that was
// kept aside as unusable; and what the file put back held, also when told again.
TEST_F(StartNotices, ARestoreSaysWhetherTheDatabaseWasMissingOrUnusableAndWhatItsFileHeld)
{
    // Stands in for a timestamp suffix on the name a file was kept aside under.
    const QString stamp = QStringLiteral(".unused-20261215-093012");
    // The database's journal path, used in the case where the journal was kept aside.
    const QString journal = DB_Path() + QStringLiteral("-journal");
    // The holdings {true, 105, 5, 2, ...} set on the report come out as "5 draws, up to draw 105,
    // 2 predictions". This line follows the source path.
    const QString held = QStringLiteral("\n（当選数字5回分（第105回まで）、予想数字2件）");
    // This sentence follows the destination only when the source is the backup. The fromCopy case
    // goes without it.
    const QString lacks = QStringLiteral(
        "\nバックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と予想数字は入っていません！");
    // The base report. Each report below copies it and changes one field.
    DbRecoveryReport missing;
    missing.databaseMissing = true;
    missing.restoredFrom = dbBakPath();
    // Holdings of the file put back. The read flag is set, so the holdings line is shown.
    missing.restoredHolds = {true, 105, 5, 2, 1, {}};
    // The same restore, with the vanished database's journal kept aside.
    DbRecoveryReport withJournal = missing;
    withJournal.unused = {{journal, journal + stamp, DbFileState::NotDatabase}};
    // An unused entry for the database itself changes the opening from "missing" to "unusable" and
    // lists it as damaged.
    DbRecoveryReport keptAsUnusable = missing;
    keptAsUnusable.unused = {{DB_Path(), DB_Path() + stamp, DbFileState::Damaged}};
    // With the compaction copy as the source, the box names the copy and drops the sentence on
    // what the backup lacks.
    DbRecoveryReport fromCopy = missing;
    fromCopy.restoredFrom = dbNewPath();
    // Default-built holdings, which the case shows leave out the holdings line after the source.
    DbRecoveryReport unread = missing;
    unread.restoredHolds = DbHoldings();
    // When told again, the current database is named first with its own holdings, and the
    // destination and lacks lines are dropped.
    DbRecoveryReport replaced = missing;
    replaced.changedSinceRestore = DbHoldings{true, 107, 7, 0, 2, {}};
    // The opening put in front of every box told again from the note.
    const QString again =
        QStringLiteral("前回は、次のお知らせを表示する前後にプログラムが終了しました！念のため、もう一度表示します。\n");
    struct Case {
        const char* what;
        DbRecoveryReport report;
        bool toldAgain;
        QString text;
    };
    const std::vector<Case> cases = {
        {"missing", missing, false,
         QStringLiteral("データベースが無かったため、バックアップファイルから復元しました！\n復元元：\n") + dbBakPath() +
             held + QStringLiteral("\n復元先：\n") + DB_Path() + lacks},
        {"missing, its journal kept aside", withJournal, false,
         QStringLiteral("データベースが無かったため、バックアップファイルから復元しました！\n復元元：\n") + dbBakPath() +
             held + QStringLiteral("\n復元先：\n") + DB_Path() + lacks +
             QStringLiteral("\n次のファイルは使えなかったため、別名で残しています：\n") + journal + stamp +
             QStringLiteral("\n（消えたデータベースのジャーナルファイルです）")},
        {"kept aside as unusable", keptAsUnusable, false,
         QStringLiteral("データベースが使えなかったため、バックアップファイルから復元しました！\n復元元：\n") + dbBakPath() +
             held + QStringLiteral("\n復元先：\n") + DB_Path() + lacks +
             QStringLiteral("\n次のファイルは使えなかったため、別名で残しています：\n") + DB_Path() + stamp +
             QStringLiteral("\n（壊れています：整合性の検査で誤りが見つかりました）")},
        {"from the compaction copy", fromCopy, false,
         QStringLiteral("データベースが無かったため、前回の終了時に最適化したファイルから復元しました！\n復元元：\n") +
             dbNewPath() + held + QStringLiteral("\n復元先：\n") + DB_Path()},
        {"what the file held not read", unread, false,
         QStringLiteral("データベースが無かったため、バックアップファイルから復元しました！\n復元元：\n") + dbBakPath() +
             QStringLiteral("\n復元先：\n") + DB_Path() + lacks},
        {"told again", missing, true,
         again + QStringLiteral("データベースが無かったため、バックアップファイルから復元しました！\n復元元：\n") +
             dbBakPath() + held + QStringLiteral("\n復元先：\n") + DB_Path() + lacks},
        {"told again, the database replaced since", replaced, true,
         again + QStringLiteral("データベースが無かったため、バックアップファイルから復元しました！今のデータベースは、その後に"
                                "置き換えたか書き換えたファイルです：\n") +
             DB_Path() + QStringLiteral("\n（当選数字7回分（第107回まで）、予想数字0件）\n復元元：\n") + dbBakPath() + held},
        {"told again, kept aside as unusable", keptAsUnusable, true,
         again + QStringLiteral("データベースが使えなかったため、バックアップファイルから復元しました！\n復元元：\n") +
             dbBakPath() + held + QStringLiteral("\n復元先：\n") + DB_Path() + lacks +
             QStringLiteral("\n次のファイルは使えなかったため、別名で残しています：\n") + DB_Path() + stamp +
             QStringLiteral("\n（壊れています：整合性の検査で誤りが見つかりました）")},
    };
    // Each case runs the builder it names and expects exactly one box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The note that would be left in the program folder, holding only this restore.
        DbUntold untold;
        untold.restore = c.report;
        // Told-again cases build the box from the note. The others build it straight from the
        // report.
        const std::vector<StartNotice> shown = c.toldAgain ? untoldNotices(untold) : recoveryNotices(c.report, false);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text.toStdString(), c.text.toStdString());
        // Every restore box, told again or not, keeps the restore title.
        EXPECT_EQ(shown[0].title, QStringLiteral("データベース復元"));
    }
}

// The restore noted in the program folder and told again after a kill: the box is the one
// the start showed, with what the file put back held, worked out from the note and the files.
TEST_F(StartNotices, ARestoreToldAgainIsTheBoxTheStartShowed)
{
    // The small history written to the database file.
    ASSERT_TRUE(LoadDraws(SmallHistory()));
    // Handles are closed so the file can be copied whole.
    DB_Close_All();
    // The backup becomes a byte copy of the history, so its holdings can be read from a real file.
    ASSERT_TRUE(QFile::copy(DB_Path(), dbBakPath()));
    DbRecoveryReport r;
    r.databaseMissing = true;
    r.restoredFrom = dbBakPath();
    // dbHoldings reads the real file. The told-again box must show the same numbers without a
    // caller setting them.
    r.restoredHolds = dbHoldings(dbBakPath());
    ASSERT_TRUE(r.restoredHolds.read);
    // The box the start showed, built straight from the report.
    const std::vector<StartNotice> first = recoveryNotices(r, false);
    ASSERT_EQ(first.size(), 1u);
    // The small history holds draws 101 to 105 and no predictions, which shows as "5 draws, up to
    // draw 105, 0 predictions".
    ASSERT_TRUE(first[0].text.contains(QStringLiteral("\n復元元：\n") + dbBakPath() +
                                       QStringLiteral("\n（当選数字5回分（第105回まで）、予想数字0件）\n")))
        << first[0].text.toStdString();
    // The note that lets the box be told again after the program is killed.
    DbUntold untold;
    untold.restore = r;
    // Writes the note to disk. dbUntold then reads it back as if at a later start.
    ASSERT_TRUE(dbNoteUntold(untold));
    const auto noted = dbUntold();
    // An empty optional would mean the note was not read back.
    ASSERT_TRUE(noted);
    // Builds the box again from what was read back.
    const std::vector<StartNotice> again = untoldNotices(*noted);
    ASSERT_EQ(again.size(), 1u);
    // The box told again must equal the prefix plus the first box, character for character.
    EXPECT_EQ(again[0].text.toStdString(),
              (QStringLiteral("前回は、次のお知らせを表示する前後にプログラムが終了しました！念のため、もう一度表示します。\n") +
               first[0].text)
                  .toStdString());
}

// A box lists what the user can enter again under its heading, and nothing but: the past
// predictions that cannot be entered (draws already drawn) are said, in one sentence, to
// stay as past records in the file the box names; a list of draws with the predictions of
// a draw after them says to enter the draws first.
TEST_F(StartNotices, EveryListHeadingHasEntriesUnderItAndPastPredictionsAreSaidToStayInTheFile)
{
    // Stands in for a timestamp suffix on the kept-aside name.
    const QString stamp = QStringLiteral(".unused-20261215-093012");
    // The kept-aside backup that the judgement, the exit and the failed start below all name.
    const QString kept = dbBakPath() + stamp;
    // Only predictions of drawn draws: nothing to enter again.
    const DbLacks pastOnly{true, {}, {{2136, 33}, {2138, 7}}, 2138, {}, {}};
    // The middle of the past-prediction sentence. Each box ends it with the file where the
    // predictions stay, named in that box's own words.
    const QString past = QStringLiteral("抽選済みの回の予想数字（第2136回の33件、第2138回の7件）で、入力し直せないため、"
                                        "過去記録として");
    // One draw held in two versions, differing only in the last main number.
    const DbDrawVersions otherwise{2137,
                                   {QStringLiteral("2026-09-10"), {3, 11, 19, 27, 35, 43}, 7, QStringLiteral("B")},
                                   {QStringLiteral("2026-09-10"), {3, 11, 19, 27, 35, 42}, 7, QStringLiteral("B")}};
    // The same past predictions plus one draw held otherwise, so a heading asking to check draws
    // appears before the past sentence.
    DbLacks pastAndOtherwise = pastOnly;
    pastAndOtherwise.differing = {otherwise};
    // A start's judgement of a backup it kept aside. The kept file holds 40 predictions and the
    // database 7.
    DbJudged judged;
    judged.from = dbBakPath();
    judged.keptAs = kept;
    judged.holds = {true, 2138, 2138, 40, 12, {}};
    judged.databaseHolds = {true, 2138, 2138, 7, 13, {}};
    judged.databaseLacks = pastOnly;
    // The same judgement, with the differing draw added.
    DbJudged judgedOtherwise = judged;
    judgedOtherwise.databaseLacks = pastAndOtherwise;
    // An exit that kept a backup aside because it held more.
    RotationResult exitKept;
    exitKept.ok = true;
    exitKept.backupHoldsMore = true;
    exitKept.backupKeptAside = kept;
    exitKept.databaseLacks = pastOnly;
    // An exit that failed on a full disk, with the backup left under its name.
    RotationResult exitFull;
    exitFull.fault = DbFileFault::Full;
    exitFull.failedIn = QFileInfo(DB_Path()).absolutePath();
    exitFull.backupHoldsMore = true;
    exitFull.databaseLacks = pastOnly;
    // A damaged database beside a complete backup, with one kept file holding only past
    // predictions.
    FailedStartFacts beside = Facts(DbFileFault::Io, true, DbFileState::Damaged, DbFileState::Complete);
    beside.keptBesideBackup = {{kept, {true, 2138, 2138, 40, 12, {}}, pastOnly, false}};
    // The same, with a compaction copy in the kept file's place.
    FailedStartFacts copyBeside = Facts(DbFileFault::Io, true, DbFileState::Damaged, DbFileState::Complete);
    copyBeside.copyLeft = DbKeptFile{dbNewPath(), {true, 2138, 2138, 40, 12, {}}, pastOnly, false};
    // A restore that lists the same kept file.
    DbRecoveryReport restored;
    restored.databaseMissing = true;
    restored.restoredFrom = dbBakPath();
    restored.keptHoldingMore = beside.keptBesideBackup;
    struct Case {
        const char* what;
        StartNotice box;
        QString ending;  // the box ends so
    };
    // Each box is built once here. The second loop below checks them again together with the
    // samples.
    const std::vector<Case> cases = {
        {"the start's judgement", judgementNotices({judged}).at(0),
         QStringLiteral("\n別名で残したファイル：当選数字2138回分（第2138回まで）、予想数字40件\n今のデータベース：当選数字2138回"
                        "分（第2138回まで）、予想数字7件\n別名で残したファイルにしか無いのは") +
             past + QStringLiteral("別名で残したファイルに残ります")},
        {"the judgement, a draw held otherwise too", judgementNotices({judgedOtherwise}).at(0),
         QStringLiteral("\n別名で残したファイルには今のデータベースにしか無いものもあるため、ファイルは置き換えずに、次の当選"
                        "数字を確かめて下さい！\n別名で残したファイルと今のデータベースで内容が違う当選数字（どちらが正しいか"
                        "確かめて、今のデータベースの方が違っていれば当選データ更新で直して下さい！）：\n"
                        "第2137回：2026/09/10　03 11 19 27 35 43　ボーナス07　セット球B（別名で残したファイル）\n"
                        "第2137回：2026/09/10　03 11 19 27 35 42　ボーナス07　セット球B（今のデータベース）\n"
                        "別名で残したファイルにしか無いのは") +
             past + QStringLiteral("別名で残したファイルに残ります")},
        {"the exit's keep-aside", rotationNotices(exitKept).at(0),
         kept + QStringLiteral("\n別名で残したファイルにしか無いのは") + past + QStringLiteral("別名で残したファイルに残ります")},
        {"a full disk at the exit", rotationNotices(exitFull).at(0),
         QStringLiteral("\nバックアップファイルにしか無いのは") + past +
             QStringLiteral("バックアップファイルに残ります\nバックアップファイルは元の名前のまま残っています。次の起動時に"
                            "別名で残します。")},
        {"a failed start beside a kept file", failedStartNotice(StartStep::Open, beside),
         QStringLiteral("\n（当選数字2138回分（第2138回まで）、予想数字40件）\nこのファイルにしか無いのは") + past +
             QStringLiteral("このファイルに残ります")},
        {"a failed start beside the compaction copy", failedStartNotice(StartStep::Open, copyBeside),
         QStringLiteral("バックアップファイルは前回の終了時の内容ではありません！\n前回の終了時に最適化したファイルにしか無いのは") +
             past + QStringLiteral("前回の終了時に最適化したファイルに残ります")},
        {"a restore beside a kept file", recoveryNotices(restored, false).at(0),
         QStringLiteral("\n（当選数字2138回分（第2138回まで）、予想数字40件）\nこのファイルにしか無いのは") + past +
             QStringLiteral("このファイルに残ります")},
    };
    // None of these boxes may ask the user to enter again, because only drawn draws' predictions
    // are lacked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // endsWith checks that the past sentence is the last thing in the box, naming its own
        // file.
        EXPECT_TRUE(c.box.text.endsWith(c.ending)) << c.box.text.toStdString();
        // The heading that asks to enter again must be absent, because nothing here can be
        // entered.
        EXPECT_FALSE(c.box.text.contains(QStringLiteral("入力し直して下さい！"))) << c.box.text.toStdString();
    }
    // In every box the start and the exit show, a heading to enter again is followed by
    // the draws or the coming draw's predictions, and one to check draws by their two
    // versions (or by the kept file's version of a draw the database deleted).
    std::vector<StartNotice> all;
    // The sample notices for the Open step. Their names are dropped and only the boxes are kept.
    for (const auto& [name, n] : SampleStartNotices({StartStep::Open}))
        all.push_back(n);
    // The boxes built above are checked again, together with the samples.
    for (const Case& c : cases)
        all.push_back(c.box);
    // Each box is searched for every place a heading occurs.
    for (const StartNotice& n : all) {
        SCOPED_TRACE(n.text.toStdString());
        for (const QString& heading :
             {QStringLiteral("入力し直して下さい！"), QStringLiteral("次の当選数字を確かめて下さい！")}) {
            // The search restarts one character after each hit, so every place the heading occurs
            // is checked, not only the first.
            for (qsizetype at = n.text.indexOf(heading); at >= 0; at = n.text.indexOf(heading, at + 1)) {
                // The text that follows the heading, from which the next lines are read.
                const QString next = n.text.mid(at + heading.size());
                // After a heading asking to enter, the next line must start a draw list or a
                // prediction list. After one asking to check, the line after it (section 1 past
                // the heading's own line) must open a differing-draw or deleted-draw list.
                const bool entry = heading.startsWith(QStringLiteral("入力"))
                                       ? next.startsWith(QStringLiteral("\n当選数字：")) ||
                                             next.startsWith(QStringLiteral("\n予想数字（"))
                                       : next.section(QLatin1Char('\n'), 1, 1).contains(QStringLiteral("で内容が違う当選数字")) ||
                                             next.section(QLatin1Char('\n'), 1, 1).contains(QStringLiteral("で削除した次の当選数字は"));
                EXPECT_TRUE(entry) << heading.toStdString();
            }
        }
    }
}

// Where a list holds draws to enter again and the predictions of the draw after them, it
// says to enter the draws first: a prediction is stored for the draw after the last one
// entered. Only there: not where the draws listed leave the coming draw as it is.
TEST_F(StartNotices, AListOfDrawsAndTheNextDrawsPredictionsSaysToEnterTheDrawsFirst)
{
    // Expected only where the listed draws reach the draw just before the predictions' draw, for
    // example 2141 before predictions of 2142.
    const QString order =
        QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、当選数字を先に入力して下さい！");
    // Two predictions for draw 2142. Their count of 2 matches the {2142, 2} entry in the cases.
    const std::vector<std::pair<qint64, QString>> coming{{2142, QStringLiteral("03-10-17-24-31-38")},
                                                          {2142, QStringLiteral("05-06-07-08-09-10")}};
    // The predictions are joined on one line, separated by a full-width space.
    const QString comingList = QStringLiteral("\n予想数字（第2142回、６とセットで入力できます）：\n"
                                              "03-10-17-24-31-38　05-06-07-08-09-10");
    // The heading shared by every case's expected ending.
    const QString heading = QStringLiteral("\n別名で残したファイルには今のデータベースにしか無いものもあるため、ファイルは"
                                           "置き換えずに、次のものを今のデータベースに入力し直して下さい！");
    struct Case {
        const char* what;
        DbLacks lacks;
        QString advice;
    };
    // The fourth field 2141 puts the coming draw at 2142. The draws 2140–2141 are shown as a range
    // and reach 2141, so the order sentence is added. Draw 2100 leaves the coming draw as it is,
    // so there is no order sentence. The past prediction of 2139 is below 2141, so it is told as a
    // past record after the order sentence.
    const std::vector<Case> cases = {
        {"the last draws and the coming draw's predictions", {true, {2140, 2141}, {{2142, 2}}, 2141, coming, {}},
         heading + QStringLiteral("\n当選数字：第2140回～第2141回") + comingList + order},
        {"with past predictions too", {true, {2140, 2141}, {{2139, 4}, {2142, 2}}, 2141, coming, {}},
         heading + QStringLiteral("\n当選数字：第2140回～第2141回") + comingList + order +
             QStringLiteral("\n抽選済みの回の予想数字（第2139回の4件）は入力し直せないため、過去記録として別名で残した"
                            "ファイルに残ります")},
        {"an old draw: the coming draw stays", {true, {2100}, {{2142, 2}}, 2141, coming, {}},
         heading + QStringLiteral("\n当選数字：第2100回") + comingList},
        {"predictions alone", {true, {}, {{2142, 2}}, 2141, coming, {}}, heading + comingList},
        {"draws alone", {true, {2140, 2141}, {}, 2141, {}, {}},
         heading + QStringLiteral("\n当選数字：第2140回～第2141回")},
    };
    // Each case changes only what the database lacks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A judgement with only its source, its kept-aside name and what the database lacks. Its
        // holdings are left at their defaults.
        DbJudged j;
        j.from = dbBakPath();
        j.keptAs = dbBakPath() + QStringLiteral(".unused-20261215-093012");
        j.databaseLacks = c.lacks;
        // Exactly one box is expected for one judgement.
        const std::vector<StartNotice> shown = judgementNotices({j});
        ASSERT_EQ(shown.size(), 1u);
        // Only the ending is checked: the heading and the lists that follow it.
        EXPECT_TRUE(shown[0].text.endsWith(c.advice)) << shown[0].text.toStdString();
    }
}

// A box that names several kept files gives the steps for the one that holds the most by
// its own name.
TEST_F(StartNotices, OfSeveralKeptFilesTheStepsNameTheFileToCopy)
{
    // Kept-aside names, built from the backup path and the copy path.
    const QString first = dbBakPath() + QStringLiteral(".unused-20261215-093012");
    const QString second = dbNewPath() + QStringLiteral(".unused-20261201-080000");
    // Both files set holdsAll. The first holds more (7 draws up to 107 against 6 up to 106), so it
    // is the file the steps name.
    const std::vector<DbKeptFile> kept = {{first, {true, 107, 7, 2, 3, {}}, {true, {106, 107}, {}, 107, {}, {}}, true},
                                          {second, {true, 106, 6, 0, 2, {}}, {true, {106}, {}, 106, {}, {}}, true}};
    // The list gives each file with its holdings line, in the order the vector gives them.
    const QString list = QStringLiteral("\n前に別名で残した次のファイルには、今のデータベースに無い当選数字か予想数字があ"
                                        "ります：\n") +
                         first + QStringLiteral("\n（当選数字7回分（第107回まで）、予想数字2件）\n") + second +
                         QStringLiteral("\n（当選数字6回分（第106回まで）、予想数字0件）");
    // A restore from the backup, with both kept files holding more than the database.
    DbRecoveryReport r;
    r.databaseMissing = true;
    r.restoredFrom = dbBakPath();
    r.keptHoldingMore = kept;
    // One box is expected for the restore.
    const std::vector<StartNotice> restored = recoveryNotices(r, false);
    ASSERT_EQ(restored.size(), 1u);
    // In a restore, step 1 renames the current database with an example suffix of its own, not the
    // damaged one of a failed start. Step 2 names the file to copy by its file name only, not its
    // full path.
    EXPECT_TRUE(restored[0].text.endsWith(
        list + QStringLiteral("\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                              "１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.restored）\n"
                              "２．Ruzi_Tessen.bak.unused-20261215-093012を Ruzi_Tessen.mdb という名前でコピーする")))
        << restored[0].text.toStdString();
    // The same kept files beside a complete backup, with a damaged database.
    FailedStartFacts f = Facts(DbFileFault::Io, true, DbFileState::Damaged, DbFileState::Complete);
    f.keptBesideBackup = kept;
    const StartNotice failed = failedStartNotice(StartStep::Open, f);
    // Because the first file holds all the backup holds, the box says to copy it in step 2 in
    // place of the backup, naming it twice by file name.
    EXPECT_TRUE(failed.text.endsWith(
        QStringLiteral("\nRuzi_Tessen.bak.unused-20261215-093012にはバックアップファイルにあるものもすべて入っているため、"
                       "２．ではバックアップファイルの代わりにRuzi_Tessen.bak.unused-20261215-093012をコピーして下さい！")))
        << failed.text.toStdString();
    // Where it holds less than the file put back, what to enter again from it, by its name.
    f.keptBesideBackup[0].holdsAll = false;
    // With holdsAll cleared, the box lists the first file's draws 106 and 107 as one range to
    // enter after the backup is back.
    EXPECT_TRUE(failedStartNotice(StartStep::Open, f)
                    .text.endsWith(QStringLiteral("\nバックアップファイルを戻した後、Ruzi_Tessen.bak.unused-20261215-093012に"
                                                  "しか無い次のものを入力し直して下さい！\n当選数字：第106回～第107回")));
}

// Where none of several kept files is offered in place, each is named with what to enter
// again from it; a draw or a coming prediction named for one is not named again for the
// next. A first file that holds every row of the database but not its history is said to
// lack the database's own changes, not to miss something only the database holds.
TEST_F(StartNotices, OfSeveralKeptFilesEachIsNamedWithWhatToEnterAgainFromIt)
{
    // Two kept-aside names, built from the backup and from the compaction copy.
    const QString first = dbBakPath() + QStringLiteral(".unused-20261215-093012");
    const QString second = dbNewPath() + QStringLiteral(".unused-20261201-080000");
    // The fourth field 107 makes 108 the coming draw, so the prediction of 108 can be entered once
    // 107 is in.
    DbLacks firstLacks{true, {107}, {{108, 1}}, 107, {{108, QStringLiteral("01-02-03-04-05-06")}}, {}};
    // The second file repeats draw 107 and the first prediction of 108, and adds draw 106, a
    // second prediction of 108 and two past predictions of 106.
    DbLacks secondLacks{true, {106, 107}, {{106, 2}, {108, 2}}, 107,
                        {{108, QStringLiteral("01-02-03-04-05-06")}, {108, QStringLiteral("02-03-04-05-06-07")}}, {}};
    // The first file's last flag is lacksHistory. With it set, the restore box says the file lacks
    // the database's own changes, such as deletions, instead of holding things only the database
    // has. The second file lists only what the first did not already name.
    std::vector<DbKeptFile> kept = {{first, {true, 107, 7, 2, 3, {}}, firstLacks, false, true},
                                    {second, {true, 107, 7, 4, 2, {}}, secondLacks, false, false}};
    // A restore from the backup, with both kept files holding more.
    DbRecoveryReport r;
    r.databaseMissing = true;
    r.restoredFrom = dbBakPath();
    r.keptHoldingMore = kept;
    // One box is expected for the restore.
    const std::vector<StartNotice> restored = recoveryNotices(r, false);
    ASSERT_EQ(restored.size(), 1u);
    // The second file gets only draw 106 and the second prediction of 108. Its past predictions of
    // 106 are named last, under its file name.
    EXPECT_TRUE(restored[0].text.endsWith(
        QStringLiteral("\nRuzi_Tessen.bak.unused-20261215-093012には今のデータベースで行った削除などの変更が入っていない"
                       "ため、ファイルは置き換えずに、次のものを今のデータベースに入力し直して下さい！\n当選数字：第107回\n"
                       "予想数字（第108回、６とセットで入力できます）：\n01-02-03-04-05-06\n"
                       "予想数字はいちばん新しい当選数字の次の回に保存されるため、当選数字を先に入力して下さい！\n"
                       "Ruzi_Tessen_New.mdb.unused-20261201-080000にある次のものも入力し直して下さい！\n当選数字：第106回\n"
                       "予想数字（第108回、６とセットで入力できます）：\n02-03-04-05-06-07\n"
                       "抽選済みの回の予想数字（第106回の2件）は入力し直せないため、過去記録として"
                       "Ruzi_Tessen_New.mdb.unused-20261201-080000に残ります")))
        << restored[0].text.toStdString();
    // Beside a backup advised in the database's place: the same, after the backup is back.
    kept[0].lacksHistory = false;
    // A complete backup beside a damaged database, so the backup is the file advised.
    FailedStartFacts f = Facts(DbFileFault::Io, true, DbFileState::Damaged, DbFileState::Complete);
    f.keptBesideBackup = kept;
    // The box is built with the first file's lacksHistory cleared.
    const QString failed = failedStartNotice(StartStep::Open, f).text;
    // After the backup is back, the same lists follow, opened by the heading asking to enter again
    // after the put-back.
    EXPECT_TRUE(failed.endsWith(
        QStringLiteral("\nバックアップファイルを戻した後、Ruzi_Tessen.bak.unused-20261215-093012にしか無い次のものを入力し直して"
                       "下さい！\n当選数字：第107回\n予想数字（第108回、６とセットで入力できます）：\n01-02-03-04-05-06\n"
                       "予想数字はいちばん新しい当選数字の次の回に保存されるため、当選数字を先に入力して下さい！\n"
                       "Ruzi_Tessen_New.mdb.unused-20261201-080000にある次のものも入力し直して下さい！\n当選数字：第106回\n"
                       "予想数字（第108回、６とセットで入力できます）：\n02-03-04-05-06-07\n"
                       "抽選済みの回の予想数字（第106回の2件）は入力し直せないため、過去記録として"
                       "Ruzi_Tessen_New.mdb.unused-20261201-080000に残ります")))
        << failed.toStdString();
}

// Where several kept files are listed, a box lists their steps in the order of entry, each
// under the file that holds it: a prediction of one file between the draw before it and its
// own draw of another, the first file named again for its later steps and its past
// predictions after its last one; where another file's step comes first, the list opens
// with that file. The same in 起動エラー beside the backup and in データベース復元.
TEST_F(StartNotices, OfSeveralKeptFilesTheStepsComeInTheOrderOfEntry)
{
    // Two files kept aside from backups, told apart by their suffixes.
    const QString first = dbBakPath() + QStringLiteral(".unused-20261215-093012");
    const QString second = dbBakPath() + QStringLiteral(".unused-20261201-080000");
    // The box names each file by its file name, so a and b are what the expected texts join.
    const QString a = QFileInfo(first).fileName();
    const QString b = QFileInfo(second).fileName();
    // The second file's prediction. Its draw, 2139 or 2138, is chosen per case.
    const QString k2139 = QStringLiteral("01-02-03-04-05-06");
    // The first file's prediction of 2140, which waits for its draw 2139.
    const QString k2140 = QStringLiteral("07-08-09-10-11-12");
    // The order sentence, expected because the listed draws reach the draw before the
    // prediction's.
    const QString drawsFirst =
        QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、当選数字を先に入力して下さい！");
    // Only the first file has past predictions (three of draw 2136). They come after its last
    // step, under its name.
    const QString past = QStringLiteral("\n抽選済みの回の予想数字（第2136回の3件）は入力し直せないため、過去記録として") + a +
                         QStringLiteral("に残ります");
    // The first holds 2138, 2139 and a prediction of 2140 (and past predictions of 2136);
    // the second a prediction of 2139, or of 2138.
    const auto kept = [&](qint64 secondDraw) {
        // Both files list the last draw as 2137. The second holds no draws and one prediction of
        // secondDraw, so where that prediction falls in the order depends on the case.
        return std::vector<DbKeptFile>{
            {first, {true, 2139, 2139, 40, 4, {}},
             {true, {2138, 2139}, {{2136, 3}, {2140, 1}}, 2139, {{2140, k2140}}, {}, 2137}, false, false},
            {second, {true, 2137, 2137, 40, 3, {}},
             {true, {}, {{secondDraw, 1}}, 2137, {{secondDraw, k2139}}, {}, 2137}, false, false}};
    };
    // Traced for 2139: enter 2138 from a, then b's prediction of 2139 (stored once 2138 is the
    // last draw), then a again for 2139 and its prediction of 2140.
    const QString interleaved = QStringLiteral("\n当選数字：第2138回\n") + b +
                                QStringLiteral("にある次のものも入力し直して下さい！\n予想数字（第2139回、６とセットで入力できます）：\n") +
                                k2139 + QStringLiteral("\n") + a +
                                QStringLiteral("にある次のものも入力し直して下さい！\n当選数字：第2139回\n予想数字（第2140回、"
                                               "６とセットで入力できます）：\n") +
                                k2140 + drawsFirst + past;
    // Traced for 2138: b's prediction of 2138 is for the draw after the present 2137, so it comes
    // first. a's 2138–2139 then follow as one range, with its prediction of 2140.
    const QString secondFirst = QStringLiteral("\n予想数字（第2138回、６とセットで入力できます）：\n") + k2139 + QStringLiteral("\n") +
                                a +
                                QStringLiteral("にある次のものも入力し直して下さい！\n当選数字：第2138回～第2139回\n予想数字（第"
                                               "2140回、６とセットで入力できます）：\n") +
                                k2140 + drawsFirst + past;
    // The restore's heading names the first file and says it also lacks some things only the
    // database holds.
    const QString restoredOpening = QStringLiteral("\n") + a +
                                    QStringLiteral("には今のデータベースにしか無いものもあるため、ファイルは置き換えずに、");
    struct Case {
        const char* what;
        // Picks which of the two builders makes the box.
        bool failedStart;  // 起動エラー beside the backup; else データベース復元
        // The draw of the second file's one prediction.
        qint64 secondDraw;
        QString ending;
    };
    // Both orders in each of the two boxes. The second file is named first only where its step
    // comes first.
    const std::vector<Case> cases = {
        {"beside the backup, the second file's prediction between the first file's draws", true, 2139,
         QStringLiteral("\nバックアップファイルを戻した後、") + a + QStringLiteral("にしか無い次のものを入力し直して下さい！") +
             interleaved},
        {"beside the backup, the second file's prediction first", true, 2138,
         QStringLiteral("\nバックアップファイルを戻した後、") + b + QStringLiteral("にある次のものから入力し直して下さい！") +
             secondFirst},
        {"after a restore, the second file's prediction between the first file's draws", false, 2139,
         restoredOpening + QStringLiteral("次のものを今のデータベースに入力し直して下さい！") + interleaved},
        {"after a restore, the second file's prediction first", false, 2138,
         restoredOpening + b + QStringLiteral("にある次のものから今のデータベースに入力し直して下さい！") + secondFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString text;
        // The failed start, beside a complete backup.
        if (c.failedStart) {
            FailedStartFacts f = Facts(DbFileFault::Io, true, DbFileState::Damaged, DbFileState::Complete);
            f.keptBesideBackup = kept(c.secondDraw);
            text = failedStartNotice(StartStep::Open, f).text;
        } else {
            // The restore, with the same kept files.
            DbRecoveryReport r;
            r.databaseMissing = true;
            r.restoredFrom = dbBakPath();
            r.keptHoldingMore = kept(c.secondDraw);
            const std::vector<StartNotice> shown = recoveryNotices(r, false);
            ASSERT_EQ(shown.size(), 1u);
            text = shown[0].text;
        }
        // Only the ending is compared: the headings and the steps in the order of entry.
        EXPECT_TRUE(text.endsWith(c.ending)) << text.toStdString();
    }
}

// A box that says what this session's exit does with a backup left under its name says,
// where the same start stops before its exit, what a later start does instead.
TEST_F(StartNotices, AKeepAsideIsPromisedForTheExitOnlyWhereTheStartGoesOn)
{
    // The backup path that the expected texts name.
    const QString bak = dbBakPath();
    // Every box ends with this sentence, whether the start goes on or not.
    const QString rest = QStringLiteral("できない間は、終了時の最適化とバックアップを行いません！");
    // An unused backup with an empty kept-aside name: the start could not rename it.
    DbRecoveryReport left;
    left.databaseMissing = true;
    left.unused = {{bak, QString(), DbFileState::CutOff}};
    // The shared beginning of both forms of the first box.
    const QString leftText = QStringLiteral("使えるデータベースが無かったため、空のデータベースで起動しました！\n次のファイルは"
                                            "使えず、別名にもできなかったため、元の名前のまま残っています：\n") +
                             bak + QStringLiteral("\n（途中で切れています）");
    // A judgement whose backup could not be kept aside, with nothing set but its source.
    DbJudged notKept;
    notKept.from = bak;
    const QString notKeptText = QStringLiteral("バックアップファイルに、今のデータベースに無いか内容が違う当選数字か予想数字"
                                               "がありました！別名にできませんでした！！\n") +
                                bak;
    // The same for the compaction copy. Its box promises nothing, so it reads the same whether the
    // start goes on or not.
    DbJudged copyNotKept;
    copyNotKept.from = dbNewPath();
    struct Case {
        const char* what;
        StartNotice box;
        QString goesOn;
        QString stops;
    };
    // goesOn is the text when the start goes on to its exit. stops is the text when it stops
    // before. An empty stops means the box is the same either way.
    const std::vector<Case> cases = {
        {"a backup the start could not keep aside", recoveryNotices(left, true).at(0),
         leftText + QStringLiteral("\n終了時にバックアップファイルをもう一度別名にします。") + rest,
         leftText + QStringLiteral("\n起動できなかったため、バックアップファイルは、次に起動できた時に終了までにもう一度"
                                   "別名にします。") +
             rest},
        {"a backup the judgement could not keep aside", judgementNotices({notKept}).at(0),
         notKeptText + QStringLiteral("\n終了時にもう一度別名にします。") + rest,
         notKeptText + QStringLiteral("\n起動できなかったため、次にデータベースを開けた起動時に、もう一度別名にします。") + rest},
        {"a compaction copy the judgement could not keep aside: nothing promised", judgementNotices({copyNotKept}).at(0),
         QStringLiteral("前回の終了時に最適化したファイルに、今のデータベースに無いか内容が違う当選数字か予想数字がありました！"
                        "別名にできませんでした！！\n") +
             dbNewPath() + QStringLiteral("\nこのファイルを守るため、今回の終了時は最適化とバックアップを行いません！"),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // shownAs(true) is the box for a start that goes on.
        EXPECT_EQ(c.box.shownAs(true).text.toStdString(), c.goesOn.toStdString());
        // A start that stops shows either its own text or the same one.
        EXPECT_EQ(c.box.shownAs(false).text.toStdString(), (c.stops.isEmpty() ? c.goesOn : c.stops).toStdString());
        // Only the text changes between the two forms.
        EXPECT_EQ(c.box.shownAs(false).title, c.box.title);
        // The stopped form is expected to have style 48 in every case.
        EXPECT_EQ(c.box.shownAs(false).style, 48);
    }
}

// A journal that belonged to a file under the database's name before the one there now
// is told with the name it is kept under, as a note told again after a kill is too; with
// no file of the folder carrying it, the box says so and gives no step.
TEST_F(StartNotices, AForeignJournalIsToldWithTheNameItIsKeptUnder)
{
    // The database's journal path.
    const QString journal = DB_Path() + QStringLiteral("-journal");
    // The name the journal was kept under, which the box must give in place of the journal's own
    // name.
    const QString kept = journal + QStringLiteral(".unused-20261215-093012");
    DbRecoveryReport r;
    // A journal from an earlier file under the database's name, already kept aside under a new
    // name.
    r.foreignJournal = {journal, kept, DbFileState::NotDatabase};
    // The box built from the report.
    std::vector<StartNotice> shown = recoveryNotices(r, false);
    // Exactly one box is expected.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.toStdString(),
              (QStringLiteral("データベースの横に、途中で終わった書き込みの記録（Ruzi_Tessen.mdb-journal）がありました。"
                              "今の Ruzi_Tessen.mdb のものと確かめられなかったため、当てずに別名で残しました：\n") +
               kept +
               QStringLiteral("\nこの記録は、書き込みが途中で終わった時に Ruzi_Tessen.mdb という名前だったファイルの"
                              "ものです。そのファイルは、このフォルダにはありません。今の Ruzi_Tessen.mdb は別の"
                              "ファイルのため、記録を当てずにそのまま使います。"))
                  .toStdString());
    // The journal's box carries the restore title.
    EXPECT_EQ(shown[0].title, QStringLiteral("データベース復元"));
    // The box is expected to have style 64.
    EXPECT_EQ(shown[0].style, 64);
    // A note holding only this report, to be told again.
    DbUntold untold;
    untold.restore = r;
    // Written to disk, as it would be before the box is shown.
    ASSERT_TRUE(dbNoteUntold(untold));
    // The files are placed after the note, as a later start would find them.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(DB_Path()).absolutePath()));
    // Placeholder contents. The box told again is only checked for naming the kept name, so these
    // bytes are never read as a database or a journal.
    writeFile(DB_Path(), "a database");
    writeFile(kept, "a journal");
    // Reads the note back, as after a kill.
    const auto again = dbUntold();
    ASSERT_TRUE(again);
    // Rebuilds the boxes from the note read back.
    shown = untoldNotices(*again);
    ASSERT_EQ(shown.size(), 1u);
    // The box told again gives the name the journal is kept under.
    EXPECT_TRUE(shown[0].text.contains(kept)) << shown[0].text.toStdString();
    // One that could not be kept aside stops the start, naming it.
    r.foreignJournal.to.clear();
    shown = recoveryNotices(r, false);
    ASSERT_EQ(shown.size(), 1u);
    // The stopping box is also built straight from the journal's path.
    const StartNotice left = journalLeftNotice(journal);
    // The restore box and the stopping box must match exactly.
    EXPECT_EQ(shown[0].text, left.text);
    EXPECT_EQ(left.text.toStdString(),
              (QStringLiteral("データベースの横に、途中で終わった書き込みの記録（Ruzi_Tessen.mdb-journal）がありました。"
                              "今の Ruzi_Tessen.mdb のものと確かめられなかったため、別名で残そうとしましたが、"
                              "できませんでした！！\n") +
               journal +
               QStringLiteral("\n今の Ruzi_Tessen.mdb に当てないように、起動を中止しました。このフォルダに書き込める"
                              "ようにしてから（ディスクに空きが無ければ空きを作ってから）、もう一度起動して下さい！"))
                  .toStdString());
    // The stopping box carries the start-error title.
    EXPECT_EQ(left.title, QStringLiteral("起動エラー"));
    // The stopping box is expected to have style 48.
    EXPECT_EQ(left.style, 48);
}

// Where a file of the folder carries the journal's identity, the box names it in place of
// "そのファイル", in its steps as well.
TEST_F(StartNotices, AForeignJournalsBoxNamesTheFileItBelongsTo)
{
    // The database's journal path.
    const QString journal = DB_Path() + QStringLiteral("-journal");
    // The name the journal was kept under.
    const QString kept = journal + QStringLiteral(".unused-20261215-093012");
    DbRecoveryReport r;
    // The fourth field names the file of the folder that carries the journal's identity. The box
    // uses its file name, x.half, in the text and in all three steps.
    r.foreignJournal = {journal, kept, DbFileState::NotDatabase, App_Path + QStringLiteral("x.half")};
    // One box is expected.
    const std::vector<StartNotice> shown = recoveryNotices(r, false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.toStdString(),
              (QStringLiteral("データベースの横に、途中で終わった書き込みの記録（Ruzi_Tessen.mdb-journal）がありました。"
                              "今の Ruzi_Tessen.mdb のものと確かめられなかったため、当てずに別名で残しました：\n") +
               kept +
               QStringLiteral("\nこの記録は、書き込みが途中で終わった時に Ruzi_Tessen.mdb という名前だったファイルの"
                              "ものです。x.half を書き込みの前の状態に戻すには、プログラムを終了してから、次の順に"
                              "行って下さい！\n"
                              "１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.current）\n"
                              "２．x.half の名前を Ruzi_Tessen.mdb に戻す\n"
                              "３．別名で残した記録の名前を Ruzi_Tessen.mdb-journal に戻す\n"
                              "次の起動で、x.half を書き込みの前の状態に戻します。"))
                  .toStdString());
    // The database holding another program's unfinished write, kept aside with another
    // journal: this journal, and one beside the backup, keep their own box; only the
    // journal the note names is told as that write.
    ASSERT_TRUE(DB_Ensure_Created());
    // Handles are closed so the file is complete before it is copied and read.
    DB_Close_All();
    // A different suffix from the foreign journal's, so the two kept journals have different
    // names.
    const QString stamp = QStringLiteral(".unused-20261214-080000");
    // The names the other program's unfinished write was kept under: its journal and a copy of the
    // database.
    const DbHalfWrite half{journal + stamp, DB_Path() + stamp};
    {
        // Seven bytes are written, the same bytes hashed below as the journal's hash.
        QFile kept(half.journal);
        // Checks that the file opened and that all seven bytes were written.
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly) && kept.write("journal") == 7);
    }
    // A copy of the database file as it stands.
    ASSERT_TRUE(QFile::copy(DB_Path(), half.copy));
    DbHalfFile file;
    // Matches the 4096 bytes read and hashed as page one.
    file.pageSize = 4096;
    {
        QFile db(DB_Path());
        ASSERT_TRUE(db.open(QIODevice::ReadOnly));
        // A hex SHA-256 digest of the first 4096 bytes of the database file.
        file.pageOne = QCryptographicHash::hash(db.read(4096), QCryptographicHash::Sha256).toHex();
    }
    // The database file's mark, read with the same page size, or 0 if none is read.
    file.mark = dbFileMark(DB_Path(), 4096).value_or(0);
    // Hashes the same seven bytes written to the kept journal above.
    file.journal = QCryptographicHash::hash("journal", QCryptographicHash::Sha256).toHex();
    // Records in the database the write that was kept aside, with the identity of its files.
    ASSERT_TRUE(dbNoteHalfWrite(DB_Path(), half, file));
    // The database now holds the other program's unfinished write.
    ASSERT_TRUE(dbHalfWriteIn(DB_Path()));
    // The foreign journal's target is the one with the other suffix, not the noted one, so its box
    // stays exactly the one shown before.
    EXPECT_EQ(recoveryNotices(r, false)[0].text.toStdString(), shown[0].text.toStdString());
    DbRecoveryReport besideBackup;
    // The backup's journal, kept aside with the same suffix as the noted journal.
    besideBackup.backupJournal = {dbBakPath() + QStringLiteral("-journal"),
                                  dbBakPath() + QStringLiteral("-journal") + stamp, DbFileState::NotDatabase};
    // A journal beside the backup gets a box of its own, even with the unfinished write recorded
    // in the database.
    const std::vector<StartNotice> backupBox = recoveryNotices(besideBackup, false);
    ASSERT_EQ(backupBox.size(), 1u);
    // Only the opening is checked: it names the backup's journal.
    EXPECT_TRUE(backupBox[0].text.startsWith(QStringLiteral("バックアップファイルの横に、途中で終わった書き込みの記録"
                                                            "（Ruzi_Tessen.bak-journal）がありました。")))
        << backupBox[0].text.toStdString();
    // The backup journal's box is expected to have style 64.
    EXPECT_EQ(backupBox[0].style, 64);
    // The journal the note names is.
    r.foreignJournal.to = journal + stamp;
    // Once the target matches the noted journal, the box tells of the other program's unfinished
    // write in the database.
    EXPECT_TRUE(recoveryNotices(r, false)[0].text.startsWith(
        QStringLiteral("データベース（Ruzi_Tessen.mdb）に、ほかのプログラムの途中で終わった書き込みが入っています！")));
}

// A note that could not be written is told first; a database that stayed a second name
// of a kept file is no box of a start that goes on (it stops the start: see
// keptNotSeparatedNotice).
TEST_F(StartNotices, AnUnwrittenNoteIsToldAndAFailedSeparationStopsTheStartInstead)
{
    // A report with both a database left sharing a kept file and a note that failed.
    DbRecoveryReport r;
    // A kept name that stayed a second name of the database file.
    r.notSeparatedFromKept = DB_Path() + QStringLiteral(".unused-20261215-093012");
    // The note file that could not be written.
    r.noteFailed = dbUntoldPath();
    // Only the note's failure becomes a box. The shared file is left to keptNotSeparatedNotice.
    const std::vector<StartNotice> shown = recoveryNotices(r, false);
    ASSERT_EQ(shown.size(), 1u);
    // The box names the note file and says a kill during the later boxes would lose them.
    EXPECT_EQ(shown[0].text, QStringLiteral("お知らせを記録するファイルに書き込めませんでした！！\n") + dbUntoldPath() +
                                 QStringLiteral("\nこの後のお知らせを表示している間にプログラムが終了すると、次の起動では"
                                                "表示できません。このフォルダに書き込めるようにして下さい！"));
    // It carries the restore title.
    EXPECT_EQ(shown[0].title, QStringLiteral("データベース復元"));
    // This restore box has style 48, unlike the 64 of the restore boxes above.
    EXPECT_EQ(shown[0].style, 48);
    // The box that stops the start, naming the database and the kept file it shares.
    const StartNotice stop = keptNotSeparatedNotice(r.notSeparatedFromKept);
    EXPECT_EQ(stop.text.toStdString(),
              (QStringLiteral("データベース（Ruzi_Tessen.mdb）は別名で残したファイルと同じファイルです（ハードリンク）。"
                              "別名で残したファイルを残すため、データベースをそのコピーに置き換えようとしましたが、"
                              "できませんでした！！\nデータベース：\n") +
               DB_Path() + QStringLiteral("\n別名で残したファイル：\n") + r.notSeparatedFromKept +
               QStringLiteral("\n別名で残したファイルに書き込まないように、起動を中止しました。ファイルには何も手を加えて"
                              "いません。ディスクに空きを作ってから（このフォルダに書き込めない場合は書き込めるように"
                              "してから）、もう一度起動して下さい！"))
                  .toStdString());
    // The stopping box carries the start-error title.
    EXPECT_EQ(stop.title, QStringLiteral("起動エラー"));
    // The stopping box is expected to have style 48.
    EXPECT_EQ(stop.style, 48);
}

// Which text an empty start gets depends on whether an empty database was made. Files left for a
// key get no box at all.
TEST_F(StartNotices, AnEmptyStartNamesACompleteFileKeptAsideEarlierWithTheStepsToPutItInPlace)
{
    // Stands in for a timestamp suffix on the kept-aside backup.
    const QString stamp = QStringLiteral(".unused-20261215-093012");
    // A complete file kept aside earlier, which the box offers in the database's place.
    const QString aside = dbBakPath() + QStringLiteral(".unused-20261201-080000");
    // A missing database, with nothing to restore from.
    DbRecoveryReport r;
    r.databaseMissing = true;
    // The backup is cut off, so it was kept aside and the start had nothing to restore from.
    r.unused = {{dbBakPath(), dbBakPath() + stamp, DbFileState::CutOff}};
    // The file that opens with the current settings.
    r.usableAside = aside;
    // The part shared by both texts: the unused backup and its cause.
    const QString unused = QStringLiteral("\n次のファイルは使えなかったため、別名で残しています：\n") + dbBakPath() + stamp +
                           QStringLiteral("\n（途中で切れています）");
    // true stands for an empty database having been made. Step 1 is then to rename the empty file.
    const std::vector<StartNotice> made = recoveryNotices(r, true);
    // One box is expected.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].text.toStdString(),
              (QStringLiteral("使えるデータベースが無かったため、空のデータベースで起動しました！") + unused +
               QStringLiteral("\n前に別名で残した次のファイルは、今の設定で開けて使えます：\n") + aside +
               QStringLiteral("\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                              "１．空の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.empty）\n"
                              "２．前に別名で残したファイルを Ruzi_Tessen.mdb という名前でコピーする"))
                  .toStdString());
    // No database was made: the failed start's box says what to do.
    const std::vector<StartNotice> notMade = recoveryNotices(r, false);
    // One box is expected.
    ASSERT_EQ(notMade.size(), 1u);
    // The opening differs from the true case, and the aside file and its steps are missing.
    EXPECT_EQ(notMade[0].text, QStringLiteral("使えるデータベースがありませんでした！") + unused);
    // Files left for another key get no repair box: the start stops and says it there.
    DbRecoveryReport left;
    // A missing database, with the backup left under its name for another key.
    left.databaseMissing = true;
    // An empty kept-aside name: the backup stays under its own name.
    left.leftForKey = {{dbBakPath(), QString(), DbFileState::WrongKey}};
    // No box here: the start stops and tells of these files in its own box.
    EXPECT_TRUE(recoveryNotices(left, false).empty());
}

TEST_F(StartNotices, TheExitSaysWhatItKeptAsideAndWhyItCouldNotCompact)
{
    // Stands in for a timestamp suffix on the kept-aside backup.
    const QString stamp = QStringLiteral(".unused-20261215-093012");
    // The backup path the texts name.
    const QString bak = dbBakPath();
    // The folder the full-disk cases name.
    const QString folder = QFileInfo(DB_Path()).absolutePath();
    // The opening of each box about a backup that held more.
    const QString newer = QStringLiteral("バックアップファイルに、データベースに無い当選数字か予想数字がありました！");
    // The sentence on what the backup lacks. It follows the backup path in the cases where the
    // backup was left as it was.
    const QString lacks = QStringLiteral(
        "バックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と予想数字は入っていません！");
    // Builds a result by running the given setter on a default RotationResult. Each case sets only
    // the fields it needs.
    const auto result = [](auto set) {
        // The fields no case sets keep their defaults.
        RotationResult r;
        set(r);
        // The result is returned whole for the case table.
        return r;
    };
    // One exit result and the boxes it is expected to give.
    struct Case {
        const char* what;
        RotationResult result;
        // Each pair is the title and the text of one box, in the order shown. An empty vector
        // means no box.
        std::vector<std::pair<QString, QString>> boxes;  // title, text
    };
    // The cases show these rules. A kept backup holding all gives steps to put it back. Otherwise
    // it gives lists of what to enter again. Consecutive draws become ranges, such as 2101–2103. A
    // full disk or another failure gets the optimisation-error title, and a failure to write the
    // error SQL file gives a second box.
    const std::vector<Case> cases = {
        {"all went well", result([](RotationResult& r) { r.ok = true; }), {}},
        {"a newer backup kept aside", result([&](RotationResult& r) {
             // A successful exit.
             r.ok = true;
             // With backupHoldsAll also set, the box gives two steps to put the kept file back,
             // not a list.
             r.backupHoldsMore = true;
             r.backupHoldsAll = true;
             r.backupKeptAside = bak + stamp;
         }),
         {{QStringLiteral("バックアップ保護"),
           newer + QStringLiteral("新しいバックアップを作る前に、別名で残しました：\n") + bak + stamp +
               QStringLiteral("\nデータベースが古いファイルに置き換わっていた場合、元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                              "１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.older）\n"
                              "２．別名で残したファイルを Ruzi_Tessen.mdb という名前でコピーする")}}},
        {"a newer backup that lacks a draw of the database", result([&](RotationResult& r) {
             // A successful exit.
             r.ok = true;
             // Without backupHoldsAll, the box lists what the database lacks.
             r.backupHoldsMore = true;
             r.backupKeptAside = bak + stamp;
             r.backupHolds = {true, 2137, 2137, 40, 12, {}};
             // The database's last draw is 2138 but it holds only 2101 draws, so draws are
             // missing. The second field is shown as "up to" and the third as the count.
             r.databaseHolds = {true, 2138, 2101, 7, 13, {}};
             // Draws 2101–2103, 2110 and 2136–2137 become three ranges and a single draw. The
             // predictions of 2136 and 2138 are at or below the last draw, 2138, so they are past
             // records.
             r.databaseLacks = {true, {2101, 2102, 2103, 2110, 2136, 2137}, {{2136, 33}, {2138, 7}}, 2138, {}, {}};
         }),
         {{QStringLiteral("バックアップ保護"),
           newer + QStringLiteral("新しいバックアップを作る前に、別名で残しました：\n") + bak + stamp +
               QStringLiteral("\n別名で残したファイル：当選数字2137回分（第2137回まで）、予想数字40件\n"
                              "今のデータベース：当選数字2101回分（第2138回まで）、予想数字7件\n"
                              "別名で残したファイルには今のデータベースにしか無いものもあるため、ファイルは置き換えずに、"
                              "次のものを今のデータベースに入力し直して下さい！\n"
                              "当選数字：第2101回～第2103回、第2110回、第2136回～第2137回\n"
                              "抽選済みの回の予想数字（第2136回の33件、第2138回の7件）は入力し直せないため、過去記録として"
                              "別名で残したファイルに残ります")}}},
        {"the coming draw's predictions: their numbers, twenty at most", result([&](RotationResult& r) {
             // A successful exit.
             r.ok = true;
             // The kept backup holds more than the database.
             r.backupHoldsMore = true;
             r.backupKeptAside = bak + stamp;
             r.backupHolds = {true, 2138, 2138, 23, 12, {}};
             r.databaseHolds = {true, 2138, 2138, 0, 13, {}};
             // All 23 predictions are of 2139, the draw after the last draw 2138, so they are
             // coming and can be entered.
             r.databaseLacks = {true, {}, {{2139, 23}}, 2138, {}, {}};
             // k + 6 gives last numbers 07 to 29. The box shows the first twenty, four to a line,
             // and the other 3 by count.
             for (int k = 1; k <= 23; ++k)
                 r.databaseLacks.coming.emplace_back(2139, QStringLiteral("01-02-03-04-05-%1").arg(k + 6, 2, 10, QLatin1Char('0')));
         }),
         {{QStringLiteral("バックアップ保護"),
           newer + QStringLiteral("新しいバックアップを作る前に、別名で残しました：\n") + bak + stamp +
               QStringLiteral("\n別名で残したファイル：当選数字2138回分（第2138回まで）、予想数字23件\n"
                              "今のデータベース：当選数字2138回分（第2138回まで）、予想数字0件\n"
                              "別名で残したファイルには今のデータベースにしか無いものもあるため、ファイルは置き換えずに、"
                              "次のものを今のデータベースに入力し直して下さい！\n"
                              "予想数字（第2139回、６とセットで入力できます）：\n"
                              "01-02-03-04-05-07　01-02-03-04-05-08　01-02-03-04-05-09　01-02-03-04-05-10\n"
                              "01-02-03-04-05-11　01-02-03-04-05-12　01-02-03-04-05-13　01-02-03-04-05-14\n"
                              "01-02-03-04-05-15　01-02-03-04-05-16　01-02-03-04-05-17　01-02-03-04-05-18\n"
                              "01-02-03-04-05-19　01-02-03-04-05-20　01-02-03-04-05-21　01-02-03-04-05-22\n"
                              "01-02-03-04-05-23　01-02-03-04-05-24　01-02-03-04-05-25　01-02-03-04-05-26\n"
                              "ほか3件は別名で残したファイルで見て下さい")}}},
        {"a newer backup holding only draws otherwise: both versions, five at most", result([&](RotationResult& r) {
             // A successful exit.
             r.ok = true;
             // The kept backup holds more than the database.
             r.backupHoldsMore = true;
             r.backupKeptAside = bak + stamp;
             r.backupHolds = {true, 2137, 2137, 40, 12, {}};
             r.databaseHolds = {true, 2137, 2137, 40, 13, {}};
             // No draws or predictions are lacked, so the box asks only to check draws.
             r.databaseLacks = {true, {}, {}, 2137, {}, {}};
             // Stepping by 2 at 2135 skips 2136, which leaves six draws: 2131–2135 and 2137. Five
             // are shown in both versions, and 2137 by number.
             for (int k = 2131; k <= 2137; k += k == 2135 ? 2 : 1)
                 r.databaseLacks.differing.push_back(
                     {k, {QStringLiteral("2026-08-20"), {3, 11, 19, 27, 35, 43}, 7, QStringLiteral("B")},
                      {QStringLiteral("2026-08-21"), {3, 11, 19, 27, 35, 42}, 0, QString()}});
         }),
         {{QStringLiteral("バックアップ保護"),
           newer + QStringLiteral("新しいバックアップを作る前に、別名で残しました：\n") + bak + stamp +
               QStringLiteral("\n別名で残したファイル：当選数字2137回分（第2137回まで）、予想数字40件\n"
                              "今のデータベース：当選数字2137回分（第2137回まで）、予想数字40件\n"
                              "別名で残したファイルには今のデータベースにしか無いものもあるため、ファイルは置き換えずに、"
                              "次の当選数字を確かめて下さい！\n"
                              "別名で残したファイルと今のデータベースで内容が違う当選数字（どちらが正しいか確かめて、"
                              "今のデータベースの方が違っていれば当選データ更新で直して下さい！）：\n"
                              "第2131回：2026/08/20　03 11 19 27 35 43　ボーナス07　セット球B（別名で残したファイル）\n"
                              "第2131回：2026/08/21　03 11 19 27 35 42　ボーナス－　セット球－（今のデータベース）\n"
                              "第2132回：2026/08/20　03 11 19 27 35 43　ボーナス07　セット球B（別名で残したファイル）\n"
                              "第2132回：2026/08/21　03 11 19 27 35 42　ボーナス－　セット球－（今のデータベース）\n"
                              "第2133回：2026/08/20　03 11 19 27 35 43　ボーナス07　セット球B（別名で残したファイル）\n"
                              "第2133回：2026/08/21　03 11 19 27 35 42　ボーナス－　セット球－（今のデータベース）\n"
                              "第2134回：2026/08/20　03 11 19 27 35 43　ボーナス07　セット球B（別名で残したファイル）\n"
                              "第2134回：2026/08/21　03 11 19 27 35 42　ボーナス－　セット球－（今のデータベース）\n"
                              "第2135回：2026/08/20　03 11 19 27 35 43　ボーナス07　セット球B（別名で残したファイル）\n"
                              "第2135回：2026/08/21　03 11 19 27 35 42　ボーナス－　セット球－（今のデータベース）\n"
                              "ほかに内容が違う当選数字：第2137回")}}},
        {"a full disk over a backup holding a draw otherwise", result([&](RotationResult& r) {
             // A full disk, with the backup left under its name.
             r.fault = DbFileFault::Full;
             // The folder the box names after the cause.
             r.failedIn = folder;
             // The backup was not rebuilt, so the box says it was left as it was.
             r.backupUnchanged = true;
             // A backup that held more. The box then lists its contents and says it will be kept
             // aside at the next start.
             r.backupHoldsMore = true;
             r.backupHolds = {true, 2137, 2137, 40, 12, {}};
             r.databaseHolds = {true, 2137, 2137, 40, 12, {}};
             // Only draw 2137 is held otherwise, and its two versions differ only in the date.
             r.databaseLacks = {true, {}, {}, 2137, {},
                                {{2137,
                                  {QStringLiteral("2026-09-10"), {3, 11, 19, 27, 35, 43}, 7, QStringLiteral("B")},
                                  {QStringLiteral("2026-09-11"), {3, 11, 19, 27, 35, 43}, 7, QStringLiteral("B")}}}};
         }),
         {{QStringLiteral("最適化エラー"),
           QStringLiteral("最適化に失敗しました！\nディスクの空き容量が足りません！\n") + folder +
               QStringLiteral("\nバックアップファイルは作り直さず、前回のまま残しています！\n") + bak +
               QStringLiteral("\n空きを作ると、次の終了時にバックアップを作り直します。\n"
                              "バックアップファイルに、データベースに無い当選数字か予想数字がありました！\n"
                              "バックアップファイル：当選数字2137回分（第2137回まで）、予想数字40件\n"
                              "今のデータベース：当選数字2137回分（第2137回まで）、予想数字40件\n"
                              "今のデータベースに無いか内容が違う、バックアップファイルの当選数字と予想数字：\n"
                              "バックアップファイルと今のデータベースで内容が違う当選数字（どちらが正しいか確かめて、"
                              "今のデータベースの方が違っていれば当選データ更新で直して下さい！）：\n"
                              "第2137回：2026/09/10　03 11 19 27 35 43　ボーナス07　セット球B（バックアップファイル）\n"
                              "第2137回：2026/09/11　03 11 19 27 35 43　ボーナス07　セット球B（今のデータベース）\n"
                              "バックアップファイルは元の名前のまま残っています。次の起動時に別名で残します。")}}},
        {"a full disk over an older copy", result([&](RotationResult& r) {
             // A full disk, with the backup left under its name.
             r.fault = DbFileFault::Full;
             // The folder the box names after the cause.
             r.failedIn = folder;
             // The backup was not rebuilt, so the box says it was left as it was.
             r.backupUnchanged = true;
             // The backup holds more than the database.
             r.backupHoldsMore = true;
             r.backupHolds = {true, 2139, 2139, 40, 12, {}};
             r.databaseHolds = {true, 2100, 2100, 0, 9, {}};
             // With last draw 2139, the predictions of 2139 are past records and those of 2140 are
             // coming. The coming ones are listed in full because there are only two.
             r.databaseLacks = {true, {2101, 2102, 2103}, {{2139, 38}, {2140, 2}}, 2139,
                                {{2140, QStringLiteral("03-10-17-24-31-38")}, {2140, QStringLiteral("05-06-07-08-09-10")}}, {}};
         }),
         {{QStringLiteral("最適化エラー"),
           QStringLiteral("最適化に失敗しました！\nディスクの空き容量が足りません！\n") + folder +
               QStringLiteral("\nバックアップファイルは作り直さず、前回のまま残しています！\n") + bak +
               QStringLiteral("\n空きを作ると、次の終了時にバックアップを作り直します。\n"
                              "バックアップファイルに、データベースに無い当選数字か予想数字がありました！\n"
                              "バックアップファイル：当選数字2139回分（第2139回まで）、予想数字40件\n"
                              "今のデータベース：当選数字2100回分（第2100回まで）、予想数字0件\n"
                              "今のデータベースに無いか内容が違う、バックアップファイルの当選数字と予想数字：\n"
                              "当選数字：第2101回～第2103回\n"
                              "予想数字（第2140回、６とセットで入力できます）：\n"
                              "03-10-17-24-31-38　05-06-07-08-09-10\n"
                              "抽選済みの回の予想数字（第2139回の38件）は入力し直せないため、過去記録としてバックアップ"
                              "ファイルに残ります\n"
                              "バックアップファイルは元の名前のまま残っています。次の起動時に別名で残します。")}}},
        {"a newer backup that could not be kept aside", result([&](RotationResult& r) {
             // No ok flag is set, and the backup could not be kept aside.
             r.backupHoldsMore = true;
             // The box names this path and says exits skip the optimisation and backup until the
             // file is moved or renamed.
             r.backupNotKeptAside = bak;
         }),
         {{QStringLiteral("バックアップ保護"),
           newer + QStringLiteral("別名にできなかったため、最適化とバックアップを行いませんでした！！\n") + bak +
               QStringLiteral("\nこのファイルを別の場所に移すか名前を変えるまで、終了のたびに最適化とバックアップを"
                              "行いません！")}}},
        {"a full disk, the backup left", result([&](RotationResult& r) {
             // A full disk, with no other fields but the folder and an untouched backup.
             r.fault = DbFileFault::Full;
             // The folder the box names after the cause.
             r.failedIn = folder;
             // The backup stays, so the box ends with the sentence on what it lacks and the
             // promise for the next exit.
             r.backupUnchanged = true;
         }),
         {{QStringLiteral("最適化エラー"),
           QStringLiteral("最適化に失敗しました！\nディスクの空き容量が足りません！\n") + folder +
               QStringLiteral("\nバックアップファイルは作り直さず、前回のまま残しています！\n") + bak + "\n" + lacks +
               QStringLiteral("\n空きを作ると、次の終了時にバックアップを作り直します。")}}},
        {"a full disk, no backup", result([&](RotationResult& r) {
             // A full disk with no backup at all. The box ends with the folder.
             r.fault = DbFileFault::Full;
             // The folder the box names after the cause.
             r.failedIn = folder;
         }),
         {{QStringLiteral("最適化エラー"),
           QStringLiteral("最適化に失敗しました！\nディスクの空き容量が足りません！\n") + folder}}},
        {"a full disk, Err_SQL.txt not written either", result([&](RotationResult& r) {
             // A full disk, with an error SQL file that also failed.
             r.fault = DbFileFault::Full;
             // The folder the box names after the cause.
             r.failedIn = folder;
             // This text becomes a second box with its own title, after the optimisation box.
             r.errSqlFailure = QStringLiteral("エラーＳＱＬファイル（Err_SQL.txt）を出力できませんでした！！");
         }),
         {{QStringLiteral("最適化エラー"),
           QStringLiteral("最適化に失敗しました！\nディスクの空き容量が足りません！\n") + folder},
          {QStringLiteral("エラーＳＱＬファイル出力エラー"),
           QStringLiteral("エラーＳＱＬファイル（Err_SQL.txt）を出力できませんでした！！")}}},
        {"another failure: its cause as the engine gave it, the backup left", result([&](RotationResult& r) {
             // reason holds the full statement, but only cause appears in the box.
             r.reason = QStringLiteral("INSERT INTO exit_history OF x -- no such table: main.exit_history");
             // Shown under the cause heading just as it is.
             r.cause = QStringLiteral("no such table: main.exit_history");
             // The backup stays, so the box ends with its path and the sentence on what it lacks.
             r.backupUnchanged = true;
         }),
         {{QStringLiteral("最適化エラー"),
           QStringLiteral("最適化に失敗しました！\n原因：\nno such table: main.exit_history\n"
                          "バックアップファイルは作り直さず、前回のまま残しています！\n") +
               bak + "\n" + lacks}}},
        {"another failure with no backup yet", result([&](RotationResult& r) {
             // An IO fault with no backup: the box ends by saying the backup could not be made.
             r.fault = DbFileFault::Io;
             // The folder is set, but with an IO fault the box shows only the cause.
             r.failedIn = folder;
             // The cause text, shown as it is under the cause heading.
             r.cause = QStringLiteral("fsync x: Input/output error");
         }),
         {{QStringLiteral("最適化エラー"),
           QStringLiteral("最適化に失敗しました！\n原因：\nfsync x: Input/output error\n"
                          "バックアップファイルは作れませんでした！")}}},
        {"a failure after the new backup was in place (the folder not synced)", result([&](RotationResult& r) {
             // An IO fault after the new backup was placed.
             r.fault = DbFileFault::Io;
             // The folder is set, but the box shows only the cause.
             r.failedIn = folder;
             // The same cause as the case before.
             r.cause = QStringLiteral("fsync x: Input/output error");
             // With the new backup in place, the box says it was rebuilt from the current database
             // and that the optimisation waits for the next exit.
             r.backupPlaced = true;
         }),
         {{QStringLiteral("最適化エラー"),
           QStringLiteral("最適化に失敗しました！\n原因：\nfsync x: Input/output error\n"
                          "バックアップファイルは今のデータベースから作り直しました！"
                          "データベースの最適化は次の終了時に行います。\n") +
               bak}}},
    };
    // Each result is checked against the whole list of boxes it should give.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // rotationNotices reads only the result given.
        const std::vector<StartNotice> shown = rotationNotices(c.result);
        // ASSERT, because the loop below indexes both lists up to this count.
        ASSERT_EQ(shown.size(), c.boxes.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            // Each box has the title expected at its place in the list.
            EXPECT_EQ(shown[i].title, c.boxes[i].first);
            // Each box has the text expected at its place in the list.
            EXPECT_EQ(shown[i].text.toStdString(), c.boxes[i].second.toStdString());
            // Every box in this table has style 48.
            EXPECT_EQ(shown[i].style, 48);
        }
    }
    // A backup that the key of the settings does not open (the key changed since) is
    // called so, not unusable.
    RotationResult otherKey;
    // A successful exit, with the backup kept aside.
    otherKey.ok = true;
    // The name the backup was kept aside under.
    otherKey.backupKeptAside = bak + stamp;
    // This state gives a box that says the key does not open the file, not that the file is
    // unusable.
    otherKey.backupState = DbFileState::WrongKey;
    // One box is expected.
    const std::vector<StartNotice> shown = rotationNotices(otherKey);
    ASSERT_EQ(shown.size(), 1u);
    // The box gives the kept name and then the cause in parentheses.
    EXPECT_EQ(shown[0].text, QStringLiteral("今の設定ファイルの鍵（DB_PassWord）で開けないバックアップファイルを、新しい"
                                            "バックアップを作る前に別名で残しました！\n") +
                                 bak + stamp + QStringLiteral("\n（設定ファイルの鍵（DB_PassWord）では開けません）"));
    // The key box has style 64, not the 48 of the other exit boxes.
    EXPECT_EQ(shown[0].style, 64);
}

// The box the program shows for `n`, checked while it is up.
QStringList ProblemsOfTheShownBox(const StartNotice& n) { return ShownBoxProblems(n.text, n.style, n.title); }

// Every sample start box, and four boxes shown while the program runs, are put on screen with long
// paths and checked to be shown whole.
TEST_F(StartNotices, EveryBoxIsShownWhole)
{
    // Sets the application font to a fixed family and point size, so the measured size of each box
    // does not depend on the machine's default font.
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    // A program folder as deep as a user's.
    const QString testFolder = App_Path;
    // The samples take their paths from App_Path and Ini_File when they are built, so deep paths
    // need to be set only while they are built.
    App_Path = QDir::homePath() + QStringLiteral("/.local/share/Ruzi_Tessen/");
    // The test's settings path, saved so it can be put back.
    const QString testIni = Ini_File;
    // A deep path for the settings file, which the key hints name.
    Ini_File = QDir::homePath() + QStringLiteral("/.config/Ruzi_Tessen.ini");
    // Named sample boxes for these five steps, with the deep paths built into their texts.
    const auto all = SampleStartNotices(
        {StartStep::Create, StartStep::Open, StartStep::Schema, StartStep::Predictions, StartStep::Statistics});
    // Put back at once, so the checks below and later tests use the test folder again.
    Ini_File = testIni;
    // Put back before any assertion, so a failure cannot leave the deep path set for later tests.
    App_Path = testFolder;
    // The sample count is pinned. Adding or removing a sample means changing this number.
    ASSERT_EQ(all.size(), 127u);
    // Each sample box is shown and checked on its own.
    for (const auto& [name, n] : all) {
        SCOPED_TRACE(n.text.toStdString());
        // Shows the box and returns what did not fit. An empty list means it was shown whole.
        const QStringList problems = ProblemsOfTheShownBox(n);
        // Any problems are printed one per line.
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    }
    // The boxes of a database that vanished or whose folder takes no new file while the
    // program runs, with a user's paths.
    const QString home = QDir::homePath();
    // A folder on removable media, named after the home folder's last part, which makes the paths
    // long in the running boxes.
    const QString drive = QStringLiteral("/media/") + QFileInfo(home).fileName() + QStringLiteral("/USB-DRIVE/ルジ鉄扇");
    // Each entry is {text, style, title}. The question box combines 4, 32 and 256 into one style,
    // unlike the single 48 of the others.
    const std::vector<StartNotice> running = {
        {QStringLiteral("指定データベースに接続できません！データベースのシンボリックリンクの先にファイルがありません！\n"
                        "リンク：\n") +
             home + QStringLiteral("/.local/share/Ruzi_Tessen/Ruzi_Tessen.mdb\nリンク先：\n") + drive +
             QStringLiteral("/Ruzi_Tessen.mdb\nリンク先のドライブやフォルダをつないで下さい！"),
         48, QStringLiteral("ＤＢ接続エラー")},
        {QStringLiteral("予想数字を保存できません！データベースを元に戻してからもう一度終了すると保存します！\n"
                        "保存せずに終了しますか？"),
         4 | 32 | 256, QStringLiteral("予想数字保存エラー")},
        {QStringLiteral("予想数字の保存に失敗しました！！データベースファイルのあるフォルダに書き込めません！このフォルダに"
                        "書き込めるようにして下さい！\n") +
             drive,
         48, QStringLiteral("ＤＢ書き込みエラー")},
        {QStringLiteral("予想数字の保存に失敗しました！\nデータベースファイルのあるフォルダに書き込めません！\n") + drive +
             QStringLiteral("\n予想数字は画面に残っています！\nこのフォルダに書き込めるようにしてからもう一度終了すると、"
                            "予想数字を保存します。"),
         48, QStringLiteral("予想数字保存エラー")},
    };
    // The running boxes are checked the same way as the samples.
    for (const StartNotice& n : running) {
        SCOPED_TRACE(n.text.toStdString());
        // Shows the box and returns what did not fit.
        const QStringList problems = ProblemsOfTheShownBox(n);
        // Any problems are printed one per line.
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    }
}

// Two kept files beside a database restored from the backup: one holds draw 2138 (in
// another version) and the database deleted it after the two parted; the other holds 2138
// too, with a prediction of 2139, but its history does not tell the deletion. One draw is
// told one way in one box: 2138 is the database's deletion for both files, never listed
// to enter again, and the prediction of 2139 is listed apart as waiting for it, never under
// a heading that asks to enter. Both orders of the files.
TEST_F(StartNotices, ADrawTheDatabaseDeletedIsToldOneWayInABoxOfTwoKeptFiles)
{
    // Draw 2138 in another version, which the deleting file held.
    const DbDrawRow other{QStringLiteral("2026-09-10"), {3, 4, 5, 6, 7, 8}, 9, QStringLiteral("B")};
    // lacksHistory is set. Its lacks hold nothing to enter, only the draw deleted below.
    DbKeptFile deletedThere{dbBakPath() + QStringLiteral(".unused-20261215-093012"), {true, 2138, 2138, 40, 3, {}},
                            {true, {}, {}, 2137, {}, {}, 2137}, false, true};
    // The database deleted 2138 after the two parted, so 2138 is told as a deletion.
    deletedThere.databaseLacks.deleted = {2138};
    // The deleted draw in its other version, shown under the deletion heading.
    deletedThere.databaseLacks.deletedChanged = {{2138, other}};
    // This file lists 2138 as lacked and has a prediction of 2139, which waits for 2138.
    DbKeptFile listsIt{dbBakPath() + QStringLiteral(".unused-20261201-080000"), {true, 2138, 2138, 40, 4, {}},
                       {true, {2138}, {{2139, 1}}, 2138, {}, {}, 2137}, false, true};
    // The prediction that waits for draw 2138.
    listsIt.databaseLacks.coming = {{2139, QStringLiteral("01-02-03-04-05-06")}};
    // Both orders are checked: the box must tell 2138 the same way whichever file comes first.
    for (const bool deletedFirst : {true, false}) {
        SCOPED_TRACE(deletedFirst ? "the file that tells the deletion first" : "the other first");
        // A restore from the backup, listing both kept files.
        DbRecoveryReport r;
        r.databaseMissing = true;
        r.restoredFrom = dbBakPath();
        r.keptHoldingMore = deletedFirst ? std::vector<DbKeptFile>{deletedThere, listsIt}
                                         : std::vector<DbKeptFile>{listsIt, deletedThere};
        // One box is expected.
        const std::vector<StartNotice> box = recoveryNotices(r, false);
        ASSERT_EQ(box.size(), 1u);
        const QString& text = box[0].text;
        // From its top: no heading that asks to enter lists 2138 or the prediction of 2139.
        bool asked = false;
        // The box is read line by line from its top.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            // A line asking to enter again starts a section.
            if (line.contains(QStringLiteral("入力し直して下さい")))
                asked = true;
            else if (line.endsWith(QStringLiteral("：")) && !line.startsWith(QStringLiteral("予想数字（")))
                asked = false;
            // No line under a heading asking to enter may list 2138 or the prediction of 2139.
            if (asked) {
                EXPECT_FALSE(line.contains(QStringLiteral("第2138回"))) << text.toStdString();
                EXPECT_FALSE(line.contains(QStringLiteral("01-02-03-04-05-06"))) << text.toStdString();
                EXPECT_FALSE(line.startsWith(QStringLiteral("予想数字（第2139回"))) << text.toStdString();
            }
        }
        // The deletion heading appears exactly once, for both files together.
        EXPECT_EQ(text.count(QStringLiteral("で削除した次の当選数字は")), 1) << text.toStdString();
        // The prediction of 2139 is listed apart as waiting for 2138 and not enterable.
        EXPECT_TRUE(text.contains(QStringLiteral("で第2138回の当選数字を待っている第2139回の予想数字（今は入力できません）：\n"
                                                 "01-02-03-04-05-06\n")))
            << text.toStdString();
    }
}

// A kept file's box lists what only the file holds within bounds however many rows it
// holds (another program's among them): the past predictions of the first draws and how
// many more, the first runs of draws to enter again and how many more to see in the file,
// the first draws the database deleted and the rest by number. Shown, the box fits the
// screen with its last sentence and OK.
TEST_F(StartNotices, AKeptFilesListsAreBoundedAndTheBoxFitsTheScreen)
{
    // The same fixed font as the other on-screen test, so the box's size is measured the same way.
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    // A judgement of a backup kept aside.
    DbJudged j;
    j.from = dbBakPath();
    j.keptAs = dbBakPath() + QStringLiteral(".unused-20261215-093012");
    // The kept file holds 4000 as its last draw, with 3000 draws and 5 predictions.
    j.holds = {true, 4000, 3000, 5, 1001, {}};
    // The database holds 3999 as its last draw, with 2000 draws and 5 predictions.
    j.databaseHolds = {true, 3999, 2000, 5, 0, {}};
    // The box then says the file lacks the database's changes.
    j.lacksHistory = true;
    // The later lines fill these lists with draws, predictions and deletions.
    j.databaseLacks = {true, {}, {}, 4000, {}, {}, 3999};
    // One row, shown for each deleted draw.
    DbDrawRow row{QStringLiteral("2026-09-10"), {3, 4, 5, 6, 7, 8}, 9, QStringLiteral("B")};
    // 1001 past predictions of draws 1–1001, one each, and 1001 lacked draws 1002, 1004, … 3002.
    for (qint64 d = 1; d <= 1001; ++d) {
        j.databaseLacks.predictions.emplace_back(d, 1);
        j.databaseLacks.draws.push_back(1000 + 2 * d);
    }
    // Twelve deleted draws, 3001–3012, each with a version in the file.
    for (qint64 d = 3001; d <= 3012; ++d)
        j.databaseLacks.deletedChanged.emplace_back(d, row);
    const std::vector<StartNotice> box = judgementNotices({j});
    ASSERT_EQ(box.size(), 1u);
    const QString& text = box[0].text;
    const QString named = QStringLiteral("別名で残したファイル");
    // 1002 to 1040 in steps of 2 are 20 draws. The other 1001 − 20 = 981 are left to see in the
    // file.
    EXPECT_TRUE(text.contains(QStringLiteral("\n当選数字：第1002回、第1004回、")) &&
                text.contains(QStringLiteral("、第1038回、第1040回、ほか981回分は") + named + QStringLiteral("で見て下さい\n")))
        << text.toStdString();
    // Ten past predictions are named (draws 1–10). The other 991 draws and their 991 predictions
    // are given by count.
    EXPECT_TRUE(text.contains(QStringLiteral("第9回の1件、第10回の1件、ほか991回分の991件）は入力し直せないため")))
        << text.toStdString();
    // Five deleted draws, 3001–3005, are shown with their rows. 3006–3012 are given as one range.
    EXPECT_TRUE(text.contains(QStringLiteral("\n第3005回：2026/09/10　03 04 05 06 07 08　ボーナス09　セット球B（") + named +
                              QStringLiteral("）\nほかに削除した当選数字：第3006回～第3012回")))
        << text.toStdString();
    // 3006 appears only in the range, not as a row.
    EXPECT_FALSE(text.contains(QStringLiteral("第3006回："))) << text.toStdString();
    // However many rows the file holds, the box stays within 30 line breaks.
    EXPECT_LE(text.count(QLatin1Char('\n')), 30) << text.toStdString();
    // The box is shown and checked for fit, with its last sentence and OK on screen.
    const QStringList problems = ProblemsOfTheShownBox(box[0]);
    // Any problems are printed one per line.
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

}  // namespace
}  // namespace ruzi::test
