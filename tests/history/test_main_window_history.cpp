// The main window's draw list and period frame at start-up and on a period change.
#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "history/period_frame.h"
#include "history_test.h"
#include "platform/flex_grid.h"
#include "platform/ini_file.h"
#include "shell/frm_main.h"
#include "support/mouse_click.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QWheelEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

namespace ruzi::test {
namespace {

class MainWindowHistoryTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        Click_Skip = false;
        load(SmallHistory());
    }
};

TEST_F(MainWindowHistoryTest, LoadShowsTheHistoryNewestFirstAndPeriodsRebuildIt)
{
    INI_Write(Ini_File, QStringLiteral("Disp_Area"), QStringLiteral("APattern"));
    frmMain w;
    ASSERT_TRUE(w.Form_Load());
    w.show();
    FlexGrid& g = *w.drawList->msgData;
    EXPECT_EQ(g.rows(), 6);
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("105回"));
    EXPECT_EQ(g.textMatrix(5, 0), QStringLiteral("101回"));
    EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("5回分"));
    EXPECT_TRUE(w.sstData->isVisible());
    // The stored pattern column is restored without a repaint of its own.
    EXPECT_EQ(Disp_Area, QStringLiteral("APattern"));
    EXPECT_TRUE(w.drawList->optDisp_Area[1]->isChecked());
    EXPECT_EQ(g.colWidth(48), 1163);
    EXPECT_EQ(g.colWidth(47), 0);
    EXPECT_EQ(Bunseki_Target, QStringLiteral("AVR"));

    w.fraTime->optTime[2]->setChecked(true);
    EXPECT_EQ(g.rows(), 5);
    EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("4回分"));
    w.fraTime->cmbWeek->setCurrentIndex(5);
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("104回"));
    EXPECT_EQ(g.textMatrix(1, 1), QStringLiteral("20/01/29"));
    // January, week 3: no draw.
    w.fraTime->cmbWeek->setCurrentIndex(3);
    EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("0回分"));
    EXPECT_TRUE(w.isVisible());
    w.fraTime->optTime[1]->setChecked(true);
    EXPECT_EQ(g.rows(), 6);
    EXPECT_TRUE(ui().messages.empty());

    w.drawList->optDisp_Area[0]->setChecked(true);
    w.close();
    EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("Disp_Area"), QString()), QStringLiteral("Pattern"));
}

TEST_F(MainWindowHistoryTest, TheWheelNeverChangesThePeriodLists)
{
    frmMain w;
    ASSERT_TRUE(w.Form_Load());
    w.show();
    // One notch towards the middle of the list, so an unhooked list always moves.
    auto turn = [](QComboBox* combo) {
        const QPointF pos(combo->width() / 2.0, combo->height() / 2.0);
        const int delta = combo->currentIndex() > 0 ? 120 : -120;
        QWheelEvent ev(pos, combo->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &ev);
    };
    for (QComboBox* combo : {w.fraTime->cmbTime, w.fraTime->cmbMM, w.fraTime->cmbWeek, w.fraTime->cmbAVR}) {
        combo->setEnabled(true);
        combo->show();
        const int before = combo->currentIndex();
        turn(combo);
        EXPECT_EQ(combo->currentIndex(), before) << combo->objectName().toStdString();
    }
    // Once the window lets go, the wheel works again.
    w.Mouse_Wheel_Reset();
    QComboBox* time = w.fraTime->cmbTime;
    const int before = time->currentIndex();
    turn(time);
    EXPECT_NE(time->currentIndex(), before);
}

// 指定月週 and 平均値 count draws that do not follow one another: the buttons that walk to
// the next draw (抽出 and the 次回 and cross buttons of the pattern tabs) cannot be pressed
// and the four interval analyses are gone, until 全回数 or 直近 is chosen again.
TEST_F(MainWindowHistoryTest, TheMonthWeekAndAveragePeriodsTakeAwayTheNextDrawButtonsAndTheIntervalAnalyses)
{
    frmMain w;
    ASSERT_TRUE(w.Form_Load());
    w.show();
    const auto button = [&w](const char* name) {
        auto* b = w.findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    };
    // 抽出; 次回 and ｴﾘｱ of 奇偶; 次回 and 奇偶 of ｴﾘｱ; 次回 of ｾｯﾄ球.
    const std::vector<QPushButton*> walking = {button("cmdSel"), button("cmdPattern_Analyse"),
                                               button("cmdAPattern"), button("cmdAPattern_Analyse"),
                                               button("cmdPattern"), button("cmdSetBall_Analyse")};
    // 平均間隔, 直近間隔, 最長間隔, ２週連続.
    std::vector<QRadioButton*> intervals;
    for (int i = 2; i <= 5; ++i)
        intervals.push_back(w.findChild<QRadioButton*>(QStringLiteral("optAnalyse_%1").arg(i)));
    QRadioButton* kurai = w.findChild<QRadioButton*>(QStringLiteral("optAnalyse_6"));
    QPushButton* avrPattern = button("cmdAVR_Pattern");
    for (QWidget* c : std::initializer_list<QWidget*>{walking[0], walking[1], walking[2], walking[3], walking[4],
                                                      walking[5], intervals[0], intervals[1], intervals[2],
                                                      intervals[3], kurai, avrPattern})
        ASSERT_NE(c, nullptr);
    EXPECT_EQ(intervals[0]->text(), QStringLiteral("平均間隔"));
    EXPECT_EQ(intervals[3]->text(), QStringLiteral("２週連続"));

    for (int kind : {2, 1, 3, 0}) {
        QRadioButton* option = w.fraTime->optTime[static_cast<size_t>(kind)];
        SCOPED_TRACE(option->text().toStdString());
        ClickAt(option);
        ASSERT_TRUE(option->isChecked());
        const bool wholeHistory = kind <= 1;
        for (QPushButton* b : walking)
            EXPECT_EQ(b->isEnabled(), wholeHistory) << b->objectName().toStdString();
        for (QRadioButton* o : intervals)
            EXPECT_EQ(o->isHidden(), !wholeHistory) << o->text().toStdString();
        // The others stay.
        EXPECT_FALSE(kurai->isHidden());
        EXPECT_TRUE(avrPattern->isEnabled());
    }
    EXPECT_TRUE(ui().messages.empty());
}

}  // namespace
}  // namespace ruzi::test
