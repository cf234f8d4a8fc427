// Across the kinds: every kind has its builder, a cancelled save leaves what it should, the
// gap-free rows never loop past a key, and the tables add up on a 3,000-draw history.
#include "data_export/gap_rows.h"
#include "data_export_test.h"
#include "export_golden.h"

#include <QBuffer>
#include <QFile>
#include <QRadioButton>

namespace ruzi::test {
namespace {

// Adds nothing to DataExportTest, so these tests share its setup and only get their own suite
// name.
class ExportRegistryTest : public DataExportTest {};

// Opens its own connection to the test database and counts sqlite_master entries with that name.
// It is true only when the connect and the query both succeed and exactly one entry matches. The
// name is pasted into the SQL text, so callers pass fixed table names.
bool TableExists(const char* name)
{
    DbConnection cn;
    Recordset rs;
    return DB_Connect(cn, DB_Path()) &&
           DB_SQL_Open(cn, rs,
                       QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = '%1'").arg(QString::fromLatin1(name)),
                       false) &&
           rs.value(0).toInt() == 1;
}

TEST_F(ExportRegistryTest, KindsThatAskFirstBuildNothingOnACancel)
{
    loadPeriod(GenerateHistory(30));
    struct Case {
        int kind;
        const char* table;
    };
    // Kind 1 has no table to look for; each other case names the table that kind's builder would
    // create.
    for (const Case& c : {Case{1, nullptr}, Case{11, "KuraiA_Data"}, Case{12, "Kankaku_Data1"}, Case{13, "Kankaku_Data2"},
                          Case{14, "ATTR_Data"}, Case{15, "Kankaku_Data3"}, Case{16, "3set_Data"}}) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(Export_Kind(c.kind)->builder, nullptr);
        ui().pointerHistory.clear();
        // An ExportTarget with no save path makes each of these builders return Cancelled. The
        // checks after it show that the cancel set no pointer and created no table.
        EXPECT_EQ(Export_Kind(c.kind)->builder(ExportParams{}, ExportTarget{}), CsvOutResult::Cancelled);
        EXPECT_TRUE(ui().pointerHistory.empty());
        if (c.table) {
            EXPECT_FALSE(TableExists(c.table));
        }
    }
    // Apart from the kinds above, each of the sixteen kind numbers must have a builder.
    for (int k = 1; k <= 16; ++k)
        EXPECT_NE(Export_Kind(k)->builder, nullptr) << k;
    EXPECT_TRUE(ui().messages.empty());
}

// Parameters that every kind accepts over a 40-draw history.
ExportParams EveryKindParams()
{
    // The class bounds chain as end plus one: b is 1 to 1, c is 2 to 2, and d is 3 to 40. nowTime
    // 41 is one past the last of the 40 draws.
    ExportParams p;
    p.nowTime = 41;
    p.timeNo = QStringLiteral("40");
    p.stageTimes[0] = QStringLiteral("7");
    p.susaS = QStringLiteral("5");
    p.susaE = QStringLiteral("42");
    p.avrS = QStringLiteral("3");
    p.avrE = QStringLiteral("40");
    p.kurai = QStringLiteral("1");
    p.no = QStringLiteral("1");
    p.timeE2 = QStringLiteral("1");
    p.timeE3 = QStringLiteral("2");
    p.timeS3 = QStringLiteral("2");
    p.timeS4 = QStringLiteral("3");
    p.timeE4 = QStringLiteral("40");
    return p;
}

TEST_F(ExportRegistryTest, EveryKindsFileStartsWithItsTitle)
{
    loadPeriod(GenerateHistory(40));
    ExportParams p = EveryKindParams();
    for (const ExportKind& k : Export_Kinds()) {
        SCOPED_TRACE(k.builderName);
        p.kind = k.kind;
        if (k.check) {
            // A check gives something false when it accepts the parameters, so a kind that refuses
            // them stops the test before its builder runs.
            ASSERT_FALSE(k.check(p));
        }
        const QString path = tmpPath() + QStringLiteral("/kind%1.csv").arg(k.kind);
        ASSERT_EQ(k.builder(p, ExportTarget{nullptr, QString(), path}), CsvOutResult::Written);
        const QStringList lines = CsvLines(readFile(path));
        ASSERT_FALSE(lines.isEmpty());
        // The first CSV line must begin with the kind's title in quotes.
        EXPECT_TRUE(lines[0].startsWith(QLatin1Char('"') + QString::fromUtf8(k.title))) << lines[0].toStdString();
    }
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(ExportRegistryTest, AFullDiskNamesTheExportInEveryKindThatWritesATable)
{
    loadPeriod(GenerateHistory(40));
    ExportParams p = EveryKindParams();
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("VACUUM"), QStringLiteral("x")));  // no free page left inside
    const int pages = rows(QStringLiteral("PRAGMA page_count")).at(0).at(0).toInt();
    // Capping max_page_count at the pages the file holds now makes the first write that needs a
    // new page fail. The vacuum above leaves no free page to reuse.
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("PRAGMA max_page_count = %1").arg(pages), "x"));
    // Kinds 2, 3, 6 and 16 are the ones checked here for writing a table before the CSV.
    for (int kind : {2, 3, 6, 16}) {
        SCOPED_TRACE(kind);
        // Messages are cleared each round so that messages[0] is this kind's own report.
        ui().messages.clear();
        p.kind = kind;
        const ExportKind& k = *Export_Kind(kind);
        if (k.check) {
            ASSERT_FALSE(k.check(p));
        }
        const QString path = tmpPath() + QStringLiteral("/full.csv");
        EXPECT_EQ(k.builder(p, ExportTarget{nullptr, QString(), path}), CsvOutResult::Failed);
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages[0].text, QStringLiteral("当籤データ出力に失敗しました！！ディスクの空き容量が足りません！"));
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ書き込みエラー"));
        // A failed table write leaves no CSV behind.
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(ExportRegistryTest, ALostDatabaseIsReportedAndLeavesNoFileAndAFreeDialog)
{
    loadPeriod(GenerateHistory(10));
    // Every connection is closed first so the file can be removed and the next connect finds no
    // database.
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));
    for (int kind : {1, 3, 14}) {
        SCOPED_TRACE(kind);
        ui().messages.clear();
        frmData_Sel* f = open(11);
        f->optSyu[static_cast<size_t>(kind)]->setChecked(true);
        const QString path = tmpPath() + QStringLiteral("/lost.csv");
        ui().savePaths = {path};
        // The OK click dispatches through the dialog, so the failure surfaces in lastDispatch and
        // in the message list.
        f->cmdOK_Click();
        EXPECT_EQ(f->lastDispatch().result, CsvOutResult::Failed);
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages.back().text, QStringLiteral("mdbファイルに接続できません。"));
        EXPECT_EQ(ui().messages.back().title, QStringLiteral("mdbファイル接続エラー"));
        EXPECT_FALSE(QFile::exists(path));
        // Even after a failed dispatch, the dialog is left enabled, the pointer is back to
        // default, and the window is closed.
        EXPECT_TRUE(f->isEnabled());
        EXPECT_EQ(ui().pointer, vbDefault);
        EXPECT_FALSE(f->isVisible());
    }
}

TEST(GapRowsTest, ZeroRowsFillTheGapsAndNeverLoopPastAKey)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CsvWriter w(buffer);
    // A key below the start of the range is written in its place; the range then goes on.
    ASSERT_TRUE(Write_Gap_Free(w, {{2, {7}}, {5, {1}}, {9, {4}}}, 3, 7, 1));
    // Traced: key 2 comes first although it is below 3. Rows 3 and 4 are zero rows, and 5 carries
    // its value. Rows 6 to 8 are zero rows that run past the end 7 until key 9 is written. Filled
    // cells are quoted "0", while stored values are not.
    EXPECT_EQ(CsvLines(buffer.data()),
              (QStringList{"2,7", "3,\"0\"", "4,\"0\"", "5,1", "6,\"0\"", "7,\"0\"", "8,\"0\"", "9,4"}));
}

TEST_F(ExportRegistryTest, TablesAddUpOnAGeneratedHistory)
{
    constexpr int kDraws = 3000;
    loadPeriod(GenerateHistory(kDraws));
    // Builds the kind into one file and sums columns 1 to `columns` over every line from index 2
    // on. This skips the title and header lines and column 0, the row label. Quotes are stripped
    // before each cell is parsed.
    auto columnSums = [this](int kind, const ExportParams& p, int columns) {
        const QString path = tmpPath() + QStringLiteral("/sum.csv");
        EXPECT_EQ(Export_Kind(kind)->builder(p, ExportTarget{nullptr, QString(), path}), CsvOutResult::Written);
        const QStringList lines = CsvLines(readFile(path));
        std::vector<long long> sums(static_cast<size_t>(columns), 0);
        for (qsizetype r = 2; r < lines.size(); ++r) {
            const QStringList f = Fields(lines[r]);
            for (int c = 1; c <= columns; ++c)
                sums[static_cast<size_t>(c - 1)] += QString(f[c]).remove(QLatin1Char('"')).toLongLong();
        }
        return sums;
    };
    // Kind 4: each position and the spread count every draw once.
    EXPECT_EQ(columnSums(4, {}, 6), std::vector<long long>(6, kDraws));
    // Kind 9: each position counts every draw once; 計 counts six numbers per draw.
    const auto kurai = columnSums(9, {}, 7);
    // Only the first six columns are the positions; the seventh is checked on its own below.
    EXPECT_EQ(std::vector<long long>(kurai.begin(), kurai.begin() + 6), std::vector<long long>(6, kDraws));
    EXPECT_EQ(kurai[6], 6LL * kDraws);
    // Kind 5 over every spread: 合計 is six numbers per draw.
    ExportParams all;
    all.susaS = QStringLiteral("5");
    all.susaE = QStringLiteral("42");
    EXPECT_EQ(columnSums(5, all, 9)[8], 6LL * kDraws);
    ASSERT_TRUE(ui().messages.empty());
}

}  // namespace
}  // namespace ruzi::test
