// Second-order systems whose damping lies around 1/sqrt(2), where the peak of |G(jw)| leaves
// w = 0: just below the boundary it exceeds |G(0)| by as little as 1e-32 of it, both showing the
// same 12 digits. Held against a 150-digit closed form (tests/oracles/damping_boundary_golden.py
// writes tests/golden/control_damping_boundary.txt). The H-infinity norm once kept w = 0 and 0 dB
// of equal shown values, against a peak at 5.8e-5 rad/s; the resonant peak of the same system
// shows that peak, and the two pages agree wherever the resonant peak is defined.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"

namespace damping_boundary_test {

using namespace ob::capability_tests;
using ob::json::Value;

constexpr std::string_view kOk = "ok ";
constexpr std::string_view kRefused = "refused ";

// The numbers of the listed outputs, in the order listed.
std::vector<double> numbers(const Value& values, const std::vector<std::string>& names) {
  std::vector<double> out;
  for (const std::string& name : names) {
    const Value* value = values.find(name);
    out.push_back(value != nullptr ? value->to_double().value_or(NAN) : NAN);
  }
  return out;
}

TEST(DampingBoundary, ThePeakIsDecidedOnItsExactValueAndBothPagesAgree) {
  Value norm;  // the last H-infinity answer's values, which the resonant row after it must show
  int compared = 0;
  for (const std::vector<std::string>& row : golden_rows("control_damping_boundary.txt", 3)) {
    const std::string& key = row[0];
    const std::string& inputs = row[1];
    const std::string& outcome = row[2];
    if (outcome.starts_with(kRefused)) {
      expect_refused({key.c_str(), inputs.c_str(), outcome.c_str() + kRefused.size()});
      continue;
    }
    ASSERT_TRUE(outcome.starts_with(kOk)) << outcome;
    expect_solved({key.c_str(), inputs.c_str(), outcome.c_str() + kOk.size()});
    const Value values = values_of(solve(key, inputs));
    if (key == "ctrl_hinf_norm") {
      norm = values;
    } else {
      EXPECT_EQ(numbers(values, {"Mr", "Mr_db", "wr"}), numbers(norm, {"hinf", "hinf_db", "w_peak"}))
          << inputs << ": " << ob::json::write(values) << " beside " << ob::json::write(norm);
      ++compared;
    }
  }
  EXPECT_GE(compared, 10);
}

}  // namespace damping_boundary_test
