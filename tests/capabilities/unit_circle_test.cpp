// Discrete denominators with poles a hair either side of the unit circle (|z| = 1 +- 1e-14 to
// 1e-12, real poles and complex pairs) and on it, each side decided by a 60-digit oracle
// (tests/oracles/unit_circle_golden.py writes tests/golden/control_unit_circle.txt). The DC gain
// shows a final value only where every pole's modulus, rounded to 12 digits, is below 1 (its
// digits those of the exact 1 / den(1)), so a pole within 5e-13 of the circle is refused on either
// side, and the pair at 1 + 1.14e-13, whose rounded parts give a modulus below 1, with them. The
// exact Jury test calls stable exactly the denominators inside the circle: every one that has a
// DC gain, and those a hair inside that have none.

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

TEST(UnitCircle, TheDcGainReadsTheRoundedModulusAndTheJuryTestTheExactSide) {
  int answered = 0;
  int refused_inside = 0;
  int outside = 0;
  for (const std::vector<std::string>& row : golden_rows("control_unit_circle.txt", 3)) {
    const std::string& den = row[0];
    const std::string& side = row[1];
    const std::string gain_inputs = R"({"num":[1],"den":)" + den + "}";
    if (row[2] != "-") {
      ++answered;
      EXPECT_EQ(side, "inside") << den;
      expect_solved({"ctrl_discrete_dc_gain", gain_inputs.c_str(),
                     (R"({"dc_gain":)" + row[2] + R"(,"final_value":)" + row[2] + "}").c_str()});
    } else {
      refused_inside += side == "inside";
      outside += side == "outside";
      expect_refused({"ctrl_discrete_dc_gain", gain_inputs.c_str(), kNotStable});
    }
    const Value jury = solve("ctrl_jury_test", R"({"coefficients":)" + den + "}");
    const Value verdict = values_of(jury);
    const Value* stable = verdict.find("stable");
    // The Jury test refuses a singular table only for a pole on the circle.
    if (stable == nullptr) {
      EXPECT_EQ(side, "on") << den << ": " << ob::json::write(jury);
    } else {
      EXPECT_EQ(stable->as_bool(), side == "inside") << den;
    }
  }
  EXPECT_GE(answered, 10);
  EXPECT_GE(refused_inside, 10);
  EXPECT_GE(outside, 20);
}

}  // namespace unit_circle_test
