// Results whose exact value is nonzero but below the normal doubles, formed beside ordinary ones
// (a Gramian's corner beside its 0.5, the pole e^(-T/tau) beside the 1 of z - a, an imaginary
// part beside a real part of 1, a regulator's gain entry beside the other): each is refused as
// out of range, never shown as 0.0, and its twin, whose same result is a normal double, shows
// that result's 12 digits. tests/oracles/below_normal_results_golden.py writes the table from
// the exact inputs, in Fractions or in mpmath at 600 digits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"

namespace below_normal_results_test {

using namespace ob::capability_tests;
using ob::json::Value;

TEST(BelowNormalResults, AreRefusedWhereTheirTwinsShowTheirDigits) {
  int refused = 0;
  for (const std::vector<std::string>& f : golden_rows("control_below_normal_results.txt", 5)) {
    const std::string& key = f[1];
    const std::string& inputs = f[2];
    if (f[4] == "out") {
      ++refused;
      expect_refused(Refused{key.c_str(), inputs.c_str(), kOutOfRange});
      continue;
    }
    const Value answer = solve(key, inputs);
    ASSERT_EQ(text_of(answer, "outcome"), "SOLVED") << f[0] << ": " << ob::json::write(answer);
    const Value values = values_of(answer);
    const Value* got = values.find(f[3]);
    ASSERT_NE(got, nullptr) << f[0] << " " << f[3];
    EXPECT_EQ(numbers_of(*got), numbers_of(parse(f[4])))
        << f[0] << " " << f[3] << ": " << ob::json::write(*got);
  }
  EXPECT_GE(refused, 8);
}

}  // namespace below_normal_results_test
