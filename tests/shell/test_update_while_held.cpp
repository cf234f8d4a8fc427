// New draws and period options while another program holds the database as a user's would
// (a database browser's unsaved edit, BEGIN EXCLUSIVE, a slow reader; the database
// encrypted or not), held past the wait:
// - 登録, 更新 and 削除 in 当選データ更新 and 最新データ取込 say in one box what was not done
//   and that the same button does it once the other program has finished; the entry
//   window keeps the draw as typed, and the button pressed again stores it;
// - the update of the main window after stored draws says so in one box and leaves the
//   window open and usable; a list it could not read refuses changes with a box; the
//   update runs when the user says the other program has finished, or at the next close of
//   当選データ更新;
// - a period option puts its controls back and the window stays;
// - a real failure ends the program as its box says, and nothing is asked after it.
#include "shell_test.h"

#include "core/db/db_busy_wait.h"
#include "core/db/db_handle.h"
#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "history/period_frame.h"
#include "platform/date_picker.h"
#include "platform/ui_service.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"
#include "shell/data_csv_lines.h"
#include "shell/data_server.h"
#include "shell/draw_data_actions.h"
#include "shell/draw_entry.h"
#include "shell/frm_connect.h"
#include "shell/frm_in.h"
#include "support/full_disk.h"
#include "support/key_press.h"
#include "support/other_program_hold.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace ruzi::test {
namespace {

const QString kInUseTitle = QStringLiteral("ＤＢ使用中エラー");
const QString kUpdateTitle = QStringLiteral("画面更新エラー");

class UpdateWhileHeld : public ShellTest {
protected:
    void TearDown() override
    {
        SetDbBusyTimeoutForTest(0);
        Set_Data_Server_For_Test({});
        ui().onMessage = {};
        Sel_No_Syu = 4;
        dbBusyNextAction();
        ShellTest::TearDown();
    }
    // A folder of the small history (draws 101 to 105), encrypted when `keyed`, with one
    // prediction stored for the coming draw 106, and the window open on it; the wait
    // short, so that a hold outlasts it soon.
    frmMain& openFolder(bool keyed)
    {
        frmMain& w = openFreshFolder(keyed, {"01-02-03-04-05-06"});
        SetDbBusyTimeoutForTest(200);
        dbBusyNextAction();
        return w;
    }

    // frmIn: the draw number typed and looked up (Enter).
    static void lookUp(frmIn& f, int timeNo)
    {
        f.txtTime_No->setFocus(Qt::OtherFocusReason);
        f.txtTime_No->setText(QString::number(timeNo));
        PressEnter(f.txtTime_No);
        ASSERT_TRUE(f.editing());
    }
    static void typeDraw(frmIn& f, QDate ymd, std::array<int, 6> no, int bonus, const char* ball)
    {
        f.dtpYMD->setDate(ymd);
        for (size_t i = 0; i < 6; ++i)
            f.txtTNo[i]->setText(QString::number(no[i]));
        f.txtTNoB->setText(QString::number(bonus));
        f.txtSetBall->setText(QString::fromLatin1(ball));
    }
    static QStringList typed(frmIn& f)
    {
        QStringList out{f.txtTime_No->text()};
        for (QLineEdit* e : f.txtTNo)
            out << e->text();
        out << f.txtTNoB->text() << f.txtSetBall->text();
        return out;
    }
    static SelectionPanel& selection(frmMain& w)
    {
        SelectionPanel* s = nullptr;
        for (MainPanel* p : w.panels())
            if (auto* found = dynamic_cast<SelectionPanel*>(p))
                s = found;
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // ６: the six numbers on the draw list's header, then セット (each an action).
    static void setSix(frmMain& w, const QString& key)
    {
        SelectionPanel& s = selection(w);
        ASSERT_TRUE(s.Prediction_Load(key));
        dbBusyNextAction();
        s.cmdSet->click();
        dbBusyNextAction();
    }
    static QStringList draw(int timeNo)
    {
        QStringList out;
        for (const QVariantList& r :
             rows(QStringLiteral("SELECT TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 FROM past_data WHERE Time_No = %1")
                      .arg(timeNo)))
            for (const QVariant& v : r)
                out << v.toString();
        return out;
    }
    void expectAtRest(frmMain& w)
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(ui().pointer, int(vbDefault));
    }
    // No box of those shown asks a question: each has OK alone.
    void expectNoQuestion()
    {
        for (const ShownMessage& m : ui().messages)
            EXPECT_EQ(m.style & 0xF, int(vbOKOnly)) << m.title.toStdString() << ": " << m.text.toStdString();
    }
};

// 登録 of the coming draw, 削除 of the newest and 更新 of an older one, each held past the
// wait: one box names the draw and what was not done; nothing changed; the window keeps
// the draw as typed; the other program closed, the same button does it.
TEST_F(UpdateWhileHeld, ADrawWriteHeldPastTheWaitIsToldOnceAndTheSameButtonDoesItAfterwards)
{
    enum Write { Add106, Delete105, Replace104 };
    const char* names[] = {"登録 of the coming draw", "削除 of the newest draw", "更新 of an older draw"};
    for (const OtherProgramHoldKind& h : {kWriteLock, kWriteLockKeyed, kExclusive, kReader}) {
        for (Write write : {Add106, Delete105, Replace104}) {
            SCOPED_TRACE(std::string(h.what) + ", " + names[write]);
            frmMain& w = openFolder(h.keyed);
            OtherProgramHold other(DB_Path(), h.key());
            const int timeNo = write == Add106 ? 106 : write == Delete105 ? 105 : 104;
            const QStringList before104 = draw(104);
            bool followed = false;
            actions(w, [&](frmIn& f) {
                lookUp(f, timeNo);
                if (write == Add106)
                    typeDraw(f, QDate(2020, 2, 10), {42, 3, 35, 11, 27, 19}, 7, "d");
                else if (write == Replace104)
                    typeDraw(f, QDate(2020, 2, 3), {1, 2, 3, 4, 5, 6}, 7, "a");
                const QStringList asTyped = typed(f);
                const auto press = [&] {
                    dbBusyNextAction();
                    if (write == Delete105) {
                        ui().answers.push_back(vbYes);  // この当選データを削除します。よろしいですか？
                        f.cmdDel->click();
                    } else {
                        f.cmdOK->click();
                    }
                };
                ASSERT_TRUE(other.hold(h.sql));
                ui().messages.clear();
                press();
                // The confirmation of 削除 first; then the one box.
                const size_t first = write == Delete105 ? 1 : 0;
                ASSERT_EQ(ui().messages.size(), first + 1) << shownTexts().join('|').toStdString();
                const ShownMessage& m = ui().messages[first];
                EXPECT_EQ(m.title, kInUseTitle);
                EXPECT_EQ(m.style, int(vbExclamation));
                EXPECT_EQ(m.text,
                          drawNotWrittenWhileHeldText(timeNo, write == Add106      ? DrawWrite::Add
                                                              : write == Delete105 ? DrawWrite::Delete
                                                                                   : DrawWrite::Replace));
                EXPECT_TRUE(m.text.contains(QStringLiteral("第%1回の当選データを").arg(timeNo)));
                // The draw as typed still in the window.
                EXPECT_TRUE(f.editing());
                EXPECT_EQ(typed(f), asTyped);
                EXPECT_TRUE(f.isEnabled());
                EXPECT_EQ(ui().pointer, int(vbDefault));

                // As the box says: the other program finishes (nothing was written), the
                // same button again.
                other.release();
                dbBusyNextAction();
                EXPECT_TRUE(draw(106).isEmpty());
                EXPECT_FALSE(draw(105).isEmpty());
                EXPECT_EQ(draw(104), before104);
                EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
                EXPECT_EQ(ui().messages.size(), first + 1) << shownTexts().join('|').toStdString();
                ui().messages.clear();
                press();
                EXPECT_EQ(ui().messages.size(), first) << shownTexts().join('|').toStdString();
                EXPECT_FALSE(f.editing()) << "not written after the other program had finished";
                followed = true;
            });
            dbBusyNextAction();
            w.cmdIN->click();
            ASSERT_TRUE(followed);
            EXPECT_TRUE(ui().messages.empty() || write == Delete105) << shownTexts().join('|').toStdString();
            switch (write) {
            case Add106:
                EXPECT_EQ(draw(106), QStringList({"3", "11", "19", "27", "35", "42"}));
                EXPECT_EQ(Now_Time, 107);
                EXPECT_EQ(w.results->lblResult_Title->text(), QStringLiteral("第107回"));
                break;
            case Delete105:
                EXPECT_TRUE(draw(105).isEmpty());
                EXPECT_EQ(Now_Time, 105);
                break;
            case Replace104:
                EXPECT_EQ(draw(104), QStringList({"1", "2", "3", "4", "5", "6"}));
                EXPECT_EQ(Now_Time, 106);
                EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06"}));
                break;
            }
            // The list of the coming draw is kept under it in every case.
            EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
            expectAtRest(w);
            ui().messages.clear();
            EXPECT_TRUE(closeWindow());
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        }
    }
}

// 最新データ取込 held past the wait: one box says nothing was imported; importing again,
// the other program closed, brings the draws in.
TEST_F(UpdateWhileHeld, AnImportHeldPastTheWaitIsToldOnceAndImportingAgainBringsTheDraws)
{
    for (const OtherProgramHoldKind& h : {kWriteLock, kWriteLockKeyed, kExclusive, kReader}) {
        SCOPED_TRACE(h.what);
        frmMain& w = openFolder(h.keyed);
        const QByteArray csv = CsvLine(105, "2020/02/07", {6, 7, 8, 24, 35, 36}, 1, "B") + "\r\n" +
                               CsvLine(106, "2020/02/10", {3, 11, 19, 27, 35, 42}, 7, "D") + "\r\n";
        Set_Data_Server_For_Test([csv](const FtpRequest& r) {
            FtpResult out;
            if (r.fileName == QLatin1String("data.csv"))
                out.data = csv;
            return out;
        });
        actions(w);
        OtherProgramHold other(DB_Path(), h.key());
        ASSERT_TRUE(other.hold(h.sql));
        w.cmdInport->click();
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, kInUseTitle);
        EXPECT_EQ(ui().messages[0].style, int(vbExclamation));
        EXPECT_EQ(ui().messages[0].text,
                  QStringLiteral("データベースをほかのプログラムが使用中のため、最新データを取り込めませんでした！"
                                 "当選データは何も変えていません。\nそのプログラムがデータベースを使い終わってから、"
                                 "もう一度「最新データ取込」を押して下さい。"));
        EXPECT_EQ(Now_Time, 106);
        EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06"}));
        expectAtRest(w);

        // Nothing imported; the other program closed, 最新データ取込 again.
        other.release();
        dbBusyNextAction();
        EXPECT_TRUE(draw(106).isEmpty());
        EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
        ui().messages.clear();
        w.cmdInport->click();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(draw(106), QStringList({"3", "11", "19", "27", "35", "42"}));
        EXPECT_EQ(Now_Time, 107);
        EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("6回分"));
        EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
        expectAtRest(w);
        EXPECT_TRUE(closeWindow());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    }
}

// 登録 stored, then the other program takes the database before 終了 of the entry window:
// one box says the draw is stored and the window not updated, and asks whether to try
// again. いいえ leaves the window open and usable; a list it could not read refuses
// changes with a box; 当籤データ更新 and 終了, the other program closed, update it, and a
// combination set then is stored under the new coming draw. はい, once the other program
// has finished, updates it at once.
TEST_F(UpdateWhileHeld, AnUpdateHeldAfterNewDrawsLeavesTheWindowUsableAndRunsWhenAskedAgain)
{
    struct Case {
        OtherProgramHoldKind hold;
        bool yesAfterRelease;  // はい once the other program let go; else いいえ and the advice
    };
    const std::vector<Case> cases = {
        {kExclusive, false}, {kWriteLock, false}, {kWriteLockKeyed, false}, {kExclusive, true}, {kWriteLock, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hold.what) + (c.yesAfterRelease ? ", はい" : ", いいえ then 当籤データ更新"));
        frmMain& w = openFolder(c.hold.keyed);
        OtherProgramHold other(DB_Path(), c.hold.key());
        actions(w, [&](frmIn& f) {
            lookUp(f, 106);
            typeDraw(f, QDate(2020, 2, 10), {42, 3, 35, 11, 27, 19}, 7, "d");
            f.cmdOK->click();
            ASSERT_FALSE(f.editing()) << shownTexts().join('|').toStdString();
            ASSERT_TRUE(other.hold(c.hold.sql));
            dbBusyNextAction();
        });
        bool listLoadedAtBox = true;
        ui().onMessage = [&](const ShownMessage& m) {
            if (m.title != kUpdateTitle)
                return;
            listLoadedAtBox = m.text == screenNotUpdatedWhileHeldText(true);
            if (c.yesAfterRelease)
                other.release();
        };
        ui().answers.push_back(c.yesAfterRelease ? vbYes : vbNo);
        w.cmdIN->click();
        ui().onMessage = {};
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, kUpdateTitle);
        EXPECT_EQ(ui().messages[0].style, int(vbYesNo | vbExclamation | vbDefaultButton2));
        EXPECT_EQ(ui().messages[0].text, screenNotUpdatedWhileHeldText(listLoadedAtBox));
        if (c.hold.sql == kExclusive.sql) {  // nothing could be read: the list neither
            EXPECT_FALSE(listLoadedAtBox);
        }
        expectAtRest(w);
        if (!c.yesAfterRelease) {
            // The window as it was: the statistics and, where it could not be read, the list.
            EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("5回分"));
            EXPECT_EQ(w.results->resultLoaded(), listLoadedAtBox);
            other.release();
        }
        // The draw is stored whatever the window shows, the list under its draw.
        dbBusyNextAction();
        EXPECT_EQ(draw(106), QStringList({"3", "11", "19", "27", "35", "42"}));
        EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));

        if (!c.yesAfterRelease) {
            ui().messages.clear();
            if (!listLoadedAtBox) {
                // A change to a list that is stored nowhere is refused, and says why.
                EXPECT_EQ(w.results->lblResult_Title->text(), QStringLiteral("第106回"));
                EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06"}));
                setSix(w, "10-11-12-13-14-15");
                w.results->frmMain_mnuCheck_Click(0);
                w.results->cmdDel->click();
                ASSERT_EQ(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
                for (const ShownMessage& m : ui().messages) {
                    EXPECT_EQ(m.title, QStringLiteral("予想数字変更エラー"));
                    EXPECT_EQ(m.style, int(vbExclamation));
                    EXPECT_TRUE(m.text.startsWith(QStringLiteral("画面を更新できていないため、予想数字は変更できません！")));
                    EXPECT_TRUE(m.text.endsWith(QStringLiteral("「当籤データ更新」を押して「終了」すると、画面を更新します。")));
                }
                EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06"}));
                EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
                EXPECT_TRUE(stored(107).isEmpty());
                expectAtRest(w);
            }
            // As the box says: 当籤データ更新, then 終了.
            ui().messages.clear();
            actions(w);
            w.cmdIN->click();
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        }
        // Updated: the new coming draw, its empty list, the statistics with draw 106.
        EXPECT_EQ(Now_Time, 107);
        EXPECT_EQ(w.results->lblResult_Title->text(), QStringLiteral("第107回"));
        EXPECT_TRUE(w.results->items().isEmpty());
        EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("6回分"));
        expectAtRest(w);
        ui().messages.clear();
        setSix(w, "10-11-12-13-14-15");
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(stored(107), QStringList({"1:10-11-12-13-14-15"}));
        EXPECT_TRUE(closeWindow());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        // Nothing lost at the next start.
        frmMain& again = open();
        ASSERT_TRUE(loadedOk_);
        EXPECT_EQ(Now_Time, 107);
        EXPECT_EQ(again.results->items(), QStringList({"10-11-12-13-14-15"}));
        EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
        EXPECT_TRUE(closeWindow());
    }
}

// A period option or list held past the wait: the database layer's one box, the controls
// back at the period shown, the window open; chosen again once the other program has
// finished, the period is built. The exit asks nothing.
TEST_F(UpdateWhileHeld, APeriodHeldPastTheWaitPutsTheControlsBackAndIsBuiltWhenChosenAgain)
{
    for (const OtherProgramHoldKind& h : {kWriteLock, kExclusive}) {
        SCOPED_TRACE(h.what);
        frmMain& w = openFolder(h.keyed);
        PeriodFrame& p = *w.fraTime;
        OtherProgramHold other(DB_Path(), h.key());
        const auto expectOneInUseBox = [&] {
            ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
            EXPECT_EQ(ui().messages[0].title, kInUseTitle);
            EXPECT_TRUE(ui().messages[0].text.endsWith(QStringLiteral("に失敗しました！！データベースが他のプログラムで使用中です！")))
                << ui().messages[0].text.toStdString();
        };

        // 直近 while held: back at 全回数.
        const std::int16_t lastTime = p.Last_Time;
        ASSERT_TRUE(other.hold(h.sql));
        p.optTime[1]->click();
        expectOneInUseBox();
        EXPECT_TRUE(p.optTime[0]->isChecked());
        EXPECT_FALSE(p.optTime[1]->isChecked());
        EXPECT_FALSE(p.cmbTime->isVisible());
        EXPECT_EQ(p.Last_Time, lastTime);
        EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("5回分"));
        expectAtRest(w);

        // Chosen again once the other program has finished.
        other.release();
        dbBusyNextAction();
        ui().messages.clear();
        p.optTime[1]->click();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(p.optTime[1]->isChecked());
        EXPECT_TRUE(p.cmbTime->isVisible());
        EXPECT_EQ(p.cmbTime->currentText(), QStringLiteral("10"));

        // A count of 直近 while held: back at 10.
        ASSERT_TRUE(other.hold(h.sql));
        dbBusyNextAction();
        p.cmbTime->setCurrentText(QStringLiteral("3"));
        expectOneInUseBox();
        EXPECT_EQ(p.cmbTime->currentText(), QStringLiteral("10"));
        EXPECT_EQ(p.Last_Time, 10);
        EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("5回分"));
        expectAtRest(w);
        other.release();
        dbBusyNextAction();
        ui().messages.clear();
        p.cmbTime->setCurrentText(QStringLiteral("3"));
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("3回分"));

        EXPECT_TRUE(closeWindow());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    }
}

// The update after a new draw fails for another reason (a full disk): the program ends as
// プログラム終了 says; another program holding the database at that exit is told, never
// asked about.
TEST_F(UpdateWhileHeld, ARealFailureOfTheUpdateEndsTheProgramAsToldAndAsksNothingAfter)
{
    frmMain& w = openFolder(false);
    auto* actionsObject = w.findChild<DrawDataActions*>();
    ASSERT_NE(actionsObject, nullptr);
    QObject::connect(actionsObject, &DrawDataActions::newDrawArrived, &w, [] {
        const std::shared_ptr<DbHandle> h = DbAcquire(DB_Path());
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(DropWorkTables(h->db()));
        ASSERT_TRUE(FreezeDatabaseSize(h->db()));
    });
    OtherProgramHold other(DB_Path(), QByteArray());
    ui().onMessage = [&](const ShownMessage& m) {
        if (m.title == QStringLiteral("プログラム終了")) {
            ASSERT_TRUE(other.hold("BEGIN IMMEDIATE"));
        }
    };
    actions(w, [](frmIn& f) {
        lookUp(f, 106);
        typeDraw(f, QDate(2020, 2, 10), {42, 3, 35, 11, 27, 19}, 7, "d");
        f.cmdOK->click();
        ASSERT_FALSE(f.editing());
    });
    w.cmdIN->click();
    ui().onMessage = {};
    QStringList titles;
    for (const ShownMessage& m : ui().messages)
        titles << m.title;
    const qsizetype told = titles.indexOf(QStringLiteral("プログラム終了"));
    ASSERT_GE(told, 1) << titles.join('|').toStdString();
    EXPECT_TRUE(ui().messages[size_t(told)].text.startsWith(QStringLiteral("画面を更新できなかったため、プログラムを終了します！")));
    expectNoQuestion();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(draw(106), QStringList({"3", "11", "19", "27", "35", "42"}));
}

}  // namespace
}  // namespace ruzi::test
