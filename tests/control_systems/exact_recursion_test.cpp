// Exact values shown once: rationals through the finisher (an exact 12-digit tie to even, the zero
// rule of a group, the ends of the double range) and the discrete step response on the exact numbers
// given, where the only division is by d_0^(k+1) and a tie or a cancellation decides its digits.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "framework/finite_values.h"
#include "numerics/certified_work.h"
#include "numerics/discrete_step.h"
#include "numerics/shown_rationals.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace exact_recursion_test {

rt::Rational q(const char* text) {
  return rt::Rational(text);
}

TEST(ShownRationals, TiesToEvenZeroRuleAndRangeEnds) {
  struct Case {
    std::vector<rt::Rational> values;
    double tolerance;
    std::vector<double> shown;
  };
  const double least = std::numeric_limits<double>::denorm_min();
  const std::vector<Case> cases = {
      // 915/16384 = 0.05584716796875 and 2745/16384 / 3 the same tie; a value just past it.
      {{q("915/16384"), q("-915/16384"), q("2745/49152")},
       0.0,
       {0.0558471679688, -0.0558471679688, 0.0558471679688}},
      {{q("915/16384") + q("1/1000000000000000000000000000000")}, 0.0, {0.0558471679688}},
      {{q("915/16384") - q("1/1000000000000000000000000000000")}, 0.0, {0.0558471679687}},
      {{q("1/3"), q("-2/3")}, 0.0, {0.333333333333, -0.666666666667}},
      // At most 1e-13 of the largest is 0.0.
      {{q("1"), q("1/100000000000000"), q("2/10000000000000")}, 1e-13, {1.0, 0.0, 2e-13}},
      // Beyond the doubles: infinite; below them and not negligible: the least subnormal.
      {{rt::Rational(mpz_class(1) << 1100)}, 0.0, {HUGE_VAL}},
      {{-rt::Rational(1) / rt::Rational(mpz_class(1) << 1100)}, 0.0, {-least}},
  };
  for (const Case& c : cases) {
    const rt::Result<std::vector<std::vector<double>>> shown = shown_rationals({{c.values, c.tolerance}});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown.value()[0], c.shown) << c.values[0].get_str();
  }
}

// The entries of an exact vector under the one range rule: an exact entry below half the least
// subnormal, whose nearest double is 0.0, is no zero: beside 1 as alone it is refused, as one
// beyond the doubles is; only an exact zero shows 0.0.
TEST(ShownRationals, EntriesBelowTheDoublesAreRefused) {
  const rt::Rational tiny = rt::Rational(1) / rt::Rational(mpz_class(1) << 1100);
  const rt::Rational huge{mpz_class(1) << 1100};
  struct Case {
    std::vector<rt::Rational> entries;
    std::optional<std::vector<double>> shown;
  };
  const std::vector<Case> cases = {
      {{q("1"), tiny}, std::nullopt},
      {{q("-3/2"), -tiny, q("0")}, std::nullopt},
      {{q("-3/2"), q("0"), q("1/3")}, std::vector<double>{-1.5, 0.0, 0.333333333333}},
      {{tiny}, std::nullopt},
      {{-tiny, tiny * 2}, std::nullopt},
      {{rt::Rational(1) / rt::Rational(mpz_class(1) << 1060),
        rt::Rational(1) / rt::Rational(mpz_class(1) << 1050)},
       std::nullopt},
      {{q("1"), huge}, std::nullopt},
  };
  for (const Case& c : cases) {
    const rt::Result<std::vector<double>> shown = shown_entries(c.entries);
    if (!c.shown) {
      ASSERT_FALSE(shown.ok()) << c.entries[0].get_str();
      EXPECT_EQ(shown.error().message, kOutOfRangeMessage);
      continue;
    }
    ASSERT_TRUE(shown.ok()) << c.entries[0].get_str();
    EXPECT_EQ(shown.value(), *c.shown) << c.entries[0].get_str();
  }
}

TEST(DiscreteStep, ExactOnTheNumbersGiven) {
  struct Case {
    std::vector<double> numz, denz;
    long k;
    double A;
    double y;
  };
  const std::vector<Case> cases = {
      {{0.5}, {1, -0.5}, 2, 1.0, 0.75},
      {{1, 0}, {1, -0.5}, 3, 2.0, 3.75},
      {{0.5}, {1, -0.5}, 0, 1.0, 0.0},
      // y[1] = 0.16754150390625 / 3, exactly the tie 0.05584716796875: the division comes last.
      {{0.16754150390625}, {3, 0}, 1, 1.0, 0.0558471679688},
      // The pole at 1000 cancels the zero there exactly: 2 (1 - 2^-500).
      {{1, -1000}, {1, -1000.5, 500}, 500, 1.0, 2.0},
      // A response that cancels to a small value: every digit of it.
      {{0.1, -0.04, -0.148, 0.0394, 0.05427, -0.00567},
       {1, -3.35, 4.4624, -2.91022, 0.882864, -0.082944},
       485,
       1.0,
       4.13029409089e-15},
      {{1}, {1, -2}, 500, 1.0, 3.2733906079e+150},
      {{0.5}, {1, -0.5}, 7, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    const rt::Result<double> y = shown_discrete_step(c.numz, c.denz, c.k, c.A);
    ASSERT_TRUE(y);
    EXPECT_EQ(y.value(), c.y) << c.k;
  }
}

// A value beyond the doubles, or nonzero below the normal ones, is refused for its range before
// the exact recursion is priced: with a request's work all but spent, the range still decides.
TEST(DiscreteStep, OutOfRangeDecidedBeforeTheWork) {
  struct Case {
    std::vector<double> numz, denz;
    long k;
    double A, y;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double least = std::numeric_limits<double>::denorm_min();
  const Case cases[] = {
      // 1 / (z - 5): (5^500 - 1) / 4, near 1e349; 1 / (z + 5): (1 - 5^500) / 6.
      {{1}, {1, -5}, 500, 1.0, inf},
      {{1}, {1, 5}, 500, 1.0, -inf},
      // (z - 1) / (z - 0.2): y[k] = 0.2^k, near 3e-350 at k = 500, nonzero below the doubles.
      {{1, -1}, {1, -0.2}, 500, 1.0, least},
      // Coefficients spread over the doubles' exponents.
      {{1.2345678901234567e-100, 3.3e100},
       {1e-200, -3.123456789012345e-199, 1.1234567890123e-199, -7.77e-201},
       500,
       1.23456789012345e-5,
       inf},
  };
  rt::WorkMeter& meter = rt::work_meter();
  const rt::WorkMeter saved = meter;
  const rt::RequestWork request;
  meter.steps += kRequestWorkBudget - 1000;
  for (const Case& c : cases) {
    const rt::Result<double> y = shown_discrete_step(c.numz, c.denz, c.k, c.A);
    ASSERT_TRUE(y) << c.k << ": " << y.error().message;
    EXPECT_EQ(y.value(), c.y) << c.k;
  }
  meter = saved;
}

}  // namespace exact_recursion_test
}  // namespace ob::control
