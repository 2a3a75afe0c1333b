// The hold equivalents from the poles: when they are taken, and what they give for a plant whose
// answer is known in closed form.

#include "numerics/modal_hold.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/fast_paths.h"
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

// den with these roots, highest power first.
std::vector<double> polynomial_with_roots(const Poles& poles) {
  std::vector<std::complex<double>> c{1.0};
  for (std::complex<double> p : poles) {
    c.push_back(0.0);
    for (std::size_t k = c.size() - 1; k > 0; --k) c[k] -= p * c[k - 1];
  }
  std::vector<double> real;
  for (std::complex<double> x : c) real.push_back(x.real());
  return real;
}

std::string bits_of(const std::optional<HoldPolynomials>& hold) {
  if (!hold) return "declined";
  std::string text;
  for (const std::vector<double>* list : {&hold->numz, &hold->denz}) {
    for (double x : *list) text += std::to_string(std::bit_cast<std::uint64_t>(x)) + " ";
    text += "| ";
  }
  return text;
}

// Lone poles take their shares from the series' first coefficients where every coefficient is
// provably finite: the same bits as the whole series, for both holds, stable and unstable poles,
// complex pairs, sampling periods up to where e^(p T) leaves the float range (the whole series
// then decide), and a numerator of any degree below den's.
TEST(ModalHold, LonePolesGiveTheBitsOfTheWholeSeries) {
  std::mt19937_64 random(8);
  std::uniform_real_distribution<double> real_part(-12.0, 3.0), imaginary_part(0.2, 4.0),
      coefficient(-9.0, 9.0);
  const double periods[] = {0.5, 1.0, 2.0, 7.0, 60.0, 400.0};
  int modal = 0;
  for (int trial = 0; trial < 300; ++trial) {
    Poles poles;
    const int n = std::uniform_int_distribution<int>(2, 8)(random);
    while (static_cast<int>(poles.size()) < n) {
      const double re = real_part(random);
      if (static_cast<int>(poles.size()) + 2 <= n && trial % 3 == 0) {
        const double im = imaginary_part(random);
        poles.insert(poles.end(), {{re, im}, {re, -im}});
      } else {
        poles.push_back(re);
      }
    }
    const std::vector<double> den = polynomial_with_roots(poles);
    std::vector<double> num(std::uniform_int_distribution<std::size_t>(1, den.size() - 1)(random));
    for (double& x : num) x = coefficient(random);
    const double T = periods[trial % std::size(periods)];
    for (Hold hold : {Hold::kZeroOrder, Hold::kFirstOrder}) {
      const std::optional<HoldPolynomials> fast = modal_hold(num, den, poles, T, hold);
      std::optional<HoldPolynomials> whole;
      {
        ReferencePathOnly reference_only;
        whole = modal_hold(num, den, poles, T, hold);
      }
      modal += whole.has_value();
      ASSERT_EQ(bits_of(fast), bits_of(whole)) << "trial " << trial << " T " << T;
    }
  }
  EXPECT_GT(modal, 100);
  // Poles 0.02 apart in p T and a numerator near the float range: the later coefficients of the
  // series overflow, so the whole series leave NaN and decline; the first coefficients alone
  // would not.
  const Poles close{-1.0, -1.02, -6.0};
  for (double size : {1e200, 1e250, 1e290}) {
    const std::vector<double> num{size, size};
    const std::vector<double> den = polynomial_with_roots(close);
    for (Hold hold : {Hold::kZeroOrder, Hold::kFirstOrder}) {
      const std::optional<HoldPolynomials> fast = modal_hold(num, den, close, 1.0, hold);
      std::optional<HoldPolynomials> whole;
      {
        ReferencePathOnly reference_only;
        whole = modal_hold(num, den, close, 1.0, hold);
      }
      ASSERT_EQ(bits_of(fast), bits_of(whole)) << "numerator " << size;
    }
  }
}

}  // namespace
}  // namespace ob::control
