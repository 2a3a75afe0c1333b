// The poles and zeros that ctrl_poles_zeros, ctrl_pole_stability and ctrl_pid_closed_loop report
// against the exact roots of the polynomials of the doubles given (tests/oracles/poles_golden.py
// writes tests/golden/control_poles.txt from a fixed seed: sympy's square-free factors, mpmath's
// roots at 80 digits): integer polynomials with a root of every multiplicity from 1 to 8, real,
// complex and on the imaginary axis, exact pole/zero cancellations, and decimal roots typed as
// the doubles of their expanded coefficients. Every root must be shown as the correct rounding of
// the exact root to 12 digits, every other output as the oracle has it; and each request must
// take less than a second of processor time. Then poles whose real part lies on a tie.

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

// Lightly damped plants of doubles whose poles' real part lies exactly on a tie of its twelfth
// digit (-1.000244140625 and -2^-18): shown rounded to even, not refused as work.
TEST(Poles, ARealPartOnATieIsShownRoundedToEven) {
  const Solved cases[] = {
      {"ctrl_pole_stability", R"({"den": [1, 2.00048828125, 5]})",
       R"({"poles": [{"re": -1.00024414062, "im": -1.99987791106}, {"re": -1.00024414062, "im": 1.99987791106}],
           "max_real_part": -1.00024414062, "stability": "asymptotically stable"})"},
      {"ctrl_pole_stability", R"({"den": [1, 0.00000762939453125, 1]})",
       R"({"poles": [{"re": -3.81469726562e-06, "im": -0.999999999993}, {"re": -3.81469726562e-06, "im": 0.999999999993}],
           "max_real_part": -3.81469726562e-06, "stability": "asymptotically stable"})"},
  };
  for (const Solved& c : cases) expect_solved(c);
}

}  // namespace
