// Groups of close poles: what the root search's estimates of a multiple pole become, and the
// exponential factor of a group.

#include "numerics/pole_clusters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "quadruple_pole_estimates.h"

namespace ob::control {
namespace {

using Poles = std::vector<Complex>;

struct ExpectedGroup {
  Complex centre;
  std::size_t size;
};

struct GroupingCase {
  std::string name;
  std::vector<double> den;
  Poles estimates;
  double T;
  std::vector<ExpectedGroup> groups;
};

// Each group's centre to 1e-15 of its size and its factor prod (u - u_i) to 1e-13 of the
// binomials' scale: the multiple poles' factors are then u^m, whatever the estimates.
TEST(PoleClusters, TakeMultiplePolesAsGroupsWithTheirFactorFromTheDenominator) {
  const std::vector<GroupingCase> cases = {
      // The root search's estimates for (s + 2)^4 s^4: three merged, one astray off the real axis.
      {"quadruple pole beside a quadruple integrator",
       testing::kQuadruplePoleDen,
       testing::kQuadruplePoleEstimates,
       4.0,
       {{-2.0, 4}, {0.0, 4}}},
      // (s^2 + 2 s + 5)^2 (s - 3), each estimate of the double pair 1e-5 astray.
      {"repeated complex pair beside an unstable pole",
       {1, 1, 2, -22, -35, -75},
       {{-1.0 + 1e-5, 2.0}, {-1.0 - 1e-5, 2.0}, {-1.0, -2.0 + 1e-5}, {-1.0, -2.0 - 1e-5}, 3.0},
       4.0,
       {{{-1.0, 2.0}, 2}, {{-1.0, -2.0}, 2}, {3.0, 1}}},
      // (s + 2)^5 (s - 1), its quintuple pole's estimates on a circle 0.025 apart in p T: the
      // narrow link leaves them split, the wide one joins them.
      {"quintuple pole whose estimates lie apart",
       {1, 9, 30, 40, 0, -48, -32},
       {-2.0 + 0.007 * std::polar(1.0, 0.0), -2.0 + 0.007 * std::polar(1.0, 1.2566370614359172),
        -2.0 + 0.007 * std::polar(1.0, 2.5132741228718345),
        -2.0 + 0.007 * std::polar(1.0, 3.7699111843077517), -2.0 + 0.007 * std::polar(1.0, 5.026548245743669),
        1.0},
       3.0,
       {{-2.0, 5}, {1.0, 1}}},
      // A lone estimate off by 1e-6 is settled on its root as well.
      {"inexact simple poles", {1, 1, -2}, {-2.000001, 1.000001}, 5.0, {{-2.0, 1}, {1.0, 1}}},
  };
  for (const GroupingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto groups = pole_clusters(c.den, c.estimates, c.T);
    ASSERT_TRUE(groups.has_value());
    ASSERT_EQ(groups->size(), c.groups.size());
    for (std::size_t g = 0; g < c.groups.size(); ++g) {
      const PoleCluster& got = (*groups)[g];
      EXPECT_NEAR(std::abs(got.centre - c.groups[g].centre), 0.0, 1e-15 * std::max(1.0, std::abs(got.centre)))
          << g;
      ASSERT_EQ(got.size(), c.groups[g].size) << g;
      for (std::size_t j = 0; j < got.size(); ++j)
        EXPECT_NEAR(std::abs(got.factor[j]), 0.0, 1e-13) << g << " " << j;
      EXPECT_EQ(got.factor.back(), Complex(1.0)) << g;
    }
  }
}

// prod (z - e^(p_i T)) of a group: for m equal poles the binomial coefficients C(m, t) (-lambda)^t
// to full relative accuracy; for poles 0.003 apart (in p T) the product of the two factors.
TEST(PoleClusters, ExponentialFactorKeepsEveryCoefficientsRelativeAccuracy) {
  const double T = 4.0;
  const double lambda = std::exp(-8.0);
  const PoleCluster quadruple{-2.0, {0.0, 0.0, 0.0, 0.0, 1.0}, 0.0};
  const std::vector<double> binomials{1, 4, 6, 4, 1};
  const std::vector<Complex> got = exponential_factor(quadruple, T);
  ASSERT_EQ(got.size(), 5u);
  for (std::size_t t = 0; t < 5; ++t) {
    const double want = binomials[t] * std::pow(-lambda, static_cast<double>(t));
    EXPECT_NEAR(got[t].real(), want, 2e-16 * std::abs(want) * (t + 1)) << t;
    EXPECT_EQ(got[t].imag(), 0.0) << t;
  }
  const PoleCluster pair{0.5, {-9e-6, 0.0, 1.0}, 0.003};
  const double a = std::exp(0.5 * T + 0.003), b = std::exp(0.5 * T - 0.003);
  const std::vector<double> want{1.0, -(a + b), a * b};
  const std::vector<Complex> close = exponential_factor(pair, T);
  for (std::size_t t = 0; t < 3; ++t) EXPECT_NEAR(close[t].real(), want[t], 1e-15 * std::abs(want[t])) << t;
  const PoleCluster lone{{-1.0, 3.0}, {0.0, 1.0}, 0.0};
  const Complex lone_lambda = std::exp(Complex(-1.0, 3.0) * T);
  EXPECT_NEAR(std::abs(exponential_factor(lone, T)[1] + lone_lambda), 0.0, 1e-15 * std::abs(lone_lambda));
}

}  // namespace
}  // namespace ob::control
