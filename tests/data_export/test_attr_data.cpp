// Kind 14, the attribute tallies: the worked draws of each attribute, the previous draw of
// the period, the ranking with its labels, and the golden file.
#include "data_export/attr_data.h"
#include "data_export_test.h"
#include "export_golden.h"

namespace ruzi::test {
namespace {

ExportDraw Draw(int timeNo, std::array<int, 6> no)
{
    ExportDraw d;
    d.timeNo = timeNo;
    d.no = no;
    for (int n : no)
        d.drawn |= numberBit(n);
    return d;
}

// The value each attribute gives one draw (its previous draw when given).
std::array<int, 9> Values(std::array<int, 6> no, std::optional<std::array<int, 6>> prev = std::nullopt)
{
    std::vector<ExportDraw> draws{Draw(2, no)};
    if (prev)
        draws.push_back(Draw(1, *prev));
    const AttrTallies t = Attr_Tallies(draws);
    std::array<int, 9> out{};
    for (size_t k = 0; k < 9; ++k) {
        out[k] = -1;
        for (size_t v = 0; v < 7; ++v) {
            // The draw itself: with a previous draw both draws count in 1 to 7.
            const long long own = prev && k < 7 ? 1 : 0;
            if (t[k][v] > own || (own == 0 && t[k][v] == 1))
                out[k] = static_cast<int>(v);
        }
    }
    return out;
}

class AttrDataTest : public DataExportTest {};

TEST_F(AttrDataTest, WorkedDraws)
{
    //                                   素 奇 下 連 1飛 2飛 3連 直 ス
    EXPECT_EQ(Values({1, 2, 3, 4, 5, 6}), (std::array<int, 9>{3, 3, 0, 1, 0, 0, 1, -1, -1}));
    EXPECT_EQ(Values({1, 2, 3, 4, 5, 10})[6], 1);
    EXPECT_EQ(Values({1, 2, 3, 4, 5, 10})[3], 1);
    EXPECT_EQ(Values({3, 5, 7, 8, 10, 12})[4], 2);
    EXPECT_EQ(Values({3, 5, 7, 8, 10, 12})[3], 1);
    EXPECT_EQ(Values({1, 2, 11, 12, 21, 30})[2], 2);
    EXPECT_EQ(Values({1, 2, 11, 12, 21, 30})[3], 2);
    EXPECT_EQ(Values({3, 4, 5, 20, 30, 40})[4], 0);   // 3 and 5 with 4 between them
    EXPECT_EQ(Values({1, 2, 3, 10, 11, 12})[6], 2);
    const auto withPrev = Values({4, 6, 10, 21, 31, 42}, std::array<int, 6>{5, 10, 20, 30, 40, 43});
    EXPECT_EQ(withPrev[7], 1);
    EXPECT_EQ(withPrev[8], 5);
}

TEST_F(AttrDataTest, GoldenFileAndTheTablesOfASmallPeriod)
{
    loadPeriod({
        MakeDraw(1, "2021-01-04", {1, 2, 3, 4, 5, 6}, 7),
        MakeDraw(2, "2021-01-07", {3, 5, 7, 8, 10, 12}, 7),
        MakeDraw(3, "2021-01-11", {1, 2, 11, 12, 21, 30}, 7),
        MakeDraw(4, "2021-01-14", {4, 6, 10, 21, 31, 42}, 7),
    });
    const QString path = tmpPath() + QStringLiteral("/kind14.csv");
    ASSERT_EQ(Out_ATTR_Data(ExportParams{}, ExportTarget{nullptr, QString(), path}), CsvOutResult::Written);
    ExpectGolden(readFile(path), QStringLiteral("kind14_small.csv"));
    const QStringList lines = CsvLines(readFile(path));
    ASSERT_EQ(lines.size(), 3 + 7);
    EXPECT_EQ(lines[0], QStringLiteral("\"属性別集計（素数・奇数・下一桁・連・１飛・２飛・３連続・直前回・スライド）\""));
    EXPECT_EQ(Fields(lines[2]).mid(0, 6),
              (QStringList{"\"【個数】\"", "\"【回数】\"", "\"【個数】\"", "\"【回数】\"", "\"【組数】\"", "\"【回数】\""}));
    for (const QString& line : lines.mid(1))
        EXPECT_EQ(Fields(line).size(), 18);
    // Column sums: the first seven pairs count four draws, 直前回 and スライド three.
    for (int k = 0; k < 9; ++k) {
        long long sum = 0;
        for (int r = 3; r < 10; ++r)
            sum += Fields(lines[r])[2 * k + 1].remove(QLatin1Char('"')).toLongLong();
        EXPECT_EQ(sum, k < 7 ? 4 : 3) << k;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ATTR_Data")), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(wCnt) FROM ATTR_DataW")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(wCnt3) FROM ATTR_Data")), 4);
}

TEST_F(AttrDataTest, EmptyPeriodGivesSevenEmptyRows)
{
    loadPeriod({});
    const QString path = tmpPath() + QStringLiteral("/empty.csv");
    ASSERT_EQ(Out_ATTR_Data(ExportParams{}, ExportTarget{nullptr, QString(), path}), CsvOutResult::Written);
    const QStringList lines = CsvLines(readFile(path));
    ASSERT_EQ(lines.size(), 10);
    for (int r = 3; r < 10; ++r)
        EXPECT_EQ(lines[r], QStringLiteral("\"\",").repeated(17) + QStringLiteral("\"\""));
}

}  // namespace
}  // namespace ruzi::test
