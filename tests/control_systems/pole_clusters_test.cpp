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

// (s + 0.003875)^7 with T = 3138 (|p| T = 12.2): the rounding of den's coefficients splits the
// sevenfold pole into seven simple roots about 0.07 apart in p T, the root search's estimates
// below. The narrowest link leaves them as lone groups that reproduce den but lie too close to
// be summed one by one; they are one group of seven.
TEST(PoleClusters, TakeTheCloseRootsOfARoundedMultiplePoleAsOneGroup) {
  const std::vector<double> den{1.0,
                                0.027125,
                                0.000315328125,
                                2.036494140625e-06,
                                7.891414794921875e-09,
                                1.8347539398193358e-11,
                                2.3698905055999757e-14,
                                1.3119036727428436e-17};
  const Poles estimates{
      {-0.0038635478543667698, 1.4339875605213812e-05}, {-0.0038992096425272179, -1.1711274401663013e-05},
      {-0.0038555361622610732, -2.422897876418721e-05}, {-0.0038715046062366529, -3.5805073960340558e-05},
      {-0.0039051716722685939, 1.4602247025553104e-05}, {-0.0038790594248434822, 2.073034568598368e-05},
      {-0.0038548284737432207, 3.9334150086006316e-06}};
  const auto groups = pole_clusters(den, estimates, 3138.0);
  ASSERT_TRUE(groups.has_value());
  ASSERT_EQ(groups->size(), 1u);
  EXPECT_EQ((*groups)[0].size(), 7u);
  EXPECT_NEAR((*groups)[0].centre.real(), -0.003875, 1e-15 * 0.003875);
}

// The quotients of an m-fold pole's exponential factor (z - lambda)^m: q_(m-1)(lambda e^u) is
// lambda^(m-1) e^(-u) ((e^u - 1)^m - (-1)^m), whose coefficients below u^m are
// -(-1)^(m + j) lambda^(m-1) / j!. Formed from the rounded binomial coefficients of the factor, the last of
// them kept only 1e-9 for m = 8 (the sums cancel to a 7.5e6th of their terms).
TEST(PoleClusters, ExponentialFactorQuotientsOfAMultiplePoleKeepTheirRelativeAccuracy) {
  const double T = 1.431, pole = -0.875;
  for (std::size_t m : {2u, 5u, 8u, 12u}) {
    SCOPED_TRACE(m);
    PoleCluster multiple{pole, std::vector<Complex>(m + 1, 0.0), 0.0};
    multiple.factor[m] = 1.0;
    const std::vector<Series> q = exponential_factor_quotients(multiple, T);
    ASSERT_EQ(q.size(), m);
    const double lead = std::pow(std::exp(pole * T), static_cast<double>(m - 1));
    double inverse_factorial = 1.0;
    for (std::size_t j = 0; j < m; ++j) {
      if (j > 0) inverse_factorial /= static_cast<double>(j);
      const double want = ((m + j) % 2 == 0 ? -1.0 : 1.0) * lead * inverse_factorial;
      EXPECT_NEAR(q[m - 1][j].real(), want, 1e-14 * std::abs(want)) << j;
      EXPECT_EQ(q[m - 1][j].imag(), 0.0) << j;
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
