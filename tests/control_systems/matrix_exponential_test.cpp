// The certified e^(A t) and state response at their edges: exact results shown exactly, entries
// far apart in size, the cleaning of negligible entries, a value beyond the double range, and the
// refusal where no precision decides a shown digit. The random sweep against mpmath is
// tests/capabilities/state_transition_oracle_test.cpp.

#include "matrix/matrix_exponential.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "thread_cpu_clock.h"

namespace ob::control {
namespace matrix_exponential_test {

using ob::testing::ThreadCpuClock;

struct TransitionCase {
  const char* what;
  SquareMatrix A;
  double t;
  std::vector<double> shown;
};

TEST(TransitionMatrix, ShowsTheExactValuesDigits) {
  const TransitionCase cases[] = {
      {"zero matrix", {std::vector<double>(9, 0.0), 3}, 5.0, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"nilpotent", {{0, 2, 0, 0}, 2}, 1.0, {1, 2, 0, 1}},
      {"negative time", {{0, 1, 0, 0}, 2}, -2.0, {1, -2, 0, 1}},
      {"t = 0", {{0, 1, -2, -3}, 2}, 0.0, {1, 0, 0, 1}},
      {"at the limit", {{40}, 1}, 1.0, {2.35385266837e+17}},
      {"defective: a Jordan block",
       {{-2, 1, 0, 0, -2, 1, 0, 0, -2}, 3},
       1.0,
       {0.135335283237, 0.135335283237, 0.0676676416183, 0, 0.135335283237, 0.135335283237, 0, 0,
        0.135335283237}},
      // e^-40 is below 1e-11 of e^-2: cleaned to 0.0.
      {"a negligible entry", {{-20, 0, 0, -1}, 2}, 2.0, {0, 0, 0, 0.135335283237}},
      // Entries 1e9 apart, and a companion matrix seen through a diagonal similarity: every
      // entry keeps its digits (the smallest of the second, 1e-12 of the largest, is cleaned).
      {"a large input column", {{-1.0, 1e9, 0.0, 0.0}, 2}, 1.0, {0.367879441171, 632120558.829, 0, 1}},
      {"a badly scaled companion matrix",
       {{-3.0, -3000.0, -1000000.0, 0.001, 0.0, 0.0, 0.0, 0.001, 0.0}, 3},
       1.0,
       {-0.183939720586, -735.758882343, -183939.720586, 0.000183939720586, 0.367879441171, -183.939720586, 0,
        0.000735758882343, 0.919698602929}},
      // 1001 / 8192 has 13 significant digits, the last a 5: exactly half way, shown as the
      // double's own 12 digits are (to even). The series of a 2 x 2 nilpotent matrix ends
      // exactly, so its ball is exact.
      {"an exact tie", {{0, 1001.0 / 8192.0, 0, 0}, 2}, 1.0, {1, 0.122192382812, 0, 1}},
  };
  for (const TransitionCase& c : cases) {
    const rt::Result<std::vector<double>> Phi = shown_transition_matrix(c.A, c.t);
    ASSERT_TRUE(Phi.ok()) << c.what << ": " << Phi.error().message;
    EXPECT_EQ(Phi.value(), c.shown) << c.what;
  }
}

struct ResponseCase {
  const char* what;
  SquareMatrix A;
  std::vector<double> b, x0;
  double u, t;
  std::vector<double> shown;
};

TEST(StateResponse, ShowsTheExactValuesDigits) {
  const ResponseCase cases[] = {
      {"double integrator", {{0, 1, 0, 0}, 2}, {0, 1}, {0, 0}, 2.0, 3.0, {9, 6}},
      // e^-40 + (1 - e^-40) / 40 = 0.025 + 4.1e-18.
      {"at the limit", {{-40}, 1}, {1}, {1}, 1.0, 1.0, {0.025}},
      // -2 + 2 t u is exactly 0: the series of a zero matrix ends exactly.
      {"an exact zero", {{0}, 1}, {1}, {-2}, 1.0, 2.0, {0}},
      {"no input and no state", {{0, 1, -2, -3}, 2}, {0, 1}, {0, 0}, 0.0, 1.0, {0, 0}},
      {"a negligible entry", {{-20, 0, 0, -1}, 2}, {0, 1}, {1, 0}, 1.0, 2.0, {0, 0.864664716763}},
      // Beyond the double range: infinite, for the caller to refuse.
      {"overflow", {{1}, 1}, {0}, {1e308}, 0.0, 1.0, {HUGE_VAL}},
  };
  for (const ResponseCase& c : cases) {
    const rt::Result<std::vector<double>> x = shown_state_response(c.A, c.b, c.x0, c.u, c.t);
    ASSERT_TRUE(x.ok()) << c.what << ": " << x.error().message;
    EXPECT_EQ(x.value(), c.shown) << c.what;
  }
}

// Nilpotent matrices whose exact answers hold a tie: c / 6 with c = 6 * 1001 / 8192 (a double) is
// the tie above. The series' coefficient 1 / 6 is not a dyadic number, so its ball keeps a radius
// across the tie at every precision: the answer is refused, not guessed, within a bounded time.
TEST(TransitionMatrix, RefusedWhereTheMostBitsDoNotDecide) {
  const double c = 6.0 * 1001.0 / 8192.0;
  const auto start = ThreadCpuClock::now();
  // e^A's corner is c / 6.
  const SquareMatrix shift4{{0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, c, 0, 0, 0, 0}, 4};
  const rt::Result<std::vector<double>> Phi = shown_transition_matrix(shift4, 1.0);
  ASSERT_FALSE(Phi.ok());
  EXPECT_EQ(Phi.error().message, "the state-transition matrix could not be certified for this A and t");
  // The integral of e^(A tau) over [0, 1] times b u = [0, 0, 1] c has c / 6 first.
  const SquareMatrix shift3{{0, 1, 0, 0, 0, 1, 0, 0, 0}, 3};
  const rt::Result<std::vector<double>> x = shown_state_response(shift3, {0, 0, 1}, {0, 0, 0}, c, 1.0);
  ASSERT_FALSE(x.ok());
  EXPECT_EQ(x.error().message, "the state response could not be certified for these inputs");
  EXPECT_LT(ThreadCpuClock::now() - start, std::chrono::milliseconds(200));
}

}  // namespace matrix_exponential_test
}  // namespace ob::control
