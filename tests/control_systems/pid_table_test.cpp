/*
 * Checks the gains derived from Kp, Ti and Td: Ki is Kp / Ti for a positive Ti and otherwise 0,
 * and Kd is Kp * Td. The rows work out the tuning formulas in place, so the call under test sees
 * just three values. Answers are compared as the text of the whole dictionary, key order included.
 */
#include "numerics/pid_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shown_result.h"

namespace ob::control {
namespace pid_table_test {

using namespace test_values;

struct Row {
  const char* rule;
  // Runtime values rather than doubles, so that a row can pass ints: 2, 4 and 1 give Ki 0.5 but an
  // int Kd of 2.
  PyValue Kp;
  PyValue Ti;
  PyValue Td;
  std::string expected;
};

TEST(PidGainsDict, RowsOfTheTuningRules) {
  // Cohen-Coon with K = tau = theta = 1, so r = 1 and c = 1.
  const double r = 1.0;
  // With c = 1 the row has Kp = 19/12, Ti = 38/21 and Td = 4/13, hence Ki = 0.875.
  const double c = (1 / 1.0) * (1 / r);
  const std::vector<Row> rows = {
      {"Ziegler-Nichols ultimate gain, PID (Ku 10, Pu 2)", f(0.6 * 10.0), f(2.0 / 2.0), f(2.0 / 8.0),
       "{'Kp': 6.0, 'Ti': 1.0, 'Td': 0.25, 'Ki': 6.0, 'Kd': 1.5}"},
      {"Ziegler-Nichols ultimate gain, P", f(0.5 * 10.0), f(0.0), f(0.0),
       "{'Kp': 5.0, 'Ti': 0.0, 'Td': 0.0, 'Ki': 0.0, 'Kd': 0.0}"},
      {"Ziegler-Nichols reaction curve, PI (K 1, L 1, T 3)", f(0.9 * (3.0 / (1.0 * 1.0))), f(1.0 / 0.3),
       f(0.0), "{'Kp': 2.7, 'Ti': 3.33333333333, 'Td': 0.0, 'Ki': 0.81, 'Kd': 0.0}"},
      // Ki and Kd come from the unrounded Kp, Ti and Td.
      {"Cohen-Coon, PID", f(c * (4.0 / 3 + r / 4)), f(1.0 * (32 + 6 * r) / (13 + 8 * r)),
       f(4 * 1.0 / (11 + 2 * r)),
       "{'Kp': 1.58333333333, 'Ti': 1.80952380952, 'Td': 0.307692307692, 'Ki': 0.875, 'Kd': 0.487179487179}"},
      {"no integral action for a Ti that is not positive", f(2.0), f(-1.0), f(0.5),
       "{'Kp': 2.0, 'Ti': -1.0, 'Td': 0.5, 'Ki': 0.0, 'Kd': 1.0}"},
      {"a negative zero leaves as zero", f(-2.0), f(-0.0), f(0.0),
       "{'Kp': -2.0, 'Ti': 0.0, 'Td': 0.0, 'Ki': 0.0, 'Kd': 0.0}"},
      {"exact operands keep their kinds", i(2), i(4), i(1),
       "{'Kp': 2, 'Ti': 4, 'Td': 1, 'Ki': 0.5, 'Kd': 2}"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(shown(pid_gains_dict(row.Kp, row.Ti, row.Td)), row.expected) << row.rule;
}

TEST(PidGainsDict, RuntimeErrorsPassThrough) {
  // A text Ti is not converted to a number; its comparison fails and that error is returned.
  EXPECT_EQ(shown(pid_gains_dict(f(1.0), s("1"), f(0.0))), "Type(\"'<' not supported\")");
}

}  // namespace pid_table_test
}  // namespace ob::control
