// The state-transition matrix and the state response against the exact e^(A t) of the doubles
// given (tests/oracles/state_transition_golden.py writes tests/golden/control_state_transition.txt
// from a fixed seed: mpmath's expm at 100 digits): matrices of 1 x 1 to 6 x 6 with entries over
// six decades, repeated, clustered and complex eigenvalues, Jordan chains, spread and nilpotent
// matrices, at |A| t up to 39.9. Every entry must be shown as the exact value is, cleaned at 1e-11
// of the largest and rounded once to 12 digits; and each request must take less than a tenth of
// a second of processor time.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

namespace {

using namespace ob::capability_tests;
using ob::testing::ThreadCpuClock;

TEST(StateTransitionOracle, EveryEntryIsTheExactValueShownAndQuick) {
  std::map<std::string, int> per_kind;
  ThreadCpuClock::duration slowest{};
  std::string slowest_case;
  for (const std::vector<std::string>& f : golden_rows("control_state_transition.txt", 4)) {
    ++per_kind[f[0].substr(0, f[0].find('/')) + " " + f[1]];
    const auto start = ThreadCpuClock::now();
    expect_solved(Solved{f[1].c_str(), f[2].c_str(), f[3].c_str()});
    const ThreadCpuClock::duration taken = ThreadCpuClock::now() - start;
    EXPECT_LT(taken, std::chrono::milliseconds(100)) << f[0] << " " << f[1] << " " << f[2];
    if (taken > slowest) {
      slowest = taken;
      slowest_case = f[0] + " " + f[1];
    }
  }
  for (const char* kind : {"wide", "defective", "repeated", "cluster", "rotation", "spread", "nilpotent"}) {
    for (const char* key : {"ctrl_state_transition", "ctrl_ss_response"})
      EXPECT_GE(per_kind[std::string(kind) + " " + key], 10) << kind << " " << key;
  }
  RecordProperty("slowest_request_us",
                 std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(slowest).count()));
  RecordProperty("slowest_request", slowest_case);
}

}  // namespace
