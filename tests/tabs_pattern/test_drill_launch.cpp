// The drill-down buttons' handler: its checks, the value from the remembered row, the
// range dialog and the result window it opens.
#include "core/globals.h"
#include "drill_test.h"
#include "platform/flex_grid.h"
#include "tabs_pattern/drill_rows.h"
#include "tabs_pattern/frm_avr_sel.h"
#include "tabs_pattern/frm_drill_result.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

namespace ruzi::test {
namespace {

// Each test gets a fresh grid and host, and the host's callbacks only append to calls, so a test
// can see which callbacks the handler ran and in what order.
class DrillLaunchTest : public DrillTest {
protected:
    void SetUp() override
    {
        DrillTest::SetUp();
        grid = std::make_unique<FlexGrid>();
        grid->setRows(4);
        grid->setCols(3);
        // Row 0 stays the header, so rows 1 to 3 hold the values a remembered row can point at:
        // Pattern_Row 2 reads kOdd6 and row 3 reads 000011.
        grid->setTextMatrix(1, 0, kEven6);
        grid->setTextMatrix(2, 0, kOdd6);
        grid->setTextMatrix(3, 0, QStringLiteral("000011"));
        grid->show();
        host.grid = grid.get();
        host.dataRedisp = [this] {
            calls << QStringLiteral("redisp");
            return true;
        };
        host.wheelRehook = [this] { calls << QStringLiteral("rehook"); };
        // The range test accepts its dialog with AVR_S and AVR_E at 3, yet its result caption
        // reads 7～7, which is the average returned here.
        host.chosenAvr = [] { return std::optional<QString>(QStringLiteral("7")); };
        // The remembered rows and Bunseki_Syu are globals, so each test starts with them reset; -1
        // means no row is chosen.
        Pattern_Row = -1;
        APattern_Row = -1;
        Bunseki_Syu.clear();
    }
    void TearDown() override
    {
        // Reset again so that a row chosen in this suite does not carry over into a later suite.
        Pattern_Row = -1;
        APattern_Row = -1;
        DrillTest::TearDown();
    }
    // Answers the next modal window by `act` once it shows, recording its caption.
    void onModal(std::function<void(QWidget*)> act)
    {
        // Each watcher stays in answers_ until the fixture is destroyed, and the caption is
        // recorded before act has a chance to close the window.
        answers_.push_back(std::make_unique<WhenModalShows>([this, act](QWidget* w) {
            captions << w->windowTitle();
            act(w);
        }));
    }
    std::unique_ptr<FlexGrid> grid;
    DrillHost host;
    QStringList calls, captions;

private:
    std::vector<std::unique_ptr<WhenModalShows>> answers_;
};

TEST_F(DrillLaunchTest, WithoutAChosenRowTheTabSaysSoAndNothingRuns)
{
    // Both kinds run with no remembered row, and each shows its own message, in the order of the
    // calls.
    runDrillDown(DrillKind::Pattern, host);
    runDrillDown(DrillKind::APattern_AVR, host);
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("対象奇数偶数パターンを設定してください！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("奇数偶数パターン未指定"));
    EXPECT_EQ(ui().messages[1].text, QStringLiteral("対象エリアパターンを設定してください！"));
    EXPECT_EQ(ui().messages[1].title, QStringLiteral("エリアパターン未指定"));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(Bunseki_Syu.isEmpty());
}

TEST_F(DrillLaunchTest, HiddenGridClearsTheTargetOnly)
{
    Bunseki_Target = QStringLiteral("Pattern");
    Pattern_Row = 2;
    // A row is chosen, but with the grid hidden the handler only clears Bunseki_Target.
    grid->hide();
    runDrillDown(DrillKind::Pattern, host);
    EXPECT_TRUE(Bunseki_Target.isEmpty());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DrillLaunchTest, TheValueComesFromTheRememberedRowNotTheCurrentCell)
{
    Pattern_Row = 2;
    grid->setRow(1);  // the keyboard moved the current cell
    onModal([](QWidget* w) { w->close(); });
    runDrillDown(DrillKind::Pattern, host);
    // Row 2 holds kOdd6 while the current row 1 holds kEven6, so this caption shows that the
    // remembered row was read.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("【次回奇数偶数パターン出現回数】  ") + kOdd6}));
    EXPECT_EQ(Bunseki_Syu, QStringLiteral("Pattern"));
    // Once the result window closes, the handler redisplays once and records the kind name in
    // Bunseki_Syu.
    EXPECT_EQ(calls, (QStringList{"redisp"}));
}

TEST_F(DrillLaunchTest, NoDataAfterTheNewestDrawIsReported)
{
    APattern_Row = 3;
    // 333334 occurs only in the newest draw, so no draw follows it and the handler shows a message
    // instead of a window.
    grid->setTextMatrix(3, 0, QStringLiteral("333334"));
    runDrillDown(DrillKind::APattern, host);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("対象の分析データは存在しません!"));
}

TEST_F(DrillLaunchTest, RangeKindsAskTheRangeAndRehookTheWheel)
{
    AVR_S = AVR_E = 3;
    // Cancelling the range dialog still rehooks the wheel, but it opens no result window and
    // leaves Bunseki_Syu empty.
    onModal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdCan"))->click(); });
    runDrillDown(DrillKind::AVR_No, host);
    EXPECT_EQ(captions, (QStringList{"平均値範囲指定"}));
    EXPECT_EQ(calls, (QStringList{"rehook"}));
    EXPECT_TRUE(Bunseki_Syu.isEmpty());

    captions.clear();
    calls.clear();
    onModal([this](QWidget* w) {
        w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();  // preset 7 to 7
        // This watcher is queued from inside the first answer, so it exists only after the range
        // dialog is accepted and catches the result window that follows.
        onModal([](QWidget* r) { r->close(); });
    });
    runDrillDown(DrillKind::AVR_No, host);
    EXPECT_EQ(captions, (QStringList{"平均値範囲指定", "【指定平均値時数字別出現回数】  7～7"}));
    // The wheel is rehooked before the data is redisplayed.
    EXPECT_EQ(calls, (QStringList{"rehook", "redisp"}));
    EXPECT_EQ(Bunseki_Syu, QStringLiteral("AVR_No"));
}

}  // namespace
}  // namespace ruzi::test
