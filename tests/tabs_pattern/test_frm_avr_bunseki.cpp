// The average analysis window: caption and legend for every kind, its bars and counts,
// the empty table, its CSV file and the opener.
#include "../history/history_test.h"
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "platform/flex_grid.h"
#include "tabs_pattern/frm_avr_bunseki.h"
#include "support/wait_until.h"
#include "support/framed_grab.h"
#include "support/bar_label_check.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace ruzi::test {
namespace {

// The expected caption and legend for one choice of target, value and optional extra fields.
struct TitleCase {
    AvrBunsekiChoice choice;
    const char* caption;
    const char* legend;
};

TEST(AvrBunsekiTitleTest, CaptionAndLegendForEveryKind)
{
    // The legend depends only on the target: AVR has its own, Pattern, APattern and SetBall share
    // one form, No and Aisyo share one text, and Shimo and the Wa kinds share another.
    const std::vector<TitleCase> cases{
        {{"AVR", "21"}, "【平均値出現回数】　21の分析結果", "次回平均値の出現回数"},
        {{"Pattern", "■□■□■□"}, "【奇数偶数パターン出現回数】　■□■□■□の分析結果", "当該パターンの平均値出現回数"},
        {{"APattern", "012334"}, "【エリアパターン出現回数】　012334の分析結果", "当該パターンの平均値出現回数"},
        {{"SetBall", "C"}, "【セット球出現回数】　Cの分析結果", "当該セット球の平均値出現回数"},
        {{"No", "2,3,5", "素数"}, "【数字別出現回数】　素数(2,3,5)の分析結果", "当該数字を含む時の平均値出現回数"},
        {{"No", "5-6", "連"}, "【数字別出現回数】　連(5-6)の分析結果", "当該数字を含む時の平均値出現回数"},
        {{"Shimo", "7"}, "【下１桁出現回数】　7の分析結果", "当該桁平均値の出現回数"},
        {{"Wa", "12"}, "【和１出現回数】　12の分析結果", "当該桁平均値の出現回数"},
        {{"Wa2", "1+2   (3)"}, "【和２出現回数】　1+2   (3)の分析結果", "当該桁平均値の出現回数"},
        {{"Wa3", "4+9   (13)"}, "【和３出現回数】　4+9   (13)の分析結果", "当該桁平均値の出現回数"},
        {{"Wa4", "9-4   (5)"}, "【和４出現回数】　9-4   (5)の分析結果", "当該桁平均値の出現回数"},
        {{"Aisyo", "5-6", "連", "22", 1}, "【数字別相性】　単(22),連(5-6)の分析結果", "当該数字を含む時の平均値出現回数"},
        {{"Aisyo", "7", "単", "1-2", 2}, "【数字別相性】　連(1-2),単(7)の分析結果", "当該数字を含む時の平均値出現回数"},
        {{"Aisyo", "9", "1飛", "3-5", 3}, "【数字別相性】　1飛(3-5),1飛(9)の分析結果", "当該数字を含む時の平均値出現回数"},
        {{"Aisyo", "9", "2飛", "3-6", 4}, "【数字別相性】　2飛(3-6),2飛(9)の分析結果", "当該数字を含む時の平均値出現回数"},
        // Any other kind is the compatibility tab's; without a base kind there is no base part.
        {{"", "9", "単", "", 0}, "【数字別相性】　単(9)の分析結果", "当該数字を含む時の平均値出現回数"},
    };
    // For Aisyo, the fifth field picks the base label (1 is 単, 2 is 連, 3 is 1飛, 4 is 2飛) placed
    // around the fourth field; for example, kind 1 with base 22 and value 5-6 reads 単(22),連(5-6).
    for (const TitleCase& c : cases) {
        // Failures name the target and value of the case.
        SCOPED_TRACE(c.choice.target.toStdString() + " " + c.choice.value.toStdString());
        EXPECT_EQ(avrBunsekiCaption(c.choice), QString::fromUtf8(c.caption));
        EXPECT_EQ(avrBunsekiLegend(c.choice.target), QString::fromUtf8(c.legend));
    }
}

TEST(AvrBunsekiTitleTest, BarHeightsFollowTheLargestCount)
{
    // The largest count, 10, becomes 800, so each unit is worth 80: 1 gives 80, 5 gives 400 and 3
    // gives 240, while a zero or null count gives 0.
    std::vector<AvrBunsekiRow> rows{{3, 1}, {4, 10}, {5, 0}, {6, QVariant()}, {7, 5}, {8, 3}};
    EXPECT_EQ(avrBunsekiBarHeights(rows), (std::vector<int>{80, 800, 0, 0, 400, 240}));
    // When no count is above zero, every height is 0.
    EXPECT_EQ(avrBunsekiBarHeights({{3, 0}, {4, QVariant()}}), (std::vector<int>{0, 0}));
}

// Each test starts from SmallHistory and fills AVR_Bunseki itself.
class FrmAVRBunsekiTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        load(SmallHistory());
    }
    // AVR_Bunseki as an extraction leaves it: one row per analysed draw.
    static void fill(const std::vector<int>& avrs)
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        // Rows left by the history load or by an earlier fill are deleted first, so the table
        // holds only the given averages.
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM AVR_Bunseki"), QString()));
        for (int a : avrs)
            ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO AVR_Bunseki (AVR, wCnt) VALUES (?, 1)"),
                                    {a}, QString()));
    }
    QByteArray exportCsv(FrmAVRBunseki& w)
    {
        const QString path = tmpPath() + QStringLiteral("/avr_bunseki.csv");
        // A stale file is removed so that it cannot pass for this export.
        QFile::remove(path);
        ui().savePaths.push_back(path);
        w.cmdOut->click();
        return readFile(path);
    }
    // The bottom edge, used to check that bars share a baseline.
    static int bottom(const QWidget* w) { return w->geometry().bottom(); }
};

TEST_F(FrmAVRBunsekiTest, BarsStandOnTheHeaderRowWithTheirCounts)
{
    // Average 21 appears ten times and average 5 once, so 21 gets the tallest bar at 800 and 5
    // gets 80.
    std::vector<int> avrs(10, 21);
    avrs.push_back(5);
    fill(avrs);
    AVR_Row_Cnt = 7;  // the main window's average grid keeps its count
    FrmAVRBunseki w({QStringLiteral("AVR"), QStringLiteral("21")});
    ASSERT_TRUE(w.Form_Load());
    w.show();
    // Loading the window must leave the main window's count unchanged.
    EXPECT_EQ(AVR_Row_Cnt, 7);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("【平均値出現回数】　21の分析結果"));
    EXPECT_EQ(w.Label8->text(), QStringLiteral("次回平均値の出現回数"));
    const FlexGrid& g = *w.msgGraph;
    // One head column plus one column for each average from 3 to 40, 38 in all.
    ASSERT_EQ(g.cols(), 39);
    EXPECT_EQ(g.textMatrix(0, 0), QStringLiteral("平均値"));
    EXPECT_EQ(g.textMatrix(0, 1), QStringLiteral("3"));
    EXPECT_EQ(g.textMatrix(0, 38), QStringLiteral("40"));
    EXPECT_EQ(g.colWidth(0), 3220);
    EXPECT_EQ(g.colWidth(38), 270);
    // Bar i stands for the average i + 2: average 5 is bar 3, average 21 bar 19.
    const size_t five = 2, twentyOne = 18;
    // The expected sizes are the computed values divided by 15: 800 / 15 is 53 and 80 / 15 is 5.
    EXPECT_EQ(w.picGraph2[twentyOne]->height(), 800 / 15);
    EXPECT_EQ(w.picGraph2[five]->height(), 80 / 15);
    EXPECT_EQ(bottom(w.picGraph2[five]), bottom(w.picGraph2[twentyOne]));
    // Averages 5 and 21 are 16 columns of width 270 apart, so the gap is 16 * 270 / 15 = 288.
    EXPECT_EQ(w.picGraph2[twentyOne]->x() - w.picGraph2[five]->x(), 16 * 270 / 15);
    EXPECT_EQ(w.lblGraph2[twentyOne]->text(), QStringLiteral("10"));
    EXPECT_EQ(w.lblGraph2[five]->text(), QStringLiteral("1"));
    EXPECT_EQ(w.picGraph2[five]->toolTip(), QStringLiteral("1"));
    EXPECT_EQ(w.lblGraph2[twentyOne]->toolTip(), QStringLiteral("10"));
    EXPECT_EQ(w.picGraph2[five]->palette().color(QPalette::Window), QColor(0, 0xFF, 0));
    // Every other average has no draws, so its bar and label stay hidden.
    for (size_t i = 0; i < 38; ++i) {
        if (i == five || i == twentyOne)
            continue;
        EXPECT_FALSE(w.picGraph2[i]->isVisible() || w.lblGraph2[i]->isVisible()) << i;
    }
    EXPECT_TRUE(w.picGraph2[twentyOne]->isVisible() && w.lblGraph2[twentyOne]->isVisible());
    // The counts sit on top of the tallest possible bar.
    EXPECT_LT(w.lblGraph2[twentyOne]->y(), w.picGraph2[twentyOne]->y());
    // The label ends no more than 2 below the bar's top.
    EXPECT_LE(bottom(w.lblGraph2[twentyOne]), w.picGraph2[twentyOne]->y() + 2);
    EXPECT_TRUE(ui().messages.empty());
    // The global is reset so that later tests start from 0.
    AVR_Row_Cnt = 0;
}

// Averages near the middle occur hundreds of times over a long history: their counts read
// apart, each over its own bar.
TEST_F(FrmAVRBunsekiTest, ThreeDigitCountsReadApart)
{
    // The table is emptied, and the rows come from the loop below instead.
    fill({});
    std::vector<std::pair<int, int>> counts;  // average, draws
    for (int a = 17; a <= 25; ++a)
        counts.push_back({a, 100 + 29 * (a % 7)});
    counts.push_back({26, 1048});
    counts.push_back({30, 1});
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    // The recursive WITH clause yields one row per draw, so each average gets as many rows as its
    // draw count, each with wCnt 1; the bindings fill the placeholders in order, draws first for
    // the limit and then avr for the selected value.
    for (const auto& [avr, draws] : counts)
        ASSERT_TRUE(DB_SQL_Exec(cn,
                                QStringLiteral("INSERT INTO AVR_Bunseki (AVR, wCnt) WITH RECURSIVE n(i) AS "
                                               "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                               "SELECT ?, 1 FROM n"),
                                {draws, avr}, QString()));
    // The connection is closed before the window reads the table.
    cn.close();
    FrmAVRBunseki w({QStringLiteral("AVR"), QStringLiteral("21")});
    w.setFont(QFont(QStringLiteral("IPAPGothic"), 9));  // the program's font
    ASSERT_TRUE(w.Form_Load());
    w.show();
    std::vector<ShownCount> row;
    for (size_t i = 0; i < w.lblGraph2.size(); ++i) {
        const QLabel* l = w.lblGraph2[i];
        // Only the shown labels are checked, which are those of the eleven averages that have
        // draws.
        if (l->isHidden())
            continue;
        row.push_back({l->geometry(), l->text(), l->font()});
        const QFrame* bar = w.picGraph2[i];
        // Each label must be centred on its bar to within 2 and be at least as wide as its text
        // needs.
        EXPECT_LE(std::abs(l->geometry().center().x() - bar->geometry().center().x()), 2) << l->text().toStdString();
        EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
    }
    ASSERT_EQ(row.size(), 11u);
    // The first shown label belongs to average 17 and reads 187; the tenth belongs to average 26.
    EXPECT_EQ(row.front().text, QString::number(100 + 29 * 3));
    EXPECT_EQ(row[9].text, QStringLiteral("1048"));
    // An empty result means no two counts were found running together.
    EXPECT_EQ(CountsRunTogether(row), QString());
}

TEST_F(FrmAVRBunsekiTest, AnEmptyTableIsReportedAndTheWindowStaysShut)
{
    fill({});
    FrmAVRBunseki w({QStringLiteral("Pattern"), QStringLiteral("■■■■■■")});
    // An empty table makes Form_Load fail after showing a single exclamation message.
    EXPECT_FALSE(w.Form_Load());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("対象の分析データは存在しません!"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("分析データ表示不可"));
    EXPECT_EQ(ui().messages[0].style, vbExclamation);
}

TEST_F(FrmAVRBunsekiTest, CsvListsAllAveragesWithTheCaptionAndLegend)
{
    // Average 21 appears three times, and 5 and 40 once each.
    fill({21, 21, 5, 40, 21});
    FrmAVRBunseki w({QStringLiteral("AVR"), QStringLiteral("21")});
    ASSERT_TRUE(w.Form_Load());
    const QByteArray bytes = exportCsv(w);
    const QString out = qEnvironmentVariable("RUZI_GOLDEN_OUT");
    if (!out.isEmpty())
        writeFile(out + QStringLiteral("/avr_bunseki.csv"), bytes);
    EXPECT_EQ(bytes, readFile(QStringLiteral(RUZI_TEST_DATA_DIR "/tabs_pattern/avr_bunseki.csv")));
    // Exactly one save dialog is shown, titled with the caption plus 出力ファイル指定 and using the csv
    // filter.
    ASSERT_EQ(ui().saveTitles.size(), 1);
    EXPECT_EQ(ui().saveTitles[0], QStringLiteral("【平均値出現回数】　21の分析結果出力ファイル指定"));
    EXPECT_EQ(ui().saveFilters[0], QStringLiteral("csvﾌｧｲﾙ(*.csv)|*.csv|全てのﾌｧｲﾙ|*.*"));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(FrmAVRBunsekiTest, CancelledDialogTouchesNeitherTheDatabaseNorAFile)
{
    fill({10});
    FrmAVRBunseki w({QStringLiteral("SetBall"), QStringLiteral("A")});
    ASSERT_TRUE(w.Form_Load());
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        // The query is dropped after loading, so only the export can touch it.
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DROP VIEW Q_AVR_Bunseki_Graph"), QString()));
    }
    w.cmdOut->click();  // no answer queued: the dialog is cancelled
    // The dialog was shown once, and without a path nothing read the dropped view, so there is no
    // message.
    EXPECT_EQ(ui().saveTitles.size(), 1);
    EXPECT_TRUE(ui().messages.empty());
    // With a file chosen, the missing query is the database layer's message and no file.
    const QString path = tmpPath() + QStringLiteral("/none.csv");
    ui().savePaths.push_back(path);
    w.cmdOut->click();
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("Q_AVR_Bunseki_Graph読み込みエラー"));
}

TEST_F(FrmAVRBunsekiTest, OpenerShowsTheWindowModallyOrNotAtAll)
{
    fill({12, 13});
    QStringList seen;
    // Records the modal window's caption and legend, then closes it with cmdEnd so that
    // showAvrBunseki can return.
    const WhenModalShows closeModal([&](QWidget* m) {
        seen << m->windowTitle() << m->findChild<QLabel*>(QStringLiteral("Label8"))->text();
        m->findChild<QPushButton*>(QStringLiteral("cmdEnd"))->click();
    });
    showAvrBunseki({QStringLiteral("No"), QStringLiteral("2,3,5"), QStringLiteral("素数")}, nullptr);
    EXPECT_EQ(seen, (QStringList{"【数字別出現回数】　素数(2,3,5)の分析結果", "当該数字を含む時の平均値出現回数"}));

    fill({});
    showAvrBunseki({QStringLiteral("AVR"), QStringLiteral("21")}, nullptr);  // returns at once
    // The only thing left is the empty-table message.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("分析データ表示不可"));
}

// A picture of the window for a look under a real X server: run with RUZI_SCREENSHOT_DIR
// set (for example under xvfb-run with QT_QPA_PLATFORM=xcb); skipped otherwise.
TEST_F(FrmAVRBunsekiTest, Screenshot)
{
    const QString out = qEnvironmentVariable("RUZI_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "RUZI_SCREENSHOT_DIR is not set";
    std::vector<int> avrs;
    // Counts peak at average 21 with 12 draws; with integer division, average 8 gets 12 - 13 * 2 /
    // 3 = 4 and average 36 gets 12 - 15 * 2 / 3 = 2.
    for (int a = 8; a <= 36; ++a)
        for (int k = 0; k < 12 - std::abs(a - 21) * 2 / 3; ++k)
            avrs.push_back(a);
    fill(avrs);
    FrmAVRBunseki w({QStringLiteral("AVR"), QStringLiteral("21")});
    w.setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    ASSERT_TRUE(w.Form_Load());
    w.show();
    QDir().mkpath(out);
    // The picture is only saved for viewing, and no expected file is compared.
    EXPECT_TRUE(SavePicture(&w, out + QStringLiteral("/frm_avr_bunseki.png")));
}

}  // namespace
}  // namespace ruzi::test
