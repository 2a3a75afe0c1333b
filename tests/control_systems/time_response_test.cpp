#include "numerics/time_response.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "named_results.h"
#include "numerics/root_list.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "shown_result.h"

namespace ob::control {
namespace time_response_test {

using namespace test_values;

TEST(DampingLabel, ByExactComparison) {
  const std::vector<OneValue> cases = {
      {i(0), "'undamped'"},
      {f(-0.0), "'undamped'"},
      {f(0.5), "'underdamped'"},
      {f(0.9999999), "'underdamped'"},
      {i(1), "'critically damped'"},
      {f(1.0), "'critically damped'"},
      {frac(2, 2), "'critically damped'"},
      {f(1.0000001), "'overdamped'"},
      {i(2), "'overdamped'"},
      {s("0.5"), "Type(\"'<' not supported\")"},
  };
  for (const OneValue& c : cases) EXPECT_EQ(shown(damping_label(c.x)), c.expected) << rt::value_repr(c.x);
}

TEST(ClassifyStability, FromThePoles) {
  const std::vector<OneValue> cases = {
      {L({i(-1), i(-2)}), "'asymptotically stable'"},
      {L({}), "'asymptotically stable'"},
      {L({c(0.0, 1.0), c(0.0, -1.0), i(-1)}), "'marginally stable'"},
      {L({i(0), i(0)}), "'unstable'"},
      {L({c(1e-12, 1.0), c(1e-12, -1.0)}), "'marginally stable'"},
      {L({f(0.5), i(-1)}), "'unstable'"},
      // Inside the axis band 1e-9 a slightly positive pole counts as on the axis; beyond it,
      // as right of it.
      {L({f(1e-10), i(-1)}), "'marginally stable'"},
      {L({f(1e-8), i(-1)}), "'unstable'"},
      // Two axis poles within 1e-7 of each other repeat; 1e-6 apart they do not.
      {L({c(0.0, 1.0), c(0.0, 1.00000001), c(0.0, -1.0), c(0.0, -1.00000001)}), "'unstable'"},
      {L({c(0.0, 1.0), c(0.0, 1.000001), c(0.0, -1.0), c(0.0, -1.000001)}), "'marginally stable'"},
      {L({s("x")}), "Type(\"unsupported operand for complex\")"},
  };
  for (const OneValue& c : cases)
    EXPECT_EQ(shown(classify_stability(c.x)), c.expected) << rt::value_repr(c.x);
}

// 1e-20 s^2 + s + 1 has its poles at -1e20 and -1: a huge pole does not turn -1 into a pole at
// the origin, which would read as marginally stable.
TEST(ClassifyStability, AHugePoleLeavesTheSystemStable) {
  rt::PyResult poles = roots(L({f(1e-20), i(1), i(1)}));
  ASSERT_TRUE(poles);
  EXPECT_EQ(shown(classify_stability(poles.value())), "'asymptotically stable'");
}

TEST(CountZeroRoots, TrailingZerosCounted) {
  const std::vector<OneValue> cases = {
      {L({i(1), i(3), i(0), i(0)}), "([1.0, 3.0], 2)"},
      {L({i(0), i(1), i(0)}), "([1.0], 1)"},
      {L({i(5)}), "([5.0], 0)"},
      {L({i(0), i(0)}), "([0.0], 0)"},
      {L({}), "([], 0)"},
      {L({i(1), s("x")}), "Value(\"could not convert string to float: 'x'\")"},
  };
  for (const OneValue& c : cases)
    EXPECT_EQ(testing::shown_named(count_zero_roots(c.x)), c.expected) << rt::value_repr(c.x);
}

// A callable that counts its calls and returns t - level.
PyValue counted_line(double level, int& calls) {
  return rt::make_function([level, &calls](const ValueList& args) -> rt::PyResult {
    ++calls;
    return rt::value_sub(args[0], f(level));
  });
}

TEST(FindTimeCrossing, BisectsForTheSignChange) {
  int calls = 0;
  EXPECT_EQ(shown(find_time_crossing(counted_line(0.3, calls), f(0.0), f(1.0))), "0.29999999999999993");
  EXPECT_EQ(calls, 55);
  EXPECT_EQ(shown(find_time_crossing(counted_line(0.3, calls), i(0), i(1))), "0.29999999999999993");
  // No sign change: the bracket closes on hi.
  EXPECT_EQ(shown(find_time_crossing(counted_line(-1.0, calls), f(0.0), f(1.0))), "1.0");
}

TEST(FindTimeCrossing, AZeroValueCountsAsNonNegative) {
  const PyValue step = rt::make_function([](const ValueList& args) -> rt::PyResult {
    return rt::value_lt(args[0], f(0.25)).value() ? i(-1) : i(0);
  });
  EXPECT_EQ(shown(find_time_crossing(step, f(0.0), f(1.0))), "0.25");
}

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

}  // namespace time_response_test
}  // namespace ob::control
