// Runs of a user's folder through the real program, each followed box by box: the
// user's own deletions (削除 of a draw, 過去記録削除, an emptied list) raise nothing at
// 終了, an older copy of the database put in place is told by its exit mark, with what
// the kept file and the database each hold, and the next exit after the user's choice
// is quiet. Each run ends with the history the user meant to keep, and with the
// database then lost, the start puts that history back.
#include "app/start_outcomes.h"

#include "platform/date_picker.h"
#include "results/frm_time_no_sel.h"
#include "results/result_panel.h"
#include "shell/frm_in.h"

#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <sqlite3.h>

namespace ruzi::test {
namespace {

class ExitMarkRuns : public StartOutcomes {
protected:
    frmMain& window()
    {
        frmMain* w = SingleForm<frmMain>::loaded();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // The hand entry (当籤データ更新), its window worked by `work` as the user would.
    void handEntry(const std::function<void(frmIn&)>& work)
    {
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto* in = qobject_cast<frmIn*>(QApplication::activeModalWidget());
            ASSERT_NE(in, nullptr);
            reached = true;
            work(*in);
            in->cmdEnd->click();
        });
        window().cmdIN->click();
        EXPECT_TRUE(reached);
        ui().messages.clear();
    }
    // 削除 of draw `timeNo`, confirmed.
    void deleteDraw(int timeNo)
    {
        handEntry([&](frmIn& in) {
            in.txtTime_No->setText(QString::number(timeNo));
            in.txtTime_No_KeyDown();
            ui().answers.push_back(vbYes);
            in.cmdDel->click();
        });
    }
    // 登録 of draw `timeNo`.
    void enterDraw(int timeNo)
    {
        handEntry([&](frmIn& in) {
            in.txtTime_No->setText(QString::number(timeNo));
            in.txtTime_No_KeyDown();
            in.dtpYMD->setDate(QDate(2024, 1, 4));  // a Thursday
            const char* no[6] = {"3", "10", "17", "24", "31", "38"};
            for (int i = 0; i < 6; ++i)
                in.txtTNo[static_cast<size_t>(i)]->setText(QString::fromLatin1(no[i]));
            in.txtTNoB->setText(QStringLiteral("9"));
            in.txtSetBall->setText(QStringLiteral("A"));
            in.cmdOK->click();
        });
    }
    // 過去記録削除 of the records up to draw `timeNo`.
    void deleteRecordsUpTo(int timeNo)
    {
        QTimer::singleShot(0, [timeNo] {
            auto* dlg = qobject_cast<frmTime_No_Sel*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->txtTime_No->setText(QString::number(timeNo));
            dlg->cmdOK->click();
        });
        window().results->cmdResult_Del->click();
        ui().messages.clear();
    }
    // A start with no box; `work` done in the window; an exit with no box.
    void quietLife(const std::function<void()>& work = {})
    {
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        if (work)
            work();
        ui().messages.clear();
        ASSERT_TRUE(exitProgram());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    }
    static void exec(const QString& path, const char* sql)
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(path, QByteArray(), false);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(DbExecAll(h, sql)) << sql;
        sqlite3_close(h);
    }
    static QStringList keptFiles()
    {
        return QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files);
    }
    // The older copy of the folder's database: this folder's first exit, with draws
    // 101 to 105 and the predictions of 106. Two lives after it enter draw 106 and
    // predictions of 107: the backup then holds them.
    QByteArray livedOnAfterAnOlderCopy()
    {
        const QByteArray older = readFile(DB_Path());
        quietLife([&] {
            enterDraw(106);
            auto* item = new QListWidgetItem(QStringLiteral("05-06-07-08-09-10"));
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Unchecked);
            window().results->lstResult->addItem(item);
        });
        quietLife();
        return older;
    }
    // The older copy put in place and one life over it, `work` done in the window: its
    // exit keeps the backup aside with one box (of the text `box` gives for the kept
    // file, when given). Gives the kept file.
    QString lifeOverAnOlderCopy(const std::function<void()>& work, const std::function<QString(const QString&)>& box)
    {
        const QByteArray older = livedOnAfterAnOlderCopy();
        DB_Close_All();
        writeFile(DB_Path(), older);
        ui().messages.clear();
        EXPECT_TRUE(start());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        if (work)
            work();
        ui().messages.clear();
        EXPECT_TRUE(exitProgram());
        const QStringList kept = keptFiles();
        EXPECT_EQ(kept.size(), 1) << kept.join('|').toStdString();
        const QString aside = kept.isEmpty() ? QString() : App_Path + kept[0];
        EXPECT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        if (!ui().messages.empty()) {
            EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ保護"));
            EXPECT_EQ(ui().messages[0].style, 48);
            if (box) {
                EXPECT_EQ(ui().messages[0].text.toStdString(), box(aside).toStdString());
            }
        }
        return aside;
    }
    // The exit's box about a backup newer than the database, as it names the kept file.
    QString olderCopyBox(const QString& kept, const QString& keptHolds, const QString& databaseHolds,
                         const QString& lacks = QString())
    {
        return QStringLiteral("データベースが、バックアップファイルより前に保存したファイルに置き換わっていました！"
                              "新しいバックアップを作る前に、別名で残しました：\n") +
               kept + QStringLiteral("\n別名で残したファイル：") + keptHolds + QStringLiteral("\n今のデータベース：") +
               databaseHolds + lacks +
               QStringLiteral("\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                              "１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.older）\n"
                              "２．別名で残したファイルを Ruzi_Tessen.mdb という名前でコピーする");
    }
    // The box's two steps, in its order.
    static void putBack(const QString& kept)
    {
        DB_Close_All();
        QFile::remove(DB_Path() + QStringLiteral(".older"));
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".older")));
        ASSERT_TRUE(QFile::copy(kept, DB_Path()));
    }

    const QString kWith106 = QStringLiteral(
        "draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, kept 106:1:1-6, kept 106:2:10-15, "
        "kept 107:1:5-10");
};

TEST_F(ExitMarkRuns, EachRunKeepsTheHistoryTheUserMeantAndShowsOnlyTheBoxesTheUserCaused)
{
    const QString db = DB_Path();
    const QString bak = dbBakPath();
    struct Run {
        const char* what;
        std::function<QString()> run;  // the user's lives, box by box; gives the history meant
    };
    const std::vector<Run> runs = {
        {"削除 of the newest draw",
         [&] {
             quietLife([&] { deleteDraw(105); });
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, kept 106:1:1-6, kept 106:2:10-15");
         }},
        {"a draw mistyped, deleted, and the right one entered",
         [&] {
             quietLife([&] { enterDraw(160); });
             quietLife([&] {
                 deleteDraw(160);
                 enterDraw(106);
             });
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, kept 106:1:1-6, "
                                   "kept 106:2:10-15");
         }},
        {"過去記録削除",
         [&] {
             // Records of earlier draws, in the backup too after one life.
             exec(db, "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES "
                      "(104, 1, 1, 2, 3, 4, 5, 6), (105, 1, 1, 2, 3, 4, 5, 7)");
             quietLife();
             quietLife([&] { deleteRecordsUpTo(105); });
             quietLife();
             return kHistory;
         }},
        {"an emptied list before a new draw",
         [&] {
             quietLife([&] { window().results->lstResult->clear(); });
             quietLife([&] { enterDraw(106); });
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106");
         }},
        {"an older copy put in place",
         [&] {
             const QString aside = lifeOverAnOlderCopy({}, [&](const QString& kept) {
                 return olderCopyBox(kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字3件"),
                                     QStringLiteral("当選数字5回分（第105回まで）、予想数字2件"));
             });
             putBack(aside);
             quietLife();
             quietLife();
             return kWith106;
         }},
        {"an older copy put in place and a draw entered after it",
         [&] {
             const QString aside = lifeOverAnOlderCopy([&] { enterDraw(107); }, [&](const QString& kept) {
                 return olderCopyBox(kept, QStringLiteral("当選数字6回分（第106回まで）、予想数字3件"),
                                     QStringLiteral("当選数字6回分（第107回まで）、予想数字2件"),
                                     QStringLiteral("\n別名で残したファイルには、今のデータベースにある当選数字のうち"
                                                    "1回分が入っていません！元に戻したときは、入力し直して下さい！"));
             });
             // As the box says: the kept file put in place, the draw it lacks entered again.
             putBack(aside);
             quietLife([&] { enterDraw(107); });
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, draw 107, "
                                   "kept 106:1:1-6, kept 106:2:10-15, kept 107:1:5-10");
         }},
        {"an older copy put in place, the box not followed",
         [&] {
             lifeOverAnOlderCopy({}, {});
             quietLife();
             quietLife();
             EXPECT_EQ(keptFiles().size(), 1);
             return kHistory;
         }},
        {"both files older copies",
         [&] {
             // A record deleted in a later life; then both files replaced by hand with
             // older copies: the backup older than the database, with the record the
             // database lacks.
             exec(db, "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES "
                      "(104, 1, 1, 2, 3, 4, 5, 6)");
             quietLife();
             const QByteArray withRecord = readFile(db);
             quietLife([&] { deleteRecordsUpTo(104); });
             const QByteArray withoutRecord = readFile(db);
             quietLife();
             quietLife();
             DB_Close_All();
             writeFile(db, withoutRecord);
             writeFile(bak, withRecord);
             quietLife();
             return kHistory;
         }},
        {"a deletion, then a full disk at 終了",
         [&] {
             EXPECT_TRUE(start());
             deleteDraw(105);
             SetCompactHookForTest([](sqlite3* h, const char* step) {
                 if (QByteArrayView(step) == "attached")
                     sqlite3_exec(h, "PRAGMA ruzi_compact.max_page_count = 2", nullptr, nullptr, nullptr);
             });
             ui().messages.clear();
             EXPECT_TRUE(exitProgram());
             SetCompactHookForTest({});
             EXPECT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
             if (!ui().messages.empty()) {
                 EXPECT_EQ(ui().messages[0].title, QStringLiteral("最適化エラー"));
             }
             // The backup under its name, as it was; nothing kept aside.
             EXPECT_EQ(readFile(bak), livedBackup_);
             EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
             // With room again, the next exit renews the backup, quietly.
             quietLife();
             return QStringLiteral("draw 101, draw 102, draw 103, draw 104, kept 106:1:1-6, kept 106:2:10-15");
         }},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        restoreLivedFolder();
        const QString meant = r.run();
        EXPECT_EQ(held(), meant);
        // No box the user did not cause left a file behind but the one the box named.
        if (!QString::fromUtf8(r.what).contains(QStringLiteral("older copy put in place"))) {
            EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
        }
        // The database lost: the start puts the same history back from the backup.
        DB_Close_All();
        ASSERT_TRUE(QFile::remove(db));
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
        EXPECT_TRUE(ui().messages[0].text.contains(QStringLiteral("バックアップファイルから復元しました")));
        ui().messages.clear();
        ASSERT_TRUE(exitProgram());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(held(), meant);
    }
}

TEST_F(ExitMarkRuns, TenLivesWithADeletionInEachLeaveNoKeptFile)
{
    // Predictions of earlier draws to delete, a few lives at a time.
    exec(DB_Path(), "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES "
                    "(101, 1, 1, 2, 3, 4, 5, 6), (102, 1, 1, 2, 3, 4, 5, 6), (103, 1, 1, 2, 3, 4, 5, 6), "
                    "(104, 1, 1, 2, 3, 4, 5, 6), (105, 1, 1, 2, 3, 4, 5, 6)");
    quietLife();
    for (int life = 0; life < 10; ++life) {
        SCOPED_TRACE(life);
        quietLife([&] {
            if (life == 0)
                window().results->lstResult->clear();  // the predictions of 106
            else if (life < 6)
                deleteRecordsUpTo(100 + life);
            else
                deleteDraw(105 - (life - 6));  // the newest, then the one before, ...
        });
    }
    EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
    EXPECT_EQ(held(), QStringLiteral("draw 101"));
}

}  // namespace
}  // namespace ruzi::test
