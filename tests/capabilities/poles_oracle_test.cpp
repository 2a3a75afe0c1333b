// The poles and zeros that ctrl_poles_zeros, ctrl_pole_stability and ctrl_pid_closed_loop report
// against the exact roots of the polynomials of the doubles given (tests/oracles/poles_golden.py
// writes tests/golden/control_poles.txt from a fixed seed: sympy's square-free factors, mpmath's
// roots at 80 digits): integer polynomials with a root of every multiplicity from 1 to 8, real,
// complex and on the imaginary axis, exact pole/zero cancellations, and decimal roots typed as
// the doubles of their expanded coefficients. Every root must be shown as the correct rounding of
// the exact root to 12 digits, every other output as the oracle has it; and each request must
// take less than a second of processor time.

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(Poles, EveryRootIsTheExactRootRoundedOnceAndQuick) {
  std::map<std::string, int> per_key;
  ThreadCpuClock::duration slowest{};
  std::string slowest_case;
  for (const std::vector<std::string>& f : golden_rows("control_poles.txt", 4)) {
    ++per_key[f[1]];
    const auto start = ThreadCpuClock::now();
    expect_solved(Solved{f[1].c_str(), f[2].c_str(), f[3].c_str()});
    const ThreadCpuClock::duration taken = ThreadCpuClock::now() - start;
    EXPECT_LT(taken, std::chrono::seconds(1)) << f[0] << " " << f[1] << " " << f[2];
    if (taken > slowest) {
      slowest = taken;
      slowest_case = f[0] + " " + f[1];
    }
  }
  EXPECT_GE(per_key["ctrl_poles_zeros"], 150);
  EXPECT_GE(per_key["ctrl_pole_stability"], 80);
  EXPECT_GE(per_key["ctrl_pid_closed_loop"], 80);
  RecordProperty("slowest_request_us",
                 std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(slowest).count()));
  RecordProperty("slowest_request", slowest_case);
}

}  // namespace
