/*
 * Tests a bisection that looks for the time at which a callable turns from negative to
 * non-negative, using callables with a known crossing and a call counter that shows when the
 * halving stops.
 */
#include "numerics/time_crossing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "named_results.h"
#include "numerics/root_list.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "shown_result.h"

namespace ob::control {
namespace time_crossing_test {

using namespace test_values;

// A callable that counts its calls and returns t - level.
PyValue counted_line(double level, int& calls) {
  // The counter is captured by reference and must outlive the callable.
  return rt::make_function([level, &calls](const ValueList& args) -> rt::PyResult {
    ++calls;
    return rt::value_sub(args[0], f(level));
  });
}

TEST(FindTimeCrossing, BisectsForTheSignChange) {
  int calls = 0;
  EXPECT_EQ(shown(find_time_crossing(counted_line(0.3, calls), f(0.0), f(1.0))), "0.29999999999999993");
  // Read before the next search, since the counter is not reset and keeps adding up.
  EXPECT_EQ(calls, 55);
  EXPECT_EQ(shown(find_time_crossing(counted_line(0.3, calls), i(0), i(1))), "0.29999999999999993");
  // No sign change: the bracket closes on hi.
  EXPECT_EQ(shown(find_time_crossing(counted_line(-1.0, calls), f(0.0), f(1.0))), "1.0");
}

TEST(FindTimeCrossing, AZeroValueCountsAsNonNegative) {
  // Gives -1 below 0.25 and exactly 0 from there on, so a search that waited for a positive value
  // would miss the crossing.
  const PyValue step = rt::make_function([](const ValueList& args) -> rt::PyResult {
    return rt::value_lt(args[0], f(0.25)).value() ? i(-1) : i(0);
  });
  EXPECT_EQ(shown(find_time_crossing(step, f(0.0), f(1.0))), "0.25");
}

// The first midpoint is 0, where the line is negative, so the lower end moves to 0 and the upper
// end then halves towards it: 1e308 / 2^300 is about 4.909e217.
TEST(FindTimeCrossing, StopsAfterThreeHundredHalvings) {
  int calls = 0;
  EXPECT_EQ(shown(find_time_crossing(counted_line(1e-300, calls), f(-1e308), f(1e308))),
            "4.909093465297727e+217");
  EXPECT_EQ(calls, 301);
}

TEST(FindTimeCrossing, Failures) {
  EXPECT_EQ(shown(find_time_crossing(f(1.0), f(0.0), f(1.0))), "Type(\"object is not callable\")");
  const PyValue failing =
      rt::make_function([](const ValueList&) -> rt::PyResult { return rt::PyError::overflow(); });
  EXPECT_EQ(shown(find_time_crossing(failing, f(0.0), f(1.0))), "Overflow");
}

}  // namespace time_crossing_test
}  // namespace ob::control
