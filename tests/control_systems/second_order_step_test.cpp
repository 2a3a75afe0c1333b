#include "numerics/second_order_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "numerics/time_crossing.h"
#include "shown_result.h"
#include "twelve_digits.h"

namespace ob::control {
namespace second_order_step_test {

using namespace test_values;
using ob::testing::twelve_digits;

struct StepPoint {
  double zeta, wn, t;
  double expected;  // u(t) to 12 digits (mpmath)
};

// Each value as the exact response shows it.
TEST(SecondOrderStepValue, ClosedFormulaOfEachDampingCase) {
  const std::vector<StepPoint> cases = {
      {0.5, 1.0, 0.0, 0.0},
      {2.0, 1.0, -0.0, 0.0},
      {0.5, 1.0, 1.0, 0.340299846608},
      {1.0, 2.0, 1.0, 0.59399415029},
      {2.0, 1.0, 1.0, 0.177736576098},
      {0.0, 1.0, 3.141592653589793, 2.0},
      {0.1, 10.0, 0.3, 1.72013522132},
      {5.0, 3.0, 2.0, 0.448914612047},
      // No band around zeta = 1: each side takes its own formula.
      {0.9999999, 1.0, 1.0, 0.26424112992},
      {1.0000001, 1.0, 1.0, 0.264241105394},
  };
  for (const StepPoint& c : cases) {
    const rt::Result<SecondOrderStep> step = second_order_step_balls(c.zeta, c.wn, c.t, 1.0);
    ASSERT_TRUE(step.ok()) << c.zeta << " " << c.t;
    EXPECT_EQ(step.value().value, c.expected) << "zeta " << c.zeta << " t " << c.t;
  }
}

struct ScaledStep {
  double zeta, wn, t, K;
  double y, error;  // K u(t) and K (1 - u(t)), exact to the digits shown (mpmath, 80 digits)
};

// Where a double formula cancels: u near 0 at small times, 1 - u near 0 at late ones, the two
// modes of a nearly critical or a heavily overdamped system. Each output is the exact value
// scaled by K, to 12 digits.
TEST(SecondOrderStepValue, CancellingCasesKeepTheirDigits) {
  const std::vector<ScaledStep> cases = {
      {0.5, 1.0, 1e-9, 1.0, 4.99999999833e-19, 1.0},
      {0.0, 112.733, 9.39521e-09, 3.09, 1.73317971004e-12, 3.09},
      {0.999999990726, 0.031189, 0.000524037, -2.92, -3.90009268319e-10, -2.91999999961},
      {1.0, 3581.37, 4.41814e-09, 1.0, 1.2518224987e-10, 0.999999999875},
      {553660.0, 0.0183786, 3.03397e-06, -1.25, -1.90385949865e-15, -1.25},
      {4648.34, 0.0140318, 6.92739, 0.832, 8.68951126561e-06, 0.831991310489},
      {0.153102526213, 8.99641, 59.1313, 1.0, 1.0, -2.68090454676e-36},
      {1.0, 0.0365965, 1107.61, 3.88, 3.88, 4.0111391564e-16},
      {1.00000174806, 58.1149, 0.847537, 1.0, 1.0, 2.04553537701e-20},
      {0.00907996, 0.00679507, 2151460.0, 1.0, 1.0, -1.42996970774e-58},
      // u is about 5e-301 here, far below what 1 - (1 - u) keeps.
      {1e300, 1e-300, 1e300, 1.0, 5e-301, 1.0},
  };
  for (const ScaledStep& c : cases) {
    const rt::Result<SecondOrderStep> step = second_order_step_balls(c.zeta, c.wn, c.t, c.K);
    ASSERT_TRUE(step.ok()) << c.zeta << " " << c.wn << " " << c.t;
    EXPECT_EQ(twelve_digits(step.value().value), c.y) << c.zeta << " " << c.wn << " " << c.t;
    EXPECT_EQ(twelve_digits(step.value().remaining), c.error) << c.zeta << " " << c.wn << " " << c.t;
  }
}

// A phase wd t beyond the double range is an exact number on balls: an undamped response takes
// its cosine (mpmath at 900 digits), a damped one has settled. A time that already overflowed
// gives NaN, which the procedures refuse.
TEST(SecondOrderStepValue, PhaseBeyondTheRange) {
  EXPECT_EQ(second_order_step_balls(0.0, 1e200, 1e200, 1.0).value().value, 1.95304222962);
  EXPECT_EQ(second_order_step_balls(0.0, 1.0, 1.7e308, 1.0).value().value, 0.196463943912);
  EXPECT_EQ(second_order_step_balls(0.5, 1e200, 1e200, 1.0).value().value, 1.0);
  EXPECT_TRUE(std::isnan(second_order_step_balls(0.5, 1.0, HUGE_VAL, 1.0).value().value));
}

TEST(ExtremumInsideBand, DecidedOnTheExactDeviation) {
  // e^(-55 pi / sqrt(3)) = 4.7340404652888...e-44 lies just below this band, though its value
  // through rounded doubles lies above it.
  EXPECT_EQ(extremum_inside_band(0.5, i(55), 4.734040465288866e-44).value(), true);
  EXPECT_EQ(extremum_inside_band(0.5, i(54), 4.734040465288866e-44).value(), false);
  // The first peak's deviation e^(-pi / sqrt(3)) = 0.16303353482158046... lies below the double
  // 0.16303353482158048 and above 0.16303353482158045.
  EXPECT_EQ(extremum_inside_band(0.5, i(1), 0.16303353482158048).value(), true);
  EXPECT_EQ(extremum_inside_band(0.5, i(1), 0.16303353482158045).value(), false);
}

TEST(StepCrossingFunctions, RiseTimeSearch) {
  const PyValue peak_time = f(3.6275987284684357);  // pi / wd for zeta 0.5, wn 1
  EXPECT_EQ(shown(find_time_crossing(step_level_function(f(0.5), f(1.0), f(0.1)), f(0.0), peak_time)),
            "0.48822929580738184");
  EXPECT_EQ(shown(find_time_crossing(step_level_function(f(0.5), f(1.0), f(0.9)), f(0.0), peak_time)),
            "2.1258022431357295");
}

TEST(StepCrossingFunctions, LevelAndBandValues) {
  EXPECT_EQ(shown(rt::call_function(step_level_function(f(0.5), f(1.0), f(1.0)), {f(2.0)})),
            "-0.150574365146");
  EXPECT_EQ(shown(rt::call_function(step_band_function(f(0.5), f(1.0), f(0.02)), {f(2.0)})),
            "0.130574365146");
  EXPECT_EQ(shown(find_time_crossing(step_band_function(f(0.5), f(1.0), f(0.02)), f(0.0), f(20.0))),
            "8.076348973927999");
  EXPECT_EQ(shown(rt::call_function(step_band_function(f(0.5), f(1.0), f(0.02)), {})),
            "Type(\"a time function takes one argument\")");
}

}  // namespace second_order_step_test
}  // namespace ob::control
