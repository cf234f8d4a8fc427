// The main window with the draw-data maintenance wired in: the message band at start-up
// and the import from a real FTP server on 127.0.0.1 through the window's own button.
#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "selection/selection_keys.h"
#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "shell/data_csv_lines.h"
#include "shell/draw_data_actions.h"
#include "shell/frm_connect.h"
#include "shell/frm_main.h"
#include "shell/message_band.h"
#include "support/data_server_fixture.h"
#include "support/full_disk.h"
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
    ASSERT_TRUE(LoadDraws({MakeDraw(1, "2000-10-05", {2, 8, 10, 13, 27, 30}, 39, "A")}));
    serve(QStringLiteral("msg.txt"), *ToCp932(QStringLiteral("最新データ\r\n公開中\r\n")));
    serve(QStringLiteral("data.csv"), publicDataCsv());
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

TEST_F(MainWindowDrawDataTest, AFullDiskInTheRebuildAfterAnImportEndsTheProgramWithTheDrawsKept)
{
    ASSERT_TRUE(LoadDraws({MakeDraw(1, "2000-10-05", {2, 8, 10, 13, 27, 30}, 39, "A")}));
    serve(QStringLiteral("msg.txt"), "news\r\n");
    serve(QStringLiteral("data.csv"), CsvLine(2, "2000/10/12", {1, 9, 16, 20, 33, 41}, 5, "B") + "\r\n");
    startServer();
    {
        frmMain w;
        ASSERT_TRUE(w.Form_Load());
        w.show();
        ASSERT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
        auto* actions = w.findChild<DrawDataActions*>();
        ASSERT_NE(actions, nullptr);
        // The disk fills once the new draw is stored, before the statistics are rebuilt.
        QObject::connect(actions, &DrawDataActions::newDrawArrived, &w, [] {
            const std::shared_ptr<DbHandle> h = DbAcquire(DB_Path());
            ASSERT_NE(h, nullptr);
            ASSERT_TRUE(DropWorkTables(h->db()));
            ASSERT_TRUE(FreezeDatabaseSize(h->db()));
        });
        confirmNextImport();
        w.cmdInport->click();
        // The rebuild's own message with its cause comes first; then the user is told that
        // the program ends and that the draws are kept.
        ASSERT_GE(ui().messages.size(), 2u);
        EXPECT_TRUE(ui().messages[0].text.endsWith(QStringLiteral("に失敗しました！！ディスクの空き容量が足りません！")))
            << ui().messages[0].text.toStdString();
        EXPECT_EQ(ui().messages[1].text,
                  QStringLiteral("画面を更新できなかったため、プログラムを終了します！\n当選データの変更はデータベースに"
                                 "保存済みです！次回の起動時に読み込みます。\n") +
                      DB_Path());
        EXPECT_EQ(ui().messages[1].title, QStringLiteral("プログラム終了"));
        EXPECT_FALSE(w.isVisible());
    }
    // With room on the disk again, the next start has the imported draw.
    DB_Close_All();
    ui().messages.clear();
    frmMain again;
    ASSERT_TRUE(again.Form_Load());
    EXPECT_EQ(again.drawList->lblSel_Cnt->text(), QStringLiteral("2回分"));
    EXPECT_EQ(Now_Time, 3);
    again.close();
}

}  // namespace
}  // namespace ruzi::test
