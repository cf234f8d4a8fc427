/*
 * Tests the connection confirmation dialog in its two modes, chosen through the global
 * Connect_Mode before the dialog is built. In the import mode the check box is hidden, and OK sets
 * Dlg_OK and accepts. In the web mode OK with the box ticked stores "1" in Connect and calls
 * openAuthorPage once, while 中止 changes neither and rejects.
 */
#include "shell/frm_connect.h"

#include "core/draw_data_state.h"
#include "core/globals.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

class FrmConnectTest : public RuziTest {
protected:
    // Puts back Connect_Mode, Connect and Dlg_OK, which the dialog reads or writes, so that no
    // test starts from another test's values.
    void TearDown() override
    {
        Connect_Mode.clear();
        Connect = QStringLiteral("0");
        Dlg_OK = false;
        RuziTest::TearDown();
    }
};

TEST_F(FrmConnectTest, ImportModeAsksBeforeTheDownloadAndOkSetsDlgOk)
{
    Connect_Mode = QStringLiteral("Inport");
    Dlg_OK = false;
    frmConnect f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("最新データ取込確認"));
    EXPECT_FALSE(f.chkCheck->isVisibleTo(&f));
    EXPECT_EQ(f.txtMSG->toPlainText(),
              QStringLiteral("管理者のサイトに接続して最新データを取り込みます。接続のタイミング次第で管理者の最新データが"
                             "更新されていない場合もございます。その時は「当籤データ更新」ポタンでご利用者自ら最新データを"
                             "登録してください。\n\n当籤データは抽せん実施元の公式サイトにてご確認ください。"));
    f.cmdOK->click();
    EXPECT_TRUE(Dlg_OK);
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(FrmConnectTest, WebModeKeepsTheCheckBoxInConnectAndOpensThePage)
{
    Connect_Mode = QStringLiteral("Connect");
    int opened = 0;
    {
        frmConnect f;
        f.openAuthorPage = [&] { ++opened; };
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Webサイト接続確認"));
        EXPECT_EQ(f.txtMSG->toPlainText(), QStringLiteral("作者のサイトへ接続します．．．"));
        EXPECT_TRUE(f.chkCheck->isVisibleTo(&f));
        EXPECT_EQ(f.chkCheck->text(), QStringLiteral("今後このメッセージを出さない"));
        f.chkCheck->setChecked(true);
        f.cmdOK->click();
    }
    EXPECT_EQ(Connect, QStringLiteral("1"));
    EXPECT_EQ(opened, 1);
    // Web mode leaves Dlg_OK false even after OK.
    EXPECT_FALSE(Dlg_OK);

    // 中止 sets nothing and opens nothing.
    frmConnect f;
    f.openAuthorPage = [&] { ++opened; };
    f.chkCheck->setChecked(false);
    f.cmdCan->click();
    // Connect still holds the "1" from the first dialog: 中止 with the box unticked does not clear
    // it.
    EXPECT_EQ(Connect, QStringLiteral("1"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace ruzi::test
