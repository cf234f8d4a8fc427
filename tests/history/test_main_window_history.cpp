// The main window's draw list and period frame at start-up and on a period change.
#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "history/period_frame.h"
#include "history_test.h"
#include "platform/flex_grid.h"
#include "platform/ini_file.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QComboBox>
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

}  // namespace
}  // namespace ruzi::test
