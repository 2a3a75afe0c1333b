// The single-frequency capabilities against answers computed at 60 digits: the closed forms
// (second-order response, resonant peak, lead analysis and design, lag placement; from
// tests/oracles/closed_forms_golden.py) on random inputs over the whole range of each input and
// hand-picked ones where the textbook formulas overflow or cancel (squares beyond the float
// range, leads near 0 or 90 degrees, corners far apart, gains barely off 0 dB), and the Bode
// point of a general transfer function (tests/oracles/bode_point_golden.py) with coefficients
// and frequencies from 1e-300 to 1e300, where powers of w overflow although G(jw) does not. Every
// answered row is one whose twelve digits the inputs fix, so each shown value must match them;
// a refused row must carry its message. Last, the second-order models from coefficients over the
// whole range, and closed forms near where their textbook formulas cancel.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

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

// Solves every row of the golden file, each answered row within a unit of the twelfth digit of
// each exact output, each refused one with its message; the rows per key and the processor time
// of the slowest request come back.
struct Sweep {
  std::map<std::string, int> rows;
  std::chrono::nanoseconds slowest{0};
};

Sweep check_rows(std::string_view file) {
  Sweep sweep;
  for (const auto& row : golden_rows(file, 3)) {
    const std::string& key = row[0];
    const std::string context = key + " " + row[1];
    ++sweep.rows[key];
    const auto start = ob::testing::ThreadCpuClock::now();
    if (row[2].starts_with("refused ")) {
      expect_refused({key.c_str(), row[1].c_str(), row[2].c_str() + std::string_view("refused ").size()});
      sweep.slowest = std::max(sweep.slowest, ob::testing::ThreadCpuClock::now() - start);
      continue;
    }
    const Value answer = solve(key, row[1]);
    sweep.slowest = std::max(sweep.slowest, ob::testing::ThreadCpuClock::now() - start);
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
  return sweep;
}

TEST(ClosedFormOracle, EveryShownDigitIsTheExactValues) {
  Sweep sweep = check_rows("control_closed_forms.txt");
  EXPECT_LT(sweep.slowest, std::chrono::seconds(1));
  for (const char* key : {"ctrl_second_order_freq", "ctrl_resonant_peak", "ctrl_lead_max_phase",
                          "ctrl_lead_design", "ctrl_lag_design"}) {
    EXPECT_GE(sweep.rows[key], 60) << key;
  }
}

TEST(BodePointOracle, AnswersOverTheWholeFloatRangeAreTheExactValues) {
  Sweep sweep = check_rows("control_bode_point.txt");
  EXPECT_LT(sweep.slowest, std::chrono::seconds(1));
  EXPECT_GE(sweep.rows["ctrl_bode_point"], 200);
}

// The second-order models from their coefficients or poles
// (tests/oracles/second_order_models_golden.py): values over the whole float range, whose squares,
// quotients and products overflow or fall below the normal doubles where wn and zeta do not.
TEST(SecondOrderModelsOracle, CoefficientsOverTheWholeRangeGiveTheExactValues) {
  Sweep sweep = check_rows("control_second_order_models.txt");
  EXPECT_LT(sweep.slowest, std::chrono::seconds(1));
  EXPECT_GE(sweep.rows["ctrl_mass_spring_damper"], 150);
  EXPECT_GE(sweep.rows["ctrl_second_order_params"], 150);
  EXPECT_GE(sweep.rows["ctrl_second_order_from_poles"], 150);
}

// Closed forms in floats where the textbook formula cancels
// (tests/oracles/cancelling_closed_forms_golden.py): sqrt(1 - zeta^2) near zeta = 1 in the peak
// time, the overshoot, the rise and settling times and the second-order models' wd, the
// logarithmic decrement of close peaks and ln |z| of a pole near the unit circle. The formulas as written
// lost up to all of these digits.
TEST(CancellingClosedFormsOracle, KeepTheirDigitsWhereTheFormulasCancel) {
  Sweep sweep = check_rows("control_cancelling_closed_forms.txt");
  EXPECT_LT(sweep.slowest, std::chrono::seconds(1));
  for (const char* key :
       {"ctrl_peak_time", "ctrl_percent_overshoot", "ctrl_rise_time_second", "ctrl_settling_time",
        "ctrl_second_order_params", "ctrl_mass_spring_damper", "ctrl_log_decrement", "ctrl_z_to_s_pole"}) {
    EXPECT_GE(sweep.rows[key], 24) << key;
  }
}

}  // namespace closed_form_oracle_test
