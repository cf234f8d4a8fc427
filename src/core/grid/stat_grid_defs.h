#pragma once
// The eleven statistics grids of the main window as one table: which column a header
// click sorts and how, the status text it leaves, the grid's sort state (X_Row, X_Col,
// X_Sort), the Bunseki_Target kind a row pick records, and what else a pick does.
//
// The widget side (stat_grid_sort.h) runs every grid's header sort and row pick from
// this table; adding a grid means adding a row here, not a handler.
#include <QString>
#include <cstdint>

namespace ruzi {

enum class StatGrid : int { AVR, Pattern, APattern, SetBall, No, Aisyo, Shimo, Wa, Wa2, Wa3, Wa4 };
inline constexpr int kStatGridCount = 11;

// The column a header click sorts and whether numerically (codes 3/4) or as text (7/8).
struct SortKey {
    int col = 0;
    bool numeric = true;
    bool operator==(const SortKey&) const = default;
};

// When a grid takes the focus back at the end of a click on a data row.
enum class PickFocus { WhenGraphDrawn, Always, Never };

struct StatGridDef {
    StatGrid grid;
    const char* name;     // the grid control: "msgAVR"
    const char* target;   // Bunseki_Target of a pick: "AVR"
    const char* prefix;   // status text before the caption: "平均値出現回数を"
    SortKey col0;         // key of a click on column 0
    SortKey col0Multi;    // msgNo only: key of column 0 while a kind other than 単 shows
    SortKey col1;         // key of a click on column 1
    SortKey other;        // key of a click on any further column
    int colAfterSort;     // the current column after a header sort
    bool redisp;          // a pick reloads the draw list (Data_Redisp)
    bool graph;           // a pick draws the analysis graph for the picked value
    PickFocus focus;      // focus after a pick
    bool headerFocus;     // a header sort gives the grid the focus back
    // The grid's sort state: the picked row (-1 none), the sorted key column, the code.
    std::int16_t* row;
    std::int16_t* col;
    std::int16_t* sort;
};

const StatGridDef& statGridDef(StatGrid grid);

// The key a header click on column `clickedCol` sorts by. `singleKind` matters for msgNo
// alone: true while its kind option 単 is chosen.
SortKey statGridSortKey(const StatGridDef& def, int clickedCol, bool singleKind = true);
// The sort code of `key` for a mouse button: 1 (left) ascending, any other descending.
int statGridSortCode(SortKey key, int button);
// The status text of a header sort: prefix, the clicked column's caption, the direction.
// "奇数偶数パターンを" + "回数" + ascending: "奇数偶数パターンを回数の昇順にソートしました！".
QString statGridSortText(const StatGridDef& def, const QString& caption, bool ascending);

}  // namespace ruzi
