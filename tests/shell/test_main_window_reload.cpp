// The main window's reload after new draws, through its own buttons: 最新データ取込 with
// data.csv from a stand-in data server, and 当籤データ更新 with frmIn driven as a user
// would. The prediction list is stored under its draw before a write moves the next draw
// number, so once that draw is in the history the predictions are past records with
// their hits, and the history never runs ahead of an unsaved list.
#include "shell_test.h"

#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "platform/date_picker.h"
#include "platform/flex_grid.h"
#include "results/result_state.h"
#include "shell/data_csv_lines.h"
#include "shell/data_server.h"
#include "shell/draw_data_actions.h"
#include "shell/frm_connect.h"
#include "shell/frm_in.h"
#include "support/key_press.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace ruzi::test {
namespace {

// How the next draw reaches the history.
enum class Way { Import, HandEntry };
const char* Name(Way w) { return w == Way::Import ? "import" : "hand entry"; }

class MainWindowReload : public ShellTest {
protected:
    // Predictions the list holds and the database does not yet (their store at the change
    // failed), as the list shows them: what the save before a new draw must store.
    static void listUnstored(frmMain& w, const QStringList& keys)
    {
        for (const QString& key : keys)
            addItem(w, key);
    }
    void SetUp() override
    {
        ShellTest::SetUp();
        fresh();
    }
    // Draws 101 to 105 (the next is 106), one prediction stored for 106, no backup.
    void fresh()
    {
        load(SmallHistory());
        exec(QStringLiteral("DELETE FROM result_data"));
        insertStoredPredictions(106, {"01-02-03-04-05-06"});
        QFile::remove(dbBakPath());
        ui().messages.clear();
    }
    static void exec(const QString& sql)
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, sql, QStringLiteral("fixture")));
    }

    // The data server hands out `csv` as data.csv and an empty message file.
    static void serveDataCsv(const QByteArray& csv)
    {
        Set_Data_Server_For_Test([csv](const FtpRequest& r) {
            FtpResult out;
            if (r.fileName == QLatin1String("data.csv"))
                out.data = csv;
            return out;
        });
    }
    // frmIn: looks the draw up, types it and presses 登録.
    static void enterDraw(frmIn& f, int timeNo, QDate ymd, std::array<int, 6> no, int bonus, const char* ball)
    {
        f.txtTime_No->setFocus(Qt::OtherFocusReason);
        f.txtTime_No->setText(QString::number(timeNo));
        PressEnter(f.txtTime_No);
        ASSERT_TRUE(f.editing());
        f.dtpYMD->setDate(ymd);
        for (size_t i = 0; i < 6; ++i)
            f.txtTNo[i]->setText(QString::number(no[i]));
        f.txtTNoB->setText(QString::number(bonus));
        f.txtSetBall->setText(QString::fromLatin1(ball));
        f.cmdOK->click();
    }
    // Draw 106, 3 11 19 27 35 42 with bonus 7, by the given way.
    void drawArrives(frmMain& w, Way way)
    {
        if (way == Way::Import) {
            serveDataCsv(CsvLine(105, "2020/02/07", {6, 7, 8, 24, 35, 36}, 1, "B") + "\r\n" +
                         CsvLine(106, "2020/02/10", {3, 11, 19, 27, 35, 42}, 7, "D") + "\r\n");
            actions(w);
            w.cmdInport->click();
        } else {
            actions(w, [](frmIn& f) {
                enterDraw(f, 106, QDate(2020, 2, 10), {42, 3, 35, 11, 27, 19}, 7, "d");
            });
            w.cmdIN->click();
        }
    }
    // The past records: per row the draw, the six numbers and how each is coloured
    // ("r" drawn, "b" the bonus, "-" neither).
    static QStringList pastRecords(frmMain& w)
    {
        QStringList out;
        FlexGrid& g = *w.results->msgResult;
        if (g.isHidden())
            return out;
        for (int r = 1; r < g.rows(); ++r) {
            QString row = g.textMatrix(r, 0);
            for (int c = 1; c <= 6; ++c) {
                const VbColor fore = g.cellForeColorAt(r, c);
                row += QLatin1Char(' ') + g.textMatrix(r, c) +
                       (fore == 0x0000FF ? "r" : fore == 0xFF0000 ? "b" : fore == vbWindowText ? "-" : "?");
            }
            out << row;
        }
        return out;
    }

    const QStringList listed{"01-02-03-04-05-06", "03-11-19-27-35-42", "07-11-20-30-40-43"};
    const QStringList storedAfter{"1:01-02-03-04-05-06", "2:03-11-19-27-35-42", "3:07-11-20-30-40-43"};
    const QStringList pastAfter{
        "106回 01- 02- 03r 04- 05- 06-",
        "106回 03r 11r 19r 27r 35r 42r",  // every number drawn
        "106回 07b 11r 20- 30- 40- 43-",  // 7 is the bonus
    };
};

TEST_F(MainWindowReload, UnsavedPredictionsBecomePastRecordsOfTheArrivedDraw)
{
    for (Way way : {Way::Import, Way::HandEntry}) {
        SCOPED_TRACE(Name(way));
        fresh();

        frmMain& w = open();
        ASSERT_TRUE(loadedOk_);
        // Two predictions added since the start, not stored yet.
        listUnstored(w, {"07-11-20-30-40-43", "03-11-19-27-35-42"});
        ASSERT_EQ(w.results->items(), listed);
        EXPECT_TRUE(pastRecords(w).isEmpty());

        drawArrives(w, way);
        EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(Now_Time, 107);
        EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("6回分"));  // rebuilt
        EXPECT_EQ(w.results->lblResult_Title->text(), QStringLiteral("第107回"));
        EXPECT_TRUE(w.results->items().isEmpty());
        EXPECT_EQ(w.results->lblResult_CNT->text(), QStringLiteral("0組"));
        EXPECT_EQ(pastRecords(w), pastAfter);
        EXPECT_EQ(stored(106), storedAfter);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(ui().pointer, 0);

        // After a restart they are still there.
        ASSERT_TRUE(closeWindow());
        ASSERT_TRUE(QFile::exists(dbBakPath()));  // the exit ran to its end
        frmMain& again = open();
        ASSERT_TRUE(loadedOk_);
        EXPECT_EQ(pastRecords(again), pastAfter);
        EXPECT_EQ(stored(106), storedAfter);
        ASSERT_TRUE(closeWindow());
    }
}

TEST_F(MainWindowReload, DeletingTheNewestDrawStoresTheListFirst)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    listUnstored(w, {"07-11-20-30-40-43"});
    ui().answers.push_back(vbYes);  // この当選データを削除します。よろしいですか？
    actions(w, [](frmIn& f) {
        f.txtTime_No->setFocus(Qt::OtherFocusReason);
        f.txtTime_No->setText(QStringLiteral("105"));
        PressEnter(f.txtTime_No);
        f.cmdDel->click();
    });
    w.cmdIN->click();
    EXPECT_EQ(Now_Time, 105);
    // The list of draw 106 is stored, out of sight until draw 106 comes again.
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:07-11-20-30-40-43"}));
    EXPECT_TRUE(w.results->items().isEmpty());
    EXPECT_EQ(w.results->lblResult_Title->text(), QStringLiteral("第105回"));
    ASSERT_TRUE(closeWindow());
}

TEST_F(MainWindowReload, AFailedSaveWritesNoDrawAndTheListStaysUnderItsDraw)
{
    for (Way way : {Way::Import, Way::HandEntry}) {
        SCOPED_TRACE(Name(way));
        fresh();

        frmMain& w = open();
        ASSERT_TRUE(loadedOk_);
        listUnstored(w, {"07-11-20-30-40-43", "03-11-19-27-35-42"});
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON result_data WHEN NEW.TNo1 = 7 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

        drawArrives(w, way);
        // The save's messages: the failed statement, the save, the insert built last.
        ASSERT_EQ(ui().messages.size(), 3u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＳＱＬ実行エラー"));
        EXPECT_EQ(ui().messages[1].text, QStringLiteral("予想数字の保存に失敗しました！"));
        EXPECT_EQ(ui().messages[1].title, QStringLiteral("予想数字保存エラー"));
        EXPECT_EQ(ui().messages[1].style, 48);
        EXPECT_EQ(ui().messages[2].text, QStringLiteral("INSERT INTO result_data ( Time_No, SEQ, TNo1, TNo2, TNo3, "
                                                        "TNo4, TNo5, TNo6 ) SELECT 106, 3,7,11,20,30,40,43"));
        // Nothing is written: the history, the list, the next draw number and the draw
        // list agree as before.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM past_data WHERE Time_No = 106")), 0);
        EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));  // rolled back
        EXPECT_EQ(w.results->items(), listed);
        EXPECT_EQ(Now_Time, 106);
        EXPECT_EQ(w.results->lblResult_Title->text(), QStringLiteral("第106回"));
        EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("5回分"));
        EXPECT_TRUE(pastRecords(w).isEmpty());
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(ui().pointer, 0);

        // A later reload of the past records leaves the list under its draw.
        ui().messages.clear();
        w.results->oldRecordsDialog = [] {
            Dlg_OK = true;
            Del_Time_No = 104;
        };
        w.results->cmdResult_Del->click();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(Now_Time, 106);
        EXPECT_EQ(w.results->items(), listed);

        // Mended, the same draw comes in with the list stored under the draw it was made for.
        exec(QStringLiteral("DROP TRIGGER refuse"));
        drawArrives(w, way);
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(Now_Time, 107);
        EXPECT_EQ(stored(106), storedAfter);
        EXPECT_EQ(pastRecords(w), pastAfter);
        ASSERT_TRUE(closeWindow());
        frmMain& again = open();
        ASSERT_TRUE(loadedOk_);
        EXPECT_EQ(Now_Time, 107);
        EXPECT_EQ(pastRecords(again), pastAfter);
        EXPECT_TRUE(stored(107).isEmpty());
        ASSERT_TRUE(closeWindow());
    }
}

// frmIn's writes, one opening of the window each: the list goes under its draw before the
// first write that moves the next draw number, so a program killed right after that
// write loses nothing; a write that leaves the next draw number alone stores nothing and
// the list keeps what was added.
TEST_F(MainWindowReload, TheHandEntryStoresTheListBeforeTheNextDrawMovesAndOnlyThen)
{
    enum Write { New106, New107, Again105, Correct104, Delete105 };
    const QStringList before{"1:01-02-03-04-05-06"};
    struct Case {
        const char* name;
        std::vector<Write> writes;
        std::vector<QStringList> storedAtWrite;  // stored(106) right after each write
        int nowTime;                             // after the window is closed and the reload
        QStringList storedAtReload;              // stored(106) then
        QStringList listAtReload;
    };
    const Case cases[] = {
        {"a new draw", {New106}, {storedAfter}, 107, storedAfter, {}},
        {"two new draws", {New106, New107}, {storedAfter, storedAfter}, 108, storedAfter, {}},
        {"an older draw corrected", {Correct104}, {before}, 106, before, listed},
        {"an older draw corrected, then a new draw", {Correct104, New106}, {before, storedAfter}, 107, storedAfter, {}},
        {"the newest draw deleted and entered again", {Delete105, Again105}, {storedAfter, storedAfter}, 106,
         storedAfter, listed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        frmMain& w = open();
        ASSERT_TRUE(loadedOk_);
        listUnstored(w, {"07-11-20-30-40-43", "03-11-19-27-35-42"});
        std::vector<QStringList> atWrite;
        std::vector<int> newestAtWrite;
        actions(w, [&](frmIn& f) {
            for (Write write : c.writes) {
                switch (write) {
                case New106: enterDraw(f, 106, QDate(2020, 2, 10), {42, 3, 35, 11, 27, 19}, 7, "d"); break;
                case New107: enterDraw(f, 107, QDate(2020, 2, 13), {1, 2, 3, 4, 5, 6}, 7, "a"); break;
                case Again105: enterDraw(f, 105, QDate(2020, 2, 6), {6, 7, 8, 24, 35, 36}, 1, "b"); break;
                case Correct104: enterDraw(f, 104, QDate(2020, 2, 3), {1, 2, 3, 4, 5, 6}, 7, "a"); break;
                case Delete105:
                    f.txtTime_No->setFocus(Qt::OtherFocusReason);
                    f.txtTime_No->setText(QStringLiteral("105"));
                    PressEnter(f.txtTime_No);
                    ui().answers.push_back(vbYes);
                    f.cmdDel->click();
                    ASSERT_EQ(shownTexts(), QStringList{QStringLiteral("この当選データを削除します。よろしいですか？")});
                    ui().messages.clear();
                    break;
                }
                ASSERT_FALSE(f.editing()) << "the write was refused";
                EXPECT_TRUE(f.isEnabled());
                EXPECT_EQ(ui().pointer, 0);
                // What a restart would find if the program were killed now.
                atWrite.push_back(stored(106));
            }
        });
        w.cmdIN->click();
        EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(atWrite, c.storedAtWrite);
        EXPECT_EQ(Now_Time, c.nowTime);
        EXPECT_EQ(stored(106), c.storedAtReload);
        EXPECT_EQ(w.results->items(), c.listAtReload);
        // The exit stores the list under the draw it then belongs to.
        ASSERT_TRUE(closeWindow());
        EXPECT_EQ(stored(106), storedAfter);
        for (int later = 107; later <= 108; ++later)
            EXPECT_TRUE(stored(later).isEmpty()) << later;
    }
}

// Two new draws in one opening of frmIn: the list is stored once, before the first. It
// cannot change while the window is open, so a second store would only write the same rows
// again, or fail and refuse the second draw for nothing.
TEST_F(MainWindowReload, TwoNewDrawsInOneOpeningStoreTheListOnce)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    listUnstored(w, {"07-11-20-30-40-43", "03-11-19-27-35-42"});
    DrawDataActions& a = actions(w, [&](frmIn& f) {
        enterDraw(f, 106, QDate(2020, 2, 10), {42, 3, 35, 11, 27, 19}, 7, "d");
        ASSERT_FALSE(f.editing()) << "the first draw was refused";
        // From here on a store of the list fails.
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON result_data "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        enterDraw(f, 107, QDate(2020, 2, 13), {1, 2, 3, 4, 5, 6}, 7, "a");
        EXPECT_FALSE(f.editing()) << "the second draw was refused";
    });
    int stores = 0;
    a.storePredictions = [&stores, store = a.storePredictions] {
        ++stores;
        return store();
    };
    w.cmdIN->click();
    EXPECT_EQ(stores, 1);
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM past_data WHERE Time_No = 107")), 1);
    EXPECT_EQ(Now_Time, 108);
    EXPECT_EQ(stored(106), storedAfter);
    exec(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_TRUE(closeWindow());
}

// An import that brings no new draw stores nothing; the list keeps what was added.
TEST_F(MainWindowReload, AnImportOfKnownDrawsOnlyKeepsTheList)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    listUnstored(w, {"07-11-20-30-40-43", "03-11-19-27-35-42"});
    serveDataCsv(CsvLine(105, "2020/02/06", {6, 7, 8, 24, 35, 36}, 1, "B") + "\r\n");
    actions(w);
    w.cmdInport->click();
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(Now_Time, 106);
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
    EXPECT_EQ(w.results->items(), listed);
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(stored(106), storedAfter);
}

// A failed reload after the deletion of old records keeps the list loaded: the exit and
// the next import still store what was added since the start.
TEST_F(MainWindowReload, AFailedReloadOfThePastRecordsKeepsTheListForTheNextStore)
{
    for (bool exitNext : {true, false}) {
        SCOPED_TRACE(exitNext ? "exit next" : "import next");
        fresh();
        frmMain& w = open();
        ASSERT_TRUE(loadedOk_);
        listUnstored(w, {"07-11-20-30-40-43", "03-11-19-27-35-42"});
        // The next draw number can no longer be read.
        exec(QStringLiteral("DROP VIEW IF EXISTS Q_Max_Time"));
        exec(QStringLiteral("CREATE TABLE Q_Max_Time (x INTEGER)"));
        w.results->oldRecordsDialog = [] {
            Dlg_OK = true;
            Del_Time_No = 104;
        };
        w.results->cmdResult_Del->click();
        EXPECT_FALSE(ui().messages.empty());
        EXPECT_EQ(w.results->items(), listed);
        EXPECT_TRUE(w.isEnabled());

        exec(QStringLiteral("DROP TABLE Q_Max_Time"));
        ui().messages.clear();
        if (exitNext) {
            ASSERT_TRUE(closeWindow());
            EXPECT_EQ(stored(106), storedAfter);
            continue;
        }
        drawArrives(w, Way::Import);
        EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(Now_Time, 107);
        EXPECT_EQ(stored(106), storedAfter);
        EXPECT_EQ(pastRecords(w), pastAfter);
        ASSERT_TRUE(closeWindow());
    }
}

// A bad line of data.csv: the import's message names the line and its fault on a second
// line, and nothing of the file is stored.
TEST_F(MainWindowReload, ABadLineIsNamedUnderTheImportMessage)
{
    const QString good = FromCp932(CsvLine(106, "2020/02/10", {3, 11, 19, 27, 35, 42}, 7, "D"));
    auto with = [&](int field, const QString& value) {
        QStringList f = good.split(QLatin1Char(','));
        f[field] = value;
        return f.join(QLatin1Char(','));
    };
    QStringList fields45 = good.split(QLatin1Char(','));
    fields45.removeLast();
    const struct {
        QString line;
        const char* secondLine;
    } cases[] = {
        {fields45.join(QLatin1Char(',')), "2行目: 項目数が46ではありません（45項目）"},
        {with(0, QStringLiteral("1.5")), "2行目: 回数が1～99999の半角数字ではありません（1.5）"},
        {with(0, QStringLiteral("100000")), "2行目: 回数が1～99999の半角数字ではありません（100000）"},
        {with(0, QStringLiteral("0")), "2行目: 回数が1～99999の半角数字ではありません（0）"},
        {with(1, QString()), "2行目: 年月日がありません"},
        {with(1, QStringLiteral("2020/02/30")), "2行目: 年月日が正しい日付ではありません（2020/02/30）"},
        {with(1, QStringLiteral("10 Feb 2020")), "2行目: 年月日が正しい日付ではありません（10 Feb 2020）"},
        {with(4, QStringLiteral("44")), "2行目: 数字3の欄が3ではありません（44）"},
        {with(4, QStringLiteral("4")), "2行目: 数字3の欄が3ではありません（4）"},
        {with(2, QStringLiteral("1")), "2行目: 当選番号が6個ではありません（7個）"},
        {with(4, QString()), "2行目: 当選番号が6個ではありません（5個）"},
        {with(8, QString()), "2行目: ボーナス数字がありません"},
        {with(3, QStringLiteral("◎")), "2行目: ボーナス数字が複数あります（2個）"},
        {with(45, QString()), "2行目: セット球がありません"},
        {with(45, QStringLiteral("k")), "2行目: セット球がA～Jではありません（k）"},
        {with(45, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")),
         "2行目: セット球がA～Jではありません（ABCDEFGHIJKLMNOPQRST…）"},
    };
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    actions(w);
    const QByteArray first = CsvLine(105, "2020/02/07", {6, 7, 8, 24, 35, 36}, 1, "B") + "\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondLine);
        ui().messages.clear();
        serveDataCsv(first + *ToCp932(c.line) + "\r\n");
        w.cmdInport->click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text,
                  QStringLiteral("最新データの取り込みに失敗しました！\n") + QString::fromUtf8(c.secondLine));
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("ファイル取込エラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM past_data WHERE Time_No = 106")), 0);
    }
    // Lines count from the top of the file, empty ones too.
    ui().messages.clear();
    serveDataCsv(first + "\r\n" + *ToCp932(with(45, QString())) + "\r\n");
    w.cmdInport->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("最新データの取り込みに失敗しました！\n3行目: セット球がありません"));
    EXPECT_EQ(Now_Time, 106);
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06"}));
    ASSERT_TRUE(closeWindow());
}

}  // namespace
}  // namespace ruzi::test
