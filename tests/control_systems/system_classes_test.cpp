#include "numerics/system_classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "named_results.h"
#include "numerics/root_list.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "shown_result.h"

namespace ob::control {
namespace system_classes_test {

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

}  // namespace system_classes_test
}  // namespace ob::control
