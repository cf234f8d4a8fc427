// The draw import from a real FTP server on 127.0.0.1, through frmConnect and the
// import handler, with the main window's procedures standing in as hooks.
#include "shell/draw_data_actions.h"

#include "core/db/db_access.h"
#include "core/globals.h"
#include "selection/selection_keys.h"
#include "shell/data_csv_lines.h"
#include "shell/frm_connect.h"
#include "support/data_server_fixture.h"
#include "support/folder_rights.h"
#include "support/history_fixture.h"
#include "platform/atomic_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ruzi::test {
namespace {

// The first part of the closing box's text; the failed-reload test expects the shown text to be
// exactly this followed by the database path.
const QString kClosingWithDrawsKept = QStringLiteral(
    "画面を更新できなかったため、プログラムを終了します！\n当選データの変更はデータベースに保存済みです！次回の起動時に"
    "読み込みます。\n");

// Each test starts with draws 498 and 499 stored and a DrawDataActions made with a plain window.
// Every main-window procedure is a lambda that counts its calls, so a test reads from the counters
// which procedures the import ran.
class ImportFlowTest : public DataServerTest {
protected:
    void SetUp() override
    {
        DataServerTest::SetUp();
        if (IsSkipped())
            return;
        // With 498 and 499 stored, NextDraw gives 500 before any import.
        ASSERT_TRUE(LoadDraws(existing));
        window = std::make_unique<QWidget>();
        actions = new DrawDataActions(window.get());
        // Stands in for the redisplay: it counts the call and moves nowTime to the draw after the
        // newest stored one. After 500 is stored, for example, nowTime becomes 501.
        actions->resultDisp = [this] {
            ++resultDisps;
            nowTime = NextDraw();
            return true;
        };
        actions->nowTime = [this] { return nowTime; };
        // The reload hook is the same lambda, so resultDisps counts redisplays and reloads
        // together, and each of them recomputes nowTime.
        actions->resultReload = actions->resultDisp;
        actions->pastDataSyukei = [this] {
            ++rebuilds;
            return true;
        };
        actions->selNoColor = [this] { ++colourings; };
        actions->closeMain = [this] { ++closes; };
        // The signal is counted apart from the redisplay; an import with no new draw may still
        // redisplay but must leave newDraws at 0.
        QObject::connect(actions, &DrawDataActions::newDrawArrived, [this] { ++newDraws; });
        // frmConnect answers OK.
        actions->showModal = [](QDialog& d) {
            // Only frmConnect gets an answer; any other dialog passed here returns without being
            // run, so no test waits on a modal loop.
            if (auto* c = qobject_cast<frmConnect*>(&d))
                c->cmdOK->click();
        };
        // The ini file holds the same coming draw as the hook, so the handler and the hook agree
        // before the import: 500 in every test with the two stored draws.
        nowTime = NextDraw();
        INI_Write(Ini_File, Now_Time_Key, QString::number(nowTime));
    }
    void TearDown() override
    {
        // The window goes before the base fixture's own teardown runs.
        window.reset();
        DataServerTest::TearDown();
    }

    // One past the highest Time_No, or 1 on an empty table through IFNULL. It returns -1 when the
    // database cannot be opened or queried.
    static qint64 NextDraw()
    {
        DbConnection cn;
        Recordset rs;
        if (!DB_Connect(cn, DB_Path()) ||
            !DB_SQL_Open(cn, rs, QStringLiteral("SELECT IFNULL(Max(Time_No), 0) + 1 FROM past_data"), false))
            return -1;
        return rs.value(0).toLongLong();
    }
    // Every stored draw as one text, to compare histories.
    static QStringList History()
    {
        DbConnection cn;
        Recordset rs;
        // Twelve fixed columns, then No01 to No43; arg(n, 2, 10, '0') pads n = 7 to "07".
        QString cols = QStringLiteral("Time_No, YMD, Total, Avr, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall");
        for (int n = 1; n <= 43; ++n)
            cols += QStringLiteral(", No%1").arg(n, 2, 10, QLatin1Char('0'));
        QStringList out;
        if (!DB_Connect(cn, DB_Path()) ||
            !DB_SQL_Open(cn, rs, QStringLiteral("SELECT %1 FROM past_data ORDER BY Time_No").arg(cols), false))
            return out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList f;
            for (int i = 0; i < rs.fieldCount(); ++i)
                f << (rs.value(i).isNull() ? QStringLiteral("NULL") : rs.text(rs.fieldName(i)));
            // One comma-joined row per draw, in Time_No order; if the database cannot be opened,
            // the list comes back empty.
            out << f.join(QLatin1Char(','));
        }
        return out;
    }
    // The import failed in one way, with one message, and changed nothing.
    void expectOneMessageAndNoChange(const QString& text, const QString& title)
    {
        // ASSERT ends the test before messages[0] is read when the count is not one.
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, text);
        EXPECT_EQ(ui().messages[0].title, title);
        EXPECT_EQ(ui().messages[0].style, 48);
        // `before` is set by each caller from History() before the import, so any row added,
        // changed or removed shows here.
        EXPECT_EQ(History(), before);
        EXPECT_EQ(resultDisps, 0);
        EXPECT_EQ(newDraws, 0);
        EXPECT_EQ(closes, 0);
        // The window is enabled again and ui().pointer is back at 0 after a failure, just as after
        // a success.
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(ui().pointer, 0);
    }

    // These records and the CSV lines below describe the same two draws; the file writes the dates
    // with slashes, and the records use ISO dates.
    const std::vector<DrawRecord> existing{MakeDraw(498, "2010-05-27", {1, 2, 3, 4, 5, 6}, 7, "A"),
                                           MakeDraw(499, "2010-05-31", {8, 9, 10, 11, 12, 13}, 14, "B")};
    const QByteArray line498 = CsvLine(498, "2010/05/27", {1, 2, 3, 4, 5, 6}, 7, "A");
    const QByteArray line499 = CsvLine(499, "2010/05/31", {8, 9, 10, 11, 12, 13}, 14, "B");
    // The one draw the database lacks. Its numbers sum to 137, and the integer Avr read back is 22
    // (137 / 6 = 22.8).
    const QByteArray line500 = CsvLine(500, "2010/06/03", {3, 11, 19, 27, 35, 42}, 7, "D");
    std::unique_ptr<QWidget> window;
    DrawDataActions* actions = nullptr;
    qint64 nowTime = 0;
    int resultDisps = 0, rebuilds = 0, colourings = 0, closes = 0, newDraws = 0;
    QStringList before;
};

TEST_F(ImportFlowTest, ANewDrawIsStoredAndClearsTheNumberGroups)
{
    // The file repeats both stored draws before 500, so only its last line should add a row.
    serve(QStringLiteral("data.csv"), line498 + "\r\n" + line499 + "\r\n" + line500 + "\r\n");
    startServer();
    actions->frmMain_cmdInport_Click();
    EXPECT_TRUE(ui().messages.empty());

    DbConnection cn;
    Recordset rs;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Open(cn, rs, QStringLiteral("SELECT * FROM past_data WHERE Time_No = 500"), true));
    EXPECT_EQ(rs.text(QStringLiteral("YMD")), QStringLiteral("2010-06-03"));
    const int nos[] = {3, 11, 19, 27, 35, 42};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rs.value(QStringLiteral("TNo%1").arg(i + 1)).toInt(), nos[i]);
    EXPECT_EQ(rs.value(QStringLiteral("TNoB")).toInt(), 7);
    EXPECT_EQ(rs.value(QStringLiteral("Total")).toInt(), 137);
    EXPECT_EQ(rs.value(QStringLiteral("Avr")).toInt(), 22);
    EXPECT_EQ(rs.text(QStringLiteral("SetBall")), QStringLiteral("D"));
    // Each winning number's flag is 1, the bonus 7 has 0 rather than NULL, and every other of the
    // 43 columns stays NULL.
    for (int n = 1; n <= 43; ++n) {
        const QVariant flag = rs.value(QStringLiteral("No%1").arg(n, 2, 10, QLatin1Char('0')));
        if (std::find(std::begin(nos), std::end(nos), n) != std::end(nos))
            EXPECT_EQ(flag.toInt(), 1) << n;
        else if (n == 7)
            EXPECT_TRUE(!flag.isNull() && flag.toInt() == 0) << n;
        else
            EXPECT_TRUE(flag.isNull()) << n;
    }
    // 501 comes from the resultDisp hook running after row 500 exists, and the ini's Now_Time
    // follows it.
    EXPECT_EQ(nowTime, 501);
    EXPECT_EQ(newDraws, 1);
    EXPECT_EQ(INI_Read(Ini_File, Now_Time_Key), QStringLiteral("501"));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(colourings, 1);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(ui().pointer, 0);
    // After a success the downloaded file stays in the local data folder; after the cancel below
    // no file is there.
    EXPECT_TRUE(QFile::exists(localFile(QStringLiteral("data.csv"))));
}

TEST_F(ImportFlowTest, AFileOfStoredDrawsKeepsHistoryAndGroups)
{
    before = History();
    serve(QStringLiteral("data.csv"), line498 + "\n" + line499 + "\n");
    startServer();
    actions->frmMain_cmdInport_Click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(History(), before);
    // With nothing new the display still runs once and the groups are rebuilt once, but
    // newDrawArrived is not emitted.
    EXPECT_EQ(resultDisps, 1);
    EXPECT_EQ(newDraws, 0);
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(ImportFlowTest, CrLfAndLfFilesWithAnEmptyLineImportAlike)
{
    QStringList results;
    // The same draws once with CRLF and once with LF. Each pass reloads 498 and 499 first, so both
    // passes start from the same database.
    for (const char* eol : {"\r\n", "\n"}) {
        ASSERT_TRUE(LoadDraws(existing));
        const QByteArray line501 = CsvLine(501, "2010/06/07", {1, 12, 23, 34, 40, 43}, 2, "J");
        // The doubled end of line puts an empty line between 500 and 501, and the draw after it
        // must still be stored.
        serve(QStringLiteral("data.csv"), line499 + eol + line500 + eol + eol + line501 + eol);
        // The port stays 0 until the server starts, so only the first pass starts it.
        if (!server.port())
            startServer();
        actions->frmMain_cmdInport_Click();
        EXPECT_TRUE(ui().messages.empty()) << eol;
        results << History().join(QLatin1Char('|'));
    }
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(History().size(), 4);  // 498, 499, 500 and 501 after the empty line
}

TEST_F(ImportFlowTest, A45FieldLineRollsEverythingBack)
{
    before = History();
    // The second line is line499 cut at its last comma, leaving 45 fields. Although line500 before
    // it is new, 500 must not be stored either, because the whole file is rolled back.
    serve(QStringLiteral("data.csv"), line500 + "\r\n" + line499.left(line499.lastIndexOf(',')) + "\r\n");
    startServer();
    actions->frmMain_cmdInport_Click();
    expectOneMessageAndNoChange(QStringLiteral("最新データの取り込みに失敗しました！\n2行目: 項目数が46ではありません（45項目）"),
                                QStringLiteral("ファイル取込エラー"));
}

// Four download failures in turn: a wrong password, a file missing on the server, a stopped
// server, and startSilentServer's server. The messages are cleared between them, so each must give
// exactly one box and no change.
TEST_F(ImportFlowTest, DownloadFailuresGiveOneMessageAndLeaveTheHistory)
{
    before = History();
    serve(QStringLiteral("data.csv"), line500 + "\r\n");
    const QString connectFailed = QStringLiteral("FTP接続に失敗しました！");
    const QString title = QStringLiteral("メッセージ文の取込失敗");

    startServer();
    INI_Write(Ini_File, FTP_PassWord_Key, QStringLiteral("wrong"));
    actions->frmMain_cmdInport_Click();
    expectOneMessageAndNoChange(connectFailed, title);

    ui().messages.clear();
    // With the password right again, the next step fails only for the missing file.
    INI_Write(Ini_File, FTP_PassWord_Key, QStringLiteral("s3cret-pw"));
    // The file is removed from the served folder, so the login succeeds and the transfer fails.
    QFile::remove(serverRoot + QStringLiteral("/homepage/data/data.csv"));
    actions->frmMain_cmdInport_Click();
    expectOneMessageAndNoChange(QStringLiteral("FTPファイル転送に失敗しました！原因を調べて再実行してください！"), title);

    ui().messages.clear();
    server.stop();
    actions->frmMain_cmdInport_Click();
    expectOneMessageAndNoChange(connectFailed, title);

    ui().messages.clear();
    // This server also gives the connect-failed box, not the transfer one.
    startSilentServer();
    actions->frmMain_cmdInport_Click();
    expectOneMessageAndNoChange(connectFailed, title);
}

TEST_F(ImportFlowTest, CancelInTheConfirmationDoesNothing)
{
    serve(QStringLiteral("data.csv"), line500 + "\r\n");
    startServer();
    before = History();
    // A real exec, so the dialog runs its own event loop; the timer below fires inside that loop
    // and presses Cancel.
    actions->showModal = [](QDialog& d) { d.exec(); };
    QString caption;
    bool checkShown = true;
    // A zero timer runs only once an event loop runs, here inside d.exec(). An ASSERT in the
    // lambda returns only from the lambda.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<frmConnect*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        caption = dlg->windowTitle();
        // isVisibleTo(dlg) reports whether the check box itself is hidden, whether or not the
        // dialog is on screen.
        checkShown = dlg->chkCheck->isVisibleTo(dlg);
        dlg->cmdCan->click();
    });
    actions->frmMain_cmdInport_Click();
    EXPECT_EQ(caption, QStringLiteral("最新データ取込確認"));
    EXPECT_FALSE(checkShown);
    EXPECT_FALSE(Dlg_OK);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(History(), before);
    EXPECT_FALSE(QFile::exists(localFile(QStringLiteral("data.csv"))));
}

TEST_F(ImportFlowTest, AFailedReloadClosesTheMainWindowWithTheDrawsStored)
{
    serve(QStringLiteral("data.csv"), line500 + "\r\n");
    startServer();
    // The rebuild fails after the draw is stored, so 500 stays in the history (three rows), and
    // closeMain must run once.
    actions->pastDataSyukei = [] { return false; };
    actions->frmMain_cmdInport_Click();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(History().size(), 3);
    // Before the window goes, the user is told that the program ends and the draws stay.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, kClosingWithDrawsKept + DB_Path());
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("プログラム終了"));
    EXPECT_EQ(ui().messages[0].style, 48);
}

TEST_F(ImportFlowTest, ADownloadThatCannotBeKeptHereSaysWhyAndWhere)
{
    before = History();
    serve(QStringLiteral("data.csv"), line500 + "\r\n");
    startServer();
    QDir().mkpath(Data_Folder());
    const QString transferFailed = QStringLiteral("FTPファイル転送に失敗しました！原因を調べて再実行してください！");
    const QString title = QStringLiteral("メッセージ文の取込失敗");
    // ASSERT_EQ inside the lambda returns only from the lambda, so a failed chmod fails the test
    // without stopping it at once.
    const auto setMode = [](const QString& path, mode_t mode) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    };

    // The disk is full: the server sent the file, this computer cannot keep it.
    SetFileWriteFaultForTest(0);
    actions->frmMain_cmdInport_Click();
    // The write fault is turned off right after the import, so that later writes in this test,
    // including the retry, succeed.
    SetFileWriteFaultForTest(-1);
    expectOneMessageAndNoChange(transferFailed +
                                    QStringLiteral("\nディスクの空き容量が足りないため、受け取ったファイルを保存できません！"
                                                   "空きを作ってから再実行して下さい！\n") +
                                    Data_Folder(),
                                title);
    EXPECT_FALSE(QFile::exists(localFile(QStringLiteral("data.csv"))));

    // A data folder the user cannot write.
    ui().messages.clear();
    // The data folder is made read-only. The scope ends FolderPermissionsApply's effect before the
    // mode is restored, and the retry below runs with the folder writable.
    setMode(Data_Folder(), 0555);
    {
        FolderPermissionsApply rights;  // the folder's mode holds even under root
        ASSERT_TRUE(rights.ok());
        actions->frmMain_cmdInport_Click();
    }
    setMode(Data_Folder(), 0755);
    expectOneMessageAndNoChange(transferFailed +
                                    QStringLiteral("\n受け取ったファイルをデータフォルダに保存できません（アクセスが許可"
                                                   "されていません）！\n") +
                                    Data_Folder(),
                                title);

    // As the box says: with room on the disk, the same import again brings the draw in.
    ui().messages.clear();
    actions->frmMain_cmdInport_Click();
    // The streamed text is built only when the expectation fails, that is, only when messages[0]
    // exists.
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
    EXPECT_EQ(History().size(), 3);
    EXPECT_TRUE(QFile::exists(localFile(QStringLiteral("data.csv"))));
}

TEST_F(ImportFlowTest, TheRealHistoryImportsIntoAnEmptyDatabase)
{
    // An empty database, so every line of the public file is new.
    ASSERT_TRUE(LoadDraws({}));
    serve(QStringLiteral("data.csv"), publicDataCsv());
    startServer();
    actions->frmMain_cmdInport_Click();
    ASSERT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();

    const std::vector<DrawRecord> history = publicHistory();
    DbConnection cn;
    Recordset rs;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Open(cn, rs,
                            QStringLiteral("SELECT Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, "
                                           "SetBall FROM past_data ORDER BY Time_No"),
                            true));
    ASSERT_EQ(rs.recordCount(), 2094);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint64 t = rs.value(0).toLongLong();
        ASSERT_LE(t, static_cast<qint64>(history.size()));
        // The row with Time_No t is compared with history[t - 1], so publicHistory must number its
        // draws from 1 with no gaps. ASSERT_LE stops the test before any index past the end.
        const DrawRecord& h = history[static_cast<size_t>(t - 1)];
        ASSERT_EQ(h.timeNo, t);
        EXPECT_EQ(rs.text(rs.fieldName(1)), h.ymd.toString(Qt::ISODate)) << t;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(rs.value(2 + i).toInt(), h.no[static_cast<size_t>(i)]) << t;
        EXPECT_EQ(rs.value(8).toInt(), h.bonus) << t;
        EXPECT_EQ(rs.text(rs.fieldName(9)), h.setBall) << t;
    }
    // 2094 draws make the coming draw 2095, and one signal covers the whole import, however many
    // draws it brought.
    EXPECT_EQ(nowTime, 2095);
    EXPECT_EQ(newDraws, 1);
}

}  // namespace
}  // namespace ruzi::test
