#include "platform/qt_ui_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace ruzi::test {

namespace {

// Runs `inspect` on the message box once it is up, then presses `press`.
void AnswerNextBox(std::function<void(QMessageBox*)> inspect, QMessageBox::StandardButton press)
{
    QTimer::singleShot(0, [inspect, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        inspect(box);
        box->button(press)->click();
    });
}

}  // namespace

TEST(QtUiService, ExclamationBoxShowsTextTitleAndIcon)
{
    QtUiService ui;
    AnswerNextBox(
        [](QMessageBox* box) {
            EXPECT_EQ(box->text(), QStringLiteral("指定データベースに接続できません！"));
            EXPECT_EQ(box->windowTitle(), QStringLiteral("ＤＢ接続エラー"));
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        },
        QMessageBox::Ok);
    EXPECT_EQ(ui.msgBox(QStringLiteral("指定データベースに接続できません！"), vbExclamation,
                        QStringLiteral("ＤＢ接続エラー")),
              vbOK);
}

TEST(QtUiService, QuestionWithSecondDefaultAnswersNo)
{
    QtUiService ui;
    AnswerNextBox(
        [](QMessageBox* box) {
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
        },
        QMessageBox::No);
    EXPECT_EQ(ui.msgBox("q", vbYesNo | vbQuestion | vbDefaultButton2, "t"), vbNo);
    AnswerNextBox([](QMessageBox*) {}, QMessageBox::Yes);
    EXPECT_EQ(ui.msgBox("q", vbYesNo | vbQuestion, "t"), vbYes);
}

TEST(QtUiService, CriticalBoxHasTheCriticalIcon)
{
    QtUiService ui;
    AnswerNextBox([](QMessageBox* box) { EXPECT_EQ(box->icon(), QMessageBox::Critical); },
                  QMessageBox::Ok);
    ui.msgBox("x", vbCritical, "y");
}

TEST(QtUiService, SaveDialogFilterIsConverted)
{
    EXPECT_EQ(QtUiService::qtFilter(QStringLiteral("csvﾌｧｲﾙ(*.csv)|*.csv|全てのﾌｧｲﾙ|*.*")),
              QStringLiteral("csvﾌｧｲﾙ(*.csv) (*.csv);;全てのﾌｧｲﾙ (*.*)"));
}

TEST(QtUiService, HourglassSetsAndRestoresTheOverrideCursor)
{
    QtUiService ui;
    ui.setMousePointer(vbHourglass);
    ui.setMousePointer(vbHourglass);  // a second hourglass needs one restore only
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.setMousePointer(vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace ruzi::test
