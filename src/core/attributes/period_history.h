#pragma once
// The draws of the current period held in memory, read once from Q_past_data
// (period_history_sql.h), for the attributes that look into the past: the interval since
// a number was last drawn (直前間隔) and how often a set of three numbers was drawn
// (the past occurrences of three-number subsets). Only the six numbers of a draw count;
// the bonus number never does.
#include "core/attributes/combo_attributes.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ruzi {

struct PeriodDraw {
    int timeNo = 0;
    std::array<int, 6> no{};  // ascending
    NumberMask drawn = 0;     // the six numbers
};

struct TripleCount {
    int count = 0;   // draws of the period that held all three
    int newest = 0;  // the newest of them (0 when none)
};

class PeriodHistory {
public:
    PeriodHistory() = default;
    // The draws in any order; they are kept newest first.
    explicit PeriodHistory(std::vector<PeriodDraw> draws);

    const std::vector<PeriodDraw>& draws() const { return draws_; }  // newest first
    bool empty() const { return draws_.empty(); }

    // Time_No of the newest draw of the period below `before` that had n among its six.
    std::optional<int> lastDrawnBefore(int n, int before) const;
    // The interval of n seen from the draw `timeNo`: timeNo − (the newest earlier draw of
    // the period with n) − 1; 0 when n was drawn in draw timeNo − 1; none when the period
    // holds no earlier draw with n. With timeNo = Now_Time, the interval before the next draw.
    std::optional<int> interval(int n, int timeNo) const;
    // The draws of the period holding all three numbers (distinct, any order).
    TripleCount triple(int a, int b, int c) const;

private:
    void buildTriples() const;

    std::vector<PeriodDraw> draws_;
    std::array<std::vector<int>, 44> timesOf_;  // per number: draw numbers, newest first
    mutable std::vector<TripleCount> triples_;  // built on first use
};

// The text of an interval: "05(3)", or "05()" when the number has none.
QString intervalEntry(int n, const std::optional<int>& interval);

}  // namespace ruzi
