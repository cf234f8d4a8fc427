// 当選データ更新 grows when a look-up shows the draw's fields: standing low on the screen,
// it moves up as far as it must, so that 登録 and 中止 stay within the screen's room.
#include "shell/frm_in.h"

#include "core/globals.h"
#include "support/history_fixture.h"
#include "support/key_press.h"
#include "support/screen_room_check.h"
#include "support/test_env.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

class FrmInScreenRoomTest : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        ASSERT_TRUE(LoadDraws({MakeDraw(1, "2000-10-05", {2, 8, 10, 13, 27, 30}, 39, "A")}));
        Data_Change = false;
    }
};

TEST_F(FrmInScreenRoomTest, TheEditStateStandsWithinTheScreensRoom)
{
    frmIn f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(WaitUntilExposed(&f));
    ASSERT_FALSE(f.editing());
    const QRect room = f.screen()->availableGeometry();
    const QPoint low(f.frameGeometry().x(), room.bottom() + 1 - 10 - f.frameGeometry().height());
    f.setGeometry(f.geometry().translated(low - f.frameGeometry().topLeft()));
    ASSERT_TRUE(WaitUntil([&] { return f.frameGeometry().topLeft() == low; }));

    for (const char* timeNo : {"1", "2"}) {  // a stored draw, a new one
        SCOPED_TRACE(timeNo);
        const int height = f.height();
        f.txtTime_No->setFocus(Qt::OtherFocusReason);
        f.txtTime_No->setText(QString::fromLatin1(timeNo));
        PressEnter(f.txtTime_No);
        ASSERT_TRUE(f.editing());
        ASSERT_TRUE(WaitUntil([&] { return f.height() > height; }));
        // Until the move has been made and the window manager has taken it.
        WaitUntil([&] { return f.frameGeometry().bottom() == room.bottom(); });
        EXPECT_EQ(FrameOutsideScreenRoom(&f), QString());
        EXPECT_EQ(f.frameGeometry().bottom(), room.bottom());  // up by no more than it must
        for (QPushButton* b : {f.cmdOK, f.cmdEnd})
            EXPECT_TRUE(room.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->text().toStdString();
        // 中止: smaller again, where it now stands.
        const QPoint at = f.frameGeometry().topLeft();
        f.cmdEnd->click();
        ASSERT_TRUE(WaitUntil([&] { return f.height() < height + 1; }));
        WaitUntil([&] { return f.frameGeometry().topLeft() == at; });
        EXPECT_EQ(f.frameGeometry().topLeft(), at);
    }
}

}  // namespace
}  // namespace ruzi::test
