// The result window: its list over the survivors, 全件選択 / 全件選択解除 with their
// count label, セット into the prediction list with the duplicate question, and the
// 32767 limit.
#include "core/globals.h"
#include "generator/prediction_run.h"
#include "results/frm_no_disp.h"
#include "results/result_panel.h"
#include "results/result_state.h"
#include "results/survivor_list_model.h"
#include "support/test_env.h"

#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <initializer_list>

namespace ruzi::test {
namespace {

// Sets bit n for each number n, so bit 0 stays clear.
NumberMask Mask(std::initializer_list<int> numbers)
{
    NumberMask m = 0;
    for (int n : numbers)
        m |= NumberMask{1} << n;
    return m;
}

// The first `count` six-number combinations in key order.
std::vector<NumberMask> FirstCombinations(int count)
{
    // Steps the six positions through combinations in lexicographic order. Position i tops out at
    // 38 + i, so the last one reaches 43. For example, {1,2,3,4,5,43} finds i = 4, sets it to 6
    // and refills to give {1,2,3,4,6,7}. The callers here ask for at most 32768, far short of the
    // last combination.
    std::vector<NumberMask> out;
    int a[6] = {1, 2, 3, 4, 5, 6};
    while (static_cast<int>(out.size()) < count) {
        NumberMask m = 0;
        for (int n : a)
            m |= NumberMask{1} << n;
        out.push_back(m);
        int i = 5;
        while (a[i] == 38 + i)
            --i;
        ++a[i];
        for (int j = i + 1; j < 6; ++j)
            a[j] = a[j - 1] + 1;
    }
    return out;
}

class ResultWindow : public RuziTest {
protected:
    // The tests assert on the globals Data_Change and Sel_Kumi_Cnt, so both start cleared. The
    // panel is the prediction list that セット writes into.
    void SetUp() override
    {
        RuziTest::SetUp();
        Data_Change = false;
        Sel_Kumi_Cnt = 0;
        panel_ = std::make_unique<ResultPanel>();
    }
    void TearDown() override
    {
        // The panel is destroyed before the base TearDown runs.
        panel_.reset();
        RuziTest::TearDown();
    }
    std::unique_ptr<frmNo_Disp> open(const std::vector<NumberMask>& survivors)
    {
        // The count label text comes from Survivor_Count_Text of the survivor count, which the
        // window receives along with the survivors.
        return std::make_unique<frmNo_Disp>(survivors, Survivor_Count_Text(static_cast<std::int64_t>(survivors.size())),
                                            panel_.get());
    }
    QStringList shown() const
    {
        QStringList out;
        // ui() is reached through a non-const this.
        for (const ShownMessage& m : const_cast<ResultWindow*>(this)->ui().messages)
            out << m.title + QLatin1Char('|') + m.text;
        return out;
    }
    static QStringList listed(const frmNo_Disp& w)
    {
        QStringList out;
        for (int i = 0; i < w.model()->rowCount(); ++i)
            out << w.model()->data(w.model()->index(i)).toString();
        return out;
    }
    static std::vector<bool> checks(const frmNo_Disp& w) { return w.checkedSurvivors(); }

    std::unique_ptr<ResultPanel> panel_;
};

TEST_F(ResultWindow, OneSurvivorIsListedUncheckedWithTheRunsCount)
{
    auto w = open({Mask({1, 5, 12, 23, 34, 43})});
    EXPECT_EQ(w->windowTitle(), QStringLiteral("予想数字"));
    EXPECT_EQ(listed(*w), QStringList({"01-05-12-23-34-43"}));
    EXPECT_EQ(w->lblCNT_O->text(), QStringLiteral("予想組み合わせ数：1組"));
    EXPECT_TRUE(w->lblCNT_S->text().isEmpty());
    // Survivors start unchecked but checkable.
    EXPECT_EQ(w->model()->data(w->model()->index(0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(w->model()->flags(w->model()->index(0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(w->lstNo->isHidden());
}

TEST_F(ResultWindow, SurvivorsHandedOverOutOfOrderAreListedInTextOrder)
{
    // The list sorts by key text, whatever order the survivors arrive in.
    auto w = open({Mask({10, 20, 30, 40, 41, 42}), Mask({1, 2, 3, 4, 5, 43}), Mask({1, 2, 3, 4, 5, 6})});
    EXPECT_EQ(listed(*w), QStringList({"01-02-03-04-05-06", "01-02-03-04-05-43", "10-20-30-40-41-42"}));
}

TEST_F(ResultWindow, SelectAllAndResetAllSetTheSelectionCount)
{
    auto w = open(FirstCombinations(1234));
    w->setChecked(3, true);  // by hand: the count label stays as it is
    EXPECT_TRUE(w->lblCNT_S->text().isEmpty());
    w->cmdAll_Sel->click();
    EXPECT_EQ(checks(*w), std::vector<bool>(1234, true));
    EXPECT_EQ(w->lblCNT_S->text(), QStringLiteral("選択組み合わせ数：1,234組"));
    EXPECT_EQ(Sel_Kumi_Cnt, 1234);
    // Unchecking by hand after 全件選択 leaves both the label and Sel_Kumi_Cnt at 1234. Only the two
    // buttons set them.
    w->setChecked(0, false);
    w->setChecked(1, false);
    w->setChecked(2, false);
    EXPECT_EQ(w->lblCNT_S->text(), QStringLiteral("選択組み合わせ数：1,234組"));
    EXPECT_EQ(Sel_Kumi_Cnt, 1234);
    w->cmdAll_Reset->click();
    EXPECT_EQ(checks(*w), std::vector<bool>(1234, false));
    EXPECT_EQ(w->lblCNT_S->text(), QStringLiteral("選択組み合わせ数：0組"));
    EXPECT_EQ(Sel_Kumi_Cnt, 0);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(ResultWindow, SetAddsTheCheckedCombinationsInTheirPlacesAndUnchecksThem)
{
    panel_->addPrediction("01-02-03-04-05-06");
    panel_->addPrediction("10-20-30-40-41-42");
    // showCount sets the main count label to 2組 here, and セット leaves it there.
    panel_->showCount();
    auto w = open({Mask({1, 2, 3, 4, 5, 43}), Mask({2, 3, 4, 5, 6, 7}), Mask({11, 12, 13, 14, 15, 16})});
    w->setChecked(0, true);
    w->setChecked(2, true);
    w->cmdSet->click();
    EXPECT_TRUE(ui().messages.empty());
    // Checked survivors are inserted among the existing items in text order, not appended.
    // Unchecked ones are left out.
    EXPECT_EQ(panel_->items(), QStringList({"01-02-03-04-05-06", "01-02-03-04-05-43", "10-20-30-40-41-42",
                                            "11-12-13-14-15-16"}));
    for (int i = 0; i < panel_->lstResult->count(); ++i)
        EXPECT_EQ(panel_->lstResult->item(i)->checkState(), Qt::Unchecked);
    EXPECT_EQ(checks(*w), std::vector<bool>({false, false, false}));
    EXPECT_TRUE(Data_Change);
    // The count label of the main window follows only when the condition window closes.
    EXPECT_EQ(panel_->lblResult_CNT->text(), QStringLiteral("2組"));
}

TEST_F(ResultWindow, ADuplicateAnsweredOkIsSkippedAndCountsAsHandled)
{
    panel_->addPrediction("01-02-03-04-05-06");
    auto w = open({Mask({1, 2, 3, 4, 5, 6}), Mask({1, 2, 3, 4, 5, 7})});
    w->setChecked(0, true);
    ui().answers.push_back(vbOK);
    // OK at the duplicate skips it. Its check is still cleared and Data_Change is set, though
    // nothing new was added.
    w->cmdSet->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("01-02-03-04-05-06は既にセットされています！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("セット数字ダブりエラー"));
    EXPECT_EQ(ui().messages[0].style, vbOKCancel + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(panel_->items(), QStringList({"01-02-03-04-05-06"}));
    EXPECT_EQ(checks(*w), std::vector<bool>({false, false}));
    EXPECT_TRUE(Data_Change);
}

TEST_F(ResultWindow, CancelAtADuplicateStopsThereAndKeepsWhatWasAdded)
{
    panel_->addPrediction("02-03-04-05-06-07");  // B
    auto w = open({Mask({1, 2, 3, 4, 5, 6}), Mask({2, 3, 4, 5, 6, 7}), Mask({3, 4, 5, 6, 7, 8})});
    for (int i = 0; i < 3; ++i)
        w->setChecked(i, true);
    // Cancel at B stops the run. A, added before the question, stays in the list, B and C keep
    // their checks, and Data_Change stays false.
    ui().answers.push_back(vbCancel);
    w->cmdSet->click();
    EXPECT_EQ(shown(), QStringList({"セット数字ダブりエラー|02-03-04-05-06-07は既にセットされています！"}));
    EXPECT_EQ(panel_->items(), QStringList({"01-02-03-04-05-06", "02-03-04-05-06-07"}));
    EXPECT_EQ(checks(*w), std::vector<bool>({false, true, true}));
    EXPECT_FALSE(Data_Change);
}

TEST_F(ResultWindow, SetAmongListedItemsKeepsTextOrderAndTheListsOwnCheckMarks)
{
    for (const char* key : {"01-02-03-04-05-08", "01-02-03-04-05-11", "02-03-04-05-06-07"})
        panel_->addPrediction(key);
    panel_->lstResult->item(1)->setCheckState(Qt::Checked);  // marked for 削除 by the user
    auto w = open({Mask({1, 2, 3, 4, 5, 6}), Mask({1, 2, 3, 4, 5, 7}), Mask({1, 2, 3, 4, 5, 9}),
                   Mask({1, 2, 3, 4, 5, 10}), Mask({1, 2, 3, 4, 5, 12}), Mask({3, 4, 5, 6, 7, 8})});
    w->cmdAll_Sel->click();
    w->cmdSet->click();
    EXPECT_TRUE(ui().messages.empty());
    const QStringList expected{"01-02-03-04-05-06", "01-02-03-04-05-07", "01-02-03-04-05-08", "01-02-03-04-05-09",
                               "01-02-03-04-05-10", "01-02-03-04-05-11", "01-02-03-04-05-12", "02-03-04-05-06-07",
                               "03-04-05-06-07-08"};
    EXPECT_EQ(panel_->items(), expected);
    // Added items are unchecked check-box items like those of the main window's セット;
    // the item the user marked keeps its mark.
    QListWidget* list = panel_->lstResult;
    for (int i = 0; i < list->count(); ++i) {
        SCOPED_TRACE(list->item(i)->text().toStdString());
        EXPECT_EQ(list->item(i)->flags(), Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Index 5 is 01-02-03-04-05-11, the item the user marked, which keeps its mark after the
        // insertions around it.
        EXPECT_EQ(list->item(i)->data(Qt::CheckStateRole).toInt(), i == 5 ? Qt::Checked : Qt::Unchecked);
    }
    EXPECT_EQ(checks(*w), std::vector<bool>(6, false));
    // The list still places a later addition by itself.
    panel_->addPrediction("01-02-03-04-05-13");
    EXPECT_EQ(list->item(7)->text(), QStringLiteral("01-02-03-04-05-13"));
    EXPECT_TRUE(Data_Change);
}

TEST_F(ResultWindow, EachQuestionSeesTheAdditionsAndUncheckedItemsBeforeIt)
{
    panel_->addPrediction("01-02-03-04-05-07");
    panel_->addPrediction("01-02-03-04-05-09");
    auto w = open({Mask({1, 2, 3, 4, 5, 6}), Mask({1, 2, 3, 4, 5, 7}), Mask({1, 2, 3, 4, 5, 8}),
                   Mask({1, 2, 3, 4, 5, 9}), Mask({1, 2, 3, 4, 5, 10})});
    w->cmdAll_Sel->click();
    std::vector<QStringList> listedAtQuestion;
    std::vector<std::vector<bool>> checksAtQuestion;
    // Records the list and the window's checks at the moment each question is shown.
    ui().onMessage = [&](const ShownMessage&) {
        listedAtQuestion.push_back(panel_->items());
        checksAtQuestion.push_back(checks(*w));
    };
    ui().answers = {vbOK, vbCancel};
    w->cmdSet->click();
    EXPECT_EQ(shown(), QStringList({"セット数字ダブりエラー|01-02-03-04-05-07は既にセットされています！",
                                    "セット数字ダブりエラー|01-02-03-04-05-09は既にセットされています！"}));
    ASSERT_EQ(listedAtQuestion.size(), 2u);
    EXPECT_EQ(listedAtQuestion[0], QStringList({"01-02-03-04-05-06", "01-02-03-04-05-07", "01-02-03-04-05-09"}));
    // At the question for 07, 06 is already added and unchecked, and 07 is still checked.
    EXPECT_EQ(checksAtQuestion[0], std::vector<bool>({false, true, true, true, true}));
    EXPECT_EQ(listedAtQuestion[1],
              QStringList({"01-02-03-04-05-06", "01-02-03-04-05-07", "01-02-03-04-05-08", "01-02-03-04-05-09"}));
    // At the question for 09, 07 has been skipped and unchecked, and 08 has been added.
    EXPECT_EQ(checksAtQuestion[1], std::vector<bool>({false, false, false, true, true}));
    // Cancel: 10 is not added, 9 and 10 stay checked.
    EXPECT_EQ(panel_->items(), listedAtQuestion[1]);
    EXPECT_EQ(checks(*w), std::vector<bool>({false, false, false, true, true}));
    EXPECT_FALSE(Data_Change);
}

TEST_F(ResultWindow, SetWithNothingCheckedSaysSo)
{
    auto w = open({Mask({1, 2, 3, 4, 5, 6})});
    w->cmdSet->click();
    EXPECT_EQ(shown(), QStringList({"入力データエラー|セットすべき組み合わせがチェックされていません！"}));
    EXPECT_EQ(ui().messages[0].style, vbExclamation);
    EXPECT_TRUE(panel_->items().isEmpty());
    EXPECT_FALSE(Data_Change);
}

TEST_F(ResultWindow, ASecondOpeningAsksOncePerCombinationAlreadySet)
{
    const std::vector<NumberMask> survivors{Mask({1, 2, 3, 4, 5, 6}), Mask({1, 2, 3, 4, 5, 7})};
    {
        auto w = open(survivors);
        w->cmdAll_Sel->click();
        w->cmdSet->click();
        w->cmdEnd->click();
    }
    EXPECT_EQ(panel_->items().size(), 2);
    auto again = open(survivors);
    EXPECT_EQ(checks(*again), std::vector<bool>({false, false}));  // the marks of the first opening are gone
    again->cmdAll_Sel->click();
    ui().answers = {vbOK, vbOK};
    again->cmdSet->click();
    // Both survivors are already set, so there is one question each and the list does not grow.
    EXPECT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(panel_->items().size(), 2);
}

TEST_F(ResultWindow, AboveTheLimitTheSurvivorsAreShownOnly)
{
    const QString refusal = QStringLiteral("入力エラー|予想組み合わせ数が32767を超えているので、選択できません！");
    {
        auto w = open(FirstCombinations(32767));
        w->cmdAll_Sel->click();
        EXPECT_EQ(w->lblCNT_S->text(), QStringLiteral("選択組み合わせ数：32,767組"));
        w->cmdAll_Reset->click();
        // Index 32766 is the last survivor and is still within the limit.
        w->setChecked(32766, true);
        w->cmdSet->click();
        EXPECT_TRUE(ui().messages.empty());
        EXPECT_EQ(panel_->items().size(), 1);
    }
    Data_Change = false;
    auto w = open(FirstCombinations(32768));
    EXPECT_EQ(w->model()->rowCount(), 32768);
    EXPECT_EQ(w->lblCNT_O->text(), QStringLiteral("予想組み合わせ数：32,768組"));
    // Above the limit, rows are not checkable, and setData refuses a check.
    EXPECT_FALSE(w->model()->flags(w->model()->index(5)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(w->model()->setData(w->model()->index(5), Qt::Checked, Qt::CheckStateRole));
    w->cmdAll_Sel->click();
    w->cmdAll_Reset->click();
    w->cmdSet->click();
    // 全件選択, 全件選択解除 and セット each show the refusal. The label stays empty, and the panel keeps the
    // one item from the first window.
    EXPECT_EQ(shown(), QStringList({refusal, refusal, refusal}));
    EXPECT_EQ(ui().messages[0].style, vbExclamation);
    EXPECT_TRUE(w->lblCNT_S->text().isEmpty());
    EXPECT_EQ(panel_->items().size(), 1);
    EXPECT_FALSE(Data_Change);
}

TEST_F(ResultWindow, TheExportButtonHandsTheWindowToItsHook)
{
    auto w = open({Mask({1, 2, 3, 4, 5, 6}), Mask({1, 2, 3, 4, 5, 7})});
    w->setChecked(1, true);
    std::vector<bool> seen;
    std::size_t survivors = 0;
    // cmdExport calls this hook with the window, through which the hook sees the current checks
    // and the survivors.
    w->exportConditions = [&](const frmNo_Disp& win) {
        seen = win.checkedSurvivors();
        survivors = win.survivors().size();
    };
    w->cmdExport->click();
    EXPECT_EQ(seen, std::vector<bool>({false, true}));
    EXPECT_EQ(survivors, 2u);
}

}  // namespace
}  // namespace ruzi::test
