/*
 * Produces the position attribute count file. The read step runs KuraiA_Data_Make with kSosu,
 * reads KuraiA_Data back in wNo order as rows of sixteen text and count pairs, and returns a
 * writer that lays out each row in the kOrder column order.
 */
#include "data_export/kuraia_export.h"

#include "core/db/db_access.h"
#include "data_export/export_sql.h"
#include "history/kuraia_data.h"
#include "platform/vb_value.h"

#include <memory>

namespace ruzi {

namespace {

// The columns in the order of the file: the eight attributes, then each sum relation with
// its second positions (和１ 9 and 13, 和２ 10 and 14, ...).
constexpr std::array<int, 16> kOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 10, 14, 11, 15, 12, 16};

// This table is passed unchanged to KuraiA_Data_Make.
constexpr std::array<std::int16_t, 15> kSosu{0, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43};

}  // namespace

bool KuraiA_Data_Read(std::vector<KuraiARank>& out)
{
    out.clear();
    DbConnection cn;
    if (!Export_Connect(cn))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("KuraiA_Data"), QString(), QString(), QStringLiteral("wNo"), false))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        KuraiARank r;
        for (int i = 1; i <= 16; ++i) {
            // Column i takes Kurai<i> as text and wCnt<i> as a 64-bit count.
            r.kurai[static_cast<size_t>(i - 1)] = rs.text(QStringLiteral("Kurai%1").arg(i));
            r.cnt[static_cast<size_t>(i - 1)] = rs.value(QStringLiteral("wCnt%1").arg(i)).toLongLong();
        }
        out.push_back(r);
    }
    return true;
}

bool KuraiA_Data_Write(CsvWriter& w, const std::vector<KuraiARank>& ranks)
{
    if (!w.textLine({QStringLiteral("位別属性出現回数")}))
        return false;
    for (const char* a : {"【素数】", "【奇数】", "【下一桁】", "【連】", "【１飛】", "【２飛】", "【直前回】", "【スライド】"})
        w.text(QString::fromUtf8(a)).text(QString());
    for (const char* a : {"【和１】", "【和２】", "【和３】", "【和４】"})
        w.text(QString::fromUtf8(a)).text(QString()).text(QString()).text(QString());
    if (!w.endLine())
        return false;
    // The caption is chosen by file column, not by source column. File columns 1 to 9 get 位, and
    // column 10 onward use kSecond[pair−10], so column 10 takes "(前回)位".
    for (int pair = 1; pair <= 16; ++pair) {
        static const char* const kSecond[] = {"(前回)位", "位", "(前回)位", "位", "(今回)位", "位", "(前回)位"};
        w.text(pair <= 9 ? QStringLiteral("位") : QString::fromUtf8(kSecond[pair - 10])).text(QStringLiteral("【回数】"));
    }
    if (!w.endLine())
        return false;
    for (const KuraiARank& r : ranks) {
        // kOrder maps file columns to source columns, so the file's tenth pair comes from source
        // column 13.
        for (int column : kOrder) {
            const size_t i = static_cast<size_t>(column - 1);
            // Counts are written with thousands grouping, so 1234 becomes "1,234".
            w.text(r.kurai[i]).text(Format(static_cast<double>(r.cnt[i]), QStringLiteral("#,###")));
        }
        if (!w.endLine())
            return false;
    }
    return true;
}

CsvOutResult Out_KuraiA_Data(const ExportParams&, const ExportTarget& target)
{
    ExportSteps steps;
    steps.read = [](ExportWriter& out) {
        if (!KuraiA_Data_Make(kSosu))
            return false;
        auto ranks = std::make_shared<std::vector<KuraiARank>>();
        if (!KuraiA_Data_Read(*ranks))
            return false;
        out = [ranks](CsvWriter& w) { return KuraiA_Data_Write(w, *ranks); };
        return true;
    };
    return Run_Export(steps, target);
}

}  // namespace ruzi
