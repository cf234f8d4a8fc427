#pragma once
// The stored predictions for earlier draws as the past-records grid msgResult shows them,
// newest draw first, then by SEQ. Only the draws are read at once (their numbers, found
// through the key of result_data one draw at a time, and their drawn numbers) with the
// number of all their records; how many records each draw has is counted as the rows are
// reached, newest draw first, and the records themselves are read from result_data a
// block at a time as the grid shows or a caller reads them, a few blocks kept. So a grid
// over 300,000 stored predictions costs what one over forty does until it is scrolled.
//
// The rows are those of the moment of reading: a later change of result_data shows once
// the rows are read again (Result_Disp does after every change of the draws or records).
// Should result_data change in between, the rows keep their number, the draws not yet
// counted are counted as they are then, and a row no record stands behind shows its draw
// alone.
#include "core/db/db_scan.h"
#include "platform/flex_row_source.h"
#include "results/result_store.h"

#include <QVariant>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ruzi {

class PastRecordRows : public FlexRowSource {
public:
    // The records below Now_Time (as buildResultQueries left it) through `cn`, which the
    // rows keep for their later reads. Null after a database failure (shown).
    static std::shared_ptr<PastRecordRows> read(DbConnection& cn);

    int rowCount() const override { return total_; }
    // The grid's nine columns: "1234回", the six numbers "00" with the drawn ones red and
    // the bonus blue (the rest in the window text colour), the column result, the draw
    // number; every cell on the background of its draw (grey and white in turn from the
    // newest) and aligned as Result_Col_Def says.
    void rowCells(int index, std::span<FlexCellValues> cells) const override;
    // Record `index` (0 to rowCount() - 1). False when it cannot be read any more (the
    // connection closed, the record deleted since): `out` then holds the draw alone.
    bool record(int index, PastRecord& out) const;

private:
    struct Draw {
        std::int32_t timeNo = 0;
        QVariant key;             // Time_No as stored, bound as it was read
        int first = 0;            // the row of its first record, once counted
        int count = 0;            // its records, once counted
        bool known = false;       // in past_data
        std::array<int, 6> drawn{};
        bool hasBonus = false;
        int bonus = 0;
    };
    struct Numbers {
        int seq = 0;
        std::array<int, 6> no{};
        QString result;
    };
    struct Block {
        int draw = -1;
        int index = -1;           // records index * kBlockRows on of the draw
        std::vector<Numbers> rows;
    };
    static constexpr int kBlockRows = 256;
    static constexpr size_t kBlocksKept = 16;

    // The draw of row `index` (counting the draws up to it first).
    int drawOf(int index) const;
    // Counts the draws after those counted so far until row `index` is in a counted draw.
    void countUpTo(int index) const;
    // Counts the next `n` draws; the oldest draw gets the rows the others leave.
    void countNext(size_t n) const;
    const Block* block(int draw, int index) const;
    bool fetch(int draw, int index, Block& out) const;

    mutable DbConnection cn_;
    mutable std::vector<Draw> draws_;
    int total_ = 0;
    mutable size_t counted_ = 0;    // draws counted, from the newest
    mutable int countedRows_ = 0;   // their records
    mutable std::vector<Block> blocks_;
    mutable size_t nextBlock_ = 0;  // the slot the next fetched block replaces
    // The SEQ of the last record of each block read so far, by (draw, block): the next
    // block then starts after it instead of counting records from the draw's first.
    mutable std::map<std::pair<int, int>, QVariant> lastSeq_;
};

}  // namespace ruzi
