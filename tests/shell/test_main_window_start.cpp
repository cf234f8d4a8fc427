// Starting the main window with nothing (a new user) and with damaged settings.
#include "shell_test.h"

#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "platform/flex_grid.h"

#include <QFile>
#include <QLabel>
#include <QRadioButton>

namespace ruzi::test {
namespace {

using MainWindowStart = ShellTest;

// A new user: neither the database nor the settings file exists before open(). The window must
// still load with no box, start at draw 1 with empty counts and mode 4, and on close write
// Now_Time to the settings and leave a file at dbBakPath().
TEST_F(MainWindowStart, NoDatabaseAndNoSettingsGiveAWorkingEmptyProgram)
{
    ASSERT_FALSE(QFile::exists(DB_Path()));
    ASSERT_FALSE(QFile::exists(Ini_File));
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(Now_Time, 1);
    EXPECT_EQ(w.results->lblResult_Title->text(), QStringLiteral("第1回"));
    EXPECT_EQ(w.results->lblResult_CNT->text(), QStringLiteral("0組"));
    EXPECT_TRUE(w.results->msgResult->isHidden());
    EXPECT_EQ(w.drawList->lblSel_Cnt->text(), QStringLiteral("0回分"));
    EXPECT_EQ(Sel_No_Syu, 4);
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(INI_Read(Ini_File, "Now_Time", ""), "1");
    EXPECT_TRUE(QFile::exists(dbBakPath()));
}

// An unknown Disp_Area value is replaced by "Pattern" at start. The first display option is then
// checked, and column 47 of the draw list gets a nonzero width.
TEST_F(MainWindowStart, AnUnknownPatternColumnFallsBackToTheDefault)
{
    load(SmallHistory());
    INI_Write(Ini_File, "Disp_Area", "Bogus");
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_EQ(Disp_Area, "Pattern");
    EXPECT_TRUE(w.drawList->optDisp_Area[0]->isChecked());
    EXPECT_GT(w.drawList->msgData->colWidth(47), 0);  // the odd/even column shows
}

// Groups of mode 2 come back only while the settings' Now_Time matches the coming draw of the
// history. Sel_No_TBL2 leaves slot 0 unused, so the two stored numbers read back as {0, 12, 13}.
TEST_F(MainWindowStart, GroupsAreRestoredForTheComingDrawOnly)
{
    load(SmallHistory());
    INI_Write(Ini_File, "Now_Time", "106");
    INI_Write(Ini_File, "Sel_No_Syu", "2");
    INI_Write(Ini_File, "Sel_No_Cnt2", "2");
    INI_Write(Ini_File, "Sel_No_TBL2_01", "12");
    INI_Write(Ini_File, "Sel_No_TBL2_02", "13");
    open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_EQ(Sel_No_Syu, 2);
    EXPECT_EQ(Sel_No_TBL2, NumberGroup({0, 12, 13}));

    // A draw added outside the program: the stored groups belong to another draw.
    window_.reset();
    load([] {
        auto h = SmallHistory();
        h.push_back(MakeDraw(106, "2020-02-10", {1, 2, 3, 4, 5, 6}, 7));
        return h;
    }());
    open();
    EXPECT_EQ(Sel_No_Syu, 4);
    EXPECT_EQ(Sel_No_Cnt2, 0);
}

TEST_F(MainWindowStart, TheRealHistoryStartsWithItsNextDrawAndClosesCleanly)
{
    const auto draws = publicHistory();
    ASSERT_FALSE(draws.empty());
    load(draws);
    const int last = static_cast<int>(draws.back().timeNo);
    insertStoredPredictions(last, {"01-02-03-04-05-06"});
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_EQ(Now_Time, last + 1);
    // The draw list has one row more than the draws it shows.
    EXPECT_EQ(w.drawList->msgData->rows(), static_cast<int>(draws.size()) + 1);
    EXPECT_EQ(w.results->msgResult->textMatrix(1, 0), QStringLiteral("%1回").arg(last));
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty());
    // Closing must neither add nor drop past records: the count still equals the draws loaded.
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), static_cast<qint64>(draws.size()));
}

TEST_F(MainWindowStart, ADatabaseThatCannotBeOpenedTouchesNoSettingAndNoFile)
{
    load(SmallHistory());
    // The program's handles are closed so the file's bytes can be read and compared after the
    // failed open.
    DB_Close_All();
    INI_Write(Ini_File, "Disp_Area", "APattern");
    INI_Write(Ini_File, "DB_PassWord", "wrong key");
    const QByteArray before = readFile(DB_Path());
    open();
    EXPECT_FALSE(loadedOk_);
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("指定データベースに接続できません！"));
    for (const ShownMessage& m : ui().messages)
        EXPECT_NE(m.text, QStringLiteral("最適化に失敗しました！"));
    EXPECT_EQ(INI_Read(Ini_File, "Disp_Area", ""), "APattern");
    EXPECT_EQ(readFile(DB_Path()), before);
    EXPECT_FALSE(QFile::exists(dbBakPath()));
    // Opening fails on the wrong key with the connect message first and no optimize failure. The
    // settings and database bytes stay untouched, and no file appears at dbBakPath().
    EXPECT_TRUE(window_->close());  // nothing more runs at a later close
}

}  // namespace
}  // namespace ruzi::test
