// The prediction run of the condition window: 予想スタート from the checks to the result
// hand-over, キャンセル, 再表示, closing during a run, and the survivor limits.
#include "support/key_press.h"
#include "conditions/no_sel_test.h"
#include "generator/prediction_run.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>

namespace ruzi::test {
namespace {

// Fixture for full runs. Each window gets a recorded result window, and a hook can inspect the
// window while it is still frozen.
class NoSelRun : public NoSelTest {
protected:
    // A window over the given groups whose result window only records that it was shown.
    std::unique_ptr<frmNo_Sel> openWith(std::vector<std::int16_t> axis, std::vector<std::int16_t> linked,
                                        std::vector<std::int16_t> other)
    {
        setGroups(std::move(axis), std::move(linked), std::move(other), {});
        auto frm = open();
        EXPECT_TRUE(frm->isReady());
        frmNo_Sel* f = frm.get();
        frm->showResultWindow = [this, f] {
            resultShown.push_back(f->Yoso_Kumi_Cnt);
            if (duringResult)
                duringResult(*f);
        };
        return frm;
    }

    // Runs `act` once the run has frozen the window (at the run's first message pump).
    void whenRunning(frmNo_Sel& frm, std::function<void()> act)
    {
        // The timer is parented to the window so that it goes away with it. An interval of 0 fires
        // on every pass of the event loop, including the passes the run pumps itself, so the slot
        // executes inside the click that started the run.
        auto* timer = new QTimer(&frm);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, &frm, act] {
            // Before the run has frozen the window, the slot returns and keeps polling. If no run
            // ever starts, the timer keeps firing until the window is destroyed.
            if (!frm.isRunning())
                return;
            timer->stop();
            // deleteLater instead of delete, because the timer is still inside its own timeout
            // slot. Stopping first makes act run exactly once.
            timer->deleteLater();
            act();
        });
        timer->start();
    }

    // The default {-1} ticks a single, non-array control.
    static void tick(frmNo_Sel& frm, Ctl c, const std::vector<int>& members = {-1})
    {
        for (int m : members)
            frm.check(c, m)->setChecked(true);
    }
    static void choose(frmNo_Sel& frm, Ctl c, const QString& text)
    {
        QComboBox* list = frm.combo(c);
        // findText returns -1 for a missing text, which clears the selection. An ASSERT in this
        // void helper then ends only the helper, not the calling test.
        list->setCurrentIndex(list->findText(text));
        ASSERT_EQ(list->currentText(), text);
    }

    // Whether the window is idle again: buttons, label and timer as after an unfreeze.
    static void expectIdle(frmNo_Sel& frm)
    {
        EXPECT_FALSE(frm.isRunning());
        EXPECT_FALSE(frm.cmdGO->isHidden());
        EXPECT_FALSE(frm.cmdEnd->isHidden());
        EXPECT_TRUE(frm.cmdCan->isHidden());
        EXPECT_TRUE(frm.lblKumi_Cnt->isHidden());
        // The blinking timer must be stopped after every way a run ends, whether normal, refused,
        // cancelled or empty.
        EXPECT_FALSE(frm.Timer1->isActive());
        EXPECT_TRUE(frm.check(Ctl::chk1Past)->isEnabled());
        EXPECT_TRUE(frm.widget(Ctl::opt15Baisu)->isEnabled());
    }

    QStringList messageTitles()
    {
        QStringList titles;
        for (const ShownMessage& m : ui().messages)
            titles << m.title;
        return titles;
    }

    // Appended by showResultWindow and by 再表示 alike, so its length counts how many times the
    // result window was shown.
    std::vector<std::int64_t> resultShown;  // Yoso_Kumi_Cnt at each show of the result window
    std::function<void(frmNo_Sel&)> duringResult;
};

const QString kCancelPrompt = QStringLiteral("途中までの組み合わせを表示しますか？");
const QString kNoSurvivor = QStringLiteral("この条件で選択される組み合わせはありません！");

TEST_F(NoSelRun, EnterPressesOnlyTheButtonThatHasTheFocus)
{
    auto frm = openWith({3, 17}, {22, 23}, {5, 12, 40, 41});
    QApplication::setActiveWindow(frm.get());
    QApplication::processEvents();
    // No button is default or auto-default. This test relies on that so that Enter in a group box
    // or right after opening presses nothing.
    for (QPushButton* b : {frm->cmdGO, frm->cmdEnd, frm->cmdCan, frm->cmdReDisp}) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    }
    // Right after the window opens, and in each of the four group boxes, Enter starts nothing.
    QWidget* first = QApplication::focusWidget();
    // There may be no focus widget right after opening, in which case Enter goes to the window
    // itself.
    PressEnter(first ? first : frm.get());
    for (int i = 1; i <= 4; ++i) {
        frm->txtGroup[static_cast<size_t>(i)]->setFocus(Qt::TabFocusReason);
        PressEnter(frm->txtGroup[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(resultShown.empty());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(frm->isVisible());

    // On 予想スタート it runs; on 閉じる it closes the window.
    frm->cmdGO->setFocus(Qt::TabFocusReason);
    PressEnter(frm->cmdGO);
    // One run, seven survivors, the same count as the next test's listing.
    EXPECT_EQ(resultShown, std::vector<std::int64_t>{7});
    frm->cmdEnd->setFocus(Qt::TabFocusReason);
    PressEnter(frm->cmdEnd);
    EXPECT_FALSE(frm->isVisible());
    // Closing wrote the conditions, and chk1Past, which was never ticked, is stored as "0".
    EXPECT_EQ(stored(QStringLiteral("chk1Past")), "0");
}

TEST_F(NoSelRun, AxisPairAndOtherNumbersGiveSevenThenSixWithCondition4)
{
    auto frm = openWith({3, 17}, {22, 23}, {5, 12, 40, 41});
    EXPECT_TRUE(frm->cmdReDisp->isHidden());
    // This hook runs inside showResultWindow. Its checks prove that the result window opens before
    // the unfreeze, with 再表示 still hidden and the label timer already stopped.
    duringResult = [](frmNo_Sel& f) {
        // The result window opens over a window that is still frozen, with the label and
        // its timer stopped.
        EXPECT_TRUE(f.isRunning());
        EXPECT_FALSE(f.cmdCan->isHidden());
        EXPECT_TRUE(f.cmdGO->isHidden());
        EXPECT_TRUE(f.cmdEnd->isHidden());
        EXPECT_TRUE(f.cmdReDisp->isHidden());
        EXPECT_FALSE(f.check(Ctl::chk4Ren)->isEnabled());
        EXPECT_FALSE(f.Timer1->isActive());
        EXPECT_TRUE(f.lblKumi_Cnt->isHidden());
    };
    // The run, including the result-window call, finishes inside click(), so the checks that
    // follow see the final state.
    frm->cmdGO->click();
    EXPECT_EQ(resultShown, std::vector<std::int64_t>{7});
    EXPECT_EQ(Kumi_Keys(frm->lstNo),
              QStringList({"03-05-12-17-22-23", "03-05-12-17-40-41", "03-05-17-22-23-40", "03-05-17-22-23-41",
                           "03-12-17-22-23-40", "03-12-17-22-23-41", "03-17-22-23-40-41"}));
    EXPECT_EQ(frm->Yoso_Kumi_Cnt, 7);
    EXPECT_EQ(frm->lblCNT_O->text(), "予想組み合わせ数：7組");
    EXPECT_TRUE(ui().messages.empty());
    expectIdle(*frm);
    EXPECT_FALSE(frm->cmdReDisp->isHidden());

    // What the run read is kept for the result window's export.
    EXPECT_EQ(frm->runGroups.axis, (std::vector<int>{3, 17}));
    EXPECT_EQ(frm->runGroupTexts[1], frm->groupText(1));
    // Group text 3 holds the linked pair as "22,23".
    EXPECT_EQ(frm->runGroupTexts[3], "22,23");
    EXPECT_FALSE(frm->runConditions.checked(Ctl::chk4Ren));

    duringResult = nullptr;
    tick(*frm, Ctl::chk4Ren);
    // Condition 4 with the value "1" drops one of the seven combinations, leaving six.
    choose(*frm, Ctl::cmb4Ren, QStringLiteral("1"));
    frm->cmdGO->click();
    EXPECT_EQ(resultShown, (std::vector<std::int64_t>{7, 6}));
    EXPECT_EQ(frm->lstNo.size(), 6u);
    EXPECT_TRUE(frm->runConditions.checked(Ctl::chk4Ren));

    // 再表示 shows the last result again.
    frm->cmdReDisp->click();
    EXPECT_EQ(resultShown, (std::vector<std::int64_t>{7, 6, 6}));
}

TEST_F(NoSelRun, ThreeAxisNumbersAndAPairThatIsAlsoOtherGiveOne)
{
    auto frm = openWith({1, 2, 3}, {11, 12}, {11, 12, 20});
    frm->cmdGO->click();
    EXPECT_EQ(Kumi_Keys(frm->lstNo), QStringList{"01-02-03-11-12-20"});
    EXPECT_EQ(resultShown, std::vector<std::int64_t>{1});
}

TEST_F(NoSelRun, LinkedNumbersWithoutAPairStopAtTheLinkedCheck)
{
    // No axis numbers, with linked numbers 11 and 20. The linked check refuses the run before the
    // freeze, and no earlier result exists, so 再表示 stays hidden.
    auto frm = openWith({}, {11, 20}, {1, 2, 3, 4, 5, 6});
    frm->cmdGO->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "連数字指定エラー");
    EXPECT_EQ(ui().messages[0].text,
              "この連数字では連の発生する組み合わせはありません！\r\n連数字を設定しなおしてください！");
    EXPECT_EQ(ui().messages[0].style, vbExclamation);
    EXPECT_TRUE(resultShown.empty());
    EXPECT_TRUE(frm->lstNo.empty());
    EXPECT_TRUE(frm->cmdReDisp->isHidden());
    expectIdle(*frm);
}

TEST_F(NoSelRun, ACountCheckAfterAGoodRunKeepsItsResult)
{
    auto frm = openWith({3, 17}, {22, 23}, {5, 12, 40, 41});
    tick(*frm, Ctl::chk3Past);
    // The recent-draw count 2 makes condition 3's list hold exactly the two newest draws checked
    // below.
    frm->textBox(Ctl::txt3Past)->setText(QStringLiteral("2"));
    tick(*frm, Ctl::chk13Pattern);
    frm->cmdGO->click();
    const std::int64_t first = frm->Yoso_Kumi_Cnt;
    ASSERT_GT(first, 0);
    ASSERT_LT(first, 7);  // conditions 3 and 13 dropped some
    // The recent-draw lists hold the newest N draws, newest first.
    EXPECT_EQ(frm->recentLists.lst3Past, QStringList({" 3- 8-15-22-31-40", "10-14-21-32-35-40"}));
    EXPECT_EQ(frm->recentLists.lst13Pattern, QStringList({"■□■□■□", "□□■□■□", "■■□■□■"}));
    // Condition 10 was not ticked, so its recent list stays empty.
    EXPECT_TRUE(frm->recentLists.lst10APattern.isEmpty());

    tick(*frm, Ctl::chk2Ren);
    choose(*frm, Ctl::cmb2Ren, QStringLiteral("2"));
    tick(*frm, Ctl::chk4Ren);
    choose(*frm, Ctl::cmb4Ren, QStringLiteral("1"));
    // Conditions 2 and 4 are refused as contradictory before any run. The earlier count, list and
    // run conditions stay as they were, and 再表示 still shows the earlier result.
    frm->cmdGO->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "指定条件矛盾");
    EXPECT_EQ(ui().messages[0].text, "条件2.と4.が矛盾しています！");
    expectIdle(*frm);
    EXPECT_FALSE(frm->cmdReDisp->isHidden());
    EXPECT_EQ(frm->Yoso_Kumi_Cnt, first);
    EXPECT_EQ(static_cast<std::int64_t>(frm->lstNo.size()), first);
    EXPECT_FALSE(frm->runConditions.checked(Ctl::chk2Ren));
    EXPECT_EQ(resultShown.size(), 1u);
    frm->cmdReDisp->click();
    EXPECT_EQ(resultShown, (std::vector<std::int64_t>{first, first}));
}

TEST_F(NoSelRun, AFieldCheckStopsBeforeTheFreezeWithTheFocusOnItsControl)
{
    auto frm = openWith({3, 17}, {22, 23}, {5, 12, 40, 41});
    // An empty recent-draw field is refused with its message, and the focus moves to that field
    // before the window would freeze.
    frm->textBox(Ctl::txt3Past)->clear();
    frm->cmdGO->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "3.直近回数が未入力です！");
    EXPECT_EQ(ui().messages[0].title, "入力データエラー");
    EXPECT_EQ(frm->focusWidget(), frm->textBox(Ctl::txt3Past));
    EXPECT_TRUE(resultShown.empty());
    expectIdle(*frm);

    // A hidden position switch of 和２ under 入れない refuses nothing.
    frm->textBox(Ctl::txt3Past)->setText(QStringLiteral("10"));
    tick(*frm, Ctl::chk21Wa2);
    tick(*frm, Ctl::chk21Wa2_Kurai);
    // Option member 2 of 和２ hides its position switch. The run then proceeds, with no second
    // message and one result-window show.
    frm->option(Ctl::opt21Wa2, 2)->setChecked(true);
    ASSERT_TRUE(frm->widget(Ctl::chk21Wa2_Kurai)->isHidden());
    frm->cmdGO->click();
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(resultShown.size(), 1u);
}

TEST_F(NoSelRun, CancelAnsweredNoKeepsWhatSurvivedForReDisplay)
{
    // With 20 other numbers and no axis or linked numbers there are C(20,6) = 38760 combinations,
    // enough for the run to still be going when the timer slot fires.
    std::vector<std::int16_t> other;
    for (std::int16_t n = 1; n <= 20; ++n)
        other.push_back(n);
    auto frm = openWith({}, {}, other);
    whenRunning(*frm, [&] {
        // Frozen: every condition control is disabled, labels and group texts are not.
        EXPECT_TRUE(frm->Timer1->isActive());
        EXPECT_EQ(frm->lblKumi_Cnt->text(), "組合せ計算中...");
        EXPECT_FALSE(frm->lblKumi_Cnt->isHidden());
        // Each call of the timer handler toggles the label's visibility, so two calls bring it
        // back.
        frm->frmNo_Sel_Timer1_Timer();  // the label blinks
        EXPECT_TRUE(frm->lblKumi_Cnt->isHidden());
        frm->frmNo_Sel_Timer1_Timer();
        EXPECT_FALSE(frm->lblKumi_Cnt->isHidden());
        EXPECT_FALSE(frm->cmdCan->isHidden());
        EXPECT_TRUE(frm->cmdEnd->isHidden());
        EXPECT_TRUE(frm->cmdGO->isHidden());
        for (const CtlDef& d : Condition_Defs())
            for (int m : Members(d.ctl))
                EXPECT_EQ(frm->widget(d.ctl, m)->isEnabled(), d.kind == CtlKind::Label)
                    << Condition_Key(d.ctl, m).toStdString();
        EXPECT_FALSE(frm->option(Ctl::opt20Wa1, 1)->isEnabled());
        EXPECT_TRUE(frm->txtGroup[1]->isEnabled());
        // No answer is queued, so this cancel takes the branch checked below: no result window,
        // and the survivors are kept for 再表示.
        frm->cmdCan->click();
    });
    frm->cmdGO->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, kCancelPrompt);
    EXPECT_EQ(ui().messages[0].title, "予想中断確認");
    EXPECT_EQ(ui().messages[0].style, vbYesNo | vbQuestion | vbDefaultButton2);
    EXPECT_TRUE(resultShown.empty());
    // The flag set before the generation is seen after its first combination.
    EXPECT_EQ(Kumi_Keys(frm->lstNo), QStringList{"01-02-03-04-05-06"});
    EXPECT_EQ(frm->Yoso_Kumi_Cnt, 1);
    expectIdle(*frm);
    EXPECT_FALSE(frm->cmdReDisp->isHidden());
    frm->cmdReDisp->click();
    EXPECT_EQ(resultShown, std::vector<std::int64_t>{1});
}

TEST_F(NoSelRun, CancelAnsweredYesShowsWhatSurvivedOrSaysThereIsNone)
{
    std::vector<std::int16_t> other;
    for (std::int16_t n = 1; n <= 20; ++n)
        other.push_back(n);
    auto frm = openWith({}, {}, other);
    ui().answers.push_back(vbYes);
    whenRunning(*frm, [&] { frm->cmdCan->click(); });
    frm->cmdGO->click();
    EXPECT_EQ(messageTitles(), QStringList{"予想中断確認"});
    // The answer Yes shows the one survivor at once, after the prompt.
    EXPECT_EQ(resultShown, std::vector<std::int64_t>{1});
    expectIdle(*frm);

    // The first combination is a past draw of the period, which condition 1 drops.
    auto none = openWith({}, {}, {3, 8, 15, 22, 31, 40, 41, 42});
    tick(*none, Ctl::chk1Past);
    // The message recorder and resultShown belong to the fixture and are shared with the first
    // window, so they are cleared before the second run.
    ui().messages.clear();
    ui().answers.push_back(vbYes);
    resultShown.clear();
    whenRunning(*none, [&] { none->cmdCan->click(); });
    none->cmdGO->click();
    // With zero survivors, the Yes answer leads to the no-survivor message instead of the result
    // window, and 再表示 stays hidden.
    EXPECT_EQ(messageTitles(), QStringList({"予想中断確認", "選択組み合わせなし"}));
    EXPECT_EQ(ui().messages[1].text, kNoSurvivor);
    EXPECT_TRUE(resultShown.empty());
    EXPECT_EQ(none->Yoso_Kumi_Cnt, 0);
    EXPECT_TRUE(none->cmdReDisp->isHidden());
    expectIdle(*none);
}

TEST_F(NoSelRun, ZeroSurvivorsGiveTheMessageAndNoReDisplay)
{
    // Six other numbers give a single combination, which is a past draw, so condition 1 leaves
    // none. The count label still shows 0組.
    auto frm = openWith({}, {}, {3, 8, 15, 22, 31, 40});
    tick(*frm, Ctl::chk1Past);
    frm->cmdGO->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, kNoSurvivor);
    EXPECT_EQ(ui().messages[0].title, "選択組み合わせなし");
    EXPECT_EQ(ui().messages[0].style, vbExclamation);
    EXPECT_TRUE(resultShown.empty());
    EXPECT_TRUE(frm->cmdReDisp->isHidden());
    EXPECT_EQ(frm->lblCNT_O->text(), "予想組み合わせ数：0組");
}

TEST_F(NoSelRun, ClosingDuringARunStopsItWithoutAskingAndCloses)
{
    std::vector<std::int16_t> other;
    for (std::int16_t n = 1; n <= 20; ++n)
        other.push_back(n);
    auto frm = openWith({}, {}, other);
    tick(*frm, Ctl::chk24Wa);
    // Closing from inside the run stops it without the cancel prompt. The count matches the list
    // size, so whatever had survived is kept consistently.
    whenRunning(*frm, [&] { frm->close(); });
    frm->cmdGO->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(resultShown.empty());
    EXPECT_FALSE(frm->isVisible());
    EXPECT_FALSE(frm->isRunning());
    EXPECT_FALSE(frm->Timer1->isActive());
    EXPECT_EQ(frm->Yoso_Kumi_Cnt, static_cast<std::int64_t>(frm->lstNo.size()));
    // The close wrote the conditions as every close does.
    EXPECT_EQ(stored(QStringLiteral("chk24Wa")), "1");
}

TEST_F(NoSelRun, AFailedReadOfTheDrawsClosesTheWindow)
{
    auto frm = openWith({3, 17}, {22, 23}, {5, 12, 40, 41});
    {
        // The connection is scoped so that it closes before the run opens its own. Dropping the
        // view makes the run's read of Q_Data_Disp fail.
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DROP VIEW Q_Data_Disp"), QStringLiteral("fixture")));
    }
    frm->cmdGO->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Q_Data_Dispの読み込みに失敗しました！！エラーＳＱＬファイルを出力します！");
    EXPECT_FALSE(frm->isVisible());
    EXPECT_FALSE(frm->isRunning());
    EXPECT_TRUE(resultShown.empty());
    // The failed read closes the window, and that close stored the recent-draw count "10".
    EXPECT_EQ(stored(QStringLiteral("txt3Past")), "10");
}

TEST_F(NoSelRun, APeriodWithoutDrawsGivesEmptyRecentLists)
{
    auto frm = openWith({}, {}, {1, 2, 3, 4, 5, 6, 7});
    for (Ctl c : {Ctl::chk3Past, Ctl::chk10APattern, Ctl::chk13Pattern})
        tick(*frm, c);
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        // Emptying past_data leaves conditions 3, 10 and 13 with no draws. Their lists come out
        // empty and they drop nothing, so C(7,6) = 7 survivors remain.
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM past_data"), QStringLiteral("fixture")));
    }
    frm->cmdGO->click();
    EXPECT_TRUE(frm->recentLists.lst3Past.isEmpty());
    EXPECT_TRUE(frm->recentLists.lst10APattern.isEmpty());
    EXPECT_TRUE(frm->recentLists.lst13Pattern.isEmpty());
    EXPECT_EQ(frm->Yoso_Kumi_Cnt, 7);
    EXPECT_EQ(resultShown, std::vector<std::int64_t>{7});
}

// Conditions 6 (primes) and 11 (odd numbers) over chosen other numbers leave exactly
// 32767 and 32768 survivors: the limit message comes only above 32767, and the result
// window opens in both cases.
TEST_F(NoSelRun, ThirtyTwoThousandSevenHundredSixtySevenIsTheLastCountWithoutTheLimitMessage)
{
    struct Case {
        std::vector<std::int16_t> other;
        std::vector<int> primes, odds;
        std::int64_t survivors;
    };
    // The first set has C(20,6) = 38760 combinations and the second C(22,6) = 74613 before
    // conditions 6 and 11 filter them.
    const Case cases[] = {
        // 5 odd primes, 2, 8 odd and 6 even non-primes; 1 to 3 primes, at most 5 odd.
        {{3, 5, 7, 11, 13, 2, 1, 9, 15, 21, 25, 27, 33, 35, 4, 6, 8, 10, 12, 14}, {1, 2, 3}, {0, 1, 2, 3, 4, 5}, 32767},
        // 3 and 2, 5 odd and 15 even non-primes; 1 or 2 primes, 1 to 4 odd.
        {{3, 2, 1, 9, 15, 21, 25, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32}, {1, 2}, {1, 2, 3, 4}, 32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.survivors);
        ui().messages.clear();
        resultShown.clear();
        auto frm = openWith({}, {}, c.other);
        tick(*frm, Ctl::chk6Sosu);
        tick(*frm, Ctl::chk11Ods);
        for (int k = 0; k <= 6; ++k) {  // exactly these boxes, whatever the last close kept
            // std::count != 0 acts as a membership test, so each box from 0 to 6 is set on or off
            // explicitly.
            frm->check(Ctl::chk6Sosu_Cnt, k)->setChecked(std::count(c.primes.begin(), c.primes.end(), k) != 0);
            frm->check(Ctl::chk11Ods_Cnt, k)->setChecked(std::count(c.odds.begin(), c.odds.end(), k) != 0);
        }
        frm->cmdGO->click();
        EXPECT_EQ(frm->Yoso_Kumi_Cnt, c.survivors);
        EXPECT_EQ(resultShown, std::vector<std::int64_t>{c.survivors});
        // Even above the limit the result window opens, and 再表示 appears, once the message has been
        // shown.
        if (c.survivors > 32767) {
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text,
                      "予想組み合わせ数が32767を超えたので、組み合わせの表示のみします。選択・セット・条件csv出力はできません！");
            EXPECT_EQ(ui().messages[0].title, "予想組合せ数オーバー");
            EXPECT_EQ(ui().messages[0].style, vbExclamation);
        } else {
            EXPECT_TRUE(ui().messages.empty());
        }
        EXPECT_FALSE(frm->cmdReDisp->isHidden());
        // Closing the dialog before the next case ends this window's run state. That close stores
        // the conditions, which is why the next case sets every count box explicitly.
        frm->done(QDialog::Accepted);
    }
}

}  // namespace
}  // namespace ruzi::test
