// Every Riccati capability on weights spread to 1e+-30 with its states rescaled to 1e+-8, cheap
// control and singular discrete regulators among them, against a high-precision oracle
// (tests/oracles/riccati_closed_loop_golden.py writes tests/golden/control_riccati_closed_loops.txt,
// its solution found twice at two precisions). Each answer shows the oracle's 12 digits for every
// entry of its gain and P, 0.0 only for an exact 0, and for every closed-loop pole; and the gain it
// shows, fed to ctrl_state_feedback_poles, gives the poles the oracle finds for that rounded gain,
// stable, each within the move that rounding the gain to 12 digits makes of the pole shown.
// ctrl_discrete_kalman_gain shows no poles: its prior covariance is the dual discrete regulator's
// P, and that regulator's gain, the predictor gain, is the one fed back.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <map>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

namespace riccati_closed_loop_test {

using namespace ob::capability_tests;
using ob::json::Value;

struct LoopCase {
  std::string name, key, A, B, Q, R, gain, P, loop_A, loop_gain, poles, fed;
  double allowance;
};

std::vector<LoopCase> read_cases() {
  std::vector<LoopCase> cases;
  for (std::vector<std::string>& f : golden_rows("control_riccati_closed_loops.txt", 13))
    cases.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11],
                     std::strtod(f[12].c_str(), nullptr)});
  return cases;
}

bool is_filter(const std::string& key) {
  return key == "ctrl_kalman_bucy" || key == "ctrl_discrete_kalman_gain";
}

// The request of a capability in its own input names (A, C, W, V for the Kalman-Bucy filter).
std::string request(const std::string& key, const std::string& A, const std::string& B, const std::string& Q,
                    const std::string& R) {
  const char* b = is_filter(key) ? "C" : "B";
  const char* q = key == "ctrl_kalman_bucy" ? "W" : "Q";
  const char* r = key == "ctrl_kalman_bucy" ? "V" : "R";
  return std::string(R"({"A":)") + A + R"(,")" + b + R"(":)" + B + R"(,")" + q + R"(":)" + Q + R"(,")" + r +
         R"(":)" + R + "}";
}

// Poles shown as numbers or {"re", "im"}, or written as [re, im] pairs, in their order.
std::vector<std::complex<double>> poles_of(const Value& list) {
  std::vector<std::complex<double>> out;
  for (const Value& p : list.items()) {
    if (p.is_object())
      out.emplace_back(p.find("re")->to_double().value_or(NAN), p.find("im")->to_double().value_or(NAN));
    else if (p.is_array())
      out.emplace_back(p.items()[0].to_double().value_or(NAN), p.items()[1].to_double().value_or(NAN));
    else
      out.emplace_back(p.to_double().value_or(NAN), 0.0);
  }
  return out;
}

// The answer's values, or a fault naming the request.
struct Answered {
  Value values;
  std::string fault;
};

Answered answered(const std::string& key, const std::string& inputs) {
  const auto start = ob::testing::ThreadCpuClock::now();
  const Value answer = solve(key, inputs);
  if (ob::testing::ThreadCpuClock::now() - start > std::chrono::seconds(1))
    return {Value(), key + " " + inputs + ": over a second of processor time"};
  if (text_of(answer, "outcome") != "SOLVED")
    return {Value(), key + " " + inputs + ": " + ob::json::write(answer)};
  return {values_of(answer), ""};
}

// Where the shown value differs from the expected one, what is wrong.
std::string differs(const char* what, const Value& shown, const std::string& expected) {
  if (numbers_of(shown) == numbers_of(parse(expected))) return "";
  return std::string("\n  ") + what + " " + ob::json::write(shown) + " want " + expected;
}
std::string poles_differ(const char* what, const Value& shown, const std::string& expected) {
  if (poles_of(shown) == poles_of(parse(expected))) return "";
  return std::string("\n  ") + what + " " + ob::json::write(shown) + " want " + expected;
}

// Each shown pole, the largest first, within the allowance (and half a unit of the twelfth digit
// of each) of its own fed pole, the nearest not yet taken: as the oracle matched them.
std::string fed_far_from_shown(std::vector<std::complex<double>> shown,
                               const std::vector<std::complex<double>>& fed, double allowance) {
  if (shown.size() != fed.size()) return "\n  fed and shown poles differ in number";
  std::ranges::sort(shown,
                    [](std::complex<double> a, std::complex<double> b) { return std::abs(a) > std::abs(b); });
  std::vector<bool> taken(fed.size(), false);
  for (const std::complex<double>& z : shown) {
    std::size_t best = fed.size();
    for (std::size_t j = 0; j < fed.size(); ++j)
      if (!taken[j] && (best == fed.size() || std::abs(fed[j] - z) < std::abs(fed[best] - z))) best = j;
    taken[best] = true;
    const double rounding = 5e-12 * (std::abs(z) + std::abs(fed[best]));
    if (!(std::abs(fed[best] - z) <= allowance * (1 + 1e-9) + rounding))
      return "\n  the shown pole " + std::to_string(z.real()) + "+" + std::to_string(z.imag()) +
             "j is far from every fed pole";
  }
  return "";
}

// What is wrong with one case, or nothing.
std::string fault(const LoopCase& c) {
  const std::string inputs = request(c.key, c.A, c.B, c.Q, c.R);
  const Answered answer = answered(c.key, inputs);
  if (!answer.fault.empty()) return answer.fault;
  const Value& values = answer.values;
  const bool discrete_filter = c.key == "ctrl_discrete_kalman_gain";
  std::string wrong = differs("gain", *values.find(c.key == "ctrl_kalman_bucy" ? "L" : "K"), c.gain) +
                      differs("P", *values.find(discrete_filter ? "P_prior" : "P"), c.P);
  // The closed loop the poles belong to: the answer's own, or the dual discrete regulator's.
  Answered loop = answer;
  if (discrete_filter) {
    loop = answered("ctrl_dlqr", request("ctrl_dlqr", c.loop_A, c.B, c.Q, c.R));
    if (!loop.fault.empty()) return wrong + "\n  " + loop.fault;
    wrong += differs("the dual regulator's P", *loop.values.find("P"), c.P);
  }
  const Value& loop_gain = *loop.values.find(c.key == "ctrl_kalman_bucy" ? "L" : "K");
  wrong += differs("loop gain", loop_gain, c.loop_gain) +
           poles_differ("poles", *loop.values.find("poles"), c.poles);
  const std::string fed_inputs =
      R"({"A":)" + c.loop_A + R"(,"B":)" + c.B + R"(,"K":)" + ob::json::write(loop_gain) + "}";
  const Answered fed = answered("ctrl_state_feedback_poles", fed_inputs);
  if (!fed.fault.empty()) return wrong + "\n  " + fed.fault;
  wrong += poles_differ("fed poles", *fed.values.find("poles"), c.fed);
  // The page tells the left half-plane; a discrete loop's fed poles may show 1.0 for 1 - 1e-13,
  // and the oracle holds them inside the unit circle.
  if ((c.key == "ctrl_lqr" || c.key == "ctrl_kalman_bucy") && !fed.values.find("stable")->as_bool())
    wrong += "\n  the fed gain does not stabilise the loop";
  wrong += fed_far_from_shown(poles_of(*loop.values.find("poles")), poles_of(*fed.values.find("poles")),
                              c.allowance);
  if (wrong.empty()) return "";
  return c.name + " " + c.key + " " + inputs + wrong;
}

TEST(RiccatiClosedLoops, GainsPAndPolesShowTheirDigitsAndTheShownGainGivesTheShownPoles) {
  const std::vector<LoopCase> cases = read_cases();
  ASSERT_GE(cases.size(), 100u);
  std::map<std::string, int> rows;
  for (const LoopCase& c : cases) {
    ++rows[c.key];
    ++rows[c.name.substr(0, c.name.find('_'))];
    if (std::string problem = fault(c); !problem.empty()) ADD_FAILURE() << problem;
  }
  for (const char* key : {"ctrl_lqr", "ctrl_dlqr", "ctrl_kalman_bucy", "ctrl_discrete_kalman_gain"})
    EXPECT_GE(rows[key], 24) << key;
  EXPECT_GE(rows["cheap"], 12);
  EXPECT_GE(rows["singular"], 12);
}

}  // namespace riccati_closed_loop_test
