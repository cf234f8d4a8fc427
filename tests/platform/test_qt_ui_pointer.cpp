// The pointer of the real UI service: the hourglass gives way to the normal arrow while a
// message box or the save dialog waits for the user, whatever the program sets meanwhile,
// and comes back once the box is answered when the work goes on.
#include "platform/qt_ui_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace ruzi::test {
namespace {

constexpr int kNone = -1;

// The shape of the application's override cursor; kNone when there is none.
int Shape()
{
    const QCursor* c = QApplication::overrideCursor();
    return c ? static_cast<int>(c->shape()) : kNone;
}

// Runs `whileOpen` once the modal box or dialog is up, then closes it.
void WhileOpen(std::function<void()> whileOpen)
{
    QTimer::singleShot(0, [whileOpen] {
        QWidget* top = QApplication::activeModalWidget();
        ASSERT_NE(top, nullptr);
        whileOpen();
        if (auto* box = qobject_cast<QMessageBox*>(top))
            box->button(QMessageBox::Ok)->click();
        else if (auto* dialog = qobject_cast<QDialog*>(top))
            dialog->reject();
    });
}

class QtUiPointer : public ::testing::Test {
protected:
    void TearDown() override
    {
        ui.setMousePointer(vbDefault);
        EXPECT_EQ(Shape(), kNone);
    }
    QtUiService ui;
};

TEST_F(QtUiPointer, AMessageBoxShowsTheArrowOverTheHourglassAndGivesItBack)
{
    ui.setMousePointer(vbHourglass);
    ASSERT_EQ(Shape(), Qt::WaitCursor);
    std::vector<int> seen;
    WhileOpen([&] {
        seen.push_back(Shape());
        // Work that runs while the box waits sets the pointer: the box keeps the arrow.
        ui.setMousePointer(vbDefault);
        seen.push_back(Shape());
        ui.setMousePointer(vbHourglass);
        seen.push_back(Shape());
    });
    ui.msgBox(QStringLiteral("出力ファイルに書き込みできません！"), vbExclamation, QStringLiteral("csvファイル出力エラー"));
    // The arrow, or no override at all, which is the arrow over a box: never the hourglass.
    EXPECT_EQ(seen, (std::vector<int>{Qt::ArrowCursor, kNone, Qt::ArrowCursor}));
    // The work goes on: the hourglass is back.
    EXPECT_EQ(Shape(), Qt::WaitCursor);
    ui.setMousePointer(vbDefault);
    EXPECT_EQ(Shape(), kNone);
}

TEST_F(QtUiPointer, ABoxAnsweredAfterTheWorkEndedLeavesTheNormalPointer)
{
    ui.setMousePointer(vbHourglass);
    WhileOpen([&] { ui.setMousePointer(vbDefault); });
    ui.msgBox(QStringLiteral("FTP接続に失敗しました！"), vbExclamation, QStringLiteral("メッセージ文の取込失敗"));
    EXPECT_EQ(Shape(), kNone);
}

TEST_F(QtUiPointer, WithoutTheHourglassABoxLeavesThePointersAlone)
{
    int seen = 0;
    WhileOpen([&] { seen = Shape(); });
    ui.msgBox(QStringLiteral("x"), vbExclamation, QStringLiteral("y"));
    EXPECT_EQ(seen, kNone);  // the boxes' own pointers (a text cursor over a field) show
    EXPECT_EQ(Shape(), kNone);
}

TEST_F(QtUiPointer, NestedBoxesAndTheSaveDialogShowTheArrow)
{
    ui.setMousePointer(vbHourglass);
    std::vector<int> seen;
    WhileOpen([&] {
        seen.push_back(Shape());
        // A box opened from work that runs while the dialog waits.
        WhileOpen([&] { seen.push_back(Shape()); });
        ui.msgBox(QStringLiteral("x"), vbExclamation, QStringLiteral("y"));
        seen.push_back(Shape());
    });
    EXPECT_EQ(ui.saveFileName(QStringLiteral("予想数字ファイル指定"), QStringLiteral("csvﾌｧｲﾙ(*.csv)|*.csv"),
                              QString()),
              QString());
    EXPECT_EQ(seen, (std::vector<int>{Qt::ArrowCursor, Qt::ArrowCursor, Qt::ArrowCursor}));
    EXPECT_EQ(Shape(), Qt::WaitCursor);
}

}  // namespace
}  // namespace ruzi::test
