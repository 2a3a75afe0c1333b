// The hold equivalents from the poles: when they are taken, and what they give for a plant whose
// answer is known in closed form.

#include "numerics/modal_hold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

#include "quadruple_pole_estimates.h"

namespace ob::control {
namespace {

using Poles = std::vector<std::complex<double>>;

// 1/((s + 1)(s - 2)), T = 3: poles far apart, so the modal sum is taken. The residues are -1/3
// and 1/3, so the zero-order hold is b / (z - e^6) - a / (z - e^-3) with b = (e^6 - 1)/6 and
// a = (1 - e^-3)/3.
TEST(ModalHold, GivesTheClosedFormOfDistinctPoles) {
  const std::vector<double> num{1.0};
  const std::vector<double> den{1.0, -1.0, -2.0};
  const auto hold = modal_hold(num, den, Poles{-1.0, 2.0}, 3.0, Hold::kZeroOrder);
  ASSERT_TRUE(hold.has_value());
  const double slow = std::exp(-3.0), fast = std::exp(6.0);
  const double a = (1.0 - slow) / 3.0, b = (fast - 1.0) / 6.0;
  const std::vector<double> denz{1.0, -(slow + fast), slow * fast};
  const std::vector<double> numz{0.0, b - a, a * fast - b * slow};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(hold->denz[k], denz[k], 1e-14 * std::abs(denz[k])) << k;
    EXPECT_NEAR(hold->numz[k], numz[k], 1e-14 * std::abs(numz[k]) + 1e-300) << k;
  }
}

// (s + 2)^4 s^4 with T = 4, from the root search's estimates (three merged, one astray off the
// real axis): both holds to 1e-14 of every coefficient of a 60-digit oracle. Single estimates
// carried the stray's error into every coefficient, 2e-2 of the smallest numerator one.
TEST(ModalHold, HoldsAQuadruplePoleBesideAQuadrupleIntegrator) {
  const std::vector<double> num{1.0};
  const std::vector<double>& den = testing::kQuadruplePoleDen;
  const Poles& estimates = testing::kQuadruplePoleEstimates;
  const std::vector<double> denz{1.0,
                                 -4.00134185051161,
                                 6.005368077257488,
                                 -4.008053804064859,
                                 1.0053714539167642,
                                 -0.0013445522618862568,
                                 6.758151458276327e-07,
                                 -1.5105603843336028e-10,
                                 1.2664165549094176e-14};
  const std::vector<double> zoh{0.0,
                                0.09452748617693892,
                                3.413953775040487,
                                9.018822250758358,
                                3.3212581982025107,
                                0.12963599737032752,
                                0.00034339513606731,
                                9.008886540024856e-08,
                                1.5746223994573951e-12};
  const std::vector<double> foh{0.013623785122455302,  1.1809995261012494,    6.846521429257507,
                                6.724066645162248,     1.1880326884880228,    0.02525082197764743,
                                4.628734728319353e-05, 9.318600045315707e-09, 1.1553274138679155e-13};
  for (const auto& [hold, numz] : {std::pair{Hold::kZeroOrder, zoh}, std::pair{Hold::kFirstOrder, foh}}) {
    const auto got = modal_hold(num, den, estimates, 4.0, hold);
    ASSERT_TRUE(got.has_value());
    for (std::size_t k = 0; k < denz.size(); ++k) {
      EXPECT_NEAR(got->denz[k], denz[k], 1e-14 * std::abs(denz[k])) << k;
      EXPECT_NEAR(got->numz[k], numz[k], 1e-14 * std::abs(numz[k])) << k;
    }
  }
}

// The recursion over e^(A T) is kept where it is as accurate (a small spread of the poles' real
// parts times T) and where the poles cannot be made to reproduce the denominator: the two
// estimates of the double pole -3 lie too far apart to be taken as one group, and each alone
// settles on no root. A lone estimate that is merely inexact is settled on its root from den.
TEST(ModalHold, DeclinesWhereTheRecursionIsAsGoodOrThePolesAreUnreliable) {
  const std::vector<double> num{1.0};
  EXPECT_FALSE(modal_hold(num, {1.0, 3.0, 2.0}, Poles{-1.0, -2.0}, 0.5, Hold::kZeroOrder).has_value());
  EXPECT_FALSE(modal_hold(num, {1.0, 1.0, -2.0}, Poles{-2.0, 1.0}, 0.1, Hold::kFirstOrder).has_value());
  EXPECT_FALSE(
      modal_hold(num, {1.0, 6.0, 9.0, 0.0}, Poles{0.0, -3.1, -2.9}, 5.0, Hold::kZeroOrder).has_value());
  EXPECT_TRUE(
      modal_hold(num, {1.0, 3.0, 0.0}, Poles{{0.0, 0.0}, {-3.0, 1e-4}}, 5.0, Hold::kZeroOrder).has_value());
  EXPECT_TRUE(modal_hold(num, {1.0, 3.0, 0.0}, Poles{0.0, -3.0}, 5.0, Hold::kZeroOrder).has_value());
}

}  // namespace
}  // namespace ob::control
