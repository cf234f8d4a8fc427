#pragma once
// Draw histories for the benchmarks: the generated 3,000-draw history and the public
// history file, loaded into past_data (shared with the tests' fixture).
#include "../../tests/support/history_fixture.h"

namespace ruzi::bench {

constexpr int kGeneratedDraws = 3000;
constexpr std::uint32_t kGeneratedSeed = 20001005;

inline std::vector<test::DrawRecord> GeneratedHistory()
{
    return test::GenerateHistory(kGeneratedDraws, kGeneratedSeed);
}

// The public history, or nothing when the data folder is not beside the checkout.
inline std::vector<test::DrawRecord> RealHistory()
{
    return test::ReadHistoryCsv(QStringLiteral(RUZI_SHARED_DATA_DIR "/history.csv"));
}

}  // namespace ruzi::bench
