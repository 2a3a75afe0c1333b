// The closed-form frequency-response and compensator capabilities (second-order response,
// resonant peak, lead analysis and design, lag placement) against answers computed with mpmath
// at 60 digits (tests/oracles/closed_forms_golden.py): random inputs over the whole range of each
// input and hand-picked ones where the textbook formulas overflow or cancel (squares beyond the
// float range, leads near 0 or 90 degrees, corners far apart, gains barely off 0 dB). Every row
// is one whose twelve digits the inputs fix, so each shown value must match them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>

#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

namespace closed_form_oracle_test {

using namespace ob::capability_tests;
using ob::json::Value;

// A shown value carries 12 significant digits: within a unit of the twelfth of the exact value.
bool shows(double got, double want) {
  return std::fabs(got - want) <= 1e-11 * std::fabs(want);
}

TEST(ClosedFormOracle, EveryShownDigitIsTheExactValues) {
  std::map<std::string, int> rows;
  std::chrono::nanoseconds slowest{0};
  for (const auto& row : golden_rows("control_closed_forms.txt", 3)) {
    const std::string& key = row[0];
    const std::string context = key + " " + row[1];
    const auto start = ob::testing::ThreadCpuClock::now();
    const Value answer = solve(key, row[1]);
    slowest = std::max(slowest, ob::testing::ThreadCpuClock::now() - start);
    ++rows[key];
    if (text_of(answer, "outcome") != "SOLVED") {
      ADD_FAILURE() << context << ": " << ob::json::write(answer);
      continue;
    }
    const Value got = values_of(answer);
    const Value exact = parse(row[2].substr(3));
    for (const auto& [name, value] : exact.members()) {
      const Value* member = got.find(name);
      const double want = *value.to_double();
      EXPECT_TRUE(member != nullptr && shows(*member->to_double(), want))
          << context << "\n  " << name << " got " << (member ? ob::json::write(*member) : "nothing")
          << " want " << want;
    }
  }
  EXPECT_LT(slowest, std::chrono::seconds(1));
  for (const char* key : {"ctrl_second_order_freq", "ctrl_resonant_peak", "ctrl_lead_max_phase",
                          "ctrl_lead_design", "ctrl_lag_design"}) {
    EXPECT_GE(rows[key], 60) << key;
  }
}

}  // namespace closed_form_oracle_test
