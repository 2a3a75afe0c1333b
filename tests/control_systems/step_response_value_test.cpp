// The step response's value from the hold's ring modulo the denominator, against an oracle
// (mpmath at 120 digits, the exponential of the augmented canonical realisation): each value
// shows the exact one's 12 digits, however the terms behind it cancel or however far its
// coefficients lie from the double range.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/hold_equivalent.h"
#include "twelve_digits.h"

namespace ob::control {
namespace step_response_value_test {

struct Case {
  const char* what;
  std::vector<double> num, den;
  double t, y;
};

TEST(StepResponseValue, ShowsTheOraclesDigits) {
  const Case cases[] = {
      {"first order", {1.0}, {1.0, 1.0}, 0.5, 0.3934693402873666},
      // The two states of the canonical form of 1/((s + 1)(s + 2)).
      {"first state", {1.0, 0.0}, {1.0, 3.0, 2.0}, 0.1, 0.08610666495797772},
      {"second state", {1.0}, {1.0, 3.0, 2.0}, 0.1, 0.0045279585030313565},
      {"biproper, feedthrough kept", {2.0, 1.0}, {1.0, 3.0}, 0.2, 1.248019393490044},
      {"eightfold pole", {1.0}, {1.0, 8, 28, 56, 70, 56, 28, 8, 1}, 3.0, 0.011904503856357388},
      {"double integrator", {1.0}, {1.0, 0.0, 0.0}, 2.0, 2.0},
      {"undamped pair at |p| t = 40", {1.0}, {1.0, 0.0, 4.0}, 20.0, 0.41673451541306544},
      {"unstable at |p| t = 40", {1.0}, {1.0, -1.0}, 40.0, 2.3538526683702e+17},
      // 1 - 2 e^(-t) at the double nearest ln 2: every digit is cancellation.
      {"zero crossing", {-1.0, 1.0}, {1.0, 1.0}, 0.6931471805599453, -2.3190468138462996e-17},
      // -p + q (1 - e^(-1)) with p / q a convergent of 1 - e^(-1): terms of 1e15 cancel to 2e-17,
      // 106 bits, beyond what the first precision keeps, so only a raised one certifies it.
      {"cancelling to 2^-106 of its terms",
       {-1342629473705832.0, 781379079653017.0},
       {1.0, 1.0},
       1.0,
       1.8817171627822845e-17},
      // Coefficients whose canonical form overflows a double.
      {"pole at -1e300", {1e300}, {1e-300, 1.0}, 1e-299, 9.999546000702375e+299},
      {"double pole at -1e200", {1.0}, {1e-200, 2.0, 1e200}, 1e-199, 9.995006007726126e-201},
  };
  for (const Case& c : cases) {
    const double y = step_response_value(c.num, c.den, c.t).value();
    EXPECT_EQ(y, ob::testing::twelve_digits(c.y)) << c.what << ": " << y;
  }
}

// An exact 0 is shown as 0.0 once its ball lies below half the least subnormal, where any value
// rounds to 0.0: (1 - s)/s^2 at t = 2 is t - t^2 / 2 = 0 (also as s (1 - s)/s^3); without the
// rule the precision climbed to its cap and the value would now be refused.
TEST(StepResponseValue, AnExactZeroIsZero) {
  EXPECT_EQ(step_response_value({-1.0, 1.0}, {1.0, 0.0, 0.0}, 2.0).value(), 0.0);
  EXPECT_EQ(step_response_value({-1.0, 1.0, 0.0}, {1.0, 0.0, 0.0, 0.0}, 2.0).value(), 0.0);
}

// A value beyond the double range comes back as infinity, for the caller to refuse.
TEST(StepResponseValue, BeyondTheDoubleRangeIsInfinite) {
  EXPECT_EQ(step_response_value({1e300}, {1e-10, 0.0}, 1.0).value(), HUGE_VAL);
}

}  // namespace step_response_value_test
}  // namespace ob::control
