#pragma once
// The per-position attribute table KuraiA_Data (位別属性出現回数) of the current period.
// For sixteen columns it lists the position patterns (位指定) in which an attribute occurred
// in the period's draws, most frequent first, with how often each occurred:
//
//   1 素数   2 奇数   3 下一桁   4 連   5 １飛   6 ２飛   7 直前回   8 スライド
//   9..12   the positions of this draw that take part in 和１, 和２, 和３, 和４
//   13..16  the hit lists of 和１..和４: the positions on the other side of each hit
//           ([k] in the previous draw for 和１; [i,j] in the previous draw for 和２ and
//           和４, in this draw for 和３)
//
// A position pattern is written as its key "1,3,5" and shown as "[1,3,5]" (at most 13
// characters); a hit list such as "[1,2][1,3]" is both its key and its text.
//
// Counting runs in memory over the period's draws (countKuraiPatterns, no database);
// writeKuraiTables stores the result; KuraiA_Data_Make does both for Q_past_data.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace ruzi {

class DbConnection;

// Builds KuraiA_Data, KuraiA_DataW and KuraiA_DataW2 from the draws of Q_past_data as
// the last statistics rebuild left them. Sosu_No holds the primes in its entries 1 to 14
// (2, 3, 5 .. 43); entry 0 is never read. Shows the hourglass while it works and the
// default pointer afterwards. False after a failure, whose message has been shown (a
// failed connection: "mdbファイルに接続できません。"); the tables then stay as they were
// before the call. A call made while another runs (from the event loop it lets run) is
// refused with a message and gives false.
bool KuraiA_Data_Make(const std::array<std::int16_t, 15>& Sosu_No);

// One draw of the period as the counting needs it.
struct KuraiDraw {
    std::array<int, 6> no{};   // TNo1..TNo6, ascending
    std::uint64_t six = 0;     // bit n set when No<n> of the draw is 1 (one of its six)
};
// A draw from its six numbers (ascending), as the per-number fields would mark it.
KuraiDraw makeKuraiDraw(const std::array<int, 6>& no);

// One ranked entry of a column: text shown (Kurai), key (Kuraiw) and count (wCnt).
struct KuraiPattern {
    QString kurai;
    QString kuraiw;
    int cnt = 0;
    bool operator==(const KuraiPattern&) const = default;
};
using KuraiColumn = std::vector<KuraiPattern>;

struct KuraiTables {
    // cols[k - 1]: the patterns of column k, by count descending, then key ascending.
    std::array<KuraiColumn, 16> cols;
    // Rows of KuraiA_Data: as many as the longest column.
    int rowCount() const;
};

// Counts the sixteen columns over the period's draws, newest first (the order of
// Q_past_data): the previous draw of draws[i] is draws[i + 1], so the oldest draw has none
// and counts only in the columns that need no previous draw (1 to 6, 11 and 15).
KuraiTables countKuraiPatterns(const std::vector<KuraiDraw>& newestFirst,
                               const std::array<std::int16_t, 15>& Sosu_No);

// Reads the draws of Q_past_data, newest first (Time_No DESC). False after the database
// layer's message.
bool readKuraiDraws(DbConnection& cn, std::vector<KuraiDraw>& out);

// Drops and re-creates KuraiA_Data (wNo INTEGER; Kurai<k>, Kurai<k>w TEXT; wCnt<k> INTEGER),
// KuraiA_DataW and KuraiA_DataW2 (Kurai, Kuraiw TEXT; wCnt INTEGER) and writes their rows
// in one transaction. A column shorter than the table holds "", "" and 0 in its later rows.
// The work tables keep what the counting left last: KuraiA_DataW the 奇数 patterns,
// KuraiA_DataW2 the 和３ hit lists. False after the failing statement's message, with
// everything rolled back.
bool writeKuraiTables(DbConnection& cn, const KuraiTables& tables);

}  // namespace ruzi
