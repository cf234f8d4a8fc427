// The start's boxes about the database files followed as written, through the program's
// own window: a list of draws with the coming draw's predictions entered in the order it
// gives, a kept file named among several copied as its steps say, and what a start that
// stops before its exit says of a backup it could not keep aside, done by the next start.
#include "shell_test.h"

#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "history/stats_rebuild.h"
#include "platform/date_picker.h"
#include "results/result_store.h"
#include "selection/co_graph_panel.h"
#include "selection/number_groups.h"
#include "selection/selection_panel.h"
#include "shell/draw_data_actions.h"
#include "shell/draw_entry.h"
#include "shell/frm_in.h"
#include "support/folder_rights.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cerrno>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace ruzi::test {
namespace {

class StartAdviceFollowed : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        numberGroups().reset();
        load(SmallHistory());  // draws 101 to 105
    }
    void TearDown() override
    {
        SetRenameFaultForTest({});
        ShellTest::TearDown();
        numberGroups().reset();
    }
    // SQL run on a database file of the folder, as another program would run it.
    static void exec(const QString& path, const char* sql)
    {
        DB_Close_All();
        sqlite3* db = DbOpenKeyed(path, QByteArray(), false);
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(DbExecAll(db, sql)) << sql;
        sqlite3_close(db);
    }
    static DrawValues draw(qint64 timeNo, QDate ymd, std::array<int, 6> no, int bonus, const char* ball)
    {
        DrawValues d;
        d.timeNo = timeNo;
        d.ymd = ymd;
        d.no = no;
        d.bonus = bonus;
        d.setBall = QString::fromLatin1(ball);
        return d;
    }
    // The database as another machine leaves it after a life of its own: draws 106 and 107
    // entered, the predictions of 108 stored, then its exit.
    QByteArray otherMachinesDatabase()
    {
        DB_Close_All();
        const QByteArray mine = readFile(DB_Path());
        const QByteArray backup = readFile(dbBakPath());
        {
            DbConnection cn;
            EXPECT_TRUE(DB_Connect(cn, DB_Path()));
            EXPECT_TRUE(Draw_Entry_Store(cn, kDraw106, false));
            EXPECT_TRUE(Draw_Entry_Store(cn, kDraw107, false));
            QString last;
            EXPECT_TRUE(replaceResultData(cn, 108, kComing, last)) << last.toStdString();
            cn.close();
        }
        EXPECT_TRUE(compactAndRotate());
        DB_Close_All();
        const QByteArray other = readFile(DB_Path());
        writeFile(DB_Path(), mine);
        writeFile(dbBakPath(), backup);
        return other;
    }
    // The files of the program folder whose names start with `prefix`.
    static QStringList filesStartingWith(const QString& prefix)
    {
        return QDir(App_Path).entryList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
    }
    // A start whose statistics fail: it ends in 起動エラー and never reaches its exit.
    void startThatStops()
    {
        window_ = std::make_unique<frmMain>();
        window_->rebuildFills().set(FillStep::AVR_Disp, [] { return false; });
        loadedOk_ = window_->Form_Load();
        window_.reset();
    }

    const DrawValues kDraw106 = draw(106, QDate(2020, 2, 10), {4, 9, 15, 22, 30, 41}, 17, "C");
    const DrawValues kDraw107 = draw(107, QDate(2020, 2, 13), {2, 13, 19, 28, 33, 40}, 6, "E");
    const QStringList kComing{QStringLiteral("03-10-17-24-31-38"), QStringLiteral("05-06-07-08-09-10")};
};

// The other machine's database copied over the backup holds draws 106 and 107 and the
// predictions of 108; this one holds its own predictions of 106. The list says to enter
// the draws first; done so through 当選データ更新 and ６ and セット, the predictions are stored
// under draw 108, and the database lacks nothing the kept file holds.
TEST_F(StartAdviceFollowed, DrawsAndTheNextDrawsPredictionsEnteredInTheListsOrderAreStoredUnderTheirDraw)
{
    liveOnce();
    const QByteArray other = otherMachinesDatabase();
    insertStoredPredictions(106, {"01-02-03-04-05-06", "10-11-12-13-14-15"});
    DB_Close_All();
    writeFile(dbBakPath(), other);

    frmMain& w = open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    const QStringList kept = filesStartingWith(QStringLiteral("Ruzi_Tessen.bak.unused-"));
    ASSERT_EQ(kept.size(), 1);
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ保護"));
    EXPECT_TRUE(ui().messages[0].text.endsWith(
        QStringLiteral("\n別名で残したファイルには今のデータベースにしか無いものもあるため、ファイルは置き換えずに、次のもの"
                       "を今のデータベースに入力し直して下さい！\n当選数字：第106回～第107回\n予想数字（第108回、６とセット"
                       "で入力できます）：\n03-10-17-24-31-38　05-06-07-08-09-10\n予想数字はいちばん新しい当選数字の次の回"
                       "に保存されるため、当選数字を先に入力して下さい！")))
        << ui().messages[0].text.toStdString();
    ui().messages.clear();

    // The draws first, in 当選データ更新, as the published results give them.
    auto* actions = w.findChild<DrawDataActions*>();
    ASSERT_NE(actions, nullptr);
    actions->showModal = [this](QDialog& d) {
        auto& in = static_cast<frmIn&>(d);
        for (const DrawValues& v : {kDraw106, kDraw107}) {
            in.txtTime_No->setText(QString::number(v.timeNo));
            in.txtTime_No_KeyDown();
            in.dtpYMD->setDate(v.ymd);
            for (size_t i = 0; i < 6; ++i)
                in.txtTNo[i]->setText(QString::number(v.no[i]));
            in.txtTNoB->setText(QString::number(v.bonus));
            in.txtSetBall->setText(v.setBall);
            in.cmdOK->click();
        }
        in.cmdEnd->click();
    };
    w.cmdIN->click();
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(Now_Time, 108);
    // Then the predictions, each with ６ and セット.
    auto* selection = w.findChild<SelectionPanel*>();
    ASSERT_NE(selection, nullptr);
    for (const QString& key : kComing) {
        ASSERT_TRUE(selection->Prediction_Load(key));
        selection->cmdSet->click();
    }
    EXPECT_EQ(w.results->items(), kComing);
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();

    EXPECT_EQ(stored(108), QStringList({"1:03-10-17-24-31-38", "2:05-06-07-08-09-10"}));
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"}));
    const DbLacks left = dbLacks(App_Path + kept[0], DB_Path());
    EXPECT_TRUE(left.read);
    EXPECT_FALSE(left.any());
}

// A restore beside two kept files that hold more names the one that holds the most by its
// own name in its steps; copying that file as they say gives the start every draw.
TEST_F(StartAdviceFollowed, TheKeptFileTheStepsNameAmongSeveralIsTheOneThatHoldsTheMost)
{
    liveOnce();
    DB_Close_All();
    const QString most = App_Path + QStringLiteral("Ruzi_Tessen.bak.unused-20200214-080000");
    const QString fewer = App_Path + QStringLiteral("Ruzi_Tessen_New.mdb.unused-20200211-080000");
    writeFile(most, readFile(DB_Path()));
    exec(most, "INSERT INTO past_data (Time_No, YMD) VALUES (106, '2020-02-10'), (107, '2020-02-13')");
    writeFile(fewer, readFile(DB_Path()));
    exec(fewer, "INSERT INTO past_data (Time_No, YMD) VALUES (106, '2020-02-10')");
    ASSERT_TRUE(QFile::remove(DB_Path()));

    open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    const QString box = ui().messages[0].text;
    EXPECT_TRUE(box.endsWith(QStringLiteral("\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                                            "１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.restored）\n"
                                            "２．Ruzi_Tessen.bak.unused-20200214-080000を Ruzi_Tessen.mdb という名前で"
                                            "コピーする")))
        << box.toStdString();
    ASSERT_TRUE(closeWindow());
    window_.reset();

    // As the steps say, with the program closed: the database renamed, the file named copied.
    const QRegularExpressionMatch step = QRegularExpression(QStringLiteral("２．(\\S+)を Ruzi_Tessen\\.mdb")).match(box);
    ASSERT_TRUE(step.hasMatch());
    DB_Close_All();
    ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".restored")));
    ASSERT_TRUE(QFile::copy(App_Path + step.captured(1), DB_Path()));
    ui().messages.clear();
    open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 7);
    EXPECT_FALSE(dbLacks(fewer, DB_Path()).any());
}

// A backup the start could not keep aside, in place of a missing database: a start that
// stops before its exit does not promise the exit's keep-aside, and says the next start
// that goes on keeps it aside by its exit, as that start does: the next start itself where
// no database could be made (a folder that takes no file), else its exit.
TEST_F(StartAdviceFollowed, ABackupLeftUnderItsNameByAStartThatStopsIsKeptAsideByTheNextThatGoesOn)
{
    liveOnce();
    DB_Close_All();
    const QByteArray lived = readFile(dbBakPath());
    const QByteArray cut = lived.left(lived.size() / 3);
    const QString left = QStringLiteral("\n次のファイルは使えず、別名にもできなかったため、元の名前のまま残っています：\n") +
                         dbBakPath() +
                         QStringLiteral("\n（途中で切れています）\n起動できなかったため、バックアップファイルは、次に"
                                        "起動できた時に終了までにもう一度別名にします。できない間は、終了時の最適化と"
                                        "バックアップを行いません！");
    std::unique_ptr<FolderPermissionsApply> rights;  // as an ordinary user, even under root
    struct Case {
        const char* what;
        std::function<void()> stop;  // the start that stops
        QString told;                // the box before its 起動エラー
        bool keptByTheStart;         // the next start keeps the backup aside (else its exit)
    };
    const std::vector<Case> cases = {
        {"a new database made, its statistics failing",
         [&] {
             SetRenameFaultForTest([](const QString& from, const QString&) { return from == dbBakPath() ? EPERM : 0; });
             startThatStops();
         },
         QStringLiteral("使えるデータベースが無かったため、空のデータベースで起動しました！") + left, false},
        {"a folder that takes no file: no database made",
         [&] {
             ASSERT_TRUE(QFile::setPermissions(App_Path, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
             rights = std::make_unique<FolderPermissionsApply>();
             open();
             rights.reset();
         },
         QStringLiteral("使えるデータベースがありませんでした！") + left, true},
    };
    const QString promise = QStringLiteral("終了時にバックアップファイルをもう一度別名にします");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DB_Close_All();
        for (const QString& name : QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen*")}, QDir::Files))
            QFile::remove(App_Path + name);
        writeFile(dbBakPath(), cut);
        ui().messages.clear();
        c.stop();
        SetRenameFaultForTest({});
        ASSERT_TRUE(QFile::setPermissions(App_Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner));
        window_.reset();
        ASSERT_FALSE(loadedOk_);
        for (const QString& text : shownTexts())
            EXPECT_FALSE(text.contains(promise)) << text.toStdString();
        ASSERT_GE(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
        const ShownMessage& told = ui().messages[ui().messages.size() - 2];
        EXPECT_EQ(told.title, QStringLiteral("データベース復元"));
        EXPECT_EQ(told.text.toStdString(), c.told.toStdString());
        EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー"));
        EXPECT_EQ(readFile(dbBakPath()), cut);

        // The next start goes on: it keeps the backup aside, bytes and all, by its exit.
        ui().messages.clear();
        open();
        ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
        EXPECT_EQ(filesStartingWith(QStringLiteral("Ruzi_Tessen.bak.unused-")).size(), c.keptByTheStart ? 1 : 0);
        ASSERT_TRUE(closeWindow());
        window_.reset();
        const QStringList aside = filesStartingWith(QStringLiteral("Ruzi_Tessen.bak.unused-"));
        ASSERT_EQ(aside.size(), 1) << shownTexts().join('|').toStdString();
        EXPECT_EQ(readFile(App_Path + aside[0]), cut);
        EXPECT_TRUE(dbIsComplete(dbBakPath()));
    }
}

// The start's judgement could not keep aside a backup that holds what the database lacks:
// a start that stops before its exit does not promise the exit's keep-aside, and says the
// next start that opens the database keeps it aside, as that start does.
TEST_F(StartAdviceFollowed, ABackupTheJudgementCouldNotKeepAsideIsKeptAsideByTheNextStartThatOpensTheDatabase)
{
    liveOnce();
    const QByteArray other = otherMachinesDatabase();
    DB_Close_All();
    writeFile(dbBakPath(), other);
    SetRenameFaultForTest([](const QString& from, const QString&) { return from == dbBakPath() ? EPERM : 0; });

    startThatStops();
    ASSERT_FALSE(loadedOk_);
    ASSERT_GE(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
    const ShownMessage& told = ui().messages[ui().messages.size() - 2];
    EXPECT_EQ(told.title, QStringLiteral("バックアップ保護"));
    EXPECT_EQ(told.text.toStdString(),
              (QStringLiteral("バックアップファイルに、今のデータベースに無いか内容が違う当選数字か予想数字がありました！"
                              "別名にできませんでした！！\n") +
               dbBakPath() +
               QStringLiteral("\n起動できなかったため、次にデータベースを開けた起動時に、もう一度別名にします。できない間は、"
                              "終了時の最適化とバックアップを行いません！"))
                  .toStdString());
    EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー"));
    EXPECT_TRUE(filesStartingWith(QStringLiteral("Ruzi_Tessen.bak.unused-")).isEmpty());
    EXPECT_EQ(readFile(dbBakPath()), other);

    // The next start opens the database and keeps the backup aside.
    SetRenameFaultForTest({});
    ui().messages.clear();
    open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    const QStringList aside = filesStartingWith(QStringLiteral("Ruzi_Tessen.bak.unused-"));
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(App_Path + aside[0]), other);
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(ui().messages[0].text.contains(QStringLiteral("別名で残しました：\n") + App_Path + aside[0]))
        << ui().messages[0].text.toStdString();
}

}  // namespace
}  // namespace ruzi::test
