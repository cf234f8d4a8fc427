// The nine drill-down buttons and the set-ball 次回 on the tabs: a mouse release starts
// them (any button), the keyboard does not, and each opens its window on the tally of the
// history with a gap in its draw numbers.
#include "drill_test.h"
#include "pattern_tabs_test.h"
#include "support/grid_click.h"
#include "tabs_pattern/drill_rows.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace ruzi::test {
namespace {

// A press and release of `button` over `b`, on the tab page that holds it (a grid on a
// page not shown counts as hidden).
void release(QPushButton* b, Qt::MouseButton button = Qt::LeftButton)
{
    for (QWidget* w = b; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(w);
    const QPointF pos(b->width() / 2.0, b->height() / 2.0);
    const QPointF global = b->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(b, &press);
    QMouseEvent up(QEvent::MouseButtonRelease, pos, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &up);
}

void pressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

class DrillButtonsTest : public PatternTabsTest {
protected:
    void SetUp() override
    {
        PatternTabsTest::SetUp();
        load(DrillHistory());
        ASSERT_TRUE(rebuild());
        host->show();
        Bunseki_Syu.clear();
        AVR_S = AVR_E = 3;
    }
    // The window that opens next: its caption and the value and count columns of its
    // grid (or the bar counts of the set-ball window), then it is closed.
    void readNextWindow(std::function<void(QWidget*)> before = {})
    {
        answers_.push_back(std::make_unique<WhenModalShows>([this, before](QWidget* w) {
            if (before) {
                before(w);
                return;
            }
            QStringList seen{w->windowTitle()};
            if (auto* g = w->findChild<FlexGrid*>(QStringLiteral("msgAPattern")))
                for (int r = 1; r < g->rows(); ++r)
                    seen << g->textMatrix(r, 0) + QLatin1Char(' ') + g->textMatrix(r, 1);
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->objectName().startsWith(QLatin1String("lblGraph2")) && l->isVisible())
                    seen << l->objectName() + QLatin1Char('=') + l->text();
            windows.push_back(seen);
            w->close();
        }));
    }
    // The range dialog's 決定 as preset, then the result window.
    void acceptRangeThenRead()
    {
        readNextWindow([this](QWidget* dlg) {
            readNextWindow();
            dlg->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
    }
    std::vector<QStringList> windows;

private:
    std::vector<std::unique_ptr<WhenModalShows>> answers_;
};

TEST_F(DrillButtonsTest, EachButtonOpensItsTallyOnAMouseRelease)
{
    // msgPattern: ■■■■■■ (5 draws) above □□□□□□ (2); msgAPattern: 000011 (5) first.
    ClickCell(*pattern->msgPattern, 1, 0);
    ClickCell(*apattern->msgAPattern, 1, 0);
    ASSERT_EQ(Pattern_Row, 1);
    ASSERT_EQ(APattern_Row, 1);
    struct Press {
        QPushButton* button;
        const char* kind;
        QStringList expected;
    };
    const QString odd = QStringLiteral("【次回奇数偶数パターン出現回数】  ") + kOdd6;
    const std::vector<Press> presses{
        {pattern->cmdPattern_Analyse, "Pattern", {odd, kOdd6 + " 2回", kEven6 + " 1回"}},
        {pattern->cmdAPattern, "Pattern_APattern",
         {"【指定奇数偶数パターン時エリアパターン出現回数】  " + kOdd6, "000011 3回", "111122 1回", "333334 1回"}},
        {pattern->cmdPattern_AVR, "Pattern_AVR",
         {"【指定奇数偶数パターン時平均値出現回数】  " + kOdd6, "6 3回", "18 1回", "36 1回"}},
        {apattern->cmdAPattern_Analyse, "APattern",
         {"【次回エリアパターン出現回数】  000011", "000011 3回", "111122 1回", "333334 1回"}},
        {apattern->cmdPattern, "APattern_Pattern",
         {"【指定エリアパターン時奇数偶数パターン出現回数】  000011", kOdd6 + " 3回", kEven6 + " 2回"}},
        {apattern->cmdAPattern_AVR, "APattern_AVR",
         {"【指定エリアパターン時平均値出現回数】  000011", "6 3回", "7 2回"}},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.kind);
        windows.clear();
        readNextWindow();
        release(p.button);
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows[0], p.expected);
        EXPECT_EQ(Bunseki_Syu, QString::fromLatin1(p.kind));
    }
    // The average buttons ask the range first; after the rebuild it is preset to the top
    // row of msgAVR, the average 6 of three draws.
    const std::vector<Press> ranges{
        {avr->cmdAVR_Pattern, "AVR_Pattern", {"【指定平均値時奇数偶数パターン出現回数】  6～6", kOdd6 + " 3回"}},
        {avr->cmdAVR_APattern, "AVR_APattern", {"【指定平均値時エリアパターン出現回数】  6～6", "000011 3回"}},
        {avr->cmdAVR_OUT, "AVR_No",
         {"【指定平均値時数字別出現回数】  6～6", "01 3回", "03 3回", "05 3回", "07 3回", "11 3回", "13 3回"}},
    };
    for (const Press& p : ranges) {
        SCOPED_TRACE(p.kind);
        windows.clear();
        acceptRangeThenRead();
        release(p.button, Qt::RightButton);  // any mouse button
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows[0], p.expected);
        EXPECT_EQ(Bunseki_Syu, QString::fromLatin1(p.kind));
    }
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DrillButtonsTest, TheKeyboardStartsNothing)
{
    ClickCell(*pattern->msgPattern, 1, 0);
    ClickCell(*setBall->msgSetBall, 1, 0);
    calls.clear();
    for (QPushButton* b : {pattern->cmdPattern_Analyse, avr->cmdAVR_OUT, setBall->cmdSetBall_Analyse}) {
        host->setCurrentWidget(b->parentWidget());
        ASSERT_TRUE(b->isVisible());
        b->setFocus();
        pressKey(b, Qt::Key_Space);
        pressKey(b, Qt::Key_Return);
        b->click();
    }
    QApplication::processEvents();
    EXPECT_TRUE(Bunseki_Syu.isEmpty());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DrillButtonsTest, WithoutAPickTheTabsSaySoAndAfterTheNewestDrawThereIsNoData)
{
    FlexGrid list;
    setBall->msgData = &list;
    release(pattern->cmdAPattern);
    release(apattern->cmdPattern);
    release(setBall->cmdSetBall_Analyse);
    setBall->msgData = nullptr;
    ASSERT_EQ(ui().messages.size(), 3u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("奇数偶数パターン未指定"));
    EXPECT_EQ(ui().messages[1].title, QStringLiteral("エリアパターン未指定"));
    EXPECT_EQ(ui().messages[2].title, QStringLiteral("セット球未指定"));
    // 333334 occurs only in the newest draw 8: nothing follows it.
    const QStringList areas = column(*apattern->msgAPattern, 0);
    const int row = static_cast<int>(areas.indexOf(QStringLiteral("333334"))) + 1;
    ASSERT_GT(row, 0);
    ClickCell(*apattern->msgAPattern, row, 0);
    release(apattern->cmdAPattern_Analyse);
    ASSERT_EQ(ui().messages.size(), 4u);
    EXPECT_EQ(ui().messages[3].text, QStringLiteral("対象の分析データは存在しません!"));
    EXPECT_EQ(ui().messages[3].title, QStringLiteral("分析データ表示不可"));
}

TEST_F(DrillButtonsTest, SetBallNextWalksTheDrawList)
{
    // The draw list newest first, as Data_Redisp leaves it: 8 D, 7 A, 6 A, 4 C, 3 A, 2 B, 1 A.
    FlexGrid list;
    const std::vector<std::pair<int, const char*>> draws{{8, "D"}, {7, "A"}, {6, "A"}, {4, "C"},
                                                         {3, "A"}, {2, "B"}, {1, "A"}};
    list.setRows(static_cast<int>(draws.size()) + 1);
    list.setCols(47);
    for (size_t i = 0; i < draws.size(); ++i) {
        list.setTextMatrix(static_cast<int>(i) + 1, 0, QStringLiteral("%1回").arg(draws[i].first));
        list.setTextMatrix(static_cast<int>(i) + 1, 46, QString::fromLatin1(draws[i].second));
    }
    setBall->msgData = &list;
    ASSERT_EQ(setBall->msgSetBall->textMatrix(1, 0), QStringLiteral("A"));
    ClickCell(*setBall->msgSetBall, 1, 0);
    calls.clear();
    readNextWindow();
    release(setBall->cmdSetBall_Analyse);
    setBall->msgData = nullptr;
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0], (QStringList{"【次回セット球出現回数】  A", "lblGraph2(1)=1", "lblGraph2(2)=1",
                                       "lblGraph2(3)=1", "lblGraph2(4)=1"}));
    EXPECT_EQ(calls, (QStringList{"redisp"}));
}

}  // namespace
}  // namespace ruzi::test
