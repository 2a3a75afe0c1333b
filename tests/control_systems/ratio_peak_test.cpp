#include "numerics/ratio_peak.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "numerics/coefficients.h"
#include "numerics/crossings.h"
#include "shown_result.h"

namespace ob::control {
namespace ratio_peak_test {

using namespace test_values;

// The peak shown as the tuple (best, w), or the failure.
std::string shown(const rt::Result<RatioPeak>& peak) {
  if (!peak) return peak.error().debug_text();
  return rt::value_repr(rt::make_tuple({peak.value().value, peak.value().w}));
}
using test_values::shown;

PyValue floats(std::initializer_list<double> values) {
  ValueList out;
  for (double v : values) out.push_back(f(v));
  return L(std::move(out));
}

struct Case {
  const char* what;
  PyValue A;
  PyValue B;
  std::string expected;  // (best, w)
};

// The expected values: the stationary points from an independent root finder, the ratio of the
// two magnitudes evaluated in Python's complex floats.
TEST(PeakOfRatio, LargestValueAmongZeroAndTheStationaryPoints) {
  const std::vector<Case> cases = {
      {"a peak above w = 0", floats({1.0}), floats({1.0, 0.2, 1.0}),
       "(5.02518907629606, 0.9899494936611666)"},
      {"the gain at w = 0 is the largest", floats({1.0}), floats({1.0, 1.0}), "(1.0, 0.0)"},
      {"a ratio rising towards infinity has no candidate there", floats({1.0, 0.0}), floats({1.0, 1.0}),
       "(0.0, 0.0)"},
      {"a constant ratio is examined at w = 0 only", floats({1.4142135623730951, 1.4142135623730951}),
       floats({1.0, 1.0}), "(1.4142135623730951, 0.0)"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(peak_of_ratio(c.A, c.B)), c.expected) << c.what;
}

// The stationary points do not depend on either list's scale: lists near 1e-200 or 1e200, whose
// squared magnitudes would leave the float range, find the same peak frequency.
TEST(PeakOfRatio, ScaleOfEitherListDoesNotMoveThePeak) {
  const std::vector<std::pair<double, double>> scales = {{1e-200, 1e-200}, {1e200, 1e200}, {1e-200, 1.0}};
  for (const auto& [a_scale, b_scale] : scales) {
    const rt::Result<RatioPeak> peak =
        peak_of_ratio(floats({a_scale}), floats({b_scale, 0.2 * b_scale, b_scale}));
    ASSERT_TRUE(peak) << a_scale;
    EXPECT_EQ(shown(peak.value().w), "0.9899494936611666") << a_scale << " " << b_scale;
  }
}

// |S|^2 = |D|^2 / |D + N|^2 with N = 0.5: f and g share their leading coefficients, and
// f'g - fg' has degree 3 deg D - 1, not 4 deg D - 1. Formed as products and a difference, the
// cancelled leading coefficients left rounding residues (about 4e-3 and 64 beside 5e5 for the
// first denominator, 4e-15 for the second).
TEST(StationaryPolynomial, CancelledLeadingCoefficientsVanishExactly) {
  const std::vector<PyValue> denominators = {
      floats({2.12459, 238.992, 2389.13, 26526.5, 7226190.0, 4144660.0, 4736360000.0, 124649000000.0,
              858018000000.0}),
      floats({0.3, 1.7, 2.9, 3.1, 2.3, 1.1, 0.7, 0.2, 0.1}),
  };
  for (const PyValue& D : denominators) {
    const PyValue f = coef_abs2_jw(D).value();
    const PyValue g = coef_abs2_jw(coef_add(D, floats({0.5})).value()).value();
    const rt::PyResult h = stationary_polynomial(f, g);
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h.value().as_list().size(), 24u) << shown(h);
  }
  // Same degree, no shared coefficients: the leading terms cancel in value only.
  EXPECT_EQ(shown(stationary_polynomial(floats({4.0, 0.0, 36.0}), floats({1.0, 0.0, 9.0}))), "[0.0]");
  EXPECT_EQ(shown(stationary_polynomial(floats({1.0, 0.0, 0.0}), floats({1.0, 0.0, 1.0}))), "[2.0, 0.0]");
}

TEST(PeakOfRatio, RuntimeErrorsPassThrough) {
  // B vanishes at the candidate w = 0.
  EXPECT_EQ(shown(peak_of_ratio(floats({1.0}), floats({1.0, 0.0}))), "ZeroDivision");
}

}  // namespace ratio_peak_test
}  // namespace ob::control
