// The discrete step response, the discretizations by substitution, the PID loop's polynomial and
// poles and the first-order lag's frequency response against the exact values of the numbers given
// (tests/oracles/recursions_substitutions_golden.py writes
// tests/golden/control_recursions_substitutions.txt): every output shows its exact value's 12 digits, ties to
// even. In doubles the step recursion of a lightly damped, marginal or unstable plant kept few of them after
// a few hundred samples, the substitutions and the loop's polynomial lost the last where their terms cancel,
// and the decibels of a gain near 1 were formed from a rounded magnitude. Each answer also comes within a
// second of processor time.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

namespace recursions_substitutions_oracle_test {

using namespace ob::capability_tests;

TEST(RecursionsAndSubstitutions, EveryOutputShowsTheExactValuesDigits) {
  std::map<std::string, int> rows_per_key;
  for (const std::vector<std::string>& row : golden_rows("control_recursions_substitutions.txt", 3)) {
    ++rows_per_key[row[0]];
    const std::string outputs = row[2].substr(3);  // after "ok "
    const auto start = ob::testing::ThreadCpuClock::now();
    expect_solved({row[0].c_str(), row[1].c_str(), outputs.c_str()});
    EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::seconds(1)) << row[0] << " " << row[1];
  }
  for (const char* key : {"ctrl_discrete_step", "ctrl_forward_euler", "ctrl_backward_euler", "ctrl_tustin",
                          "ctrl_tustin_prewarp", "ctrl_pid_closed_loop", "ctrl_first_order_freq"})
    EXPECT_GE(rows_per_key[key], 20) << key;
}

}  // namespace recursions_substitutions_oracle_test
