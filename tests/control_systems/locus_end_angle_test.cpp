#include "numerics/locus_end_angle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/text_forms.h"

namespace ob::control {
namespace locus_end_angle_test {

// 10^-k as an exact fraction.
rt::Rational tenth_power(int k) {
  rt::Rational x(1);
  for (int i = 0; i < k; ++i) x /= 10;
  return x;
}

// The angle shown, or the failure.
std::string shown(const rt::Result<double>& angle) {
  if (!angle) return angle.error().debug_text();
  return rt::float_repr(angle.value());
}

struct Case {
  const char* what;
  ExactPolynomial studied;
  ExactPolynomial other;
  std::string expected;
};

// Angles at the root i, where -A(i) / S'(i) lies a few 1e-12 rad either side of the real axis:
// within 1e-12 rad the angle is 0 or 180 exactly; beyond, it shows its own digits, even where they
// read 179.999999999. The expected digits: the argument at 60 digits (mpmath), rounded to 12.
TEST(LocusEndAngle, ZeroRuleAtTheAxisIsOneTrillionthOfARadian) {
  const rt::Rational e11 = tenth_power(11);
  const rt::Rational e13 = tenth_power(13);
  // S = s^2 + 1 and A = s + a: -A(i) / S'(i) = -1/2 + (a/2) i, just left of the axis.
  const ExactPolynomial S_left{1, 0, 1};
  // S = (s^2 + 1)(s - 1) and A = s + 1 + 2e: just right of the axis, about -e rad off it.
  const ExactPolynomial S_right{-1, 1, -1, 1};
  const std::vector<Case> cases = {
      {"1e-11 rad above the left axis", S_left, {e11, 1}, "179.999999999"},
      {"1e-11 rad below the left axis", S_left, {-e11, 1}, "-179.999999999"},
      {"1e-13 rad off the left axis", S_left, {e13, 1}, "180.0"},
      {"1e-11 rad below the right axis", S_right, {1 + 2 * e11, 1}, "-5.72957795125e-10"},
      {"1e-11 rad above the right axis", S_right, {1 - 2 * e11, 1}, "5.72957795137e-10"},
      {"4e-12 rad below the right axis", S_right, {1 + 8 * tenth_power(12), 1}, "-2.29183118051e-10"},
      {"1e-13 rad off the right axis", S_right, {1 + 2 * e13, 1}, "0.0"},
      {"on the right axis", S_right, {1, 1}, "0.0"},
      {"on the left axis", S_left, {0, 1}, "180.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(locus_end_angle(c.studied, c.other, 0.0, 1.0)), c.expected) << c.what;
}

}  // namespace locus_end_angle_test
}  // namespace ob::control
