// 抽出 in the running main window: a statistics row picked, the draw list reduced to the
// matching draws and the draw after each, the analysis window asked for, 全表示 back.
#include "shell_test.h"

#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "history/period_frame.h"
#include "platform/flex_grid.h"
#include "support/grid_click.h"
#include "tabs_number/aisyo_tab.h"
#include "tabs_pattern/avr_tab.h"
#include "tabs_pattern/pattern_tab.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace ruzi::test {
namespace {

// Walks the window's panels in order and returns the first whose dynamic type is T or derives from
// it, or nullptr when none does; callers assert non-null before use.
template <class T>
T* Panel(frmMain& w)
{
    for (MainPanel* p : w.panels())
        if (auto* t = dynamic_cast<T*>(p))
            return t;
    return nullptr;
}

// Row 0 is the header, so the search starts at row 1 and compares column 0 exactly; -1 means no
// match, which is why the tests assert a row above 0.
int RowOf(const FlexGrid& g, const QString& text)
{
    for (int r = 1; r < g.rows(); ++r)
        if (g.textMatrix(r, 0) == text)
            return r;
    return -1;
}

// Collects column 0 of every data row in grid order, header skipped; after extracting pattern
// ■■■■■■ it gives {"102回", "101回"}, the newest draw first.
QStringList DrawNumbers(const FlexGrid& g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.textMatrix(r, 0);
    return out;
}

class MainWindowExtraction : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        load(SmallHistory());
    }
    // Swaps showAvrBunseki for a recorder, so the analysis window never opens; each call counts
    // itself and records, at that moment, whether the draw list is shown, whether the window is
    // enabled, and the AVR values sorted ascending.
    frmMain& start()
    {
        frmMain& w = open();
        EXPECT_TRUE(loadedOk_);
        w.showAvrBunseki = [this, &w] {
            ++analysisShown;
            listShownForAnalysis = !w.drawList->msgData->isHidden();
            windowEnabledForAnalysis = w.isEnabled();
            averages.clear();
            for (const QVariantList& r : rows(QStringLiteral("SELECT AVR FROM AVR_Bunseki ORDER BY AVR")))
                averages << r[0].toInt();
        };
        return w;
    }
    // A matching draw is painted white on blue in the number columns 0 and 1 and in columns 45 to
    // 48.
    void expectMarked(FlexGrid& g, int row)
    {
        for (int c : {0, 1, 45, 46, 47, 48}) {
            EXPECT_EQ(g.cellForeColorAt(row, c), 0xFFFFFFu) << "row " << row << " col " << c;
            EXPECT_EQ(g.cellBackColorAt(row, c), 0x0000FFu) << "row " << row << " col " << c;
        }
    }
    // Checks one cell per colour the unmarked layout uses, enough to see that a mark was removed
    // or never set.
    void expectPlain(FlexGrid& g, int row)
    {
        EXPECT_EQ(g.cellForeColorAt(row, 1), 0x80000007u) << "row " << row;
        EXPECT_EQ(g.cellBackColorAt(row, 0), 0xE0E0E0u) << "row " << row;
        EXPECT_EQ(g.cellBackColorAt(row, 46), 0x000000u) << "row " << row;
    }

    // The fixture is built afresh for each test, so these counters start at zero every time.
    int analysisShown = 0;
    bool listShownForAnalysis = false;
    bool windowEnabledForAnalysis = false;
    QList<int> averages;
};

TEST_F(MainWindowExtraction, APatternRowKeepsItsDrawsAndTheirFollowersUntilShowAll)
{
    frmMain& w = start();
    FlexGrid& list = *w.drawList->msgData;
    PatternTab* tab = Panel<PatternTab>(w);
    ASSERT_NE(tab, nullptr);
    w.patternTabs->setCurrentWidget(tab);
    QApplication::processEvents();
    // All odd: only 101, the oldest draw.
    const int row = RowOf(*tab->msgPattern, QStringLiteral("■■■■■■"));
    ASSERT_GT(row, 0);
    ClickCell(*tab->msgPattern, row, 0);
    EXPECT_EQ(Bunseki_Target, QStringLiteral("Pattern"));
    // Another tab in front: the grid is not visible, but neither is it hidden.
    w.patternTabs->setCurrentIndex(0);
    QApplication::processEvents();
    ASSERT_FALSE(tab->msgPattern->isVisible());

    w.drawList->cmdSel->click();
    EXPECT_EQ(analysisShown, 1);
    EXPECT_TRUE(listShownForAnalysis);
    EXPECT_TRUE(windowEnabledForAnalysis);
    // The list keeps newest-first order, so the follower 102 sits in row 1 above its match 101 in
    // row 2.
    EXPECT_EQ(DrawNumbers(list), (QStringList{QStringLiteral("102回"), QStringLiteral("101回")}));
    EXPECT_EQ(Data_Row_Cnt, 2);
    expectPlain(list, 1);   // 102 follows the match
    expectMarked(list, 2);  // 101 matches
    // The count label still shows the whole history, not the two rows left after extraction.
    EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("5回分"));
    // 101: 1 + 5 + 11 + 15 + 21 + 33 = 86, average 14.
    EXPECT_EQ(averages, (QList<int>{14}));
    EXPECT_FALSE(list.isHidden());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(ui().messages.empty());

    // 全表示 brings back all five draws and clears every mark.
    w.drawList->cmdDisp->click();
    EXPECT_EQ(DrawNumbers(list).size(), 5);
    EXPECT_EQ(Data_Row_Cnt, 5);
    for (int r = 1; r <= 5; ++r)
        expectPlain(list, r);
}

TEST_F(MainWindowExtraction, RightAfterStartTheTopAverageIsExtracted)
{
    frmMain& w = start();
    AvrTab* avr = Panel<AvrTab>(w);
    ASSERT_NE(avr, nullptr);
    ASSERT_EQ(Bunseki_Target, QStringLiteral("AVR"));
    // AVR_Row is the row already chosen at start, so extraction needs no click here.
    const QString top = avr->msgAVR->textMatrix(AVR_Row, 0);
    w.drawList->cmdSel->click();
    FlexGrid& list = *w.drawList->msgData;
    ASSERT_GE(list.rows(), 2);
    int marked = 0;
    // Marked rows are recognised by the white text in column 1; column 45 holds each draw's
    // average, so every marked row must equal the chosen average and every unmarked row must
    // differ from it.
    for (int r = 1; r < list.rows(); ++r)
        if (list.cellForeColorAt(r, 1) == 0xFFFFFFu) {
            ++marked;
            EXPECT_EQ(list.textMatrix(r, 45), top);
        } else {
            EXPECT_NE(list.textMatrix(r, 45), top);
        }
    EXPECT_GE(marked, 1);
    EXPECT_EQ(analysisShown, 1);
}

TEST_F(MainWindowExtraction, NoUsableRowChangesNothingButTheTarget)
{
    frmMain& w = start();
    FlexGrid& list = *w.drawList->msgData;
    PatternTab* tab = Panel<PatternTab>(w);
    w.patternTabs->setCurrentWidget(tab);
    QApplication::processEvents();
    ClickCell(*tab->msgPattern, 1, 0);
    ASSERT_EQ(Bunseki_Target, QStringLiteral("Pattern"));

    // A grid hidden by its owner.
    tab->msgPattern->hide();
    // With the grid hidden, 抽出 only clears the target and leaves all 5 draws in the list.
    w.drawList->cmdSel->click();
    EXPECT_EQ(Bunseki_Target, QString());
    EXPECT_EQ(Data_Row_Cnt, 5);
    tab->msgPattern->show();

    // A header click forgets the row: nothing, twice.
    ClickCell(*tab->msgPattern, 1, 0);
    ClickCell(*tab->msgPattern, 0, 1);
    ASSERT_EQ(Pattern_Row, -1);
    // The target is put back by hand, so the forgotten row alone is what stops the extraction; the
    // second click, with the target already empty, must change nothing as well.
    Bunseki_Target = QStringLiteral("Pattern");
    w.drawList->cmdSel->click();
    EXPECT_EQ(Bunseki_Target, QString());
    w.drawList->cmdSel->click();
    EXPECT_EQ(Data_Row_Cnt, 5);

    // A count of 0回.
    ClickCell(*tab->msgPattern, 1, 0);
    // A count of 0回 means no draw to extract: the list keeps its header plus 5 rows, no analysis
    // is asked for and no message is shown.
    tab->msgPattern->setTextMatrix(1, 1, QStringLiteral("0回"));
    w.drawList->cmdSel->click();
    EXPECT_EQ(Bunseki_Target, QString());
    EXPECT_EQ(list.rows(), 6);
    EXPECT_EQ(analysisShown, 0);
    EXPECT_TRUE(ui().messages.empty());

    // Offered for the whole-history periods only.
    w.fraTime->optTime[2]->setChecked(true);
    EXPECT_FALSE(w.drawList->cmdSel->isEnabled());
    w.fraTime->optTime[1]->setChecked(true);
    EXPECT_TRUE(w.drawList->cmdSel->isEnabled());
}

TEST_F(MainWindowExtraction, CompatibilityNeedsABaseAndPaintsBaseAndPartner)
{
    frmMain& w = start();
    FlexGrid& list = *w.drawList->msgData;
    AisyoTab* tab = Panel<AisyoTab>(w);
    ASSERT_NE(tab, nullptr);
    w.sstAisyo->setCurrentWidget(tab);
    QApplication::processEvents();
    // The preset base 22 is drawn only in 104 (3, 4, 12, 22, 31, 41): partner 12.
    const int row = RowOf(*tab->msgAisyo, QStringLiteral("12"));
    ASSERT_GT(row, 0);
    ClickCell(*tab->msgAisyo, row, 0);
    ASSERT_EQ(Bunseki_Target, QStringLiteral("Aisyo"));

    // The base cleared: a message, the list untouched.
    tab->cmbAisyo[1]->setCurrentIndex(0);
    w.drawList->cmdSel->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("相性元の数字が選択されていません!"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("数字別相性表示エラー"));
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_EQ(list.rows(), 6);
    EXPECT_EQ(analysisShown, 0);

    // The base chosen again refills the grid: the partner is picked anew.
    tab->cmbAisyo[1]->setCurrentIndex(22);
    ClickCell(*tab->msgAisyo, RowOf(*tab->msgAisyo, QStringLiteral("12")), 0);
    w.drawList->cmdSel->click();
    EXPECT_EQ(Aisyo_Syu, 1);
    EXPECT_EQ(DrawNumbers(list), (QStringList{QStringLiteral("105回"), QStringLiteral("104回")}));
    expectMarked(list, 2);
    expectPlain(list, 1);
    // Number n sits in column n + 1, so 22 is column 23, 12 is column 13 and 31 is column 32.
    EXPECT_EQ(list.cellBackColorAt(2, 23), 0x0000FFu);  // 22
    EXPECT_EQ(list.cellBackColorAt(2, 13), 0x0000FFu);  // 12
    EXPECT_NE(list.cellBackColorAt(2, 32), 0x0000FFu);  // 31: neither base nor partner
    // 104 sums to 3 + 4 + 12 + 22 + 31 + 41 = 113, and 113 / 6 = 18.83 is cut to 18.
    EXPECT_EQ(averages, (QList<int>{18}));
}

}  // namespace
}  // namespace ruzi::test
