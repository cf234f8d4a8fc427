// The export dialog's window: defaults with an empty settings file, the settings round
// trip on every close, out-of-range settings, the panels of the kinds, the average preset,
// the interval classes, Enter and the wheel, a click at an option's far end, the
// window's height and width for each kind, and the window within the screen as it grows.
#include "support/key_press.h"
#include "support/mouse_click.h"
#include "support/screen_room_check.h"
#include "support/wait_until.h"
#include "core/globals.h"
#include "core/mouse_wheel.h"
#include "data_export/data_export_keys.h"
#include "data_export_test.h"
#include "export_golden.h"
#include "platform/flex_grid.h"
#include "platform/ini_file.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <set>

namespace ruzi::test {
namespace {

class FrmDataSelTest : public DataExportTest {
protected:
    QString ini(const char* key) { return INI_Read(Ini_File, QString::fromLatin1(key), QStringLiteral("<none>")); }
    void setIni(const char* key, const char* value) { INI_Write(Ini_File, QString::fromLatin1(key), QString::fromUtf8(value)); }
    std::vector<QFrame*> visiblePanels(frmData_Sel* f)
    {
        std::vector<QFrame*> out;
        for (QFrame* p : {f->fraSel, f->fraSel2, f->fraSel3, f->fraSel4, f->fraSel5})
            if (p->isVisible())
                out.push_back(p);
        return out;
    }
};

TEST_F(FrmDataSelTest, FirstOpeningWithoutSettings)
{
    frmData_Sel* f = open(DataOutHost{501, QStringLiteral("25"), QStringLiteral("1,234回分")});
    EXPECT_EQ(f->windowTitle(), QStringLiteral("当籤データ出力指定"));
    EXPECT_EQ(f->chosenKind(), 1);
    EXPECT_TRUE(visiblePanels(f).empty());
    EXPECT_EQ(f->txtTime_No->text(), QStringLiteral("500"));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(f->cmbTime[static_cast<size_t>(i)]->currentText(), QStringLiteral("7")) << i;
    EXPECT_EQ(f->cmbTime[1]->count(), 11);
    EXPECT_EQ(f->cmbSusa[1]->currentText(), QStringLiteral("30"));
    EXPECT_EQ(f->cmbSusa[2]->currentText(), QStringLiteral("33"));
    EXPECT_EQ(f->cmbKurai->currentText(), QStringLiteral("1"));
    EXPECT_EQ(f->cmbNo->currentText(), QStringLiteral("1"));
    EXPECT_EQ(f->cmbAVR[1]->currentText(), QStringLiteral("25"));
    EXPECT_EQ(f->cmbAVR[2]->currentText(), QStringLiteral("25"));
    EXPECT_EQ(f->cmbTimeE[2]->currentText(), QStringLiteral("1"));
    EXPECT_EQ(f->cmbTimeE[3]->currentText(), QStringLiteral("2"));
    EXPECT_EQ(f->lblTimeS[3]->text(), QStringLiteral("2"));
    EXPECT_EQ(f->lblTimeS[4]->text(), QStringLiteral("3"));
    EXPECT_EQ(f->lblTimeE[4]->text(), QStringLiteral("1,234"));
    EXPECT_EQ(f->Label5->text(), QStringLiteral("本体で選ばれている回数を対象に集計します"));
    EXPECT_EQ(f->optSyu[16]->text(), QStringLiteral("３個数字セット別集計"));
    EXPECT_EQ(f->Sosu_TBL[14], 43);
    EXPECT_EQ(f->Stage_Name[10], QStringLiteral("J"));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(FrmDataSelTest, SettingsRoundTripOnEveryClose)
{
    frmData_Sel* f = open();
    f->optSyu[5]->setChecked(true);
    f->txtTime_No->setText(QStringLiteral("12a"));
    choose(f->cmbTime[3], QString());
    choose(f->cmbTime[4], QStringLiteral("10"));
    choose(f->cmbSusa[1], QStringLiteral("5"));
    choose(f->cmbSusa[2], QStringLiteral("42"));
    choose(f->cmbKurai, QStringLiteral("6"));
    choose(f->cmbNo, QStringLiteral("43"));
    f->cmdCan->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(ini("Out_Time_No"), QStringLiteral("12a"));   // stored as typed
    EXPECT_EQ(ini("Out_Syu"), QStringLiteral("5"));
    EXPECT_EQ(ini("Out_Time1"), QStringLiteral("7"));
    EXPECT_EQ(ini("Out_Time3"), QStringLiteral("0"));
    EXPECT_EQ(ini("Out_Time4"), QStringLiteral("10"));
    EXPECT_EQ(ini("Out_SusaS"), QStringLiteral("0"));
    EXPECT_EQ(ini("Out_SusaE"), QStringLiteral("37"));
    EXPECT_EQ(ini("Out_Kurai"), QStringLiteral("5"));
    EXPECT_EQ(ini("Out_No"), QStringLiteral("42"));

    // Read back: "12a" becomes 12, stage C is empty, kind 5 shows its panel.
    f = open();
    EXPECT_EQ(f->txtTime_No->text(), QStringLiteral("12"));
    EXPECT_EQ(f->chosenKind(), 5);
    EXPECT_EQ(visiblePanels(f), std::vector<QFrame*>{f->fraSel2});
    EXPECT_EQ(f->cmbTime[3]->currentText(), QString());
    EXPECT_EQ(f->cmbTime[4]->currentText(), QStringLiteral("10"));
    EXPECT_EQ(f->cmbSusa[1]->currentText(), QStringLiteral("5"));
    EXPECT_EQ(f->cmbSusa[2]->currentText(), QStringLiteral("42"));
    EXPECT_EQ(f->cmbKurai->currentText(), QStringLiteral("6"));
    EXPECT_EQ(f->cmbNo->currentText(), QStringLiteral("43"));

    // "abc" reads back as 0; the close box saves as 中止 does.
    f->txtTime_No->setText(QStringLiteral("abc"));
    f->optSyu[3]->setChecked(true);
    f->close();
    EXPECT_EQ(ini("Out_Time_No"), QStringLiteral("abc"));
    EXPECT_EQ(ini("Out_Syu"), QStringLiteral("3"));
    f = open();
    EXPECT_EQ(f->txtTime_No->text(), QStringLiteral("0"));
    EXPECT_EQ(f->chosenKind(), 3);

    // A stored reference draw is kept after new draws arrive.
    f->txtTime_No->setText(QStringLiteral("9"));
    f->reject();
    f = open(DataOutHost{20, QStringLiteral("18"), QStringLiteral("19回分")});
    EXPECT_EQ(f->txtTime_No->text(), QStringLiteral("9"));
}

TEST_F(FrmDataSelTest, OutOfRangeSettingsFallBackToTheirDefaults)
{
    setIni("Out_Syu", "17");
    setIni("Out_Time1", "11");
    setIni("Out_Time2", "-2");
    setIni("Out_Time3", "0");
    setIni("Out_Time4", "2.5");
    setIni("Out_SusaS", "38");
    setIni("Out_SusaE", "-1");      // nothing chosen: a position the list allows
    setIni("Out_Kurai", "6");
    setIni("Out_No", "x");          // reads as 0, the first item
    frmData_Sel* f = open();
    EXPECT_EQ(f->chosenKind(), 1);
    EXPECT_EQ(f->cmbTime[1]->currentText(), QStringLiteral("7"));
    EXPECT_EQ(f->cmbTime[2]->currentText(), QStringLiteral("7"));
    EXPECT_EQ(f->cmbTime[3]->currentText(), QString());
    EXPECT_EQ(f->cmbTime[4]->currentText(), QStringLiteral("7"));
    EXPECT_EQ(f->cmbSusa[1]->currentText(), QStringLiteral("30"));
    EXPECT_EQ(f->cmbSusa[2]->currentIndex(), -1);
    EXPECT_EQ(f->cmbKurai->currentText(), QStringLiteral("1"));
    EXPECT_EQ(f->cmbNo->currentText(), QStringLiteral("1"));
    f->reject();
    setIni("Out_Syu", "0");
    EXPECT_EQ(open()->chosenKind(), 1);
}

TEST_F(FrmDataSelTest, StoredKindShowsItsPanelAndChoosingMovesTheFocus)
{
    const std::vector<std::pair<int, QFrame* frmData_Sel::*>> kinds{
        {2, &frmData_Sel::fraSel},   {5, &frmData_Sel::fraSel2},  {7, &frmData_Sel::fraSel2},
        {8, &frmData_Sel::fraSel2},  {6, &frmData_Sel::fraSel3},  {10, &frmData_Sel::fraSel4},
        {15, &frmData_Sel::fraSel5}, {3, nullptr},                {16, nullptr},
    };
    for (const auto& [kind, panel] : kinds) {
        SCOPED_TRACE(kind);
        setIni("Out_Syu", QByteArray::number(kind).constData());
        frmData_Sel* f = open();
        EXPECT_EQ(f->chosenKind(), kind);
        if (panel)
            EXPECT_EQ(visiblePanels(f), std::vector<QFrame*>{f->*panel});
        else
            EXPECT_TRUE(visiblePanels(f).empty());
        f->reject();
    }

    frmData_Sel* f = open();
    f->optSyu[5]->setChecked(true);
    f->cmdOK->setFocus();
    f->optSyu[8]->setChecked(true);
    EXPECT_EQ(visiblePanels(f), std::vector<QFrame*>{f->fraSel2});
    EXPECT_EQ(QApplication::focusWidget(), f->cmbSusa[1]);
    f->optSyu[10]->setChecked(true);
    EXPECT_EQ(QApplication::focusWidget(), f->cmbKurai);
    f->optSyu[15]->setChecked(true);
    EXPECT_EQ(QApplication::focusWidget(), f->cmbTimeE[2]);
    f->optSyu[2]->setChecked(true);
    EXPECT_EQ(QApplication::focusWidget(), f->txtTime_No);
    f->cmdOK->setFocus();
    f->optSyu[3]->setChecked(true);
    EXPECT_TRUE(visiblePanels(f).empty());
    EXPECT_EQ(QApplication::focusWidget(), f->cmdOK);
}

TEST_F(FrmDataSelTest, EnterOnTheFocusedButtonPressesIt)
{
    auto pressEnter = [] {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        PressEnter(target);
    };
    loadPeriod(Numbered(1, 10));
    frmData_Sel* f = open();
    f->optSyu[3]->setChecked(true);
    f->cmdOK->setFocus();
    pressEnter();  // 決定 asks for the file and closes the window
    EXPECT_EQ(ui().saveTitles.size(), 1);
    EXPECT_FALSE(f->isVisible());
    f = open();
    f->cmdCan->setFocus();
    pressEnter();  // 中止 closes it without asking
    EXPECT_EQ(ui().saveTitles.size(), 1);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(FrmDataSelTest, AveragePresetFollowsTheChosenRow)
{
    struct Case {
        std::optional<QString> avr;
        const char* start;
        const char* end;
    };
    for (const Case& c : {Case{QStringLiteral("25"), "25", "25"}, Case{QStringLiteral("3"), "3", "3"},
                          Case{QStringLiteral("2"), "40", "40"}, Case{QStringLiteral("41"), "40", "40"},
                          Case{std::nullopt, "3", "40"}}) {
        SCOPED_TRACE(c.avr.value_or(QStringLiteral("none")).toStdString());
        frmData_Sel* f = open(DataOutHost{11, c.avr, QStringLiteral("987回分")});
        EXPECT_EQ(f->cmbAVR[1]->currentText(), QString::fromLatin1(c.start));
        EXPECT_EQ(f->cmbAVR[2]->currentText(), QString::fromLatin1(c.end));
        EXPECT_EQ(f->lblTimeE[4]->text(), QStringLiteral("987"));
        f->reject();
    }
}

TEST_F(FrmDataSelTest, HostReadsTheChosenAverageRowOnlyWhenThereIsOne)
{
    FlexGrid grid;
    grid.setRows(3);
    grid.setCols(2);
    grid.setTextMatrix(0, 0, QStringLiteral("平均"));
    grid.setTextMatrix(1, 0, QStringLiteral("21"));
    grid.setTextMatrix(2, 0, QStringLiteral("24"));
    QLabel count(QStringLiteral("2,345回分"));
    const std::int16_t saved = AVR_Row;
    AVR_Row = 2;
    DataOutHost host = Data_Out_Host(&grid, &count, 3000);
    EXPECT_EQ(host.avrText, QStringLiteral("24"));
    EXPECT_EQ(host.selCntCaption, QStringLiteral("2,345回分"));
    EXPECT_EQ(host.nowTime, 3000);
    AVR_Row = -1;   // after a header sort
    EXPECT_FALSE(Data_Out_Host(&grid, &count, 3000).avrText);
    AVR_Row = saved;
}

TEST_F(FrmDataSelTest, ClassEndsMoveTheStartOfTheNextClass)
{
    frmData_Sel* f = open();
    choose(f->cmbTimeE[2], QStringLiteral("10"));
    EXPECT_EQ(f->lblTimeS[3]->text(), QStringLiteral("11"));
    EXPECT_EQ(f->Old_TimeE2, 10);
    f->lblTimeS[3]->setText(QStringLiteral("x"));
    f->cmbTimeE_Click(2);   // the same value again: nothing changes
    EXPECT_EQ(f->lblTimeS[3]->text(), QStringLiteral("x"));
    choose(f->cmbTimeE[3], QStringLiteral("30"));
    EXPECT_EQ(f->lblTimeS[4]->text(), QStringLiteral("31"));
    EXPECT_EQ(f->Old_TimeE3, 30);
}

TEST_F(FrmDataSelTest, EnterMovesAlongTheTabOrderAndTheWheelNeverChangesAList)
{
    setIni("Out_Syu", "2");
    frmData_Sel* f = open();
    ASSERT_EQ(QApplication::focusWidget(), f->txtTime_No);
    EXPECT_EQ(f->txtTime_No->selectedText(), f->txtTime_No->text());
    for (QWidget* next : {static_cast<QWidget*>(f->cmbTime[1]), static_cast<QWidget*>(f->cmbTime[2])}) {
        QWidget* from = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(from, &press);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), next);
    }

    // Sixteen lists are hooked, the average lists are not; closing lets go of them all.
    std::vector<QComboBox*> hooked;
    for (int i = 1; i <= 10; ++i)
        hooked.push_back(f->cmbTime[static_cast<size_t>(i)]);
    hooked.insert(hooked.end(), {f->cmbSusa[1], f->cmbSusa[2], f->cmbKurai, f->cmbNo, f->cmbTimeE[2], f->cmbTimeE[3]});
    for (QComboBox* c : hooked) {
        ASSERT_NE(Wheel_Hook_Of(c), nullptr) << c->objectName().toStdString();
        qint16 cancel = 0;
        emit Wheel_Hook_Of(c)->MouseWheel(cancel);
        EXPECT_NE(cancel, 0);
    }
    EXPECT_EQ(Wheel_Hook_Of(f->cmbAVR[1]), nullptr);
    f->reject();
    for (QComboBox* c : hooked)
        EXPECT_EQ(Wheel_Hook_Of(c), nullptr);
}

// A real click at the far end of each kind's option, a few pixels inside its right edge
// where the row holds no caption, chooses that kind, and 決定 writes that kind's table
// under the name the user gave for it.
TEST_F(FrmDataSelTest, AClickAtTheFarEndOfAnOptionChoosesItAndDecideWritesIt)
{
    loadPeriod(GenerateHistory(40));
    const DataOutHost host{41, QStringLiteral("18"), QStringLiteral("40回分")};
    for (int kind = 1; kind <= 16; ++kind) {
        SCOPED_TRACE(kind);
        setIni("Out_Syu", kind == 1 ? "16" : "1");  // another kind is chosen when the window opens
        frmData_Sel* f = open(host);
        QRadioButton* option = f->optSyu[static_cast<size_t>(kind)];
        const QPoint farEnd(option->width() - 2, option->height() / 2);
        if (kind == 11) {  // a short caption: its row reaches far past it
            ASSERT_GT(farEnd.x(), 2 * option->fontMetrics().horizontalAdvance(option->text()));
        }
        ClickAt(option, farEnd);
        ASSERT_EQ(f->chosenKind(), kind);
        EXPECT_EQ(QApplication::focusWidget() == option, Export_Kind(kind)->panel == ExportPanel::None);
        // The stages of kind 2 within the 40 draws: stage A alone.
        for (int i = 2; i <= 10; ++i)
            choose(f->cmbTime[static_cast<size_t>(i)], QString());
        const QString path = tmpPath() + QStringLiteral("/kind%1.csv").arg(kind);
        ui().savePaths = {path};
        ClickAt(f->cmdOK);
        ASSERT_FALSE(f->lastDispatch().refusal) << f->lastDispatch().refusal->message.toStdString();
        EXPECT_FALSE(f->isVisible());
        const QStringList lines = CsvLines(readFile(path));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines[0].startsWith(QLatin1Char('"') + QString::fromUtf8(Export_Kind(kind)->title)))
            << lines[0].toStdString();
        EXPECT_EQ(ini("Out_Syu"), QString::number(kind));
    }
}

// The window is as tall as what it shows for each kind: the buttons stand just under the
// red note, or under the panel of the kind, never under an empty band; a kind chosen by a
// click moves them with its panel, and nothing overlaps.
TEST_F(FrmDataSelTest, TheWindowFitsThePanelOfEachKind)
{
    frmData_Sel* f = open();
    const auto gapUnder = [f](const QWidget* w) {
        QApplication::processEvents();
        return f->cmdOK->geometry().top() - f->mapFromGlobal(w->mapToGlobal(QPoint(0, w->height()))).y();
    };
    const int spacing = f->layout()->spacing();
    QApplication::processEvents();
    const int width = f->width();
    for (int kind : {1, 2, 3, 5, 6, 10, 15, 16, 1}) {
        SCOPED_TRACE(kind);
        ClickAt(f->optSyu[static_cast<size_t>(kind)], QPoint(8, f->optSyu[1]->height() / 2));
        ASSERT_EQ(f->chosenKind(), kind);
        QFrame* panel = f->panel(Export_Kind(kind)->panel);
        const QWidget* above = panel ? static_cast<QWidget*>(panel) : f->Label5;
        EXPECT_GE(gapUnder(above), 0);
        EXPECT_LE(gapUnder(above), spacing + 4);
        if (panel) {
            EXPECT_LE(gapUnder(f->Label5) - panel->height(), 2 * spacing + 4);
        }
        EXPECT_EQ(f->cmdCan->geometry().top(), f->cmdOK->geometry().top());
        EXPECT_EQ(f->width(), width);  // 中止 stays where it was across
        EXPECT_LE(f->cmdOK->geometry().bottom(), f->height());
    }
}

// The kinds' frame is as wide as the widest panel, whichever kind is chosen, so that the
// window keeps one width and 中止 one place: a kind with no panel does not narrow it. In the
// program's font the frame's own captions need less than the panels.
TEST_F(FrmDataSelTest, TheKindsFrameIsAsWideAsThePanelsForEveryKind)
{
    const QFont saved = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));  // as the program sets it
    const auto restore = qScopeGuard([&saved] { QApplication::setFont(saved); });
    frmData_Sel* f = open();
    int widest = 0;
    for (QFrame* p : {f->fraSel, f->fraSel2, f->fraSel3, f->fraSel4, f->fraSel5})
        widest = std::max(widest, p->width());
    ASSERT_LT(f->fraSyu->minimumSizeHint().width(), widest) << "the kinds' captions are wider than the panels";
    std::set<int> widths;
    for (int kind : {3, 2, 1, 5, 16, 6, 10, 15, 11}) {
        SCOPED_TRACE(kind);
        ClickAt(f->optSyu[static_cast<size_t>(kind)], QPoint(8, f->optSyu[1]->height() / 2));
        ASSERT_EQ(f->chosenKind(), kind);
        QApplication::processEvents();
        EXPECT_GE(f->fraSyu->width(), widest);
        widths.insert(f->width());
    }
    EXPECT_EQ(widths.size(), 1u) << "the window is " << widths.size() << " widths wide across the kinds";
}

// Opened at kind 1 low on the screen, as a window the user moved there, the window grows
// for the ten stages of kind 2 and moves up as far as it must: its frame, and with it
// 決定 and 中止, lie within the screen's room.
TEST_F(FrmDataSelTest, AWindowGrownForAnotherKindStaysWithinTheScreensRoom)
{
    frmData_Sel* f = open();
    ASSERT_EQ(f->chosenKind(), 1);
    ASSERT_TRUE(WaitUntilExposed(f));
    const QRect room = f->screen()->availableGeometry();
    const QPoint low(f->frameGeometry().x(), room.bottom() + 1 - 20 - f->frameGeometry().height());
    f->setGeometry(f->geometry().translated(low - f->frameGeometry().topLeft()));
    ASSERT_TRUE(WaitUntil([&] { return f->frameGeometry().topLeft() == low; }));
    const int height = f->height();

    QRadioButton* kind2 = f->optSyu[2];
    ClickAt(kind2, QPoint(kind2->width() - 2, kind2->height() / 2));
    ASSERT_EQ(f->chosenKind(), 2);
    ASSERT_TRUE(WaitUntil([&] { return f->height() > height; }));
    // Until the move has been made and the window manager has taken it.
    WaitUntil([&] { return FrameOutsideScreenRoom(f).isEmpty(); });
    EXPECT_EQ(FrameOutsideScreenRoom(f), QString());
    const QRect frame = f->frameGeometry();
    if (frame.height() <= room.height()) {
        EXPECT_EQ(frame.bottom(), room.bottom());  // up by no more than it must
        for (QWidget* b : {static_cast<QWidget*>(f->cmdOK), static_cast<QWidget*>(f->cmdCan)})
            EXPECT_TRUE(room.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
    } else {
        EXPECT_EQ(frame.top(), room.top());
    }
    EXPECT_EQ(frame.x(), low.x());
}

}  // namespace
}  // namespace ruzi::test
