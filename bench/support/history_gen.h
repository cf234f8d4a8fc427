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

// The public history of the repository (data/history.csv), or nothing when it cannot be
// read: a broken checkout, which a benchmark reports as an error with kNoPublicHistory.
inline std::vector<test::DrawRecord> RealHistory()
{
    return test::PublicHistory();
}

constexpr const char* kNoPublicHistory = "data/history.csv of the repository cannot be read (an incomplete checkout)";

}  // namespace ruzi::bench
