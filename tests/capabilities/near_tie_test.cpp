// Answers within a double's rounding of a 12-digit tie, on every route that shows a proven ball
// (among them the crossings, the values at a point and every output derived from them: margins,
// stable gains, decibels, angles, the locus gain, the ultimate gain and period; and the departure
// and arrival angles), against a 60-digit oracle rounded half to even
// (tests/oracles/near_tie_golden.py writes tests/golden/control_near_ties.txt): every request is
// answered, within a second of processor time, and every listed output shows the oracle's digits.
// Rounding the double nearest a ball's midpoint, as these routes once did, put the twelfth digit
// off in many of these rows.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

namespace near_tie_test {

using namespace ob::capability_tests;
using ob::json::Value;

// The numbers of a value, a number or nested lists of them, in order; NaN for anything else.
void flatten(const Value& v, std::vector<double>& out) {
  if (v.is_array()) {
    for (const Value& item : v.items()) flatten(item, out);
  } else {
    out.push_back(v.to_double().value_or(NAN));
  }
}

std::vector<double> numbers_of(const Value& v) {
  std::vector<double> out;
  flatten(v, out);
  return out;
}

TEST(NearTies, EveryRouteShowsTheDigitsOfTheExactAnswer) {
  std::map<std::string, int> rows_per_key;
  for (const std::vector<std::string>& row : golden_rows("control_near_ties.txt", 3)) {
    const std::string& key = row[0];
    const std::string& inputs = row[1];
    ++rows_per_key[key];
    const auto start = ob::testing::ThreadCpuClock::now();
    const Value answer = solve(key, inputs);
    EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::seconds(1)) << key << " " << inputs;
    if (text_of(answer, "outcome") != "SOLVED") {
      ADD_FAILURE() << key << " " << inputs << ": " << ob::json::write(answer);
      continue;
    }
    const Value got = values_of(answer);
    const Value want = parse(row[2].substr(3));  // after "ok "
    for (const auto& [name, value] : want.members()) {
      const Value* shown = got.find(name);
      ASSERT_NE(shown, nullptr) << key << " " << name;
      EXPECT_EQ(numbers_of(*shown), numbers_of(value))
          << key << " " << inputs << " " << name << ": " << ob::json::write(*shown) << " want "
          << ob::json::write(value);
    }
  }
  for (const char* key : {"ctrl_c2d_zoh",
                          "ctrl_c2d_foh",
                          "ctrl_step_response",
                          "ctrl_second_order_step",
                          "ctrl_scalar_lqr",
                          "ctrl_lqr",
                          "ctrl_kalman_bucy",
                          "ctrl_dlqr",
                          "ctrl_discrete_kalman_gain",
                          "ctrl_kalman_scalar_steady",
                          "ctrl_hinf_norm",
                          "ctrl_breakaway_points",
                          "ctrl_bandwidth",
                          "ctrl_stability_margins",
                          "ctrl_tf_evaluate",
                          "ctrl_locus_gain_at_point",
                          "ctrl_bode_point",
                          "ctrl_departure_angle",
                          "ctrl_arrival_angle",
                          "ctrl_stable_gain_range",
                          "ctrl_zn_from_plant"})
    EXPECT_EQ(rows_per_key[key], 24) << key;
}

}  // namespace near_tie_test
