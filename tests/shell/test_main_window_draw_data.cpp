// The main window with the draw-data maintenance wired in: the message band at start-up
// and the import from a real FTP server on 127.0.0.1 through the window's own button.
#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "selection/selection_keys.h"
#include "shell/data_csv_lines.h"
#include "shell/frm_connect.h"
#include "shell/frm_main.h"
#include "shell/message_band.h"
#include "support/data_server_fixture.h"
#include "support/history_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

class MainWindowDrawDataTest : public DataServerTest {
protected:
    // Answers the next frmConnect with OK.
    static void confirmNextImport()
    {
        QTimer::singleShot(0, [] {
            if (auto* dlg = qobject_cast<frmConnect*>(QApplication::activeModalWidget()))
                dlg->cmdOK->click();
        });
    }
};

TEST_F(MainWindowDrawDataTest, StartUpShowsTheMessageAndTheImportFillsTheDrawList)
{
    const QString shared = sharedDataDir();
    if (shared.isEmpty() || !QFile::exists(shared + QStringLiteral("/data.csv")))
        GTEST_SKIP() << "the public draw history is not beside the checkout";
    ASSERT_TRUE(LoadDraws({MakeDraw(1, "2000-10-05", {2, 8, 10, 13, 27, 30}, 39, "A")}));
    serve(QStringLiteral("msg.txt"), *ToCp932(QStringLiteral("最新データ\r\n公開中\r\n")));
    serve(QStringLiteral("data.csv"), readFile(shared + QStringLiteral("/data.csv")));
    startServer();

    frmMain w;
    ASSERT_TRUE(w.Form_Load());
    auto* band = qobject_cast<MessageBand*>(w.picMSG);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->txtMSG->text(), QStringLiteral("最新データ公開中"));
    EXPECT_TRUE(w.cmdInport->isEnabled());
    EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("1回分"));

    confirmNextImport();
    w.cmdInport->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
    EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("2,094回分"));
    EXPECT_EQ(Now_Time, 2095);
    EXPECT_EQ(INI_Read(Ini_File, Now_Time_Key), QStringLiteral("2095"));
    EXPECT_EQ(Sel_No_Syu, 4);
    EXPECT_TRUE(w.isEnabled());
    w.close();
}

TEST_F(MainWindowDrawDataTest, AFailedMessageDownloadDisablesTheInternetButtons)
{
    ASSERT_TRUE(LoadDraws({MakeDraw(1, "2000-10-05", {2, 8, 10, 13, 27, 30}, 39, "A")}));
    startServer();
    server.stop();
    frmMain w;
    ASSERT_TRUE(w.Form_Load());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("FTP接続に失敗しました！"));
    EXPECT_FALSE(w.cmdInport->isEnabled());
    EXPECT_FALSE(w.cmdURL->isEnabled());
    EXPECT_FALSE(w.cmdHelp->isEnabled());
    EXPECT_TRUE(w.cmdIN->isEnabled());
    EXPECT_EQ(qobject_cast<MessageBand*>(w.picMSG)->txtMSG->text(), QStringLiteral("Internetに接続してください！"));
    w.close();
}

}  // namespace
}  // namespace ruzi::test
