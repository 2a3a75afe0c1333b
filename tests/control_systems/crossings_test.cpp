#include "numerics/crossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "named_results.h"
#include "shown_result.h"

namespace ob::control {
namespace crossings_test {

using namespace test_values;

const std::string kTangential = refused("a repeated (tangential) crossing: the result is not well defined");
const std::string kPole = refused("the transfer function has a pole at this point");

PyValue floats(const std::vector<double>& xs) {
  ValueList items;
  for (double x : xs) items.push_back(f(x));
  return L(items);
}

struct Level {
  PyValue a;
  PyValue b;
  PyValue weight;
  std::string expected;
};

// The crossings of |a(jw)|^2 - weight |b(jw)|^2: with a = s^2 + c and b = 1 that is
// (c - w^2)^2 - weight, whose roots w^2 = c +- sqrt(weight) place two crossings, or a complex
// pair for a negative weight, where a case needs them.
TEST(LevelCrossings, PositiveRealRootsAscending) {
  const std::vector<Level> cases = {
      {floats({1.0}), floats({1.0}), f(4.0), "[]"},
      {floats({1.0, 1.0}), floats({1.0}), f(5.0), "[2.0]"},
      // w^2: a double root at w = 0, exact, and no crossing.
      {floats({1.0, 1.0}), floats({1.0}), f(1.0), "[]"},
      {floats({1.0, 0.0, 4.0}), floats({1.0}), f(1.0), "[1.73205080757, 2.2360679775]"},
      // The gain crossover of 10 / (s + 1)^3.
      {floats({1.0, 3.0, 3.0, 1.0}), floats({10.0}), f(1.0), "[1.90829474495]"},
      // w = 2 -+ 2.5e-8: two crossings within 1e-7 * 2 of each other.
      {floats({1.0, 0.0, 4.0}), floats({1.0}), f(1e-14), kTangential},
      // Roots 2 -+ 5e-8j lie within 1e-7 * 2 of the axis: both count, and they coincide.
      {floats({1.0, 0.0, 4.0}), floats({1.0}), f(-4e-14), kTangential},
      // Roots 2 -+ 1e-6j lie beyond it.
      {floats({1.0, 0.0, 4.0}), floats({1.0}), f(-1.6e-11), "[]"},
      {L({i(1), s("x")}), floats({1.0}), f(1.0), "Value(\"Invalid literal for Fraction: 'x'\")"},
  };
  for (const Level& c : cases) {
    EXPECT_EQ(shown(level_crossings(c.a, c.b, c.weight)), c.expected)
        << rt::value_repr(c.a) << " against " << rt::value_repr(c.weight);
  }
}

std::vector<double> product(const std::vector<std::vector<double>>& factors) {
  std::vector<double> p{1.0};
  for (const auto& factor : factors) {
    std::vector<double> next(p.size() + factor.size() - 1, 0.0);
    for (std::size_t i = 0; i < p.size(); ++i)
      for (std::size_t j = 0; j < factor.size(); ++j) next[i + j] += p[i] * factor[j];
    p = next;
  }
  return p;
}

// The a whose Im a(jw) is the odd polynomial q(w) (highest power first, the last coefficient
// that of w^0), so that aligned_crossings(a, 1) finds the crossings of q; q(w / scale) scale^degree,
// whose crossings are q's times scale.
PyValue odd_part_of(const std::vector<double>& q, double scale) {
  const std::size_t degree = q.size() - 1;
  std::vector<double> a(q.size(), 0.0);
  for (std::size_t k = 1; k <= degree; k += 2) {
    const double sign = (k - 1) / 2 % 2 == 0 ? 1.0 : -1.0;
    a[degree - k] = sign * q[degree - k] * std::pow(scale, static_cast<double>(degree - k));
  }
  return floats(a);
}

// Roots far from 1 keep their crossings, to 12 digits at every frequency scale.
TEST(LoopCrossings, SameCrossingsAtEveryFrequencyScale) {
  const PyValue one = floats({1.0});
  for (double scale : {1.0, 1e3, 1e-3, 1e6, 1e-8, 1e-10}) {
    // 2 - (w^2 + scale^2)^8 / scale^16 = 0: the -3 dB point of 1 / (s / scale + 1)^8.
    std::vector<double> a = product(std::vector<std::vector<double>>(8, {1.0, scale}));
    const rt::PyResult bandwidth = level_crossings(floats(a), one, f(2.0 * std::pow(scale, 16.0)));
    ASSERT_TRUE(bandwidth.ok()) << scale << ": " << shown(bandwidth);
    ASSERT_EQ(bandwidth.value().as_list().size(), 1u) << scale << ": " << shown(bandwidth);
    const double w = std::sqrt(std::pow(2.0, 0.125) - 1.0) * scale;
    EXPECT_NEAR(bandwidth.value().as_list()[0].as_float(), w, 1e-12 * w) << scale;
    // Degree 11, real and complex roots: w (w^2 - 1/4) (w^2 - 4) (w^2 + 9) (w^4 + 1.84 w^2 + 1).
    const std::vector<double> q = product(
        {{1.0, 0.0}, {1.0, 0.0, -0.25}, {1.0, 0.0, -4.0}, {1.0, 0.0, 9.0}, {1.0, 0.0, 1.84, 0.0, 1.0}});
    const rt::PyResult aligned = aligned_crossings(odd_part_of(q, scale), one);
    ASSERT_TRUE(aligned.ok()) << scale << ": " << shown(aligned);
    ASSERT_EQ(aligned.value().as_list().size(), 2u) << scale << ": " << shown(aligned);
    EXPECT_NEAR(aligned.value().as_list()[0].as_float(), 0.5 * scale, 0.5e-12 * scale) << scale;
    EXPECT_NEAR(aligned.value().as_list()[1].as_float(), 2.0 * scale, 2e-12 * scale) << scale;
  }
}

// Below 1 rad/s the tolerances' floor of 1 is absolute: distinct roots of a slow loop read as
// one, and a complex pair as two equal crossings. The rules at the roots' own scale tell them
// apart, and a true double root stays refused at every scale.
TEST(LoopCrossings, SlowLoopsKeepTheirDistinctCrossings) {
  const std::vector<Level> cases = {
      // (1.625e-16 - w^2)^2 - 3.90625e-33: crossings at 1e-8 and 1.5e-8.
      {floats({1.0, 0.0, 1.625e-16}), floats({1.0}), f(3.90625e-33), "[1e-08, 1.5e-08]"},
      // (1e-16 - w^2)^2: a tangential crossing at 1e-8, as at w = 1.
      {floats({1.0, 0.0, 1e-16}), floats({1.0}), f(0.0), kTangential},
  };
  for (const Level& c : cases) EXPECT_EQ(shown(level_crossings(c.a, c.b, c.weight)), c.expected);
  // w (w^2 - 9e-16) (w^4 - 1.5e-16 w^2 + 1.5625e-32): the roots +-1e-8 +- 0.5e-8j are not crossings.
  const std::vector<double> q =
      product({{1.0, 0.0}, {1.0, 0.0, -9e-16}, {1.0, 0.0, -1.5e-16, 0.0, 1.5625e-32}});
  const rt::PyResult found = aligned_crossings(odd_part_of(q, 1.0), floats({1.0}));
  ASSERT_TRUE(found.ok()) << shown(found);
  ASSERT_EQ(found.value().as_list().size(), 1u) << shown(found);
  EXPECT_NEAR(found.value().as_list()[0].as_float(), 3e-8, 1e-20);
}

// A crossing beyond the float range is the Overflow error, never an answer with the crossings
// that are left.
TEST(LoopCrossings, RootsBeyondTheFloatRangeAreAnOverflowNotFewerCrossings) {
  const std::vector<Level> cases = {
      // 1 + (5e-324 w)^2 = 2 at w = 2e323.
      {floats({5e-324, 1.0}), floats({1.0}), f(2.0), "Overflow"},
      // 1 + (x w)^2 = 2 at w = 1 / x, x the double nearest 1e-300: shown to its 12 digits.
      {floats({1e-300, 1.0}), floats({1.0}), f(2.0), "[1e+300]"},
  };
  for (const Level& c : cases) EXPECT_EQ(shown(level_crossings(c.a, c.b, c.weight)), c.expected);
}

struct TfPoint {
  PyValue num;
  PyValue den;
  PyValue s;
  std::string expected;
};

TEST(TfEval, ValueAwayFromPoles) {
  const std::vector<TfPoint> cases = {
      {L({i(1)}), L({i(1), i(1)}), c(0.0, 1.0), "(0.5-0.5j)"},
      {floats({1.0, 2.0}), floats({1.0, 3.0}), f(1.0), "0.75"},
      {L({i(1)}), L({i(2)}), i(1), "0.5"},
      {L({i(1)}), L({i(1), i(0)}), i(0), kPole},
      // Exact at every point that is not a pole: no floor near the pole, no overflow in the
      // powers of s where the value is in range.
      {L({i(1)}), L({i(1), i(0)}), f(1e-301), "9.999999999999999e+300"},
      {L({i(1)}), L({i(1), i(0)}), f(1e-299), "1e+299"},
      {floats({1.0, 0.0, 0.0, 0.0}), floats({1.0, 0.0, 0.0, 0.0, 1.0}), c(0.0, 1e200), "-1e-200j"},
      {floats({1e-300, 0.0, 0.0, 0.0}), floats({1.0, 3e100, 2e200, 0.0}), c(0.0, 1e100),
       "(-1e-301+3.0000000000000004e-301j)"},
      {L({i(1)}), floats({std::numeric_limits<double>::quiet_NaN()}), i(0),
       "Value(\"cannot convert NaN to integer ratio\")"},
      {L({i(1)}), L({s("x")}), i(0), "Value(\"Invalid literal for Fraction: 'x'\")"},
  };
  for (const TfPoint& c : cases) {
    EXPECT_EQ(shown(tf_eval(c.num, c.den, c.s)), c.expected)
        << rt::value_repr(c.den) << " at " << rt::value_repr(c.s);
  }
}

struct Loop {
  PyValue num;
  PyValue den;
  std::string expected;
};

TEST(PhaseCrossings, WhereTheLoopIsRealAndNegative) {
  const std::vector<Loop> cases = {
      {L({i(1)}), L({i(1), i(3), i(3), i(1)}), "[1.7320508075688772]"},
      {L({i(10)}), L({i(1), i(3), i(3), i(1)}), "[1.7320508075688772]"},
      // 1 / (s + 1)^5 crosses -180 degrees at tan(36 deg) and -360 at tan(72 deg); the second
      // is real and positive there and is dropped.
      {L({i(1)}), floats({1.0, 5.0, 10.0, 10.0, 5.0, 1.0}), "[0.7265425280053609]"},
      {L({i(1)}), L({i(1), i(1)}), "[]"},
      {L({i(2)}), L({i(3)}), "[]"},
      {L({i(1), i(0)}), L({i(1), i(2), i(1)}), "[]"},
      {L({s("x")}), L({i(1), i(1)}), "Value(\"Invalid literal for Fraction: 'x'\")"},
  };
  for (const Loop& c : cases) {
    EXPECT_EQ(shown(phase_crossings(c.num, c.den)), c.expected) << rt::value_repr(c.den);
    EXPECT_EQ(shown(stability_margins_core(c.num, c.den)), c.expected) << rt::value_repr(c.den);
  }
}

}  // namespace crossings_test
}  // namespace ob::control
