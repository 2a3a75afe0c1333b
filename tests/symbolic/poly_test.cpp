// Polynomial arithmetic, division, gcd and square-free decomposition over the rationals.

#include "symbolic/poly.h"

#include <gtest/gtest.h>

namespace ob::sym {
namespace {

// Coefficients run from the constant term up, so p({1, 0, 2}) is 2*x**2 + 1. They go through
// poly_new, which drops trailing zeros.
Poly p(std::initializer_list<long> coeffs) {
  Coeffs c;
  for (long v : coeffs) c.emplace_back(v);
  return poly_new(std::move(c), "x");
}

// Bare coefficients with no trimming, so an expected value has to be written without trailing
// zeros.
Coeffs q(std::initializer_list<Rational> coeffs) {
  return Coeffs(coeffs);
}

TEST(Poly, NewAddNegTrimTrailingZeros) {
  EXPECT_TRUE(p({0, 0}).coeffs.empty());
  EXPECT_EQ(p({1, 0, 2, 0}).coeffs, q({1, 0, 2}));
  // The x terms cancel, so the sum has to be trimmed again: (1 + x) + (-x) is the single
  // coefficient 1.
  EXPECT_EQ(poly_add(p({1, 1}), p({0, -1})).coeffs, q({1}));
  EXPECT_TRUE(poly_add(p({1, 1}), poly_neg(p({1, 1}))).coeffs.empty());
  EXPECT_EQ(poly_add(p({1, 1}), p({0, -1})).gen, "x");
}

TEST(Poly, MulPowDivmod) {
  EXPECT_TRUE(poly_mul(p({1, 1}), {}).coeffs.empty());
  // Exponent 0 gives 1 even for the zero polynomial.
  EXPECT_EQ(poly_pow(p({}), 0).coeffs, q({1}));
  EXPECT_EQ(poly_pow(p({1, 1}), 3).coeffs, q({1, 3, 3, 1}));
  auto [quot, rem] = poly_divmod(p({1, 3, 2}), q({1, 1}));
  EXPECT_EQ(quot.coeffs, q({1, 2}));
  EXPECT_TRUE(rem.coeffs.empty());
  // A dividend of lower degree than the divisor comes back whole as the remainder.
  auto [quot2, rem2] = poly_divmod(p({0, 1}), q({0, 0, 1}));
  EXPECT_TRUE(quot2.coeffs.empty());
  EXPECT_EQ(rem2.coeffs, q({0, 1}));
  auto [quot3, rem3] = poly_divmod(p({1, 0, 1}), q({0, 2}));
  EXPECT_EQ(quot3.coeffs, q({0, Rational(1, 2)}));
  EXPECT_EQ(rem3.coeffs, q({1}));
}

TEST(Poly, GcdMonicDiffIntegrate) {
  EXPECT_EQ(poly_gcd(p({-1, 0, 1}), p({1, 2, 1})).coeffs, q({1, 1}));
  EXPECT_EQ(poly_gcd(p({0, 1}), p({})).coeffs, q({0, 1}));
  // The gcd with zero is the other operand made monic, so 2*x gives x.
  EXPECT_EQ(poly_gcd(p({0, 2}), p({})).coeffs, q({0, 1}));
  EXPECT_TRUE(poly_gcd(p({}), p({})).coeffs.empty());
  EXPECT_EQ(poly_monic(p({4, 2})).coeffs, q({2, 1}));
  EXPECT_TRUE(poly_monic(p({})).coeffs.empty());
  EXPECT_TRUE(poly_diff(p({5})).coeffs.empty());
  EXPECT_EQ(poly_diff(p({1, 2, 3})).coeffs, q({2, 6}));
  EXPECT_EQ(poly_integrate(p({3})).coeffs, q({0, 3}));
  EXPECT_EQ(poly_integrate(p({1, 1})).coeffs, q({0, 1, Rational(1, 2)}));
  EXPECT_TRUE(poly_integrate(p({})).coeffs.empty());
}

TEST(Poly, SquareFreeParts) {
  EXPECT_EQ(poly_sqf_part(p({1, -2, 1})).coeffs, q({-1, 1}));
  EXPECT_EQ(poly_sqf_part(p({5})).coeffs, q({1}));
  EXPECT_TRUE(poly_sqf_part(p({})).coeffs.empty());

  // 2*x**2 + 4*x + 2 is 2*(x + 1)**2: the 2 goes to leading and the factor is monic.
  SqfList a = poly_sqf_list(p({2, 4, 2}));
  EXPECT_EQ(a.leading, 2);
  ASSERT_EQ(a.factors.size(), 1u);
  EXPECT_EQ(a.factors[0].first.coeffs, q({1, 1}));
  EXPECT_EQ(a.factors[0].second, 2u);

  SqfList b = poly_sqf_list(p({0, 0, -1, 1}));  // x**3 - x**2
  EXPECT_EQ(b.leading, 1);
  ASSERT_EQ(b.factors.size(), 2u);
  // Factors come by rising multiplicity, so x - 1 (once) precedes x (twice).
  EXPECT_EQ(b.factors[0].first.coeffs, q({-1, 1}));
  EXPECT_EQ(b.factors[0].second, 1u);
  EXPECT_EQ(b.factors[1].first.coeffs, q({0, 1}));
  EXPECT_EQ(b.factors[1].second, 2u);

  // (x - 1) * (x + 1)**3: a multiplicity with no factor of its own (2) is skipped.
  SqfList c = poly_sqf_list(poly_mul(poly_pow(p({1, 1}), 3), q({-1, 1})));
  ASSERT_EQ(c.factors.size(), 2u);
  EXPECT_EQ(c.factors[0].second, 1u);
  EXPECT_EQ(c.factors[1].second, 3u);

  // A constant goes wholly into leading and leaves no factors; zero gives leading 0.
  EXPECT_EQ(poly_sqf_list(p({7})).leading, 7);
  EXPECT_TRUE(poly_sqf_list(p({7})).factors.empty());
  EXPECT_EQ(poly_sqf_list(p({})).leading, 0);
}

TEST(Poly, EvalRationalByHorner) {
  // 1 + 2/2 + 3/4 is 11/4; by Horner, (3/2 + 2)/2 + 1.
  EXPECT_EQ(poly_eval_rational(q({1, 2, 3}), Rational(1, 2)), Rational(11, 4));
  EXPECT_EQ(poly_eval_rational({}, Rational(5)), 0);
}

}  // namespace
}  // namespace ob::sym
