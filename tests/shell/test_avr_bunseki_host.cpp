// On the main window: what frmAVR_Bunseki is named after for the kind picked last, and
// the set-ball 次回 walking the window's own draw list.
#include "shell/avr_bunseki_host.h"
#include "shell/shell_test.h"
#include "support/grid_click.h"
#include "tabs_number/aisyo_tab.h"
#include "tabs_number/no_tab.h"
#include "tabs_number/wa_tab.h"
#include "tabs_pattern/avr_tab.h"
#include "tabs_pattern/set_ball_tab.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace ruzi::test {
namespace {

// Loads the small history before each test, so every window opened here starts on the same draws.
class AvrBunsekiHostTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        load(SmallHistory());
    }
    // Returns the first panel whose dynamic type is Tab, or nullptr. Callers assert the result
    // before using it.
    template <typename Tab>
    static Tab* panel(frmMain& w)
    {
        for (MainPanel* p : w.panels())
            if (auto* t = dynamic_cast<Tab*>(p))
                return t;
        return nullptr;
    }
};

// Before each call the test sets Bunseki_Target itself, so the choice is read for the kind named
// there. Aisyo_Syu is put back to 0 at the end.
TEST_F(AvrBunsekiHostTest, ChoiceReadsTheGridOfTheKindPickedLast)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    // After the start-up the average grid's top row counts as picked.
    auto* avr = panel<AvrTab>(w);
    ASSERT_TRUE(avr);
    AvrBunsekiChoice c = avrBunsekiChoice(w);
    EXPECT_EQ(c.target, QStringLiteral("AVR"));
    EXPECT_EQ(c.value, avr->msgAVR->textMatrix(1, 0));
    EXPECT_FALSE(c.value.isEmpty());

    auto* no = panel<NoTab>(w);
    ASSERT_TRUE(no);
    no->optNo[8]->setChecked(true);  // 素数
    ASSERT_GT(no->msgNo->rows(), 1);
    // Row 0 of these grids is the heading, so row 1 is the first data row. The size assertion
    // above makes sure it exists.
    no->msgNo->setRow(1);
    Bunseki_Target = QStringLiteral("No");
    c = avrBunsekiChoice(w);
    EXPECT_EQ(c.optionCaption, QStringLiteral("素数"));
    EXPECT_EQ(c.value, no->msgNo->textMatrix(1, 0));
    // The value read from the grid stands between the parentheses after the option's caption.
    EXPECT_EQ(avrBunsekiCaption(c), QStringLiteral("【数字別出現回数】　素数(") + c.value + QStringLiteral(")の分析結果"));

    auto* aisyo = panel<AisyoTab>(w);
    ASSERT_TRUE(aisyo);
    aisyo->optAisyo[1]->setChecked(true);  // 連
    // The global is set to match the checked button, and the choice reports both the 1 and its
    // base 22.
    Aisyo_Syu = 1;
    Bunseki_Target = QStringLiteral("Aisyo");
    c = avrBunsekiChoice(w);
    EXPECT_EQ(c.aisyoSyu, 1);
    EXPECT_EQ(c.aisyoBase, QStringLiteral("22"));
    EXPECT_EQ(c.optionCaption, QStringLiteral("連"));
    // With only the heading row, the expected value is empty. Otherwise it is the first cell of
    // the grid's current row.
    EXPECT_EQ(c.value, aisyo->msgAisyo->rows() > 1 ? aisyo->msgAisyo->textMatrix(aisyo->msgAisyo->row(), 0) : QString());

    // panel<> stops at the first WaTab, so this loop picks the one whose which() is 2, the last
    // such if more than one.
    WaTab* wa2 = nullptr;
    for (MainPanel* p : w.panels())
        if (auto* t = dynamic_cast<WaTab*>(p); t && t->which() == 2)
            wa2 = t;
    ASSERT_TRUE(wa2);
    Bunseki_Target = QStringLiteral("Wa2");
    // For this kind the row comes from Wa2_Row, and the expected value is that row's first cell.
    Wa2_Row = 1;
    c = avrBunsekiChoice(w);
    EXPECT_EQ(c.value, wa2->msgWa->rows() > 1 ? wa2->msgWa->textMatrix(1, 0) : QString());

    Bunseki_Target = QStringLiteral("Pattern");
    Pattern_Row = -1;  // no row: no value rather than a stray cell
    EXPECT_TRUE(avrBunsekiChoice(w).value.isEmpty());
    Aisyo_Syu = 0;
}

TEST_F(AvrBunsekiHostTest, SetBallNextOnTheMainWindowWalksItsDrawList)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    auto* tab = panel<SetBallTab>(w);
    ASSERT_TRUE(tab);
    w.patternTabs->setCurrentWidget(tab);
    // SmallHistory's set balls, oldest first: B C B D B; B is the most used (row 1).
    ASSERT_EQ(tab->msgSetBall->textMatrix(1, 0), QStringLiteral("B"));
    // Picks the B row so that the analysis below is run for set ball B.
    ClickCell(*tab->msgSetBall, 1, 0);
    QStringList seen;
    // Reads the modal's title and its visible lblGraph2 labels as it shows, then closes it so the
    // press below can return.
    const WhenModalShows read([&](QWidget* m) {
        seen << m->windowTitle();
        for (QLabel* l : m->findChildren<QLabel*>())
            if (l->isVisible() && l->objectName().startsWith(QLatin1String("lblGraph2")))
                seen << l->objectName() + QLatin1Char('=') + l->text();
        m->close();
    });
    QPushButton* b = tab->cmdSetBall_Analyse;
    // A raw press and release at the button's centre make it click as a user's mouse would, rather
    // than through click().
    const QPointF pos(b->width() / 2.0, b->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, pos, b->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(b, &press);
    QMouseEvent up(QEvent::MouseButtonRelease, pos, b->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(b, &up);
    // B was followed by C and by D; the newest B by nothing yet.
    EXPECT_EQ(seen, (QStringList{"【次回セット球出現回数】  B", "lblGraph2(3)=1", "lblGraph2(4)=1"}));
    // The streamed text is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().title.toStdString() << ": "
                                       << ui().messages.front().text.toStdString();
}

}  // namespace
}  // namespace ruzi::test
