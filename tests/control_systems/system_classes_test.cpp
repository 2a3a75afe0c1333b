/*
 * Checks the damping label and the counting of a polynomial's roots at zero by running tables of
 * inputs and comparing the displayed result, so that values and errors are pinned down in the same
 * text column.
 */
#include "numerics/system_classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "named_results.h"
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

// For [1, 3, 0, 0] the two trailing zeros are split off, leaving [1.0, 3.0] and the count 2; the
// zero polynomial [0, 0] keeps one 0.0 and counts no roots.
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
