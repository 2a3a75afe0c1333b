#include "numerics/second_order_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/time_response.h"
#include "shown_result.h"

namespace ob::control {
namespace second_order_step_test {

using namespace test_values;

struct StepPoint {
  PyValue zeta;
  PyValue wn;
  PyValue t;
  std::string expected;
};

TEST(SecondOrderStepValue, ClosedFormulaOfEachDampingCase) {
  const std::vector<StepPoint> cases = {
      {f(0.5), f(1.0), i(0), "0.0"},
      {i(2), f(1.0), f(-0.0), "0.0"},
      {f(0.5), f(1.0), f(1.0), "0.34029984660829826"},
      {i(1), f(2.0), f(1.0), "0.5939941502901619"},
      {f(1.0), f(2.0), f(1.0), "0.5939941502901619"},
      {f(2.0), f(1.0), f(1.0), "0.1777365760981906"},
      {f(0.0), f(1.0), f(3.141592653589793), "2.0"},
      {f(0.1), f(10.0), f(0.3), "1.7201352213200825"},
      {f(5.0), f(3.0), f(2.0), "0.4489146120473442"},
      // No band around zeta = 1: each side takes its own formula.
      {f(0.9999999), f(1.0), f(1.0), "0.2642411299197639"},
      {f(1.0000001), f(1.0), f(1.0), "0.26424110539451395"},
      {f(0.5), f(1.0), f(-2000.0), "Overflow"},
  };
  for (const StepPoint& c : cases) {
    EXPECT_EQ(shown(second_order_step_value(c.zeta, c.wn, c.t)), c.expected)
        << "zeta " << rt::value_repr(c.zeta) << " t " << rt::value_repr(c.t);
  }
}

TEST(StepCrossingFunctions, RiseTimeSearch) {
  const PyValue peak_time = f(3.6275987284684357);  // pi / wd for zeta 0.5, wn 1
  EXPECT_EQ(shown(find_time_crossing(step_level_function(f(0.5), f(1.0), f(0.1)), f(0.0), peak_time)),
            "0.48822929580738195");
  EXPECT_EQ(shown(find_time_crossing(step_level_function(f(0.5), f(1.0), f(0.9)), f(0.0), peak_time)),
            "2.1258022431357295");
}

TEST(StepCrossingFunctions, LevelAndBandValues) {
  EXPECT_EQ(shown(rt::call_function(step_level_function(f(0.5), f(1.0), f(1.0)), {f(2.0)})),
            "-0.15057436514588773");
  EXPECT_EQ(shown(rt::call_function(step_band_function(f(0.5), f(1.0), f(0.02)), {f(2.0)})),
            "0.13057436514588774");
  EXPECT_EQ(shown(find_time_crossing(step_band_function(f(0.5), f(1.0), f(0.02)), f(0.0), f(20.0))),
            "8.076348973927999");
  EXPECT_EQ(shown(rt::call_function(step_band_function(f(0.5), f(1.0), f(0.02)), {})),
            "Type(\"a time function takes one argument\")");
}

}  // namespace second_order_step_test
}  // namespace ob::control
