// The average range dialog: its preset from the chosen average, the check of 決定, 中止,
// Enter and the wheel.
#include "core/globals.h"
#include "support/test_env.h"
#include "tabs_pattern/drill_rows.h"
#include "tabs_pattern/frm_avr_sel.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QWheelEvent>

namespace ruzi::test {
namespace {

// Sends a Return press and then its release straight to w through sendEvent, so both are handled
// before the call returns and the caller can check focus at once.
void pressEnter(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &release);
}

class FrmAVRSelTest : public RuziTest {
protected:
    // Each test starts with Dlg_OK cleared and the range at 10..12; no preset in these tests gives
    // those values, so a changed AVR_S or AVR_E shows that the dialog wrote it.
    void SetUp() override
    {
        RuziTest::SetUp();
        Dlg_OK = false;
        AVR_S = 10;
        AVR_E = 12;
    }
    void TearDown() override
    {
        // Dlg_OK is a global, so it is cleared again here and the next test does not inherit an
        // accepted dialog.
        Dlg_OK = false;
        RuziTest::TearDown();
    }
};

TEST_F(FrmAVRSelTest, OpensAtTheChosenAverageAndAcceptsIt)
{
    FrmAVRSel dlg(QStringLiteral("21"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("平均値範囲指定"));
    // The 38 items are the averages 3 through 40 (40 - 3 + 1 = 38), so index 0 holds "3" and index
    // 37 holds "40".
    ASSERT_EQ(dlg.cmbAVRS->count(), 38);
    EXPECT_EQ(dlg.cmbAVRS->itemText(0), QStringLiteral("3"));
    EXPECT_EQ(dlg.cmbAVRE->itemText(37), QStringLiteral("40"));
    EXPECT_EQ(dlg.cmbAVRS->currentText(), QStringLiteral("21"));
    EXPECT_EQ(dlg.cmbAVRE->currentText(), QStringLiteral("21"));
    // Start and end are both 21 here; an equal pair passes the check, sets Dlg_OK and writes both
    // values.
    dlg.cmdOK->click();
    EXPECT_TRUE(Dlg_OK);
    EXPECT_EQ(AVR_S, 21);
    EXPECT_EQ(AVR_E, 21);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(FrmAVRSelTest, PresetWithoutAChosenRowOrWithAnUnknownAverage)
{
    // With no chosen row the preset is index 0 ("3"); "41" and the empty text have no item of
    // their own and both land on the last index, 37.
    EXPECT_EQ(avrSelPresetIndex(std::nullopt), 0);
    EXPECT_EQ(avrSelPresetIndex(QStringLiteral("3")), 0);
    EXPECT_EQ(avrSelPresetIndex(QStringLiteral("40")), 37);
    EXPECT_EQ(avrSelPresetIndex(QStringLiteral("41")), 37);
    EXPECT_EQ(avrSelPresetIndex(QStringLiteral("")), 37);
}

TEST_F(FrmAVRSelTest, EndBelowStartIsRefusedAndTheDialogStaysOpen)
{
    FrmAVRSel dlg(QStringLiteral("21"));
    dlg.show();
    // A start of 25 above an end of 20 must be refused.
    dlg.cmbAVRS->setCurrentText(QStringLiteral("25"));
    dlg.cmbAVRE->setCurrentText(QStringLiteral("20"));
    dlg.cmdOK->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("平均値の設定範囲の数字が違っております！正しく設定してください！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_FALSE(Dlg_OK);
    // After the refusal the dialog is still shown and AVR_S keeps its value from SetUp, so the
    // user can correct the range in place.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(AVR_S, 10);
    dlg.cmbAVRS->setCurrentText(QStringLiteral("20"));
    dlg.cmbAVRE->setCurrentText(QStringLiteral("25"));
    dlg.cmdOK->click();
    EXPECT_TRUE(Dlg_OK);
    EXPECT_EQ(AVR_S, 20);
    EXPECT_EQ(AVR_E, 25);
}

TEST_F(FrmAVRSelTest, CancelLeavesTheRangeAndTheFlag)
{
    FrmAVRSel dlg(QStringLiteral("21"));
    dlg.cmdCan->click();
    EXPECT_FALSE(Dlg_OK);
    EXPECT_EQ(AVR_S, 10);
    EXPECT_EQ(AVR_E, 12);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(FrmAVRSelTest, WheelChangesNothingAndEnterMovesOn)
{
    FrmAVRSel dlg(QStringLiteral("21"));
    dlg.show();
    // The window is made active so that setFocus and hasFocus below act on this dialog's widgets.
    QApplication::setActiveWindow(&dlg);
    const QPointF pos(5, 5);
    // An angle delta of (0, -120) is one downward notch, which would normally step the combo to
    // the next item.
    QWheelEvent wheel(pos, dlg.cmbAVRS->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(dlg.cmbAVRS, &wheel);
    EXPECT_EQ(dlg.cmbAVRS->currentText(), QStringLiteral("21"));
    dlg.cmbAVRS->setFocus();
    // Enter on the start combo moves focus to the end combo, and Enter there moves it to 決定;
    // neither press clicks 決定, so Dlg_OK stays false.
    pressEnter(dlg.cmbAVRS);
    EXPECT_TRUE(dlg.cmbAVRE->hasFocus());
    pressEnter(dlg.cmbAVRE);
    EXPECT_TRUE(dlg.cmdOK->hasFocus());
    EXPECT_FALSE(Dlg_OK);
}

}  // namespace
}  // namespace ruzi::test
