// The main window's draw list and period frame at start-up and on a period change.
#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "history/period_frame.h"
#include "history_test.h"
#include "platform/flex_grid.h"
#include "platform/ini_file.h"
#include "shell/frm_main.h"

#include <QComboBox>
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

}  // namespace
}  // namespace ruzi::test
