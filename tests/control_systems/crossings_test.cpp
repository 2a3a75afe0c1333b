#include "numerics/crossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "named_results.h"
#include "numerics/coefficients.h"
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

struct OneList {
  PyValue p;
  std::string expected;
};

TEST(FindCrossing, PositiveRealRootsAscending) {
  const std::vector<OneList> cases = {
      {floats({5.0}), "[]"},
      {floats({0.0}), "[]"},
      {floats({0.0, 0.0, 2.0}), "[]"},
      {floats({1.0, -1.0}), "[1.0]"},
      {floats({1.0, 0.0, -1.0}), "[1.0]"},
      {floats({1.0, 0.0, 1.0}), "[]"},
      {floats({1.0, 0.0}), "[]"},
      {floats({1.0, 0.0, -1.0, 0.0}), "[1.0]"},
      {floats({2.0, -3.0, 1.0}), "[0.5, 1.0]"},
      {floats({1.0, -4.001, 4.002}), "[1.9999999999991118, 2.0010000000008885]"},
      // The gain crossover of 10 / (s + 1)^3: |N(jw)|^2 - |D(jw)|^2.
      {floats({-1.0, 0.0, -3.0, 0.0, -3.0, 0.0, 99.0}), "[1.9082947449523564]"},
      // (w - 2)(w - 2.0000001): two crossings within 1e-7 of each other.
      {floats({1.0, -4.000000099999999, 4.0000002}), kTangential},
      // Roots 0.5 +- 5e-8j lie within tol of the axis: both count, and they coincide.
      {floats({1.0, -1.0, 0.2500000000000025}), kTangential},
      // Roots 2 +- 1e-6j lie beyond tol * 2 of the axis.
      {floats({1.0, -4.0, 4.000000000001}), "[]"},
      {L({i(1), s("x")}), "Value(\"could not convert string to float: 'x'\")"},
  };
  for (const OneList& c : cases)
    EXPECT_EQ(shown(find_crossing(c.p, f(1e-7))), c.expected) << rt::value_repr(c.p);
}

// q(w / scale) * scale^degree: the same crossings, each multiplied by scale.
PyValue at_scale(const std::vector<double>& q, double scale) {
  std::vector<double> scaled;
  for (std::size_t k = 0; k < q.size(); ++k) scaled.push_back(q[k] * std::pow(scale, static_cast<double>(k)));
  return floats(scaled);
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

// Roots far from 1 keep their crossings, to 12 digits at every frequency scale.
TEST(FindCrossing, SameCrossingsAtEveryFrequencyScale) {
  const std::vector<double> quarter = {1.0, 0.0, 4.0, 0.0, 6.0, 0.0, 4.0, 0.0, 1.0};  // (w^2 + 1)^4
  std::vector<double> bandwidth = product({quarter, quarter});                        // (w^2 + 1)^8
  for (double& c : bandwidth) c = -c;
  bandwidth.back() += 2.0;  // 2 - (w^2 + 1)^8: the -3 dB point of 1 / (s + 1)^8
  struct Scaled {
    const char* what;
    std::vector<double> q;
    std::vector<double> crossings;
  };
  const std::vector<Scaled> cases = {
      {"degree 16, one crossing", bandwidth, {std::sqrt(std::pow(2.0, 0.125) - 1.0)}},
      {"degree 11, real and complex roots",
       product({{1.0, -0.5},
                {1.0, -2.0},
                {1.0, 3.0},
                {1.0, 0.4, 1.0},
                {1.0, 0.4, 1.0},
                {1.0, 0.4, 1.0},
                {1.0, 0.1, 9.0}}),
       {0.5, 2.0}},
  };
  for (const Scaled& c : cases) {
    for (double scale : {1.0, 1e3, 1e-3, 1e6, 1e-8, 1e-10}) {
      const rt::PyResult found = find_crossing(at_scale(c.q, scale), f(1e-7));
      ASSERT_TRUE(found.ok()) << c.what << " at " << scale;
      const ValueList& ws = found.value().as_list();
      ASSERT_EQ(ws.size(), c.crossings.size()) << c.what << " at " << scale << ": " << shown(found);
      for (std::size_t k = 0; k < ws.size(); ++k)
        EXPECT_NEAR(ws[k].as_float(), c.crossings[k] * scale, 1e-12 * c.crossings[k] * scale) << c.what;
    }
  }
}

// Below 1 rad/s the tolerances' floor of 1 is absolute: distinct roots of a slow loop read as
// one, and a complex pair as two equal crossings. The rules at the roots' own scale tell them
// apart, and a true double root stays refused at every scale.
TEST(FindCrossing, SlowLoopsKeepTheirDistinctCrossings) {
  const std::vector<OneList> cases = {
      // (w - 1e-8)(w - 1.5e-8)
      {floats({1.0, -2.5e-8, 1.5e-16}), "[1.0000000000000002e-08, 1.5e-08]"},
      // w (w - 1e-8)^2: a tangential crossing, as at w = 1.
      {floats({1.0, -2e-8, 1e-16, 0.0}), kTangential},
  };
  for (const OneList& c : cases)
    EXPECT_EQ(shown(find_crossing(c.p, f(1e-7))), c.expected) << rt::value_repr(c.p);
  // (w - 3e-8)(w^2 - 2e-8 w + 1.25e-16): the roots 1e-8 +- 0.5e-8j are not crossings.
  const PyValue pair_and_root = floats(product({{1.0, -3e-8}, {1.0, -2e-8, 1.25e-16}}));
  const rt::PyResult found = find_crossing(pair_and_root, f(1e-7));
  ASSERT_TRUE(found.ok()) << shown(found);
  ASSERT_EQ(found.value().as_list().size(), 1u) << shown(found);
  EXPECT_NEAR(found.value().as_list()[0].as_float(), 3e-8, 1e-20);
}

// A crossing beyond the float range is the Overflow error, never an answer with the crossings
// that are left; a root below it is a root at w = 0.
TEST(FindCrossing, RootsBeyondTheFloatRangeAreAnOverflowNotFewerCrossings) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<OneList> cases = {
      {floats({1.0, inf, 1.0}), "Overflow"},
      // Roots 1e600 and 1e-300.
      {floats({1e-300, -1e300, 1.0}), "Overflow"},
      // Roots 1e300 and 1e-600.
      {floats({1.0, -1e300, 1e-300}), "[1e+300]"},
  };
  for (const OneList& c : cases)
    EXPECT_EQ(shown(find_crossing(c.p, f(1e-7))), c.expected) << rt::value_repr(c.p);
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
