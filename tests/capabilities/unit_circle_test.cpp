// Discrete denominators with poles a hair either side of the unit circle (|z| = 1 +- 1e-14 to
// 1e-12, real poles and complex pairs) and on it, each side decided by a 60-digit oracle
// (tests/oracles/unit_circle_golden.py writes tests/golden/control_unit_circle.txt). The DC gain
// and the Jury test agree on every one: a final value only where every pole lies inside, its 12
// digits those of the exact 1 / den(1). Decided on the moduli of rounded poles, the DC gain once
// showed a final value for the pair at 1 + 1.14e-13, which the Jury test calls unstable, and
// refused the stable pairs at 1 - 2.3e-13.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"

namespace unit_circle_test {

using namespace ob::capability_tests;
using ob::json::Value;

constexpr const char* kNotStable = "the system is not stable (a pole on or outside the unit circle)";

TEST(UnitCircle, TheDcGainAndTheJuryTestAgreeOnEveryPoleBesideTheCircle) {
  int inside = 0;
  int outside = 0;
  for (const std::vector<std::string>& row : golden_rows("control_unit_circle.txt", 3)) {
    const std::string& den = row[0];
    const std::string& side = row[1];
    const std::string gain_inputs = R"({"num":[1],"den":)" + den + "}";
    const Value jury = solve("ctrl_jury_test", R"({"coefficients":)" + den + "}");
    const Value verdict = values_of(jury);
    const Value* stable = verdict.find("stable");
    if (side == "inside") {
      ++inside;
      expect_solved({"ctrl_discrete_dc_gain", gain_inputs.c_str(),
                     (R"({"dc_gain":)" + row[2] + R"(,"final_value":)" + row[2] + "}").c_str()});
      ASSERT_NE(stable, nullptr) << den << ": " << ob::json::write(jury);
      EXPECT_TRUE(stable->as_bool()) << den;
    } else {
      outside += side == "outside";
      expect_refused({"ctrl_discrete_dc_gain", gain_inputs.c_str(), kNotStable});
      // The Jury test says unstable, or refuses a singular table for a pole on the circle.
      if (stable != nullptr) {
        EXPECT_FALSE(stable->as_bool()) << den;
      } else {
        EXPECT_EQ(side, "on") << den << ": " << ob::json::write(jury);
      }
    }
  }
  EXPECT_GE(inside, 20);
  EXPECT_GE(outside, 20);
}

}  // namespace unit_circle_test
