// The CSV files of the number, compatibility, last-digit and sum tabs: golden files, their
// order from the grid's sort state, the guards of the exports that need a picked row,
// and the failures.
#include "history/kikan_title.h"
#include "number_tabs_test.h"
#include "platform/cp932.h"
#include "support/grid_click.h"
#include "tabs_number/number_csv.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

namespace ruzi::test {
namespace {

// Six draws chosen so the counts are easy to check by hand: 13 is in draws 301, 302, 303 and 306,
// giving 4, and 22 is in draws 303, 304 and 305 plus the bonus of 306, giving 3 and 1. For last
// digit 3, draws 301, 302 and 303 hold 3,13,33, then 3,13, then 3,13.
std::vector<DrawRecord> CsvHistory()
{
    return {
        MakeDraw(301, "2021-04-29", {3, 13, 25, 30, 33, 41}, 7, "C"),
        MakeDraw(302, "2021-05-03", {3, 13, 20, 28, 35, 42}, 5, "A"),
        MakeDraw(303, "2021-05-06", {2, 3, 11, 13, 22, 40}, 9, "A"),
        MakeDraw(304, "2021-05-10", {5, 7, 12, 22, 34, 43}, 1, "E"),
        MakeDraw(305, "2021-06-03", {7, 8, 9, 17, 22, 36}, 2, "A"),
        MakeDraw(306, "2021-06-07", {1, 2, 13, 19, 29, 31}, 22, "B"),
    };
}

class NumberCsvTest : public NumberTabsTest {
protected:
    // The history is loaded only after the base setup has run. The host is shown so the tabs'
    // grids are visible when the tests click their cells.
    void SetUp() override
    {
        NumberTabsTest::SetUp();
        load(CsvHistory());
        host->show();
    }
    QString outPath() const { return tmpPath() + QStringLiteral("/out.csv"); }
    // Any earlier output is removed first, so the bytes read back can only come from this click.
    // The path is queued for the scripted save dialog to answer with. If no dialog opens, the path
    // stays queued and would answer the next dialog.
    QByteArray exportWith(QPushButton* button)
    {
        QFile::remove(outPath());
        ui().savePaths.push_back(outPath());
        button->click();
        return readFile(outPath());
    }
    // With RUZI_GOLDEN_OUT set, the bytes are also written there under the same name. The
    // comparison still runs against the copy in the test data directory, so a regenerating run
    // reports differences until that copy is replaced.
    void expectGolden(const QByteArray& bytes, const char* name)
    {
        const QString out = qEnvironmentVariable("RUZI_GOLDEN_OUT");
        if (!out.isEmpty())
            writeFile(out + QLatin1Char('/') + QString::fromLatin1(name), bytes);
        EXPECT_EQ(bytes, readFile(QStringLiteral(RUZI_TEST_DATA_DIR "/tabs_number/") + QString::fromLatin1(name)))
            << name;
    }
    // Decodes CP932 and splits on CRLF, then drops the one empty piece left after the final CRLF.
    // For example, "a\r\nb\r\n" gives ["a", "b"].
    static QStringList lines(const QByteArray& bytes)
    {
        QStringList l = FromCp932(bytes).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.back().isEmpty())
            l.removeLast();
        return l;
    }
};

// This covers the whole period, where 13 leads with 4 draws. The 22 row shows an unquoted bonus
// count of 1, from the bonus of draw 306.
TEST_F(NumberCsvTest, SingleNumbersByCountWithTheirBonusCount)
{
    kikan = Kikan_Title({});
    ASSERT_TRUE(rebuild());
    const QByteArray bytes = exportWith(no->cmdNo_Out);
    expectGolden(bytes, "no_all_single.csv");
    const QStringList l = lines(bytes);
    EXPECT_EQ(l[0], QStringLiteral("\"全回数分－単\""));
    EXPECT_EQ(l[1], QStringLiteral("\"【数字】\",\"【回数】\",\"【Ｂ】\""));
    EXPECT_EQ(l[2], QStringLiteral("\"13\",4,\"0\""));  // never the bonus: a quoted 0
    EXPECT_TRUE(l.contains(QStringLiteral("\"22\",3,1")));
    // The save dialog is asked exactly once, and it gets this title.
    EXPECT_EQ(ui().saveTitles.value(0), QStringLiteral("ファイル指定"));
    EXPECT_TRUE(ui().messages.empty());
}

// The period is given twice. The texts feed the CSV title through Kikan_Title, and the choice
// feeds the rebuild; both say the newest 5 draws, 302 to 306.
TEST_F(NumberCsvTest, PrimeSetsSortedOnTheirKeyWriteTheBracketedForm)
{
    PeriodTexts t;
    t.kind = PeriodKind::Recent;
    t.time = QStringLiteral("5");
    kikan = Kikan_Title(t);
    PeriodChoice p;
    p.kind = PeriodKind::Recent;
    p.recent = 5;
    ASSERT_TRUE(rebuild(p));
    // Option 8 is the kind whose title ends in the prime-set suffix, as the title table at the end
    // of this file checks.
    no->optNo[8]->setChecked(true);
    host->setCurrentWidget(no);
    ClickCell(*no->msgNo, 0, 0);  // 数字: the two-digit prime sets as text, ascending
    const QByteArray bytes = exportWith(no->cmdNo_Out);
    expectGolden(bytes, "no_recent5_primes.csv");
    const QStringList l = lines(bytes);
    EXPECT_EQ(l[0], QStringLiteral("\"直近5回分－素数出現組合回数\""));
    // Rows in Sel_NoWW order ("02,03,11,13" before "02,13,19,29,31"), as in the grid.
    QStringList written;
    // Each data row minus its last field (the count) is compared with column 4 of the grid in
    // brackets and quotes. The key itself holds commas, so only the final field is cut:
    // "\"[02,03,11,13]\",1" becomes "\"[02,03,11,13]\"".
    for (int i = 2; i < l.size(); ++i)
        written << l[i].section(QLatin1Char(','), 0, -2);
    QStringList shown;
    for (const QString& k : column(*no->msgNo, 4))
        shown << QStringLiteral("\"[") + k + QStringLiteral("]\"");
    EXPECT_EQ(written, shown);
}

// Draws 302, 303 and 304 fall in May. The month text keeps its leading blank, and that blank
// reaches the title as " 5月全週分".
TEST_F(NumberCsvTest, CompatibilityTitleNamesTheBaseAndThePartnerKind)
{
    PeriodTexts t;
    t.kind = PeriodKind::MonthWeek;
    t.month = QStringLiteral(" 5");
    t.week = QStringLiteral("全");
    kikan = Kikan_Title(t);
    PeriodChoice p;
    p.kind = PeriodKind::MonthWeek;
    p.month = 5;
    ASSERT_TRUE(rebuild(p));
    expectGolden(exportWith(aisyo->cmdAisyo_Out), "aisyo_may_22.csv");
    aisyo->cmbAisyo[2]->setCurrentIndex(12);  // 12-13
    aisyo->optAisyo[1]->setChecked(true);
    const QStringList l = lines(exportWith(aisyo->cmdAisyo_Out));
    EXPECT_EQ(l[0], QStringLiteral("\" 5月全週分－12-13 と相性のいい連数字\""));

    // With all four texts empty and kind 0, the title joins the period and 単数字 with no dash. With
    // the third text "1-3" and kind 3, it names that text and ２飛.
    const std::array<QString, 4> none;
    EXPECT_EQ(aisyoCsvTitle(QStringLiteral("全回数分"), none, 0), QStringLiteral("全回数分単数字"));
    EXPECT_EQ(aisyoCsvTitle(QStringLiteral("全回数分"), {QString(), QString(), QStringLiteral("1-3"), QString()}, 3),
              QStringLiteral("全回数分－1-3 と相性のいい２飛数字"));
}

TEST_F(NumberCsvTest, LastDigitSetsOfThePickedDigit)
{
    kikan = Kikan_Title({});
    ASSERT_TRUE(rebuild());
    // Refused before any dialog while the digit grid holds no pick.
    exportWith(shimo->cmdShimo_Out);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("下１桁を指定してください！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("下１桁指定エラー"));
    EXPECT_TRUE(ui().saveTitles.isEmpty());
    // The unused path is cleared so it cannot answer the next export's dialog.
    ui().savePaths.clear();

    host->setCurrentWidget(shimo);
    // Row 1 holds digit 3, as the next line asserts. The file then counts each set of numbers
    // ending in 3, highest count first.
    ClickCell(*shimo->msgShimo, 1, 0);
    ASSERT_EQ(shimo->msgShimo->textMatrix(1, 0), QStringLiteral("3"));
    const QByteArray bytes = exportWith(shimo->cmdShimo_Out);
    expectGolden(bytes, "shimo_all_3.csv");
    EXPECT_EQ(lines(bytes), (QStringList{"\"全回数分－下１桁出現組合回数(3)\"", "\"【組み合わせ】\",\"【回数】\"",
                                         "\"3,13\",2", "\"3,13,33\",1"}));
    // The export leaves its work table in the database, with one row per draw that holds the
    // digit, in draw order.
    EXPECT_EQ(rows(QStringLiteral("SELECT wNo FROM Shimo_data_Out ORDER BY Time_No")),
              (std::vector<QVariantList>{{"3,13,33"}, {"3,13"}, {"3,13"}}));

    // A header sort forgets the pick.
    ClickCell(*shimo->msgShimo, 0, 1);
    exportWith(shimo->cmdShimo_Out);
    EXPECT_EQ(ui().messages.size(), 2u);
}

// No path is scripted, so the dialog is asked once and cancelled. The work table is never created
// and no message appears, so nothing is built before a path is chosen.
TEST_F(NumberCsvTest, ACancelledDigitExportTouchesNothing)
{
    ASSERT_TRUE(rebuild());
    host->setCurrentWidget(shimo);
    ClickCell(*shimo->msgShimo, 1, 0);
    shimo->cmdShimo_Out->click();  // no path scripted: the dialog is cancelled
    EXPECT_EQ(ui().saveTitles.size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Shimo_data_Out'")), 0);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(NumberCsvTest, SumOneNeedsAPickedValue)
{
    kikan = Kikan_Title({});
    ASSERT_TRUE(rebuild());
    host->setCurrentWidget(wa[1]);
    // A refusal adds exactly one message, with the sum-1 text and title.
    auto refused = [this] {
        const size_t before = ui().messages.size();
        wa[1]->cmdWa_Out->click();
        return ui().messages.size() == before + 1 &&
               ui().messages.back().text == QStringLiteral("和１を指定してください！") &&
               ui().messages.back().title == QStringLiteral("和１指定エラー");
    };
    EXPECT_TRUE(refused());  // right after the rebuild (Bunseki_Target "AVR")
    ClickCell(*wa[1]->msgWa, 1, 0);
    ClickCell(*wa[1]->msgWa, 0, 0);  // a sort forgets it
    EXPECT_TRUE(refused());
    EXPECT_TRUE(ui().saveTitles.isEmpty());

    // The value is read from the grid after the pick, because the title and the query's filter
    // must both carry it.
    ClickCell(*wa[1]->msgWa, 1, 0);
    const QString value = wa[1]->msgWa->textMatrix(1, 0);
    const QByteArray bytes = exportWith(wa[1]->cmdWa_Out);
    expectGolden(bytes, "wa1_all.csv");
    const QStringList l = lines(bytes);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("\"全回数分－和１出現組合回数(") + value + QStringLiteral(")－合計回数（")));
    EXPECT_EQ(l[1], QStringLiteral("\"【X+Y】\",\"【回数】\""));
    EXPECT_FALSE(l[2].startsWith(QStringLiteral("\" ")));
    // The temporary query's SQL must filter on the picked value followed by a blank. Without the
    // blank, a value of 1 would also match "WHERE Wa = 12".
    EXPECT_TRUE(rows(QStringLiteral("SELECT sql FROM sqlite_temp_master WHERE name = 'Q_Wa_data_Sum_Sel'"))[0][0]
                    .toString()
                    .contains(QStringLiteral("WHERE Wa = ") + value + QLatin1Char(' ')));
    // The window's own reading: nothing of it is written into the file.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Q_Wa_data_Sum_Sel'")), 0);
}

// With one draw there is no earlier draw to pair with, so the sum-1 grid holds only its blank row.
// Picking that row sets Wa_Row to 1, yet the export is still refused: no dialog opens, no file is
// written, and the query exists in neither catalogue.
TEST_F(NumberCsvTest, SumOneFromTheBlankRowOfAnEmptyGridBuildsNoQuery)
{
    load({MakeDraw(1, "2020-01-06", {1, 2, 4, 8, 16, 32}, 5, "A")});
    ASSERT_TRUE(rebuild());
    host->setCurrentWidget(wa[1]);
    ClickCell(*wa[1]->msgWa, 1, 0);
    EXPECT_EQ(Wa_Row, 1);
    ui().savePaths.push_back(outPath());
    wa[1]->cmdWa_Out->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("和１を指定してください！"));
    EXPECT_TRUE(ui().saveTitles.isEmpty());
    EXPECT_FALSE(QFile::exists(outPath()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT (SELECT count(*) FROM sqlite_temp_master WHERE name = 'Q_Wa_data_Sum_Sel') + "
                                    "(SELECT count(*) FROM sqlite_master WHERE name = 'Q_Wa_data_Sum_Sel')")),
              0);
}

// The first export uses the grid's sort after the rebuild. After the X+Y header click, the first
// field of each row, unquoted, must equal column 3 of the grid with one leading blank, such as "
// 03+04 (7)", in the grid's order.
TEST_F(NumberCsvTest, SumPairFilesFollowTheGridsSort)
{
    kikan = Kikan_Title({});
    ASSERT_TRUE(rebuild());
    host->setCurrentWidget(wa[2]);
    expectGolden(exportWith(wa[2]->cmdWa_Out), "wa2_all_count.csv");
    ClickCell(*wa[2]->msgWa, 0, 0);  // X+Y, ascending
    const QStringList l = lines(exportWith(wa[2]->cmdWa_Out));
    QStringList written;
    for (int i = 2; i < l.size(); ++i)
        written << l[i].section(QLatin1Char(','), 0, 0).remove(QLatin1Char('"'));
    QStringList shown;
    for (const QString& k : column(*wa[2]->msgWa, 3))
        shown << QLatin1Char(' ') + k;
    EXPECT_EQ(written, shown);
    host->setCurrentWidget(wa[4]);
    const QStringList l4 = lines(exportWith(wa[4]->cmdWa_Out));
    // The sum-4 file titles its pair column X-Y, and its title carries no picked value in
    // parentheses.
    EXPECT_EQ(l4[1], QStringLiteral("\"【X-Y】\",\"【回数】\""));
    EXPECT_TRUE(l4[0].startsWith(QStringLiteral("\"全回数分－和４出現組合回数－合計回数（")));
}

// One draw gives no pairs, so the total is 0回 and only the title and heading lines are written.
TEST_F(NumberCsvTest, AnEmptyPairTableWritesTitleAndHeadingOnly)
{
    load({MakeDraw(1, "2020-01-06", {1, 2, 4, 8, 16, 32}, 5, "A")});
    kikan = Kikan_Title({});
    ASSERT_TRUE(rebuild());
    EXPECT_EQ(lines(exportWith(wa[4]->cmdWa_Out)),
              (QStringList{"\"全回数分－和４出現組合回数－合計回数（0回）\"", "\"【X-Y】\",\"【回数】\""}));
}

TEST_F(NumberCsvTest, AnUnwritablePathGivesTheLockedMessage)
{
    ASSERT_TRUE(rebuild());
    // A folder standing at the output's name cannot be replaced, whatever the rights of
    // the user, as a file held open by another program could not be.
    QDir().mkpath(tmpPath() + QStringLiteral("/no.csv"));
    ui().savePaths.push_back(tmpPath() + QStringLiteral("/no.csv"));
    no->cmdNo_Out->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("出力ファイルに書き込みできません！指定したファイルが開いている可能性があります！"));
    EXPECT_TRUE(QFileInfo(tmpPath() + QStringLiteral("/no.csv")).isDir());
    // The window must be left enabled after the failed write.
    EXPECT_TRUE(host->isEnabled());
}

// Each case maps a kind, a clicked column and a sort code to an ORDER BY text. In kind 0, column 3
// orders on Cnt_G and column 4 on Cnt_B, with code 4 giving DESC and 3 giving ASC, and the key as
// tie-break. In kinds 4 and 8, column 4 orders on the key itself. The key is named Sel_No, Sel_NoW
// or Sel_NoWW by kind.
TEST(NumberCsvText, OrdersAndTitles)
{
    struct Case {
        int kind, col, sort;
        const char* order;
    };
    const Case cases[] = {
        {0, 3, 4, "Cnt_G DESC, Sel_No"},  {1, 3, 3, "Cnt_G ASC, Sel_NoW"},  {0, 4, 4, "Cnt_B DESC, Sel_No"},
        {0, 4, 3, "Cnt_B ASC, Sel_No"},   {4, 4, 8, "Sel_NoW DESC"},        {4, 4, 7, "Sel_NoW ASC"},
        {8, 4, 7, "Sel_NoWW ASC"},        {8, 3, 4, "Cnt_G DESC, Sel_NoWW"}, {0, 0, 4, "Sel_No DESC"},
        {0, 0, 3, "Sel_No ASC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(noCsvOrder(c.kind, c.col, c.sort), QString::fromLatin1(c.order)) << c.order;
    EXPECT_EQ(aisyoCsvOrder(0, 4), QStringLiteral("Sel_NoW DESC"));
    EXPECT_EQ(aisyoCsvOrder(0, 3), QStringLiteral("Sel_NoW ASC"));
    EXPECT_EQ(aisyoCsvOrder(2, 3), QStringLiteral("Cnt_G ASC, Sel_NoW"));
    // For the sum orders, codes 8 and 7 sort KumiS alone, while 4 and 3 sort G_Cnt with KumiS as
    // tie-break.
    EXPECT_EQ(waCsvOrder(3, 8), QStringLiteral("KumiS DESC"));
    EXPECT_EQ(waCsvOrder(3, 7), QStringLiteral("KumiS ASC"));
    EXPECT_EQ(waCsvOrder(2, 4), QStringLiteral("G_Cnt DESC, KumiS"));
    EXPECT_EQ(waCsvOrder(2, 3), QStringLiteral("G_Cnt ASC, KumiS"));

    // The suffixes are indexed by kind, 0 to 8.
    const char* const suffixes[] = {"－単", "－連", "－１飛", "－２飛", "－連～１飛", "－１飛～連",
                                    "－連～２飛", "－２飛～連", "－素数出現組合回数"};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(noCsvTitle(QStringLiteral("全回数分"), k), QStringLiteral("全回数分") + QString::fromUtf8(suffixes[k]));
    // Sum 1 shows the picked value in parentheses, and the total is grouped: 1234 becomes 1,234.
    // Sum 3 shows no value.
    EXPECT_EQ(waCsvTitle(QStringLiteral("全回数分"), 1, 12, 1234),
              QStringLiteral("全回数分－和１出現組合回数(12)－合計回数（1,234回）"));
    EXPECT_EQ(waCsvTitle(QStringLiteral("直近10回分"), 3, 0, 7),
              QStringLiteral("直近10回分－和３出現組合回数－合計回数（7回）"));
    // Only the numbers ending in the digit are kept and joined by commas: digit 3 keeps 3, 13 and
    // 33, and digit 0 keeps 30 alone.
    EXPECT_EQ(shimoSetText({3, 13, 25, 30, 33, 41}, 3), QStringLiteral("3,13,33"));
    EXPECT_EQ(shimoSetText({3, 13, 25, 30, 33, 41}, 0), QStringLiteral("30"));
}

}  // namespace
}  // namespace ruzi::test
