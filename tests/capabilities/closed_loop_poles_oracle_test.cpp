// The closed-loop poles of the Riccati capabilities against the eigenvalues of the closed loop of
// the exact stabilising gain, whose 12-digit print they report, computed in 60-digit arithmetic
// (tests/oracles/closed_loop_poles_golden.py writes tests/golden/control_closed_loop_poles.txt
// from a fixed seed): random problems of order 1 to 6 for ctrl_lqr, ctrl_kalman_bucy and
// ctrl_dlqr, most with poles spread over three decades (fast poles at -50 to -2000 beside slow
// ones), where the roots of the characteristic polynomial lose the slow poles' digits and an
// eigenvalue routine on doubles those of the small poles of a large closed loop. Each pole is
// held against its own size: to the 12 digits shown, beyond which only the gain's own error (as
// far as the gain check admits it) may move it, by the pole's sensitivity to the gain. That the
// poles are the eigenvalues of the closed loop of a given gain to every digit is held apart, on
// that gain, by the eigenvalue oracle (eigenvalues_oracle_test).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "shown_eigenvalues.h"
#include "solve_answers.h"

namespace closed_loop_poles_oracle_test {

using namespace ob::capability_tests;
using ob::json::Value;

// The gain as reported (12 digits) against the golden gain rounded alike: one unit of the last
// digit apart at most, relative to the largest entry.
constexpr double kGainRelative = 1e-11;

struct PoleCase {
  std::string name, key, A, B, Q, R, gain, poles;
  // Per pole: its first-order move against its own modulus when each entry of the gain moves by
  // the largest entry's size.
  std::string sensitivities;
};

std::vector<PoleCase> read_cases() {
  std::vector<PoleCase> cases;
  for (std::vector<std::string>& f : golden_rows("control_closed_loop_poles.txt", 9)) {
    cases.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
  }
  return cases;
}

std::string inputs_of(const PoleCase& c) {
  const bool filter = c.key == "ctrl_kalman_bucy";
  return std::string(R"({"A":)") + c.A + (filter ? R"(,"C":)" : R"(,"B":)") + c.B +
         (filter ? R"(,"W":)" : R"(,"Q":)") + c.Q + (filter ? R"(,"V":)" : R"(,"R":)") + c.R + "}";
}

double number(const Value& v) {
  return v.to_double().value_or(NAN);
}

// What is wrong with the reported gain, or nothing.
std::string gain_fault(const Value& gain, const std::string& expected_text) {
  const Value expected = parse(expected_text);
  if (gain.items().size() != expected.items().size()) return "gain length";
  double scale = 0.0;
  for (const Value& k : expected.items()) scale = std::max(scale, std::fabs(number(k)));
  for (std::size_t i = 0; i < expected.items().size(); ++i)
    if (!(std::fabs(number(gain.items()[i]) - number(expected.items()[i])) <= kGainRelative * scale))
      return "gain entry " + std::to_string(i);
  return "";
}

// The allowance of each golden pole beyond its 12 digits: its sensitivity times kGainRelative of
// its modulus, as far as the gain's admitted error moves it.
std::vector<double> allowances(const std::vector<std::complex<double>>& poles,
                               const std::vector<double>& sensitivities) {
  std::vector<double> out;
  for (std::size_t k = 0; k < poles.size() && k < sensitivities.size(); ++k)
    out.push_back(sensitivities[k] * kGainRelative * std::abs(poles[k]));
  return out;
}

std::string disagreement(const PoleCase& c) {
  const std::string inputs = inputs_of(c);
  const Value answer = solve(c.key, inputs);
  const std::string which = c.name + " " + c.key + " " + inputs;
  if (text_of(answer, "outcome") != "SOLVED") return which + ": " + ob::json::write(answer);
  const Value values = values_of(answer);
  const Value& gain = *values.find(c.key == "ctrl_kalman_bucy" ? "L" : "K");
  const Value& poles = *values.find("poles");
  std::string fault = gain_fault(gain, c.gain);
  const std::vector<std::complex<double>> expected = golden_complex(c.poles);
  if (fault.empty())
    fault = eigenvalue_fault(poles, expected, allowances(expected, golden_numbers(c.sensitivities)));
  if (fault.empty()) return "";
  return which + "\n  " + fault + "\n  gain  " + ob::json::write(gain) + "\n  want  " + c.gain +
         "\n  poles " + ob::json::write(poles) + "\n  want  " + c.poles;
}

TEST(ClosedLoopPoles, EveryRiccatiCapabilityReportsTheEigenvaluesOfItsOwnClosedLoop) {
  const std::vector<PoleCase> cases = read_cases();
  std::map<std::string, int> per_key;
  for (const PoleCase& c : cases) ++per_key[c.key];
  for (const char* key : {"ctrl_lqr", "ctrl_kalman_bucy", "ctrl_dlqr"}) ASSERT_GE(per_key[key], 200) << key;
  for (const PoleCase& c : cases)
    if (std::string problem = disagreement(c); !problem.empty()) ADD_FAILURE() << problem;
}

}  // namespace closed_loop_poles_oracle_test
