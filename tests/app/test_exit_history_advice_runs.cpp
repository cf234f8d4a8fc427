// Two machines that share a database by copying it, run through the real program and
// followed box by box, plain and encrypted: a kept file is offered in the database's place
// only where it descends from the database, so that following a box never brings back
// what the user deleted on the other machine; files the version before left after a
// history taken over start quietly; and where several kept files hold what the file the
// box advises lacks, each is named with what to enter again from it. Each run ends with
// everything the user meant in Ruzi_Tessen.mdb, nothing the user deleted back, and no box
// the user did not cause.
#include "app/machine_lives.h"

#include "platform/date_picker.h"
#include "results/frm_time_no_sel.h"
#include "results/result_panel.h"
#include "shell/frm_in.h"

#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <sqlite3.h>

namespace ruzi::test {
namespace {

class ExitHistoryAdviceRuns : public MachineLives {
protected:
    // A life whose start keeps one file aside and shows one box, バックアップ保護 (its text
    // in box_), `work` done in the window, and a quiet exit. Gives the kept file.
    QString lifeWithABox(const std::function<void()>& work = {})
    {
        const QStringList before = keptFiles();
        ui().messages.clear();
        EXPECT_TRUE(start());
        QString aside;
        for (const QString& name : keptFiles())
            if (!before.contains(name))
                aside = App_Path + name;
        EXPECT_EQ(keptFiles().size(), before.size() + 1) << keptFiles().join('|').toStdString();
        EXPECT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        box_.clear();
        if (!ui().messages.empty()) {
            EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ保護"));
            EXPECT_EQ(ui().messages[0].style, 48);
            box_ = ui().messages[0].text;
        }
        ui().messages.clear();
        if (work)
            work();
        ui().messages.clear();
        EXPECT_TRUE(exitProgram());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        return aside;
    }
    static Folder folderNow()
    {
        DB_Close_All();
        Folder out;
        for (const QString& name : programFiles())
            out[name] = readFile(App_Path + name);
        return out;
    }
    // `lives` on another machine whose folder is `other`; gives that folder after them,
    // this machine's folder as it was.
    static Folder onAnotherMachine(const Folder& other, const std::function<void()>& lives)
    {
        const Folder here = folderNow();
        putFolder(other);
        lives();
        const Folder after = folderNow();
        putFolder(here);
        return after;
    }
    // The other machine's database brought over this one's: written over it in place
    // (cp), or moved over it from a file beside it (mv), or the whole folder copied over
    // this one's (its backup too, the kept files left).
    enum class Carry { Cp, Mv, Folder };
    static void bringOver(const Folder& other, Carry how)
    {
        DB_Close_All();
        const QByteArray db = other.at(QStringLiteral("Ruzi_Tessen.mdb"));
        switch (how) {
        case Carry::Cp: writeFile(DB_Path(), db); break;
        case Carry::Mv:
            writeFile(DB_Path() + QStringLiteral(".from-b"), db);
            ASSERT_EQ(::rename(QFile::encodeName(DB_Path() + QStringLiteral(".from-b")).constData(),
                               QFile::encodeName(DB_Path()).constData()),
                      0);
            break;
        case Carry::Folder:
            for (const auto& [name, bytes] : other)
                if (!name.contains(QLatin1String(".unused-")))
                    writeFile(App_Path + name, bytes);
            break;
        }
    }
    // SQL run on a file of the folder with the key of the settings, as another program
    // would run it.
    static void exec(const QString& path, const char* sql)
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(path, DbKeyFromSettings().value_or(QByteArray()), false);
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(DbExecAll(h, sql)) << sql;
        sqlite3_close(h);
    }
    // Both machines enter draw 106 the same way, the other also a prediction of 107; the
    // other's database is brought over this one's and this machine looks (quiet). Gives the
    // other machine's folder.
    Folder bothEnteredTheSameDraw(Carry how)
    {
        const Folder common = folderNow();
        quietLife([&] { enterDraw(106); });
        const Folder other = onAnotherMachine(common, [&] {
            quietLife([&] {
                enterDraw(106);
                addToList(kOthers107);
            });
        });
        bringOver(other, how);
        quietLife();
        return other;
    }

    // One step of a box's lists to enter again, as the user reads them from the top: a
    // draw (no combination) or a prediction of a draw, with the file whose list names it.
    // Only what stands under a heading that asks to enter is a step: a list under any other
    // heading (predictions that wait for a deleted draw, draws to check) ends the steps
    // until the next such heading.
    struct Listed {
        QString file;
        int draw = 0;
        QString combination;
    };
    static std::vector<Listed> listedSteps(const QString& box)
    {
        static const QRegularExpression heading(QStringLiteral("(?:、|^)([^、]+)に(?:しか無い|ある)次の"));
        static const QRegularExpression draws(QStringLiteral("第(\\d+)回(?:～第(\\d+)回)?"));
        static const QRegularExpression combination(QStringLiteral("^\\d\\d(?:-\\d\\d){5}$"));
        static const QRegularExpression predictionsOf(QStringLiteral("^予想数字（第(\\d+)回、６とセットで入力できます）："));
        std::vector<Listed> out;
        QString file;
        bool inList = false;
        bool predictions = false;
        int predictionsDraw = 0;
        const auto addDraws = [&](const QString& runs) {
            for (auto it = draws.globalMatch(runs); it.hasNext();) {
                const auto m = it.next();
                const int to = m.captured(2).isEmpty() ? m.captured(1).toInt() : m.captured(2).toInt();
                for (int d = m.captured(1).toInt(); d <= to; ++d)
                    out.push_back({file, d, QString()});
            }
        };
        for (const QString& line : box.split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("入力し直して下さい"))) {
                if (const auto m = heading.match(line); m.hasMatch())
                    file = m.captured(1);
                inList = true;
                predictions = false;
                if (line.contains(QStringLiteral("当選数字も入力し直して下さい：")))
                    addDraws(line.section(QStringLiteral("："), 1));
            } else if (!inList) {
                continue;
            } else if (line.startsWith(QStringLiteral("当選数字："))) {
                predictions = false;
                addDraws(line);
            } else if (const auto p = predictionsOf.match(line); p.hasMatch()) {
                predictions = true;
                predictionsDraw = p.captured(1).toInt();
            } else if (predictions && combination.match(line.section(QStringLiteral("　"), 0, 0)).hasMatch()) {
                for (const QString& c : line.split(QStringLiteral("　")))
                    if (combination.match(c).hasMatch())
                        out.push_back({file, predictionsDraw, c});
            } else {
                predictions = false;
                if (line.endsWith(QStringLiteral("：")))
                    inList = false;  // a list the box does not ask to enter
            }
        }
        return out;
    }
    // The box's lists followed from the top in this life: each draw entered as the file
    // whose list names it holds it (`versions`, by file name and draw), each prediction
    // added to the list. Gives the steps done, as "file:draw" and "file:combination".
    QString followFromTheTop(const QString& box, const std::map<std::pair<QString, int>, std::array<const char*, 6>>& versions)
    {
        QStringList done;
        for (const Listed& step : listedSteps(box)) {
            if (step.combination.isEmpty()) {
                const auto v = versions.find({step.file, step.draw});
                if (v == versions.end()) {
                    ADD_FAILURE() << "no version of draw " << step.draw << " in " << step.file.toStdString();
                    continue;
                }
                enterDraw(step.draw, v->second);
                done << step.file + QStringLiteral(":") + QString::number(step.draw);
            } else {
                addToList(step.combination);
                done << step.file + QStringLiteral(":") + step.combination;
            }
        }
        return done.join(QStringLiteral(", "));
    }

    // Draw `draw` as the database holds it, as a box shows it (2024/01/04　03 10 17 24 31 38
    // ボーナス09　セット球A); empty where it holds none.
    static QString drawShown(int draw)
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(DB_Path(), DbKeyFromSettings().value_or(QByteArray()), false);
        QString out;
        {
            DbStmt st;
            if (h && st.prepare(h, "SELECT replace(YMD, '-', '/') || '　' || printf('%02d %02d %02d %02d %02d %02d', "
                                   "TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) || '　ボーナス' || printf('%02d', TNoB) || "
                                   "'　セット球' || SetBall FROM past_data WHERE Time_No = ?") &&
                sqlite3_bind_int(st.get(), 1, draw) == SQLITE_OK && sqlite3_step(st.get()) == SQLITE_ROW)
                out = DbColumn(st.get(), 0).toString();
        }
        sqlite3_close(h);
        return out;
    }
    // The database and backup of the folder as the version before left them: the draws of
    // their exits unrecorded (schema step 7, one digest over every draw), or not even that
    // digest (step 6).
    static void asTheVersionBefore(int step)
    {
        for (const QString& path : {DB_Path(), dbBakPath()})
            exec(path, step == 7 ? "DROP TABLE exit_draw_sets; PRAGMA user_version = 7"
                                 : "DROP TABLE exit_draw_sets; DROP TABLE exit_draws; PRAGMA user_version = 6");
    }

    QString box_;  // the text of the box of the last lifeWithABox
    const QString kOthers107 = QStringLiteral("05-06-07-08-09-10");
    const QString kMine108 = QStringLiteral("07-08-09-10-11-12");
};

// A change the other machine stored in a run that did not end with 終了 is part of its
// database's history all the same: both machines typed draw 106 alike and this one stored
// a prediction of 107; the other deleted 106 (削除), or its past records (過去記録削除), or
// removed a combination from the list (削除 in the list, stored at once), and its program
// was then killed, or its database copied while the program still ran. Its database
// brought over this one's by cp, バックアップ保護 never offers this machine's file in its
// place: the box is word for word the box after the other machine's own exit, naming the
// deletion. Followed from its top, the deletion stays. Plain and encrypted.
TEST_F(ExitHistoryAdviceRuns, AChangeOfARunThatDidNotEndWithItsExitIsNeverUndoneByTheBox)
{
    enum class Change { DrawDeleted, PastRecordsDeleted, CombinationRemoved };
    enum class End { Exit, Kill, CopiedWhileRunning };
    const QString k107 = QStringLiteral("07-08-09-10-11-12");
    const QString mine106 = QStringLiteral("05-06-07-08-09-10");
    for (const char* key : {"", "k1"}) {
        for (const Change change : {Change::DrawDeleted, Change::PastRecordsDeleted, Change::CombinationRemoved}) {
            std::map<End, QString> boxes;
            for (const End end : {End::Exit, End::Kill, End::CopiedWhileRunning}) {
                if (change != Change::DrawDeleted && end == End::CopiedWhileRunning)
                    continue;
                SCOPED_TRACE(std::string(*key ? "encrypted" : "plain") +
                             (change == Change::DrawDeleted          ? ", draw 106 deleted"
                              : change == Change::PastRecordsDeleted ? ", past records deleted"
                                                                     : ", a combination removed") +
                             (end == End::Exit ? ", then 終了" : end == End::Kill ? ", then killed" : ", copied while running"));
                livedFolderWithKey(key);
                const Folder common = folderNow();
                if (change == Change::CombinationRemoved) {
                    quietLife([&] { addToList(mine106); });
                } else {
                    quietLife([&] { enterDraw(106); });
                    quietLife([&] { addToList(k107); });
                }
                std::optional<QByteArray> copied;
                Folder other = onAnotherMachine(common, [&] {
                    if (change != Change::CombinationRemoved)
                        quietLife([&] { enterDraw(106); });
                    ui().messages.clear();
                    ASSERT_TRUE(start());
                    switch (change) {
                    case Change::DrawDeleted: deleteDraw(106); break;
                    case Change::PastRecordsDeleted: deleteRecordsUpTo(106); break;
                    case Change::CombinationRemoved: {
                        const auto found = window().results->lstResult->findItems(QStringLiteral("01-02-03-04-05-06"),
                                                                                  Qt::MatchExactly);
                        ASSERT_EQ(found.size(), 1);
                        found[0]->setCheckState(Qt::Checked);
                        window().results->cmdDel->click();
                        break;
                    }
                    }
                    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
                    if (end == End::CopiedWhileRunning)
                        copied = readFile(DB_Path());
                    if (end == End::Kill) {
                        SingleForm<frmMain>::unload();
                        SingleForm<frmAbout>::unload();
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                        DB_Close_All();
                    } else {
                        EXPECT_TRUE(exitProgram());
                    }
                });
                if (copied)
                    other[QStringLiteral("Ruzi_Tessen.mdb")] = *copied;
                bringOver(other, Carry::Cp);
                QString done;
                const QString kept = lifeWithABox([&] { done = followFromTheTop(box_, {}); });
                EXPECT_FALSE(box_.contains(QStringLiteral("元に戻すには"))) << box_.toStdString();
                boxes[end] = QString(box_).replace(kept, QStringLiteral("<kept>"));
                quietLife();
                switch (change) {
                case Change::DrawDeleted:
                    // Nothing to enter: the prediction of 107 waits in the kept file for 106.
                    EXPECT_EQ(done, QString());
                    EXPECT_TRUE(box_.contains(QStringLiteral("別名で残したファイルで第106回の当選数字を待っている第107回の予想数字")))
                        << box_.toStdString();
                    EXPECT_TRUE(drawShown(106).isEmpty());
                    EXPECT_EQ(held(), kHistory);
                    break;
                case Change::PastRecordsDeleted:
                    EXPECT_EQ(done, QStringLiteral(":") + k107);
                    EXPECT_TRUE(box_.contains(QStringLiteral("抽選済みの回の予想数字（第106回の2件）"))) << box_.toStdString();
                    EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, "
                                                     "kept 107:1:7-12"));
                    break;
                case Change::CombinationRemoved:
                    // Named in the box as after the other machine's own exit.
                    EXPECT_TRUE(box_.contains(QStringLiteral("01-02-03-04-05-06"))) << box_.toStdString();
                    break;
                }
            }
            for (const auto& [end, box] : boxes)
                EXPECT_EQ(box.toStdString(), boxes[End::Exit].toStdString()) << "the box after the exit";
        }
    }
}

// Finding the way back after another machine's deletion: this machine entered draw 107 and
// a prediction of 108, the other deleted the past records of 106, and its database was
// brought over this one's. The backup holds every row of the database but not its history:
// the box lists 107 and the prediction to enter again and copies nothing; done as it says,
// the deleted records stay deleted. Where the backup descends from the database (an older
// copy of the same line put in place), the two steps are still offered: the runs beside
// (ExitHistoryRuns) hold that.
TEST_F(ExitHistoryAdviceRuns, AKeptFileHoldingEveryRowButNotTheDatabasesHistoryIsListedNeverCopied)
{
    const QString meant = QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, draw 107, "
                                         "kept 107:1:5-10, kept 108:1:7-12");
    for (const char* key : {"", "k1"}) {
        for (const Carry how : {Carry::Cp, Carry::Mv, Carry::Folder}) {
            SCOPED_TRACE(std::string(*key ? "encrypted, " : "plain, ") + "carried by " +
                         (how == Carry::Cp ? "cp" : how == Carry::Mv ? "mv" : "the whole folder"));
            livedFolderWithKey(key);
            Folder other = bothEnteredTheSameDraw(how);
            quietLife([&] {
                enterDraw(107);
                addToList(kMine108);
            });
            other = onAnotherMachine(other, [&] { quietLife([&] { deleteRecordsUpTo(106); }); });
            // A whole folder brought over the second time would bring the other machine's
            // backup too, and with it nothing of this machine's: the database alone.
            bringOver(other, how == Carry::Folder ? Carry::Cp : how);
            // The box lists what to enter again, in the order that keeps the prediction
            // with its draw; done so in the same life.
            const QString kept = lifeWithABox([&] {
                enterDraw(107);
                addToList(kMine108);
            });
            EXPECT_EQ(box_.toStdString(),
                      (QStringLiteral("バックアップファイルに、今のデータベースに無いか内容が違う当選数字か予想数字がありまし"
                                      "た！別名で残しました：\n") +
                       kept +
                       QStringLiteral("\n別名で残したファイル：当選数字7回分（第107回まで）、予想数字4件\n今のデータベース："
                                      "当選数字6回分（第106回まで）、予想数字1件\n別名で残したファイルには今のデータベースで"
                                      "行った削除などの変更が入っていないため、ファイルは置き換えずに、次のものを今のデータ"
                                      "ベースに入力し直して下さい！\n当選数字：第107回\n予想数字（第108回、６とセットで入力"
                                      "できます）：\n07-08-09-10-11-12\n予想数字はいちばん新しい当選数字の次の回に保存され"
                                      "るため、当選数字を先に入力して下さい！\n抽選済みの回の予想数字（第106回の2件）は入力"
                                      "し直せないため、過去記録として別名で残したファイルに残ります"))
                          .toStdString());
            quietLife();
            EXPECT_EQ(keptFiles().size(), 1);
            EXPECT_EQ(held(), meant);
        }
    }
}

// The other machine deleted the newest draw (削除 of 105) while this machine entered draw
// 106, or stored a prediction of 106; the other's database was then brought over this
// one's. The deleted draw is the user's deletion: the box never lists it, nor asks for it.
// It lists draw 106 to enter again; or the prediction, which it says waits in the kept file
// until draw 105 is entered again. Followed to the letter, the database holds everything
// the user meant and the other machine's deletion, and the prediction stays in the kept
// file. A whole folder brought over
// brings the other machine's backup too: nothing of this machine's is left to tell, and
// the start is quiet. Plain and encrypted.
TEST_F(ExitHistoryAdviceRuns, ADrawDeletedOnTheOtherMachineIsNeverListedToEnterAgain)
{
    const auto numbersOf105 = [] {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(DB_Path(), DbKeyFromSettings().value_or(QByteArray()), false);
        QString out;
        {
            DbStmt st;
            if (h && st.prepare(h, "SELECT printf('%d-%d-%d-%d-%d-%d', TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                                   "FROM past_data WHERE Time_No = 105") &&
                sqlite3_step(st.get()) == SQLITE_ROW)
                out = DbColumn(st.get(), 0).toString();
        }
        sqlite3_close(h);
        return out;
    };
    const QString kMine106 = QStringLiteral("07-08-09-10-11-12");
    for (const char* key : {"", "k1"}) {
        for (const Carry how : {Carry::Cp, Carry::Mv, Carry::Folder}) {
            for (const bool draw : {true, false}) {
                SCOPED_TRACE(std::string(*key ? "encrypted, " : "plain, ") + "carried by " +
                             (how == Carry::Cp ? "cp" : how == Carry::Mv ? "mv" : "the whole folder") +
                             (draw ? ", draw 106 entered" : ", a prediction of 106 stored"));
                livedFolderWithKey(key);
                const QString deleted = numbersOf105();
                const Folder other = onAnotherMachine(folderNow(), [&] { quietLife([&] { deleteDraw(105); }); });
                quietLife([&] {
                    if (draw)
                        enterDraw(106);
                    else
                        addToList(kMine106);
                });
                bringOver(other, how);
                if (how == Carry::Folder) {
                    quietLife();
                    EXPECT_TRUE(keptFiles().isEmpty());
                    EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, kept 106:1:1-6, "
                                                     "kept 106:2:10-15"));
                    continue;
                }
                const QString kept = lifeWithABox([&] {
                    if (draw)
                        enterDraw(106);
                });
                const QString head =
                    QStringLiteral("バックアップファイルに、今のデータベースに無いか内容が違う当選数字か予想数字がありました！"
                                   "別名で残しました：\n") +
                    kept + QStringLiteral("\n別名で残したファイル：") +
                    (draw ? QStringLiteral("当選数字6回分（第106回まで）、予想数字2件")
                          : QStringLiteral("当選数字5回分（第105回まで）、予想数字3件")) +
                    QStringLiteral("\n今のデータベース：当選数字4回分（第104回まで）、予想数字2件\n別名で残したファイルには"
                                   "今のデータベースで行った削除などの変更が入っていないため、ファイルは置き換えずに、");
                EXPECT_EQ(box_.toStdString(),
                          (head + (draw ? QStringLiteral("次のものを今のデータベースに入力し直して下さい！\n当選数字：第106回")
                                        : QStringLiteral("そのまま残して下さい！\n別名で残したファイルで第105回の当選数字を"
                                                         "待っている第106回の予想数字（今は入力できません）：\n") +
                                              kMine106 +
                                              QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、"
                                                             "第106回の予想数字は、今のデータベースで削除した第105回の当選"
                                                             "数字をもう一度入力するまで入力できません。それまでは別名で残した"
                                                             "ファイルに残ります！")))
                              .toStdString());
                EXPECT_EQ(listedSteps(box_).size(), draw ? 1u : 0u) << "a step the box asks for";
                quietLife();
                EXPECT_EQ(keptFiles().size(), 1);
                EXPECT_EQ(held(), draw ? QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 106, "
                                                        "kept 106:1:1-6, kept 106:2:10-15")
                                       : QStringLiteral("draw 101, draw 102, draw 103, draw 104, "
                                                        "kept 106:1:1-6, kept 106:2:10-15"));
                EXPECT_TRUE(numbersOf105().isEmpty());
                EXPECT_NE(numbersOf105(), deleted);
                if (!draw) {
                    // The prediction waits in the kept file, as the box says.
                    DB_Close_All();
                    const DbLacks waiting = dbLacks(kept, DB_Path());
                    EXPECT_EQ(waiting.coming, (std::vector<std::pair<qint64, QString>>{{106, kMine106}}));
                    EXPECT_EQ(waiting.deleted, (std::vector<qint64>{105}));
                }
            }
        }
    }
}

// Both machines typed draw 106, this one with set ball B, the other with set ball E; the
// other deleted it in a later life, and its database was brought over this one's (cp, mv),
// this machine having stored a prediction of 107 beside its 106 or not. The deletion is
// seen as one: バックアップ保護 never offers the kept file in the database's place nor lists
// 106 to enter again; it shows this machine's version of 106 as that of a draw the database
// deleted, and the prediction as waiting in the kept file until 106 is entered again.
// Followed (nothing to enter), the next start is quiet, 106 stays deleted and the
// prediction waits in the kept file. Plain and encrypted.
TEST_F(ExitHistoryAdviceRuns, ADrawTypedOtherwiseOnEachMachineAndDeletedOnTheOtherStaysDeleted)
{
    const std::array<const char*, 6> numbers = {"3", "10", "17", "24", "31", "38"};
    const QString mine107 = QStringLiteral("07-08-09-10-11-12");
    const QString deletedChanged = QStringLiteral(
        "\n今のデータベースで削除した次の当選数字は、別名で残したファイルには削除したものと違う内容で入っています（削除した"
        "ままでよいか確かめて、残す場合は別名で残したファイルの内容でもう一度入力して下さい！）：\n第106回：2024/01/04　03 10 17 24 31 38　"
        "ボーナス09　セット球B（別名で残したファイル）");
    for (const char* key : {"", "k1"}) {
        for (const Carry how : {Carry::Cp, Carry::Mv}) {
            for (const bool prediction : {false, true}) {
                SCOPED_TRACE(std::string(*key ? "encrypted, " : "plain, ") + "carried by " +
                             (how == Carry::Cp ? "cp" : "mv") + (prediction ? ", a prediction of 107 stored" : ""));
                livedFolderWithKey(key);
                const Folder common = folderNow();
                quietLife([&] {
                    enterDraw(106, numbers, "B");
                    if (prediction)
                        addToList(mine107);
                });
                const Folder other = onAnotherMachine(common, [&] {
                    quietLife([&] { enterDraw(106, numbers, "E"); });
                    quietLife([&] { deleteDraw(106); });
                });
                bringOver(other, how);
                const QString kept = lifeWithABox();
                EXPECT_EQ(
                    box_.toStdString(),
                    (QStringLiteral("バックアップファイルに、今のデータベースに無いか内容が違う当選数字か予想数字がありました！"
                                    "別名で残しました：\n") +
                     kept + QStringLiteral("\n別名で残したファイル：当選数字6回分（第106回まで）、予想数字%1件\n今のデータ"
                                           "ベース：当選数字5回分（第105回まで）、予想数字2件\n別名で残したファイルには今の"
                                           "データベースで行った削除などの変更が入っていないため、ファイルは置き換えずに、")
                                .arg(prediction ? 3 : 2) +
                     (prediction ? QStringLiteral("そのまま残して下さい！\n別名で残したファイルで第106回の当選数字を待って"
                                                  "いる第107回の予想数字（今は入力できません）：\n") +
                                       mine107 +
                                       QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、第107回の"
                                                      "予想数字は、今のデータベースで削除した第106回の当選数字をもう一度入力"
                                                      "するまで入力できません。それまでは別名で残したファイルに残ります！")
                                 : QStringLiteral("次の当選数字を確かめて下さい！")) +
                     deletedChanged)
                        .toStdString());
                EXPECT_TRUE(listedSteps(box_).empty()) << "a step the box asks for";
                // Followed: nothing entered; the next start is quiet and 106 stays deleted.
                quietLife();
                quietLife();
                EXPECT_EQ(keptFiles().size(), 1);
                EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, kept 106:1:1-6, "
                                                 "kept 106:2:10-15"));
                EXPECT_TRUE(drawShown(106).isEmpty());
                // What the kept file holds more stays there, the prediction waiting for 106.
                DB_Close_All();
                const DbLacks waiting = dbLacks(kept, DB_Path());
                EXPECT_TRUE(waiting.draws.empty());
                EXPECT_EQ(waiting.deleted, (std::vector<qint64>{106}));
                std::vector<std::pair<qint64, QString>> coming;
                if (prediction)
                    coming.emplace_back(107, mine107);
                EXPECT_EQ(waiting.coming, coming);
            }
        }
    }
}

// The other machine deleted its newest draw 105 while this machine stored a prediction of
// 106, which waits in the kept file of that start for 105 to be entered again. Then 105 and
// 106 are entered, and the older database written back over them (before a start, or its
// backup's place taken by the newer file while the program runs): the newer file holds all
// of the database and descends from it, but put in its place it would make the waiting
// prediction of 106 a past draw's. バックアップ保護, at the start or at the exit, weighs
// the other kept file as データベース復元 does: it names it, keeps the newer file out of the
// database's place and lists the steps of both files in the order of entry. Followed from
// the top, every draw and prediction is stored under its own draw, and nothing either kept
// file holds is lacking. Plain and encrypted.
TEST_F(ExitHistoryAdviceRuns, AKeptFileThatWouldMakeAnotherFilesWaitingPredictionPastIsNotOfferedInPlace)
{
    const std::array<const char*, 6> typed105 = {"1", "2", "4", "5", "6", "7"};
    const std::array<const char*, 6> typed106 = {"3", "10", "17", "24", "31", "38"};
    const QString mine106 = QStringLiteral("07-08-09-10-11-12");
    for (const char* key : {"", "k1"}) {
        for (const bool atExit : {false, true}) {
            SCOPED_TRACE(std::string(*key ? "encrypted" : "plain") + (atExit ? ", at the exit" : ", at the start"));
            livedFolderWithKey(key);
            const Folder other = onAnotherMachine(folderNow(), [&] { quietLife([&] { deleteDraw(105); }); });
            quietLife([&] { addToList(mine106); });
            bringOver(other, Carry::Cp);
            const QString waiting = lifeWithABox();
            DB_Close_All();
            const QByteArray older = readFile(DB_Path());
            const QByteArray olderBackup = readFile(dbBakPath());
            quietLife([&] {
                enterDraw(105, typed105);
                enterDraw(106, typed106);
            });
            DB_Close_All();
            const QByteArray newer = readFile(DB_Path());
            writeFile(DB_Path(), older);
            QString with106;
            if (atExit) {
                writeFile(dbBakPath(), olderBackup);
                const QStringList before = keptFiles();
                ui().messages.clear();
                ASSERT_TRUE(start());
                EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
                writeFile(dbBakPath(), newer);
                ui().messages.clear();
                EXPECT_TRUE(exitProgram());
                ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
                EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ保護"));
                box_ = ui().messages[0].text;
                ui().messages.clear();
                for (const QString& name : keptFiles())
                    if (!before.contains(name))
                        with106 = App_Path + name;
            } else {
                with106 = lifeWithABox();
            }
            const QString waitingName = QFileInfo(waiting).fileName();
            EXPECT_EQ(box_.toStdString(),
                      ((atExit ? QStringLiteral("バックアップファイルに、データベースに無い当選数字か予想数字がありました！新しい"
                                                "バックアップを作る前に、別名で残しました：\n")
                               : QStringLiteral("バックアップファイルに、今のデータベースに無いか内容が違う当選数字か予想数字が"
                                                "ありました！別名で残しました：\n")) +
                       with106 +
                       QStringLiteral("\n別名で残したファイル：当選数字6回分（第106回まで）、予想数字2件\n今のデータベース："
                                      "当選数字4回分（第104回まで）、予想数字2件\n前に別名で残した次のファイルには、今のデータ"
                                      "ベースに無い当選数字か予想数字があります：\n") +
                       waiting +
                       QStringLiteral("\n（当選数字5回分（第105回まで）、予想数字3件）\n別名で残したファイルには今のデータベース"
                                      "にあるものもすべて入っていますが、ほかのファイルの予想数字を入力し直せるように、ファイルは"
                                      "置き換えずに、次のものを今のデータベースに入力し直して下さい！\n当選数字：第105回\n") +
                       waitingName +
                       QStringLiteral("にある次のものも入力し直して下さい！\n予想数字（第106回、６とセットで入力できます）：\n") +
                       mine106 + QStringLiteral("\n別名で残したファイルにある次の当選数字も入力し直して下さい：第106回"))
                          .toStdString());
            // Followed from the top, in the order the box gives.
            QString done;
            quietLife([&] {
                done = followFromTheTop(box_, {{{QString(), 105}, typed105}, {{QStringLiteral("別名で残したファイル"), 106}, typed106}});
            });
            EXPECT_EQ(done, QStringLiteral(":105, ") + waitingName + QStringLiteral(":") + mine106 +
                                QStringLiteral(", 別名で残したファイル:106"));
            quietLife();
            EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, kept 106:1:1-6, "
                                             "kept 106:2:7-12, kept 106:3:10-15"));
            // Nothing either kept file holds is lacking: the waiting prediction is stored under
            // 106, the backup's draws as it held them.
            DB_Close_All();
            EXPECT_FALSE(dbLacks(with106, DB_Path()).any());
            const DbLacks fromWaiting = dbLacks(waiting, DB_Path());
            EXPECT_TRUE(fromWaiting.predictions.empty());
            EXPECT_TRUE(fromWaiting.coming.empty());
            EXPECT_TRUE(fromWaiting.draws.empty());
            EXPECT_EQ(keptFiles().size(), 2);
        }
    }
}

// The same two machines where this machine's files were left by the version before the
// digests of a history taken over were carried: its look took an identity of its own with
// the digest of the rows, which the other machine's database holds under its own exit.
// The other machine's deletion of past records brought over this one's is quiet, and a
// deletion made here afterwards stays.
TEST_F(ExitHistoryAdviceRuns, FilesTheVersionBeforeLeftAfterAHistoryTakenOverStartQuietly)
{
    for (const char* key : {"", "k1"}) {
        for (const Carry how : {Carry::Cp, Carry::Mv}) {
            SCOPED_TRACE(std::string(*key ? "encrypted, " : "plain, ") + (how == Carry::Cp ? "cp" : "mv"));
            livedFolderWithKey(key);
            Folder other = bothEnteredTheSameDraw(how);
            // As the version before left both files: the backup's exit moved last without
            // its digest, then the look's own identity with the digest of the rows.
            for (const QString& path : {DB_Path(), dbBakPath()})
                exec(path, "UPDATE exit_history SET Seq = (SELECT max(Seq) + 1 FROM exit_history) WHERE Exit_Id = "
                           "(SELECT Exit_Id FROM exit_history ORDER BY Seq DESC LIMIT 1 OFFSET 1); "
                           "DELETE FROM exit_digest WHERE Exit_Id = "
                           "(SELECT Exit_Id FROM exit_history ORDER BY Seq DESC LIMIT 1); "
                           "INSERT INTO exit_digest (Exit_Id, Digest) SELECT 4242424242, Digest FROM exit_digest "
                           "WHERE Exit_Id = (SELECT Exit_Id FROM exit_history ORDER BY Seq DESC LIMIT 1 OFFSET 1); "
                           "INSERT INTO exit_history (Exit_Id) VALUES (4242424242)");
            ASSERT_EQ(dbHoldings(dbBakPath()).lastExit, 4242424242);
            other = onAnotherMachine(other, [&] { quietLife([&] { deleteRecordsUpTo(106); }); });
            bringOver(other, how);
            quietLife();
            quietLife([&] { deleteDraw(105); });
            quietLife();
            EXPECT_TRUE(keptFiles().isEmpty());
            EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 106, kept 107:1:5-10"));
        }
    }
}

// Two kept files beside a database cut in half: one holds draw 106 and a prediction of
// 107, the other draw 107 and a prediction of 108 but not 106. The second holds all of the
// backup, but put in its place it would make the first file's prediction of 107 a past
// draw's, while with the backup back it can be entered after 106: the start's 起動エラー
// advises the backup (saying why not the second file) and lists the steps of both files in
// the order of entry. Followed from the top, the database holds every draw and prediction
// the user entered, each under its own draw.
TEST_F(ExitHistoryAdviceRuns, EveryKeptFileIsNamedWithWhatToEnterAgainFromIt)
{
    for (const char* key : {"", "k1"}) {
        SCOPED_TRACE(*key ? "encrypted" : "plain");
        livedFolderWithKey(key);
        const QByteArray older = readFile(DB_Path());
        quietLife([&] {
            enterDraw(106);
            addToList(kOthers107);
        });
        DB_Close_All();
        writeFile(DB_Path(), older);
        const QString with106 = lifeWithABox([&] {
            enterDraw(107);
            addToList(kMine108);
        });
        DB_Close_All();
        writeFile(DB_Path(), older);
        const QString with107 = lifeWithABox();
        // Half the database lost: the start stops, its last box 起動エラー.
        DB_Close_All();
        QFile::resize(DB_Path(), QFileInfo(DB_Path()).size() / 2);
        ui().messages.clear();
        EXPECT_FALSE(start());
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー")) << shownTexts().join('|').toStdString();
        const QString first = QFileInfo(with107).fileName();
        const QString second = QFileInfo(with106).fileName();
        const QString text = ui().messages.back().text;
        EXPECT_TRUE(text.contains(QStringLiteral("\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                                                 "１．使えない Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb."
                                                 "damaged）\n２．バックアップファイルを Ruzi_Tessen.mdb という名前でコピー"
                                                 "する\n")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(
            QStringLiteral("\n前に別名で残した次のファイルには、バックアップファイルに無い当選数字か予想数字があります：\n") +
            with107 + QStringLiteral("\n（当選数字6回分（第107回まで）、予想数字3件）\n") + with106 +
            QStringLiteral("\n（当選数字6回分（第106回まで）、予想数字3件）\n") + first +
            QStringLiteral("にはバックアップファイルにあるものもすべて入っていますが、ほかのファイルの予想数字を入力し直せる"
                           "ように、２．ではバックアップファイルをコピーして下さい！\nバックアップファイルを戻した後、") +
            second +
            QStringLiteral("にある次のものから入力し直して下さい！\n当選数字：第106回\n予想数字（第107回、６とセットで入力"
                           "できます）：\n") +
            kOthers107 +
            QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、当選数字を先に入力して下さい！\n") +
            first +
            QStringLiteral("にある次のものも入力し直して下さい！\n当選数字：第107回\n予想数字（第108回、６とセットで入力"
                           "できます）：\n") +
            kMine108 +
            QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、当選数字を先に入力して下さい！")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("入力し直せない"))) << text.toStdString();
        // Followed from the top: the unusable database renamed, the backup copied in its
        // place, then the lists as they stand.
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".damaged")));
        ASSERT_TRUE(QFile::copy(dbBakPath(), DB_Path()));
        const std::array<const char*, 6> numbers = {"3", "10", "17", "24", "31", "38"};
        QString done;
        quietLife([&] { done = followFromTheTop(text, {{{second, 106}, numbers}, {{first, 107}, numbers}}); });
        EXPECT_EQ(done, second + QStringLiteral(":106, ") + second + QStringLiteral(":") + kOthers107 +
                            QStringLiteral(", ") + first + QStringLiteral(":107, ") + first + QStringLiteral(":") +
                            kMine108);
        quietLife();
        EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, draw 107, "
                                         "kept 106:1:1-6, kept 106:2:10-15, kept 107:1:5-10, kept 108:1:7-12"));
        // Nothing either kept file holds is lacking.
        DB_Close_All();
        EXPECT_FALSE(dbLacks(with106, DB_Path()).any());
        EXPECT_FALSE(dbLacks(with107, DB_Path()).any());
        DB_Close_All();
        QFile::remove(DB_Path() + QStringLiteral(".damaged"));
    }
}

// The other machine deleted its newest draw 105; this machine corrected 105 and entered
// 106; the other's database was copied over this one's. バックアップ保護 shows this
// machine's version of the deleted draw beside draw 106 to enter again; left unanswered, the
// database is then lost and restored from the backup: データベース復元 names the kept file
// with draw 106 to enter again and still shows its version of the deleted 105. Followed,
// the deletion stays and draw 106 is back.
TEST_F(ExitHistoryAdviceRuns, ADeletedDrawsKeptVersionIsShownAfterARestoreToo)
{
    const std::array<const char*, 6> otherwise = {"1", "2", "4", "5", "6", "7"};
    const QString deletedChanged =
        QStringLiteral("今のデータベースで削除した次の当選数字は、このファイルには削除したものと違う内容で入っています（削除"
                       "したままでよいか確かめて、残す場合はこのファイルの内容でもう一度入力して下さい！）：\n第105回：2024/01/04　01 02 04 05 "
                       "06 07　ボーナス09　セット球A（このファイル）");
    for (const char* key : {"", "k1"}) {
        SCOPED_TRACE(*key ? "encrypted" : "plain");
        livedFolderWithKey(key);
        const Folder other = onAnotherMachine(folderNow(), [&] { quietLife([&] { deleteDraw(105); }); });
        quietLife([&] {
            enterDraw(105, otherwise);
            enterDraw(106);
        });
        bringOver(other, Carry::Cp);
        const QString kept = lifeWithABox();
        EXPECT_TRUE(box_.contains(QStringLiteral("\n当選数字：第106回\n"))) << box_.toStdString();
        EXPECT_TRUE(box_.endsWith(QString(deletedChanged).replace(QStringLiteral("このファイル"),
                                                                   QStringLiteral("別名で残したファイル"))))
            << box_.toStdString();
        DB_Close_All();
        ASSERT_TRUE(QFile::remove(DB_Path()));
        ui().messages.clear();
        ASSERT_TRUE(start());
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
        const QString text = ui().messages[0].text;
        EXPECT_TRUE(text.endsWith(
            QStringLiteral("\n前に別名で残した次のファイルには、今のデータベースに無い当選数字か予想数字があります：\n") +
            kept + QStringLiteral("\n（当選数字6回分（第106回まで）、予想数字2件）\nこのファイルには今のデータベースで行った"
                                  "削除などの変更が入っていないため、ファイルは置き換えずに、次のものを今のデータベースに入力"
                                  "し直して下さい！\n当選数字：第106回\n") +
            deletedChanged))
            << text.toStdString();
        // Followed: draw 106 entered; the deleted draw left deleted.
        ui().messages.clear();
        QString done;
        done = followFromTheTop(text, {{{QString(), 106}, {"3", "10", "17", "24", "31", "38"}}});
        EXPECT_EQ(done, QStringLiteral(":106"));
        ui().messages.clear();
        ASSERT_TRUE(exitProgram());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        quietLife();
        EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 106, kept 106:1:1-6, "
                                         "kept 106:2:10-15"));
        EXPECT_TRUE(drawShown(105).isEmpty());
    }
}

// Two kept files beside a database cut in half, where the order of entry decides the draw
// a prediction is stored for: one holds draw 106 and a prediction of 107, the other a
// prediction of 106 only. Entered after draw 106, the prediction of 106 would be stored
// for 107: the box lists it first, under the file that holds it, then the other file's
// draw and prediction. Followed from the top, each prediction is stored for its own draw.
TEST_F(ExitHistoryAdviceRuns, PredictionsOfSeveralKeptFilesAreListedWithTheOrderThatKeepsTheirDraws)
{
    const QString k107 = QStringLiteral("07-08-09-10-11-12");
    const QString k106 = QStringLiteral("05-06-07-08-09-10");
    const QString here106 = QStringLiteral("02-03-04-05-06-07");
    for (const char* key : {"", "k1"}) {
        SCOPED_TRACE(*key ? "encrypted" : "plain");
        livedFolderWithKey(key);
        const QByteArray older = readFile(DB_Path());
        quietLife([&] {
            enterDraw(106);
            addToList(k107);
        });
        DB_Close_All();
        writeFile(DB_Path(), older);
        const QString with106 = lifeWithABox([&] { addToList(k106); });
        DB_Close_All();
        writeFile(DB_Path(), older);
        const QString with106Prediction = lifeWithABox([&] { addToList(here106); });
        DB_Close_All();
        QFile::resize(DB_Path(), QFileInfo(DB_Path()).size() / 2);
        ui().messages.clear();
        EXPECT_FALSE(start());
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー")) << shownTexts().join('|').toStdString();
        const QString first = QFileInfo(with106).fileName();
        const QString second = QFileInfo(with106Prediction).fileName();
        const QString text = ui().messages.back().text;
        EXPECT_TRUE(text.endsWith(
            QStringLiteral("\n前に別名で残した次のファイルには、バックアップファイルに無い当選数字か予想数字があります：\n") +
            with106 + QStringLiteral("\n（当選数字6回分（第106回まで）、予想数字3件）\n") + with106Prediction +
            QStringLiteral("\n（当選数字5回分（第105回まで）、予想数字3件）\nバックアップファイルを戻した後、") + second +
            QStringLiteral("にある次のものから入力し直して下さい！\n予想数字（第106回、６とセットで入力できます）：\n") +
            k106 + QStringLiteral("\n") + first +
            QStringLiteral("にある次のものも入力し直して下さい！\n当選数字：第106回\n予想数字（第107回、６とセットで入力"
                           "できます）：\n") +
            k107 +
            QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、当選数字を先に入力して下さい！")))
            << text.toStdString();
        // Followed from the top: the unusable database renamed, the backup copied in its
        // place; then the prediction of 106, draw 106, and the prediction of 107.
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".damaged")));
        ASSERT_TRUE(QFile::copy(dbBakPath(), DB_Path()));
        QString done;
        quietLife([&] { done = followFromTheTop(text, {{{first, 106}, {"3", "10", "17", "24", "31", "38"}}}); });
        EXPECT_EQ(done, second + QStringLiteral(":") + k106 + QStringLiteral(", ") + first + QStringLiteral(":106, ") +
                            first + QStringLiteral(":") + k107);
        quietLife();
        EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, "
                                         "kept 106:1:1-6, kept 106:2:2-7, kept 106:3:5-10, kept 106:4:10-15, "
                                         "kept 107:1:7-12"));
        DB_Close_All();
        QFile::remove(DB_Path() + QStringLiteral(".damaged"));
    }
}

// Two kept files beside a database cut in half, made by lives on the older file written
// back: one holds draw 106 and a prediction of 107, the other draw 106 entered otherwise,
// draw 107 and a prediction of 108; the backup a prediction of 106 that neither holds, so
// that neither is offered in its place. The start's 起動エラー advises the backup and lists the
// steps of both files in the order of entry: the second file's 106, the first file's
// prediction of 107, then the second file's 107 and its prediction of 108, each under the
// file that holds it, with both versions of 106 to choose from. Followed from the top, every
// draw and prediction is stored under its own draw, nothing is lost, and the next start is
// quiet.
TEST_F(ExitHistoryAdviceRuns, APredictionOfOneKeptFileIsListedBetweenTheDrawsOfAnother)
{
    const QString k107 = QStringLiteral("01-02-03-04-05-06");
    const QString here106 = QStringLiteral("02-03-04-05-06-07");
    const std::array<const char*, 6> otherwise106 = {"1", "2", "4", "5", "6", "7"};
    for (const char* key : {"", "k1"}) {
        SCOPED_TRACE(*key ? "encrypted" : "plain");
        livedFolderWithKey(key);
        const QByteArray older = readFile(DB_Path());
        quietLife([&] {
            enterDraw(106);
            addToList(k107);
        });
        DB_Close_All();
        writeFile(DB_Path(), older);
        const QString with106 = lifeWithABox([&] {
            enterDraw(106, otherwise106);
            enterDraw(107);
            addToList(kMine108);
        });
        DB_Close_All();
        writeFile(DB_Path(), older);
        const QString with107 = lifeWithABox([&] { addToList(here106); });
        DB_Close_All();
        QFile::resize(DB_Path(), QFileInfo(DB_Path()).size() / 2);
        ui().messages.clear();
        EXPECT_FALSE(start());
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー")) << shownTexts().join('|').toStdString();
        const QString first = QFileInfo(with107).fileName();
        const QString second = QFileInfo(with106).fileName();
        const QString text = ui().messages.back().text;
        EXPECT_TRUE(text.endsWith(
            QStringLiteral("\n前に別名で残した次のファイルには、バックアップファイルに無い当選数字か予想数字があります：\n") +
            with107 + QStringLiteral("\n（当選数字7回分（第107回まで）、予想数字3件）\n") + with106 +
            QStringLiteral("\n（当選数字6回分（第106回まで）、予想数字3件）\nバックアップファイルを戻した後、") + first +
            QStringLiteral("にしか無い次のものを入力し直して下さい！\n当選数字：第106回\n") + second +
            QStringLiteral("にある次のものも入力し直して下さい！\n予想数字（第107回、６とセットで入力できます）：\n") + k107 +
            QStringLiteral("\n") + second + QStringLiteral("と") + first +
            QStringLiteral("で内容が違う当選数字（どちらが正しいか確かめて、") + first +
            QStringLiteral("の方が違っていれば当選データ更新で直して下さい！）：\n"
                           "第106回：2024/01/04　03 10 17 24 31 38　ボーナス09　セット球A（") +
            second + QStringLiteral("）\n第106回：2024/01/04　01 02 04 05 06 07　ボーナス09　セット球A（") + first +
            QStringLiteral("）\n") + first +
            QStringLiteral("にある次のものも入力し直して下さい！\n当選数字：第107回\n予想数字（第108回、６とセットで入力"
                           "できます）：\n") +
            kMine108 +
            QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、当選数字を先に入力して下さい！")))
            << text.toStdString();
        // Followed from the top: the unusable database renamed, the backup copied in its
        // place, then the lists as they stand.
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".damaged")));
        ASSERT_TRUE(QFile::copy(dbBakPath(), DB_Path()));
        QString done;
        quietLife([&] {
            done = followFromTheTop(text, {{{first, 106}, otherwise106}, {{first, 107}, {"3", "10", "17", "24", "31", "38"}}});
        });
        EXPECT_EQ(done, first + QStringLiteral(":106, ") + second + QStringLiteral(":") + k107 + QStringLiteral(", ") +
                            first + QStringLiteral(":107, ") + first + QStringLiteral(":") + kMine108);
        quietLife();
        EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, draw 107, "
                                         "kept 106:1:1-6, kept 106:2:2-7, kept 106:3:10-15, kept 107:1:1-6, "
                                         "kept 108:1:7-12"));
        // Nothing lost: the first kept file holds nothing the database lacks, the second
        // only its own version of 106, which the user chose against.
        DB_Close_All();
        EXPECT_FALSE(dbLacks(with107, DB_Path()).any());
        const DbLacks secondLacks = dbLacks(with106, DB_Path());
        EXPECT_TRUE(secondLacks.draws.empty() && secondLacks.predictions.empty());
        ASSERT_EQ(secondLacks.differing.size(), 1u);
        EXPECT_EQ(secondLacks.differing[0].draw, 106);
        DB_Close_All();
        QFile::remove(DB_Path() + QStringLiteral(".damaged"));
    }
}

// Three kept files beside a database cut in half, made by lives on the older file
// written back: one holds draws 106 and 107 and a prediction of 108, one draw 108 and a
// prediction of 109, one draw 109 and a prediction of 106 made before it. The start's
// 起動エラー names all three with what each holds, advises the first in the backup's place,
// and lists, in the order of entry, draw 108 and the prediction of 109 from the file that
// holds them, then draw 109 from the other (its prediction of 106, since drawn, said to
// stay in it). Followed from the top, the database holds every draw of every life and each
// prediction under its own draw.
TEST_F(ExitHistoryAdviceRuns, ThreeKeptFilesAreEachNamedAndFollowedLoseNothing)
{
    const QString k108 = QStringLiteral("07-08-09-10-11-12");
    const QString k109 = QStringLiteral("05-06-07-08-09-10");
    const QString k106 = QStringLiteral("02-03-04-05-06-07");
    for (const char* key : {"", "k1"}) {
        SCOPED_TRACE(*key ? "encrypted" : "plain");
        livedFolderWithKey(key);
        const QByteArray older = readFile(DB_Path());
        quietLife([&] {
            enterDraw(106);
            enterDraw(107);
            addToList(k108);
        });
        DB_Close_All();
        writeFile(DB_Path(), older);
        const QString with107 = lifeWithABox([&] {
            enterDraw(108);
            addToList(k109);
        });
        DB_Close_All();
        writeFile(DB_Path(), older);
        const QString with108 = lifeWithABox([&] {
            addToList(k106);
            enterDraw(109);
        });
        DB_Close_All();
        writeFile(DB_Path(), older);
        const QString with109 = lifeWithABox();
        const QByteArray keptWith109 = readFile(with109);
        DB_Close_All();
        QFile::resize(DB_Path(), QFileInfo(DB_Path()).size() / 2);
        ui().messages.clear();
        EXPECT_FALSE(start());
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー")) << shownTexts().join('|').toStdString();
        const QString first = QFileInfo(with107).fileName();
        const QString second = QFileInfo(with109).fileName();
        const QString third = QFileInfo(with108).fileName();
        const QString text = ui().messages.back().text;
        EXPECT_TRUE(text.contains(QStringLiteral("\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                                                 "１．使えない Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb."
                                                 "damaged）\n２．バックアップファイルを Ruzi_Tessen.mdb という名前でコピー"
                                                 "する\n")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(
            QStringLiteral("\n前に別名で残した次のファイルには、バックアップファイルに無い当選数字か予想数字があります：\n") +
            with107 + QStringLiteral("\n（当選数字7回分（第107回まで）、予想数字3件）\n") + with109 +
            QStringLiteral("\n（当選数字6回分（第109回まで）、予想数字3件）\n") + with108 +
            QStringLiteral("\n（当選数字6回分（第108回まで）、予想数字3件）\n") + first +
            QStringLiteral("にはバックアップファイルにあるものもすべて入っているため、２．ではバックアップファイルの代わりに") +
            first + QStringLiteral("をコピーして下さい！\n") + third +
            QStringLiteral("にある次のものも入力し直して下さい！\n当選数字：第108回\n予想数字（第109回、６とセットで入力"
                           "できます）：\n") +
            k109 +
            QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、当選数字を先に入力して下さい！\n") +
            second +
            QStringLiteral("にある次の当選数字も入力し直して下さい：第109回\n抽選済みの回の予想数字（第106回の1件）は"
                           "入力し直せないため、過去記録として") +
            second + QStringLiteral("に残ります")))
            << text.toStdString();
        // Followed from the top: the unusable database renamed, the first kept file copied
        // in its place; then draw 108, the prediction of 109, and draw 109.
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".damaged")));
        ASSERT_TRUE(QFile::copy(with107, DB_Path()));
        const std::array<const char*, 6> numbers = {"3", "10", "17", "24", "31", "38"};
        QString done;
        quietLife([&] { done = followFromTheTop(text, {{{third, 108}, numbers}, {{second, 109}, numbers}}); });
        EXPECT_EQ(done, third + QStringLiteral(":108, ") + third + QStringLiteral(":") + k109 + QStringLiteral(", ") +
                            second + QStringLiteral(":109"));
        quietLife();
        EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, draw 107, "
                                         "draw 108, draw 109, kept 106:1:1-6, kept 106:2:10-15, kept 108:1:7-12, "
                                         "kept 109:1:5-10"));
        // The prediction of 106, drawn since, stays in its file as the box says.
        EXPECT_EQ(readFile(with109), keptWith109);
        DB_Close_All();
        QFile::remove(DB_Path() + QStringLiteral(".damaged"));
    }
}

// Two kept files that both hold draw 108, each its own way (entered on two lives), beside
// a database cut in half and a third that holds draws 106 and 107. The 起動エラー lists draw
// 108 to enter again from the file that holds the most, and shows both versions of it
// beside the other, so that the user chooses; never the other file named with nothing said
// of it. Followed, the version the user judged right is the one the database holds.
TEST_F(ExitHistoryAdviceRuns, ADrawTwoKeptFilesHoldOtherwiseIsShownBothWays)
{
    const QString k106 = QStringLiteral("02-03-04-05-06-07");
    for (const char* key : {"", "k1"}) {
        SCOPED_TRACE(*key ? "encrypted" : "plain");
        livedFolderWithKey(key);
        const QByteArray older = readFile(DB_Path());
        quietLife([&] {
            enterDraw(106);
            enterDraw(107);
        });
        DB_Close_All();
        writeFile(DB_Path(), older);
        const QString with107 = lifeWithABox([&] { enterDraw(108); });
        DB_Close_All();
        writeFile(DB_Path(), older);
        const QString with108 = lifeWithABox([&] {
            addToList(k106);
            enterDraw(108, {"1", "2", "4", "5", "6", "7"});
        });
        DB_Close_All();
        writeFile(DB_Path(), older);
        const QString with108Otherwise = lifeWithABox();
        DB_Close_All();
        QFile::resize(DB_Path(), QFileInfo(DB_Path()).size() / 2);
        ui().messages.clear();
        EXPECT_FALSE(start());
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー")) << shownTexts().join('|').toStdString();
        const QString first = QFileInfo(with107).fileName();
        const QString second = QFileInfo(with108Otherwise).fileName();
        const QString third = QFileInfo(with108).fileName();
        const QString text = ui().messages.back().text;
        EXPECT_TRUE(text.endsWith(
            QStringLiteral("\n前に別名で残した次のファイルには、バックアップファイルに無い当選数字か予想数字があります：\n") +
            with107 + QStringLiteral("\n（当選数字7回分（第107回まで）、予想数字2件）\n") + with108Otherwise +
            QStringLiteral("\n（当選数字6回分（第108回まで）、予想数字3件）\n") + with108 +
            QStringLiteral("\n（当選数字6回分（第108回まで）、予想数字2件）\n") + first +
            QStringLiteral("にはバックアップファイルにあるものもすべて入っているため、２．ではバックアップファイルの代わりに") +
            first + QStringLiteral("をコピーして下さい！\n") + second +
            QStringLiteral("にある次の当選数字も入力し直して下さい：第108回\n抽選済みの回の予想数字（第106回の1件）は"
                           "入力し直せないため、過去記録として") +
            second + QStringLiteral("に残ります\n") + third + QStringLiteral("と") + second +
            QStringLiteral("で内容が違う当選数字（どちらが正しいか確かめて、") + second +
            QStringLiteral("の方が違っていれば当選データ更新で直して下さい！）：\n"
                           "第108回：2024/01/04　03 10 17 24 31 38　ボーナス09　セット球A（") +
            third + QStringLiteral("）\n第108回：2024/01/04　01 02 04 05 06 07　ボーナス09　セット球A（") + second +
            QStringLiteral("）")))
            << text.toStdString();
        // Followed: the first file put in place, draw 108 entered as the second holds it,
        // and, the third's version judged the right one, corrected to it.
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".damaged")));
        ASSERT_TRUE(QFile::copy(with107, DB_Path()));
        quietLife([&] {
            enterDraw(108, {"1", "2", "4", "5", "6", "7"});
            enterDraw(108);
        });
        quietLife();
        EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, draw 107, "
                                         "draw 108, kept 106:1:1-6, kept 106:2:10-15"));
        DB_Close_All();
        EXPECT_FALSE(dbLacks(with108, DB_Path()).any()) << "draw 108 as the third file holds it";
        DB_Close_All();
        QFile::remove(DB_Path() + QStringLiteral(".damaged"));
    }
}

// Both machines hold draw 106: entered in an exit of its own that both share, or typed
// on each machine the same way (two exits, each with its own identity, the same rows);
// the other machine deletes it, so that its rows are those of the exit before; this
// machine stores a prediction of 107, or corrects the older draw 103 (当選データ更新); the
// other's database is copied over this one's. The kept file is never offered in the
// database's place ("元に戻すには…"), and draw 106 is never listed to enter again nor asked
// for: the box lists the prediction and says that it waits in the kept file until 106 is
// entered again, or shows both versions of draw 103. Followed to the letter, the deletion
// stays, the other machine's entries and this one's are in the database (the prediction in
// the kept file, as the box says), and the next start is quiet. The same where the shared
// exits were written by the version before (their draws unrecorded: recorded at the first
// start of this version on each machine). Plain and encrypted.
TEST_F(ExitHistoryAdviceRuns, ADeletionOnTheOtherMachineIsNeverUndoneByFollowingTheBox)
{
    const QString corrected = QStringLiteral("2024/01/04　01 02 04 05 06 07　ボーナス09　セット球A");
    const QString k107 = QStringLiteral("07-08-09-10-11-12");
    for (const char* key : {"", "k1"}) {
        for (const bool typedOnBoth : {false, true}) {
            for (const int version : {8, 7, 6}) {
                if (typedOnBoth && version < 8)
                    continue;
                for (const bool prediction : {true, false}) {
                    SCOPED_TRACE(std::string(*key ? "encrypted" : "plain") +
                                 (typedOnBoth ? ", draw 106 typed on both" : ", draw 106 shared") +
                                 ", shared exits of schema step " + std::to_string(version) +
                                 (prediction ? ", a prediction stored" : ", draw 103 corrected"));
                    livedFolderWithKey(key);
                    const Folder common = folderNow();
                    quietLife([&] { enterDraw(106); });
                    const QString deleted = drawShown(106);
                    if (version < 8)
                        asTheVersionBefore(version);
                    const Folder other = onAnotherMachine(typedOnBoth ? common : folderNow(), [&] {
                        if (typedOnBoth)
                            quietLife([&] { enterDraw(106); });
                        quietLife([&] { deleteDraw(106); });
                    });
                    quietLife([&] {
                        if (prediction)
                            addToList(k107);
                        else
                            enterDraw(103, {"1", "2", "4", "5", "6", "7"});
                    });
                    bringOver(other, version == 7 ? Carry::Mv : Carry::Cp);
                    const QString before103 = drawShown(103);
                    const QString kept = lifeWithABox([&] {
                        if (!prediction)
                            enterDraw(103, {"1", "2", "4", "5", "6", "7"});
                    });
                    const QString head =
                        QStringLiteral("バックアップファイルに、今のデータベースに無いか内容が違う当選数字か予想数字がありまし"
                                       "た！別名で残しました：\n") +
                        kept + QStringLiteral("\n別名で残したファイル：当選数字6回分（第106回まで）、予想数字") +
                        (prediction ? QStringLiteral("3件") : QStringLiteral("2件")) +
                        QStringLiteral("\n今のデータベース：当選数字5回分（第105回まで）、予想数字2件\n別名で残したファイル"
                                       "には");
                    EXPECT_EQ(box_.toStdString(),
                              (head + (prediction
                                           ? QStringLiteral("今のデータベースで行った削除などの変更が入っていないため、ファイル"
                                                            "は置き換えずに、そのまま残して下さい！\n別名で残したファイルで第"
                                                            "106回の当選数字を待っている第107回の予想数字（今は入力できません）："
                                                            "\n") +
                                                 k107 +
                                                 QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、"
                                                                "第107回の予想数字は、今のデータベースで削除した第106回の当選"
                                                                "数字をもう一度入力するまで入力できません。それまでは別名で残し"
                                                                "たファイルに残ります！")
                                           : QStringLiteral("今のデータベースにしか無いものもあるため、ファイルは置き換えずに、"
                                                            "次の当選数字を確かめて下さい！\n別名で残したファイルと今のデー"
                                                            "タベースで内容が違う当選数字（どちらが正しいか確かめて、今のデー"
                                                            "タベースの方が違っていれば当選データ更新で直して下さい！）：\n第"
                                                            "103回：") +
                                                 corrected + QStringLiteral("（別名で残したファイル）\n第103回：") +
                                                 before103 + QStringLiteral("（今のデータベース）")))
                                  .toStdString());
                    EXPECT_TRUE(listedSteps(box_).empty()) << "a step the box asks for";
                    quietLife();
                    EXPECT_EQ(keptFiles().size(), 1);
                    EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, "
                                                     "kept 106:1:1-6, kept 106:2:10-15"));
                    EXPECT_TRUE(drawShown(106).isEmpty());
                    EXPECT_NE(drawShown(106), deleted);
                    if (!prediction) {
                        EXPECT_EQ(drawShown(103), corrected);
                    } else {
                        // The prediction waits in the kept file, as the box says.
                        DB_Close_All();
                        EXPECT_EQ(dbLacks(kept, DB_Path()).coming,
                                  (std::vector<std::pair<qint64, QString>>{{107, k107}}));
                    }
                }
            }
        }
    }
}

// The same two machines, where the box is left unanswered and the database is then found
// cut in half: 起動エラー advises the backup (the other machine's rows) and never the kept
// file in its place; the kept file is named with what to enter again after the backup is
// back, never draw 106 (its prediction of 107 said to wait in it until 106 is entered
// again). Followed to the letter, the deletion stays and the next start is quiet.
TEST_F(ExitHistoryAdviceRuns, ADeletionOnTheOtherMachineIsNeverUndoneByTheStartErrorsWayBack)
{
    const QString corrected = QStringLiteral("2024/01/04　01 02 04 05 06 07　ボーナス09　セット球A");
    for (const char* key : {"", "k1"}) {
        for (const int version : {8, 7, 6}) {
            for (const bool prediction : {true, false}) {
                SCOPED_TRACE(std::string(*key ? "encrypted" : "plain") + ", shared exits of schema step " +
                             std::to_string(version) + (prediction ? ", a prediction stored" : ", draw 103 corrected"));
                livedFolderWithKey(key);
                quietLife([&] { enterDraw(106); });
                const QString deleted = drawShown(106);
                if (version < 8)
                    asTheVersionBefore(version);
                const Folder other = onAnotherMachine(folderNow(), [&] { quietLife([&] { deleteDraw(106); }); });
                quietLife([&] {
                    if (prediction)
                        addToList(QStringLiteral("07-08-09-10-11-12"));
                    else
                        enterDraw(103, {"1", "2", "4", "5", "6", "7"});
                });
                bringOver(other, Carry::Cp);
                const QString before103 = drawShown(103);
                const QString kept = lifeWithABox();
                DB_Close_All();
                QFile::resize(DB_Path(), QFileInfo(DB_Path()).size() / 2);
                ui().messages.clear();
                EXPECT_FALSE(start());
                ASSERT_FALSE(ui().messages.empty());
                EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー")) << shownTexts().join('|').toStdString();
                const QString text = ui().messages.back().text;
                EXPECT_TRUE(text.contains(QStringLiteral("\n２．バックアップファイルを Ruzi_Tessen.mdb という名前でコピー"
                                                         "する\n")))
                    << text.toStdString();
                EXPECT_TRUE(text.endsWith(
                    QStringLiteral("\n前に別名で残した次のファイルには、バックアップファイルに無い当選数字か予想数字があり"
                                   "ます：\n") +
                    kept + QStringLiteral("\n（当選数字6回分（第106回まで）、予想数字") +
                    (prediction
                         ? QStringLiteral("3件）\nこのファイルで第106回の当選数字を待っている第107回の予想数字（今は入力"
                                          "できません）：\n07-08-09-10-11-12"
                                          "\n予想数字はいちばん新しい当選数字の次の回に保存されるため、第107回の予想数字"
                                          "は、バックアップファイルで削除した第106回の当選数字をもう一度入力するまで入力で"
                                          "きません。それまではこのファイルに残ります！")
                         : QStringLiteral("2件）\nこのファイルとバックアップファイルで内容が違う当選数字（どちらが正しいか"
                                          "確かめて、バックアップファイルの方が違っていれば戻した後に当選データ更新で直し"
                                          "て下さい！）：\n第103回：") +
                               corrected + QStringLiteral("（このファイル）\n第103回：") + before103 +
                               QStringLiteral("（バックアップファイル）"))))
                    << text.toStdString();
                // Followed: the unusable database renamed, the backup copied in its place,
                // and what the box lists entered.
                DB_Close_All();
                ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".damaged")));
                ASSERT_TRUE(QFile::copy(dbBakPath(), DB_Path()));
                EXPECT_TRUE(listedSteps(text).empty()) << "a step the box asks for";
                quietLife([&] {
                    if (!prediction)
                        enterDraw(103, {"1", "2", "4", "5", "6", "7"});
                });
                quietLife();
                EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, "
                                                 "kept 106:1:1-6, kept 106:2:10-15"));
                EXPECT_TRUE(drawShown(106).isEmpty());
                EXPECT_NE(drawShown(106), deleted);
                if (!prediction) {
                    EXPECT_EQ(drawShown(103), corrected);
                }
                DB_Close_All();
                QFile::remove(DB_Path() + QStringLiteral(".damaged"));
            }
        }
    }
}

}  // namespace
}  // namespace ruzi::test
