// Answers within a double's rounding of a 12-digit tie, on every route that shows a proven ball
// (among them the crossings, the values at a point and every output derived from them: margins,
// stable gains, decibels, angles, the locus gain, the ultimate gain and period and the
// Ziegler-Nichols gains of all three rows; the departure and arrival angles) or an exact value
// (the Ziegler-Nichols tables), against a 60-digit oracle rounded half to even
// (tests/oracles/near_tie_golden.py writes tests/golden/control_near_ties.txt): every request is
// answered, within a second of processor time, and every listed output shows the oracle's digits.
// Rounding the double nearest a ball's midpoint or an exact value, as these routes once did, put
// the twelfth digit off in many of these rows.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

namespace near_tie_test {

using namespace ob::capability_tests;
using ob::json::Value;

// The request is answered within a second of processor time and shows, for every output `want`
// lists, the listed numbers.
void expect_shown(const std::string& key, const std::string& inputs, const Value& want) {
  const auto start = ob::testing::ThreadCpuClock::now();
  const Value answer = solve(key, inputs);
  EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::seconds(1)) << key << " " << inputs;
  if (text_of(answer, "outcome") != "SOLVED") {
    ADD_FAILURE() << key << " " << inputs << ": " << ob::json::write(answer);
    return;
  }
  const Value got = values_of(answer);
  for (const auto& [name, value] : want.members()) {
    const Value* shown = got.find(name);
    ASSERT_NE(shown, nullptr) << key << " " << name;
    EXPECT_EQ(numbers_of(*shown), numbers_of(value))
        << key << " " << inputs << " " << name << ": " << ob::json::write(*shown) << " want "
        << ob::json::write(value);
  }
}

TEST(NearTies, EveryRouteShowsTheDigitsOfTheExactAnswer) {
  std::map<std::string, int> rows_per_key;
  for (const std::vector<std::string>& row : golden_rows("control_near_ties.txt", 3)) {
    ++rows_per_key[row[0]];
    expect_shown(row[0], row[1], parse(row[2].substr(3)));  // after "ok "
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
                          "ctrl_zn_ultimate",
                          "ctrl_zn_reaction"})
    EXPECT_EQ(rows_per_key[key], 24) << key;
  // Ku or Pu at a tie, then each row of the table with each of its gains at one in turn.
  EXPECT_EQ(rows_per_key["ctrl_zn_from_plant"], 4 * 24);
}

// Exact results whose value is a 12-digit tie, or a hair beside one that their nearest double
// sits on (tests/oracles/exact_results_golden.py writes tests/golden/control_exact_results.txt):
// the DC gains, the Lyapunov solution, the Gramians, the H2 norm, the realised transfer function,
// the connections' coefficients, the zero-pole-gain constant, the Routh and Jury values and the
// LQR and Kalman-Bucy solutions show the exact value's own digits, where
// rounding the nearest double put about half of them on the wrong neighbour and the Riccati forms refused
// every tie. The same file holds constant gains x (s + a)/(s + a), once refused as a supremum at
// infinity when the peak's rounded digits fell below the limit; slow samplings of a fast plant,
// whose hold pole below the doubles shows 0.0 beside the 1 it is subtracted from, once refused;
// DC gains below the doubles, refused as out of range rather than shown as 0.0; and the double
// integrator's LQR and Kalman-Bucy filter with Q or R from 1e-100 to 1e100, once refused as not
// proven where P's entries span more orders than the proof's first precisions have bits. Last,
// exact results whose float forms cancel (Smith's dead time, the initial slope, the position
// error with Kp near -1, the asymptotes' centroid), once a few digits right, the final value a
// hair beside a tie, the image of a pole whose s_im T is near a quarter or a half turn, and a DC
// motor's poles 1e-8 to 1e-6 apart, once the roots of its rounded coefficients, and the
// canonical form's C of a numerator nearly D times the denominator, once what was left of
// num / a0 and den / a0 rounded before their difference; the models' gains and rates that are
// quotients or products of the inputs (1 / k, 1 / tau, K / a0, y_final / A, K A, 4 / Ts) and the Pade
// coefficients, once rounded through their nearest double.
TEST(ExactResults, ShowTheDigitsOfTheirExactValues) {
  std::map<std::string, int> rows_per_key;
  for (const std::vector<std::string>& row : golden_rows("control_exact_results.txt", 3)) {
    ++rows_per_key[row[0]];
    if (row[2] == "out") {
      const Value answer = solve(row[0], row[1]);
      EXPECT_EQ(text_of(answer, "outcome"), "INVALID_INPUT") << row[0] << " " << row[1];
      EXPECT_NE(text_of(answer, "message").find("out of the floating-point range"), std::string::npos)
          << row[0] << " " << row[1] << ": " << ob::json::write(answer);
    } else {
      expect_shown(row[0], row[1], parse(row[2].substr(3)));  // after "ok "
    }
  }
  for (const char* key : {"ctrl_dc_gain",
                          "ctrl_discrete_dc_gain",
                          "ctrl_ss_dc_gain",
                          "ctrl_lyapunov",
                          "ctrl_h2_norm",
                          "ctrl_ss_to_tf",
                          "ctrl_lqr",
                          "ctrl_hinf_norm",
                          "ctrl_zoh_first_order",
                          "ctrl_routh_hurwitz",
                          "ctrl_jury_test",
                          "ctrl_poles_zeros",
                          "ctrl_initial_value_theorem",
                          "ctrl_fopdt_smith",
                          "ctrl_error_constants",
                          "ctrl_final_value_theorem",
                          "ctrl_locus_asymptotes",
                          "ctrl_s_to_z_pole",
                          "ctrl_dc_motor",
                          "ctrl_tf_to_ss"})
    EXPECT_GE(rows_per_key[key], 8) << key;
  EXPECT_GE(rows_per_key["ctrl_kalman_bucy"], 4);
  EXPECT_GE(rows_per_key["ctrl_ctrb_gramian"] + rows_per_key["ctrl_obsv_gramian"], 8);
  EXPECT_GE(rows_per_key["ctrl_series_connection"] + rows_per_key["ctrl_parallel_connection"] +
                rows_per_key["ctrl_feedback_connection"],
            8);
}

// A value at a crossing that is exactly a 12-digit tie shows the tie rounded to even, where no
// ball around it decides: the loops K / (s + a)^3, whose phase crossover w = sqrt(3) a has
// |L| = K / (2 a)^3, so Ku = gm = K_max = 8 a^3 / K exactly (a and K dyadic, their coefficients
// exact doubles), and the table's Kp = 3/5 Ku on a tie of its own. Each tie was once refused as
// "the crossing could not be evaluated to its digits"; the gains on the ball's digits, once
// rounded from the doubles of Ku and Pu, are decided like every other output.
TEST(ExactTies, AValueAtACrossingThatIsATieShowsItsEvenNeighbour) {
  // a = 7812.5, K = 1: Ku = 5^18 = 3814697265625, and the PID row's Kp = 2288818359375.
  const char* const kSevenThousand = R"("num":[1],"den":[1,23437.5,183105468.75,476837158203.125])";
  // a = 3906.25, K = 0.75: Ku = 5^18 / 6 is no tie, the PID row's Kp = 5^18 / 10 is.
  const char* const kKpAlone = R"("num":[0.75],"den":[1,11718.75,45776367.1875,59604644775.390625])";
  // a = 23437.5, K = 25: Ku = 27 5^16 = 4119873046875, its twelfth digit odd.
  const char* const kOddDigit = R"("num":[25],"den":[1,70312.5,1647949218.75,12874603271484.375])";
  // a = 25/32, K = 1: gm = 15625/4096 = 3.814697265625, with a gain crossover.
  const char* const kMargin = R"("num":[1],"den":[1,2.34375,1.8310546875,0.476837158203125])";
  // a = 46875/2^15, K = 5^14/2^30: gm = 16875/4096 = 4.119873046875.
  const char* const kOddMargin =
      R"("num":[5.6843418860808015],"den":[1,4.291534423828125,6.139089236967266,2.927345865710862])";
  // The request of a plant, with a controller where one is given.
  const auto inputs = [](const char* plant, const std::string& controller = "") {
    return "{" + std::string(plant) + (controller.empty() ? "" : R"(,"controller":")" + controller + "\"") +
           "}";
  };
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"ctrl_zn_from_plant", inputs(kSevenThousand, "P"), R"({"Kp":1907348632810.0,"Ku":3814697265620.0})"},
      {"ctrl_zn_from_plant", inputs(kSevenThousand, "PI"), R"({"Kp":1716613769530.0,"Ku":3814697265620.0})"},
      {"ctrl_zn_from_plant", inputs(kSevenThousand, "PID"), R"({"Kp":2288818359380.0,"Ku":3814697265620.0})"},
      {"ctrl_zn_from_plant", inputs(kKpAlone, "PID"), R"({"Kp":381469726562.0,"Ku":635782877604.0})"},
      {"ctrl_zn_from_plant", inputs(kOddDigit, "P"), R"({"Kp":2059936523440.0,"Ku":4119873046880.0})"},
      {"ctrl_zn_from_plant", inputs(kOddDigit, "PID"), R"({"Kp":2471923828120.0,"Ku":4119873046880.0})"},
      {"ctrl_zn_from_plant", inputs(kMargin, "PID"), R"({"Kp":2.28881835938,"Ku":3.81469726562})"},
      {"ctrl_stability_margins", inputs(kMargin), R"({"gm":3.81469726562,"gm_db":11.629201561})"},
      {"ctrl_stability_margins", inputs(kOddMargin), R"({"gm":4.11987304688,"gm_db":12.2976766707})"},
      {"ctrl_stable_gain_range", inputs(kSevenThousand), R"({"K_min":0.0,"K_max":3814697265620.0})"},
      {"ctrl_stable_gain_range", inputs(kOddDigit), R"({"K_min":0.0,"K_max":4119873046880.0})"},
      {"ctrl_stable_gain_range", inputs(kOddMargin), R"({"K_min":0.0,"K_max":4.11987304688})"},
  };
  for (const auto& [key, request, want] : cases) expect_shown(key, request, parse(want));
}

}  // namespace near_tie_test
