#include "numerics/axis_sides.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/exact_polynomial.h"

namespace ob::control {
namespace {

// Coefficients by ascending power, each an exact rational a/b.
struct Coefficient {
  long num;
  long den;
};

ExactPolynomial polynomial(const std::vector<Coefficient>& ascending) {
  std::vector<rt::Rational> exact;
  for (const Coefficient& c : ascending) exact.emplace_back(c.num, c.den);
  return ExactPolynomial(exact);
}

std::string verdict_name(AxisVerdict v) {
  return v == AxisVerdict::Stable ? "stable" : v == AxisVerdict::Marginal ? "marginal" : "unstable";
}

// Each root's side counted with multiplicity, the class, and the largest real part shown, on
// polynomials whose roots a 12-digit view puts on the axis: a pair 1e-13 off it, roots exactly on
// it (simple, repeated, at the origin), a pair and its mirror image across it, and a huge root
// beside a unit one.
TEST(AxisSides, CountsClassesAndLargestRealPart) {
  struct Case {
    const char* name;
    std::vector<Coefficient> ascending;
    long left, on_axis, right;
    std::string verdict;
    double largest;
  };
  const long T = 10'000'000'000'000;  // 1e13
  const Case cases[] = {
      {"pair -1e-13 +- j", {{1, 1}, {2, T}, {1, 1}}, 2, 0, 0, "stable", -1e-13},
      {"pair 1e-13 +- j", {{1, 1}, {-2, T}, {1, 1}}, 0, 0, 2, "unstable", 1e-13},
      {"pair +- 2j", {{4, 1}, {0, 1}, {1, 1}}, 0, 2, 0, "marginal", 0.0},
      {"(s^2 + 1)^2", {{1, 1}, {0, 1}, {2, 1}, {0, 1}, {1, 1}}, 0, 4, 0, "unstable", 0.0},
      {"s (s + 1)", {{0, 1}, {1, 1}, {1, 1}}, 1, 1, 0, "marginal", 0.0},
      {"s^2", {{0, 1}, {0, 1}, {1, 1}}, 0, 2, 0, "unstable", 0.0},
      {"(s + 1e-13)(s^2 + 1)", {{1, T}, {1, 1}, {1, T}, {1, 1}}, 1, 2, 0, "marginal", 0.0},
      {"(s - 1e-13)(s^2 + 1)", {{-1, T}, {1, 1}, {-1, T}, {1, 1}}, 0, 2, 1, "unstable", 1e-13},
      {"s^2 - 1e-18", {{-1, 1'000'000'000'000'000'000}, {0, 1}, {1, 1}}, 1, 0, 1, "unstable", 1e-9},
      {"(s + 1)(1e-13 s + 1)", {{1, 1}, {T + 1, T}, {1, T}}, 2, 0, 0, "stable", -1.0},
  };
  for (const Case& c : cases) {
    const ExactPolynomial p = polynomial(c.ascending);
    const rt::Result<AxisSides> sides = axis_sides(p);
    ASSERT_TRUE(sides.ok()) << c.name;
    EXPECT_EQ(sides.value().left, c.left) << c.name;
    EXPECT_EQ(sides.value().on_axis, c.on_axis) << c.name;
    EXPECT_EQ(sides.value().right, c.right) << c.name;
    const rt::Result<AxisVerdict> verdict = axis_verdict(p);
    ASSERT_TRUE(verdict.ok()) << c.name;
    EXPECT_EQ(verdict_name(verdict.value()), c.verdict) << c.name;
    const rt::Result<double> largest = shown_largest_real_part(p);
    ASSERT_TRUE(largest.ok()) << c.name;
    EXPECT_EQ(largest.value(), c.largest) << c.name;
  }
}

// A real part exactly on a 12-digit tie is proven on it and rounded to even, as round12 rounds:
// the roots -1.000000000005 and -1.000000000015 of 2e12 s + 2000000000010 and + 2000000000030.
TEST(AxisSides, LargestRealPartOnATieRoundsToEven) {
  const long lead = 2'000'000'000'000;
  const rt::Result<double> down = shown_largest_real_part(polynomial({{lead + 10, 1}, {lead, 1}}));
  ASSERT_TRUE(down.ok());
  EXPECT_EQ(down.value(), -1.0);
  const rt::Result<double> up = shown_largest_real_part(polynomial({{lead + 30, 1}, {lead, 1}}));
  ASSERT_TRUE(up.ok());
  EXPECT_EQ(up.value(), -1.00000000002);
}

}  // namespace
}  // namespace ob::control
