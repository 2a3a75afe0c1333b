#include "numerics/ratio_peak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "shown_result.h"
#include "twelve_digits.h"

namespace ob::control {
namespace ratio_peak_test {

using namespace test_values;
using ob::testing::twelve_digits;

// The exact polynomial of doubles listed highest power first.
ExactPolynomial exact(std::initializer_list<double> highest_first) {
  ExactPolynomial p;
  long k = 0;
  for (auto it = std::rbegin(highest_first); it != std::rend(highest_first); ++it)
    p.set_coefficient(k++, rt::Rational(*it));
  return p;
}

// The peak shown as the tuple (best, w), or the failure.
std::string shown(const rt::Result<RatioPeak>& peak) {
  if (!peak) return peak.error().debug_text();
  return rt::value_repr(rt::make_tuple({peak.value().value, peak.value().w}));
}

struct Case {
  const char* what;
  ExactPolynomial A;
  ExactPolynomial B;
  std::string expected;  // (best, w)
};

// The expected values: the stationary points from an independent root finder, the ratio of the
// two magnitudes evaluated in Python's complex floats.
TEST(PeakOfRatio, LargestValueAmongZeroAndTheStationaryPoints) {
  const std::vector<Case> cases = {
      {"a peak above w = 0", exact({1.0}), exact({1.0, 0.2, 1.0}), "(5.0251890763, 0.989949493661)"},
      {"the gain at w = 0 is the largest", exact({1.0}), exact({1.0, 1.0}), "(1.0, 0.0)"},
      {"a ratio rising towards infinity has no candidate there", exact({1.0, 0.0}), exact({1.0, 1.0}),
       "(0.0, 0.0)"},
      {"a constant ratio is examined at w = 0 only", exact({1.4142135623730951, 1.4142135623730951}),
       exact({1.0, 1.0}), "(1.41421356237, 0.0)"},
      // |S| of 1 / (s^2 + 1): A(jw) = 0 at w = 1 is a stationary point of value 0.
      {"a zero of A on the axis is no peak", exact({1.0, 0.0, 1.0}), exact({1.0, 1.0, 2.0}),
       "(1.06904496765, 2.2360679775)"},
      {"coefficients whose squares leave the float range", exact({1e-200}), exact({1.0, 0.2, 1.0}),
       "(5.0251890763e-200, 0.989949493661)"},
      // The values decide, not their shown digits: 1 + 5.6e-18 at 5.8e-5 rad/s beside 1 at w = 0.
      {"a peak a hair above the value at w = 0", exact({1.0}), exact({1.0, 1.41421356, 1.0}),
       "(1.0, 5.79315377869e-05)"},
      // |G(j/w)| = |G(jw)| for s^2 / ((s^2 + s/8 + 4)(s^2 + s/32 + 1/4)): two peaks of one value,
      // equal to every digit, and the lower frequency kept.
      {"two equal peaks", exact({1.0, 0.0, 0.0}), exact({1.0, 0.15625, 4.25390625, 0.15625, 1.0}),
       "(4.26875152712, 0.500554387962)"},
      // s^4 / (P(s) P*(s)), P = (s^2 + s/8 + 4)(s^2 + 3s/8 + 10) and P* its reverse: four pairs of
      // stationary points at w and 1/w, the highest pair at 0.49994 and 2.00022 rad/s.
      {"two equal peaks of an eighth-order system", exact({1.0, 0.0, 0.0, 0.0, 0.0}),
       exact(
           {40.0, 22.75, 577.296875, 156.15234375, 1806.127197265625, 156.15234375, 577.296875, 22.75, 40.0}),
       "(0.0180870737774, 0.499944320668)"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(peak_of_ratio(c.A, c.B)), c.expected) << c.what;
}

// 1 / (s^2 + 2 zeta s + 1) peaks at 1 / (2 zeta sqrt(1 - zeta^2)), w = sqrt(1 - 2 zeta^2). With
// zeta a power of two both are a double's few roundings away; a stationary point from a rounded
// polynomial, or the value as the root of a quotient of rounded squares, lost up to half the
// digits at zeta = 1e-6.
TEST(PeakOfRatio, SharpResonancesKeepEveryDigit) {
  for (int k = 1; k <= 24; k += 3) {
    const double zeta = std::ldexp(1.0, -k);
    const rt::Result<RatioPeak> peak = peak_of_ratio(exact({1.0}), exact({1.0, 2 * zeta, 1.0}));
    ASSERT_TRUE(peak) << zeta;
    const double value = peak.value().value.as_float();
    const double w = peak.value().w.as_float();
    EXPECT_EQ(value, twelve_digits(1 / (2 * zeta * std::sqrt(1 - zeta * zeta)))) << zeta;
    EXPECT_EQ(w, twelve_digits(std::sqrt(1 - 2 * zeta * zeta))) << zeta;
  }
}

TEST(PeakOfRatio, RuntimeErrorsPassThrough) {
  // B vanishes at the candidate w = 0.
  EXPECT_EQ(shown(peak_of_ratio(exact({1.0}), exact({1.0, 0.0}))), "ZeroDivision");
}

}  // namespace ratio_peak_test
}  // namespace ob::control
