// The window-fit check on small hand-made windows: what it reports, and that a window laid
// out by Qt's layouts passes.
#include "platform/fit_marks.h"
#include "platform/flex_grid.h"
#include "platform/window_fit.h"
#include "support/window_fit_check.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

// True when some problem line starts with the kind and contains the name. An empty name matches
// any line of that kind, since every string contains the empty string.
bool Reports(const QStringList& problems, const QString& kind, const QString& name)
{
    for (const QString& p : problems)
        if (p.startsWith(kind) && p.contains(name))
            return true;
    return false;
}

// Puts the problems one per line, for the failure messages.
std::string Joined(const QStringList& p) { return p.join(QLatin1Char('\n')).toStdString(); }

// Sets the application font for each test and restores it afterwards, so measured text widths do
// not depend on the order in which tests run.
class WindowFitCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    }
    void TearDown() override { QApplication::setFont(saved_); }
    QFont saved_;
};

TEST_F(WindowFitCheck, ALaidOutWindowHasNoProblems)
{
    QWidget w;
    // Only layouts place these controls, so each gets at least its size hint. No text should be
    // cut and no controls should overlap.
    auto* grid = new QGridLayout(&w);
    grid->addWidget(new QLabel(QStringLiteral("平均値範囲指定")), 0, 0);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("1"), QStringLiteral("23"), QStringLiteral("全回数")});
    grid->addWidget(combo, 0, 1);
    grid->addWidget(new QCheckBox(QStringLiteral("当回数字")), 1, 0);
    grid->addWidget(new QPushButton(QStringLiteral("当籤データ出力")), 1, 1);
    auto* tabs = new QTabWidget;
    tabs->addTab(new QLabel(QStringLiteral("一")), QStringLiteral("数字"));
    tabs->addTab(new QLabel(QStringLiteral("二")), QStringLiteral("下１桁"));
    grid->addWidget(tabs, 2, 0, 1, 2);
    w.show();
    QApplication::processEvents();
    // The check runs on every tab page, so the label on the second page is checked as well.
    EXPECT_TRUE(WindowFitProblemsOnEveryTab(&w).isEmpty()) << Joined(WindowFitProblemsOnEveryTab(&w));
}

TEST_F(WindowFitCheck, ReportsCutTextsOverlapsAndControlsPastTheEdge)
{
    QWidget w;
    // Each control below is placed by hand with a fault the check must name. A label, a check box
    // and a combo box are too narrow for their texts. cmdA (x 100–160, y 5–30) and cmdB (x
    // 140–200, y 20–45) share x 140–160, y 20–30. cmdFar reaches to x 320 and y 205 in a 300×200
    // window.
    w.resize(300, 200);
    auto* label = new QLabel(QStringLiteral("個入れる数字の指定"), &w);
    label->setObjectName(QStringLiteral("lblCut"));
    label->setGeometry(5, 5, 30, 20);
    auto* check = new QCheckBox(QStringLiteral("2飛"), &w);
    check->setObjectName(QStringLiteral("chkCut"));
    check->setGeometry(5, 30, 20, 20);
    auto* combo = new QComboBox(&w);
    combo->setObjectName(QStringLiteral("cmbCut"));
    combo->addItems({QStringLiteral("1"), QStringLiteral("20")});
    combo->setGeometry(5, 55, 30, 22);
    auto* a = new QPushButton(QStringLiteral("Ａ"), &w);
    a->setObjectName(QStringLiteral("cmdA"));
    a->setGeometry(100, 5, 60, 25);
    auto* b = new QPushButton(QStringLiteral("Ｂ"), &w);
    b->setObjectName(QStringLiteral("cmdB"));
    b->setGeometry(140, 20, 60, 25);
    auto* far = new QPushButton(QStringLiteral("Ｃ"), &w);
    far->setObjectName(QStringLiteral("cmdFar"));
    far->setGeometry(260, 180, 60, 25);
    w.show();
    QApplication::processEvents();
    const QStringList p = WindowFitProblems(&w);
    EXPECT_TRUE(Reports(p, QStringLiteral("cut text"), QStringLiteral("lblCut"))) << Joined(p);
    EXPECT_TRUE(Reports(p, QStringLiteral("cut text"), QStringLiteral("chkCut"))) << Joined(p);
    EXPECT_TRUE(Reports(p, QStringLiteral("cut text"), QStringLiteral("cmbCut"))) << Joined(p);
    EXPECT_TRUE(Reports(p, QStringLiteral("overlap"), QStringLiteral("cmdA"))) << Joined(p);
    EXPECT_TRUE(Reports(p, QStringLiteral("outside"), QStringLiteral("cmdFar"))) << Joined(p);
    // A 300×200 window is far inside the screen, so no size problem may be reported.
    EXPECT_FALSE(Reports(p, QStringLiteral("window too large"), QString())) << Joined(p);

    // A control marked as an intended overlay may stand over its sibling.
    MarkIntendedOverlay(b);
    // Once cmdB is marked as an intended overlay, the same pair must no longer be reported.
    EXPECT_FALSE(Reports(WindowFitProblems(&w), QStringLiteral("overlap"), QStringLiteral("cmdA")));
}

TEST_F(WindowFitCheck, ReportsAWindowTallerThanTheScreenWithItsTitleBar)
{
    QWidget w;
    w.resize(1000, 700);  // 730 with the title bar
    w.show();
    QApplication::processEvents();
    const QStringList p = WindowFitProblems(&w);
    // The 700 px client height plus the title bar is more than the screen area the check allows.
    EXPECT_TRUE(Reports(p, QStringLiteral("window too large"), QString())) << Joined(p);
    w.resize(1360, 696);  // the offscreen platform adds a frame of 2 px
    QApplication::processEvents();
    // Together with the title bar and the frame this size still fits, so nothing is reported. The
    // two sizes lie on either side of the limit.
    EXPECT_TRUE(WindowFitProblems(&w).isEmpty()) << Joined(WindowFitProblems(&w));
}

TEST_F(WindowFitCheck, ReportsGridCellsWiderThanTheirColumnAndBarsOverData)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    // A grid whose column widths are set in the grid's own unit; the trailing comments give the
    // pixel widths.
    auto* grid = new FlexGrid;
    grid->setObjectName(QStringLiteral("msgCut"));
    grid->setRows(3);
    grid->setCols(2);
    grid->setColWidth(0, 600);  // 40 px
    grid->setColWidth(1, 150);  // 10 px
    grid->setTextMatrix(0, 0, QStringLiteral("合計"));
    grid->setTextMatrix(1, 1, QStringLiteral("1234"));
    grid->setFixedSize(200, 120);
    l->addWidget(grid);
    w.show();
    QApplication::processEvents();
    QStringList p = WindowFitProblems(&w);
    // Four digits cannot fit the 10 px column, so they must be reported. The two characters in the
    // 40 px column fit and must not be.
    EXPECT_TRUE(Reports(p, QStringLiteral("cut text"), QStringLiteral("\"1234\""))) << Joined(p);
    EXPECT_FALSE(Reports(p, QStringLiteral("cut text"), QStringLiteral("\"合計\""))) << Joined(p);
    // Three rows fit in the fixed 120 px height, so no scroll bar covers data yet.
    EXPECT_FALSE(Reports(p, QStringLiteral("scroll bar"), QString())) << Joined(p);

    // A grid that must show all its cells may show no scroll bar.
    grid->setRows(30);
    // Thirty rows do not fit in 120 px. Once the grid is marked as one that must show all its
    // data, the scroll bar that appears has to be reported.
    MarkShowsAllData(grid);
    QApplication::processEvents();
    grid->refresh();
    QApplication::processEvents();
    p = WindowFitProblems(&w);
    EXPECT_TRUE(Reports(p, QStringLiteral("scroll bar over data"), QStringLiteral("msgCut"))) << Joined(p);
}


TEST_F(WindowFitCheck, ReportsACutTitleAMaximisableFixedWindowAndUnequalFields)
{
    QDialog w;
    w.setWindowTitle(QStringLiteral("過去記録削除対象回数指定"));
    auto* l = new QHBoxLayout(&w);
    // Three line edits: the middle one is 27 px wide and the other two 40 px, so the row's fields
    // are unequal.
    for (int i = 1; i <= 3; ++i) {
        auto* e = new QLineEdit(&w);
        e->setObjectName(QStringLiteral("txtTNo%1").arg(i));
        e->setFixedWidth(i == 2 ? 27 : 40);
        l->addWidget(e);
    }
    l->addStretch(1);
    // The fixed width is 10 px less than titleBarNeed gives for this title, so the title is cut.
    // The check also reports that this fixed-size dialog can be maximised.
    w.setFixedSize(titleBarNeed(w.windowTitle()) - 10, 40);
    w.show();
    QApplication::processEvents();
    QStringList p = WindowFitProblems(&w);
    EXPECT_TRUE(Reports(p, QStringLiteral("cut title"), QStringLiteral("過去記録削除対象回数指定"))) << Joined(p);
    EXPECT_TRUE(Reports(p, QStringLiteral("maximisable"), QString())) << Joined(p);
    // The report names the fields by their shared prefix followed by an ellipsis.
    EXPECT_TRUE(Reports(p, QStringLiteral("unequal fields"), QStringLiteral("txtTNo…"))) << Joined(p);

    // Equal field widths plus keepFittedToContents must clear all three problems. The dialog is
    // shown again after the change.
    w.findChild<QLineEdit*>(QStringLiteral("txtTNo2"))->setFixedWidth(40);
    keepFittedToContents(&w);
    w.show();
    QApplication::processEvents();
    p = WindowFitProblems(&w);
    EXPECT_TRUE(p.isEmpty()) << Joined(p);
}

TEST_F(WindowFitCheck, ReportsRoomADialogDoesNotUse)
{
    QDialog w;
    w.setWindowTitle(QStringLiteral("平均値範囲指定"));
    // The text box covers x 120–390 and y 10–195, so every row between the label and the button
    // holds a control. No band of rows is reported empty, only room around the text box itself.
    w.resize(400, 210);
    auto* top = new QLabel(QStringLiteral("選択平均値"), &w);
    top->setGeometry(10, 10, 100, 20);
    auto* bottom = new QPushButton(QStringLiteral("決定"), &w);
    bottom->setGeometry(10, 150, 100, 26);
    auto* text = new QPlainTextEdit(QStringLiteral("作者のサイトへ接続します．．．"), &w);
    text->setReadOnly(true);
    text->setGeometry(120, 10, 270, 185);
    w.show();
    QApplication::processEvents();
    QStringList p = WindowFitProblems(&w);
    EXPECT_FALSE(Reports(p, QStringLiteral("empty area"), QStringLiteral("from y"))) << Joined(p);
    EXPECT_TRUE(Reports(p, QStringLiteral("empty area"), QStringLiteral("QPlainTextEdit"))) << Joined(p);

    // Without the text box, the rows between the label and the button hold nothing.
    delete text;
    QApplication::processEvents();
    p = WindowFitProblems(&w);
    // Worked bands: the label ends at y 30 and the button starts at 150. The button ends at 176
    // (150 + 26) and the window at 210. Right of the 100 px wide label and button, x 110 to the
    // window's 400 holds nothing.
    EXPECT_TRUE(Reports(p, QStringLiteral("empty area"), QStringLiteral("from y 30 to 150"))) << Joined(p);
    EXPECT_TRUE(Reports(p, QStringLiteral("empty area"), QStringLiteral("from y 176 to 210"))) << Joined(p);
    EXPECT_TRUE(Reports(p, QStringLiteral("empty area"), QStringLiteral("from x 110 to 400"))) << Joined(p);
}

}  // namespace
}  // namespace ruzi::test
