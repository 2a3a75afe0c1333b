// The root-modulus bound is never below the largest root's modulus, wherever the roots sit and
// however large or small they are, and its squarings bring it within their promised factor.

#include "numerics/root_modulus_bound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

namespace ob::control {
namespace {

using Root = std::complex<double>;  // Gaussian integers, so that every coefficient is exact

// The coefficients of the product of (x - r), highest power first, with the roots scaled by 2^m
// (coefficient k by 2^(m k), exactly).
std::vector<double> from_roots(const std::vector<Root>& roots, int m) {
  std::vector<Root> p{1.0};
  for (const Root& r : roots) {
    p.push_back(0.0);
    for (std::size_t k = p.size() - 1; k > 0; --k) p[k] -= r * p[k - 1];
  }
  std::vector<double> out;
  for (std::size_t k = 0; k < p.size(); ++k) out.push_back(std::ldexp(p[k].real(), m * static_cast<int>(k)));
  return out;
}

// bound >= |r| 2^m, decided exactly: bound^2 - |r|^2 4^m rounded once keeps its sign.
bool at_least(double bound, const Root& r, int m) {
  const double squared = std::ldexp(std::norm(r), 2 * m);
  return std::fma(bound, bound, -squared) >= 0.0;
}

void expect_bound(const std::vector<Root>& roots, int m) {
  const std::vector<double> p = from_roots(roots, m);
  const double n = static_cast<double>(roots.size());
  double largest = 0.0;
  for (const Root& r : roots) largest = std::max(largest, std::ldexp(std::abs(r), m));
  // Fujiwara's bound alone, and after every squaring.
  const double plain = root_modulus_bound(p, HUGE_VAL);
  const double squared = root_modulus_bound(p, 0.0);
  for (const Root& r : roots) {
    EXPECT_TRUE(at_least(plain, r, m)) << plain << " below a root of modulus " << largest;
    EXPECT_TRUE(at_least(squared, r, m)) << squared << " below a root of modulus " << largest;
  }
  if (largest == 0.0) return;  // roots all at 0 leave a bound near the least double's root
  EXPECT_LE(plain, 2.0 * n * largest * (1.0 + 1e-6));
  EXPECT_LE(squared, std::pow(2.0 * n, 1.0 / 16.0) * largest * (1.0 + 1e-6));
}

// Roots on a line, on the imaginary axis (where the squarings cancel), repeated, at 0, and a
// plant's poles, each at scales far from 1.
TEST(RootModulusBound, HoldsAndIsWithinItsFactorForRootsOfEveryKind) {
  const Root i{0.0, 1.0};
  const std::vector<std::vector<Root>> cases = {
      {-1.0, -2.0, -3.0, -4.0, -5.0, -6.0, -7.0, -8.0},
      {-7.0},
      {3.0 * i, -3.0 * i},
      {5.0 * i, -5.0 * i, 5.0 * i, -5.0 * i, 5.0 * i, -5.0 * i, 5.0 * i, -5.0 * i},
      {2.0, -2.0, 2.0 * i, -2.0 * i},
      {6.0, 6.0, 6.0, 6.0, 6.0, 6.0, 6.0, 6.0},
      {0.0, 0.0, 0.0, 3.0},
      {1.0 + 6.0 * i, 1.0 - 6.0 * i, -6.0, 1.0, -1.0 + 1.0 * i, -1.0 - 1.0 * i},
  };
  for (const auto& roots : cases) {
    for (int m : {-100, -30, 0, 30, 100}) expect_bound(roots, m);
  }
}

TEST(RootModulusBound, HoldsForRandomPlants) {
  std::mt19937_64 rng(20261215);
  std::uniform_int_distribution<int> part(-6, 6), order(1, 8), scale(-100, 100), coin(0, 1);
  for (int trial = 0; trial < 500; ++trial) {
    std::vector<Root> roots;
    const int n = order(rng);
    while (static_cast<int>(roots.size()) < n) {
      const Root r{static_cast<double>(part(rng)), static_cast<double>(part(rng))};
      if (r.imag() != 0.0 && static_cast<int>(roots.size()) + 2 <= n && coin(rng) == 1) {
        roots.push_back(r);
        roots.push_back(std::conj(r));
      } else {
        roots.push_back(r.real());
      }
    }
    expect_bound(roots, scale(rng));
  }
}

// A degree-1 bound is the root itself, so a bound whose roundings were not all covered would fall
// below it for some of these.
TEST(RootModulusBound, CoversTheRoundingsOfATightBound) {
  for (double lead : {3.0, 7.0, 10.0, 0.1, -49.0}) {
    for (double tail : {1.0, -1.0, 3.0, 0.3, 1e-200}) {
      const double bound = root_modulus_bound({lead, tail}, 0.0);
      EXPECT_GE(std::fma(bound, std::fabs(lead), -std::fabs(tail)), 0.0) << lead << " " << tail;
      EXPECT_LE(bound, std::fabs(tail / lead) * (1.0 + 1e-6)) << lead << " " << tail;
    }
  }
}

TEST(RootModulusBound, EdgeCases) {
  EXPECT_EQ(root_modulus_bound({4.0}, 0.0), 0.0);                    // no roots
  EXPECT_LT(root_modulus_bound({1.0, 0.0, 0.0, 0.0}, 0.0), 1e-100);  // roots at 0 only
  EXPECT_EQ(root_modulus_bound({1.0, std::numeric_limits<double>::quiet_NaN()}, 0.0), HUGE_VAL);
  EXPECT_EQ(root_modulus_bound({1.0, 2.0, HUGE_VAL}, 0.0), HUGE_VAL);
  // Coefficients beyond the double range once made monic: no bound proven.
  EXPECT_EQ(root_modulus_bound({1e-300, 1e300}, 0.0), HUGE_VAL);
}

}  // namespace
}  // namespace ob::control
