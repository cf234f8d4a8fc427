/*
 * Counts, for a chosen set ball, which set ball came in the draw right after each draw that used
 * it, stores the ten counts as a one-row view and reads them back, and scales them into bar
 * heights. setBallNextTally makes the counts, buildSetBallNext writes them through setBallNextSql,
 * readSetBallNext reads what that view holds, and setBallBarHeights turns the counts into graph
 * heights.
 */
#include "tabs_pattern/setball_bunseki_rows.h"

#include "core/db/db_access.h"
#include "core/db/db_read_view.h"

#include <algorithm>
#include <cmath>

namespace ruzi {

namespace {
const QString kView = QStringLiteral("Q_past_data_Next_SetBall");
constexpr int kBarTwips = 2350;
// Zero-padded to two digits, so field(3) gives "No03_G"; the same names are written by
// setBallNextSql and read by readSetBallNext.
QString field(int i) { return QStringLiteral("No%1_G").arg(i, 2, 10, QLatin1Char('0')); }
}  // namespace

int setBallIndex(const QString& setBall)
{
    if (setBall.size() != 1)
        return -1;
    const char16_t c = setBall.at(0).unicode();
    return c >= u'A' && c <= u'J' ? static_cast<int>(c - u'A') : -1;
}

SetBallTally setBallNextTally(const std::vector<QString>& setBalls, const QString& chosen)
{
    SetBallTally tally{};
    bool previousChosen = false;
    // Walking in reverse goes oldest to newest, so previousChosen always refers to the draw just
    // before. Example, newest first ["B","A","C","A"]: the walk sees A, C, A, B; C follows A and B
    // follows A, giving C=1 and B=1.
    for (auto it = setBalls.rbegin(); it != setBalls.rend(); ++it) {
        if (previousChosen) {
            const int i = setBallIndex(*it);
            if (i >= 0)
                ++tally[static_cast<size_t>(i)];
        }
        previousChosen = *it == chosen;
    }
    return tally;
}

QString setBallNextSql(const SetBallTally& tally, long long newestTimeNo)
{
    QString sql = QStringLiteral("SELECT ");
    for (int i = 0; i < 10; ++i)
        sql += QStringLiteral("%1 AS %2, ").arg(tally[static_cast<size_t>(i)]).arg(field(i));
    return sql + QStringLiteral("1 AS Rec_Cnt From Past_Data Where Time_No = %1").arg(newestTimeNo);
}

bool buildSetBallNext(const SetBallTally& tally, long long newestTimeNo)
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    return DB_Read_View_Create(cn, setBallNextSql(tally, newestTimeNo), kView);
}

bool readSetBallNext(SetBallTally& tally, bool& found)
{
    tally = {};
    found = false;
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, kView, QStringLiteral("Q"), QString(), QString(), false))
        return false;
    rs.moveFirst();
    if (rs.eof())
        return true;
    found = true;
    for (int i = 0; i < 10; ++i)
        tally[static_cast<size_t>(i)] = rs.value(field(i)).toInt();
    return true;
}

std::array<int, 10> setBallBarHeights(const SetBallTally& tally)
{
    std::array<int, 10> h{};
    // Clamped at 0, so an all-zero tally returns all-zero heights and the division below never
    // divides by zero.
    const int max = std::max(0, *std::max_element(tally.begin(), tally.end()));
    if (max == 0)
        return h;
    for (size_t i = 0; i < 10; ++i)
        h[i] = tally[i] > 0 ? static_cast<int>(std::lround(double(tally[i]) * kBarTwips / max)) : 0;
    return h;
}

}  // namespace ruzi
