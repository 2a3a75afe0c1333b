// The edges of the holds' certified routine: an exact 0 among the numerator's coefficients, a
// result it cannot certify, inputs outside its preconditions, and two threads running it at once.
// Values against the hold oracle (tests/oracles/c2d_hold_golden.py, hold(), at 200 digits).

#include "numerics/hold_equivalent.h"

#include <flint/flint.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "runtime/work_meter.h"
#include "thread_cpu_clock.h"
#include "twelve_digits.h"

namespace ob::control {
namespace hold_equivalent_test {

using ob::testing::ThreadCpuClock;

// Each coefficient shows the oracle's 12 digits.
void expect_shown_digits(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i], ob::testing::twelve_digits(want[i])) << what << " [" << i << "]: " << got[i];
}

// An odd plant's first-order hold has an exact 0 in the middle of its numerator (the oracle's
// 200 digits leave 8e-202 there). It is shown as 0.0 at the first precision, where it once drove
// the precision to its 4096-bit cap (60 to 130 ms); the zero-order hold's leading 0 is exact.
TEST(HoldEquivalent, AnExactZeroCoefficientIsShownWithoutTheCap) {
  const std::vector<double> num{1.0, 0.0};
  const std::vector<double> den{1.0, 0.0, 1.0, 0.0, 2.0};
  const std::vector<double> denz{1.0, -2.763932467326703, 5.371892441232657, -2.763932467326703, 1.0};
  const auto start = ThreadCpuClock::now();
  const rt::Result<HoldPolynomials> foh = hold_equivalent(num, den, 1.0, Hold::kFirstOrder);
  const auto foh_time = ThreadCpuClock::now() - start;
  ASSERT_TRUE(foh.ok());
  expect_shown_digits(
      foh.value().numz,
      {0.040253800765358505, 0.38049927511409576, 0.0, -0.38049927511409576, -0.040253800765358505},
      "foh numz");
  expect_shown_digits(foh.value().denz, denz, "foh denz");
  EXPECT_LT(foh_time, std::chrono::milliseconds(20));

  const rt::Result<HoldPolynomials> zoh = hold_equivalent(num, den, 1.0, Hold::kZeroOrder);
  ASSERT_TRUE(zoh.ok());
  expect_shown_digits(
      zoh.value().numz,
      {0.0, 0.15814316198098857, 0.45020475557464984, -0.45020475557464984, -0.15814316198098857},
      "zoh numz");
  expect_shown_digits(zoh.value().denz, denz, "zoh denz");
}

// A plant the routine cannot certify within its most bits is refused with a message, never
// returned unproven: poles spread 3000 apart in x = s T ask for some 8800 bits up front.
TEST(HoldEquivalent, ARefusalWhereTheMostBitsDoNotCertify) {
  for (const Hold hold : {Hold::kZeroOrder, Hold::kFirstOrder}) {
    const rt::Result<HoldPolynomials> answer = hold_equivalent({1.0}, {1.0, 3001.0, 3000.0}, 1.0, hold);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().message, "the hold equivalent could not be certified for this plant");
  }
  const rt::Result<double> step = step_response_value({1.0}, {1.0, 3001.0, 3000.0}, 1.0);
  ASSERT_FALSE(step.ok());
  EXPECT_EQ(step.error().message, "the step response could not be certified for this plant");
}

// The ring's passes are charged to the work meter before they run: a work limit (as the figures
// set) stops a hold and a step value as it stops any runtime work.
TEST(HoldEquivalent, AWorkLimitStopsThePasses) {
  rt::WorkMeter& meter = rt::work_meter();
  const rt::WorkMeter saved = meter;
  meter.limit = meter.steps + 10;
  const rt::Result<HoldPolynomials> hold = hold_equivalent({1.0}, {1.0, 3.0, 2.0}, 0.1, Hold::kZeroOrder);
  const rt::Result<double> step = step_response_value({1.0}, {1.0, 3.0, 2.0}, 0.1);
  meter = saved;
  ASSERT_FALSE(hold.ok());
  EXPECT_EQ(hold.error().message, "work limit");
  ASSERT_FALSE(step.ok());
  EXPECT_EQ(step.error().message, "work limit");
}

// Inputs outside the preconditions are refused by the routine itself, at once: a NaN reached the
// Taylor series' stopping test (which then never ended) and an infinite reach a conversion to an
// integer.
TEST(HoldEquivalent, ItsOwnPreconditionsAreChecked) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = HUGE_VAL;
  struct Case {
    const char* what;
    std::vector<double> num, den;
    double T;
    const char* message;
  };
  const char* const kInputs =
      "the hold equivalent needs a proper plant of finite coefficients and a finite T > 0";
  const char* const kNotCertified = "the hold equivalent could not be certified for this plant";
  const Case cases[] = {
      {"T is NaN", {1.0}, {1.0, 1.0}, nan, kInputs},
      {"T is infinite", {1.0}, {1.0, 1.0}, inf, kInputs},
      {"T is 0", {1.0}, {1.0, 1.0}, 0.0, kInputs},
      {"a NaN coefficient", {1.0}, {1.0, nan}, 1.0, kInputs},
      {"an infinite coefficient", {inf}, {1.0, 1.0}, 1.0, kInputs},
      {"a zero leading coefficient", {1.0}, {0.0, 1.0}, 1.0, kInputs},
      {"improper", {1.0, 1.0, 1.0}, {1.0, 1.0}, 1.0, kInputs},
      {"a constant denominator", {1.0}, {1.0}, 1.0, kInputs},
      // Finite inputs whose mean pole in x lies beyond the double range.
      {"an infinite reach", {1.0}, {1e-300, 1e300}, 1e300, kNotCertified},
      {"a reach beyond 2^1000", {1.0}, {1.0, 5e301}, 1.0, kNotCertified},
  };
  for (const Case& c : cases) {
    const auto start = ThreadCpuClock::now();
    for (const Hold hold : {Hold::kZeroOrder, Hold::kFirstOrder}) {
      const rt::Result<HoldPolynomials> answer = hold_equivalent(c.num, c.den, c.T, hold);
      ASSERT_FALSE(answer.ok()) << c.what;
      EXPECT_EQ(answer.error().message, c.message) << c.what;
    }
    EXPECT_FALSE(step_response_value(c.num, c.den, c.T).ok()) << c.what;
    EXPECT_LT(ThreadCpuClock::now() - start, std::chrono::milliseconds(50)) << c.what;
  }
}

// The routine shares nothing between calls (its series' tail bound sums logarithms where lgamma
// would write the global signgam): a compute worker and a figure worker may run holds at once.
// Two threads, each running a set of holds, give the answers that one thread gives alone.
TEST(HoldEquivalent, TwoThreadsGiveTheAnswersOfOne) {
  struct Plant {
    std::vector<double> num, den;
    double T;
  };
  const std::vector<Plant> plants = {
      {{1.0}, {1.0, 8, 28, 56, 70, 56, 28, 8, 1}, 2.5},
      {{1.0, 0.0}, {1.0, 0.0, 1.0, 0.0, 2.0}, 1.0},
      {{2.0, 1.0}, {1.0, 3.0, 2.0}, 0.1},
      {{1.0}, {1.0, 0.0, 400.0}, 1.0},
  };
  std::vector<std::vector<double>> alone;
  const auto run = [&](std::vector<std::vector<double>>& out) {
    for (int repeat = 0; repeat < 5; ++repeat) {
      out.clear();
      for (const Plant& p : plants) {
        for (const Hold hold : {Hold::kZeroOrder, Hold::kFirstOrder}) {
          const HoldPolynomials h = hold_equivalent(p.num, p.den, p.T, hold).value();
          out.push_back(h.numz);
          out.push_back(h.denz);
        }
        out.push_back({step_response_value(p.num, p.den, p.T).value()});
      }
    }
  };
  run(alone);
  std::vector<std::vector<double>> first, second;
  // Each thread frees FLINT's per-thread caches at its end, as the program's workers do.
  std::thread a([&] {
    run(first);
    flint_cleanup();
  });
  std::thread b([&] {
    run(second);
    flint_cleanup();
  });
  a.join();
  b.join();
  EXPECT_EQ(first, alone);
  EXPECT_EQ(second, alone);
}

}  // namespace hold_equivalent_test
}  // namespace ob::control
