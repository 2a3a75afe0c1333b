// The closed-loop poles of the Riccati capabilities against the eigenvalues of the closed loop of
// the exact stabilising gain, whose 12-digit print they report, computed in 60-digit arithmetic
// (tests/oracles/closed_loop_poles_golden.py writes tests/golden/control_closed_loop_poles.txt
// from a fixed seed): random problems of order 1 to 6 for ctrl_lqr, ctrl_kalman_bucy and
// ctrl_dlqr, most with poles spread over three decades (fast poles at -50 to -2000 beside slow
// ones), where the roots of the characteristic polynomial lose the slow poles' digits.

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
#include "solve_answers.h"

namespace closed_loop_poles_oracle_test {

using namespace ob::capability_tests;
using ob::json::Value;

// The gain as reported (12 digits) against the golden gain rounded alike: one unit of the last
// digit apart at most, relative to the largest entry.
constexpr double kGainRelative = 1e-11;

struct PoleCase {
  std::string name, key, A, B, Q, R, gain, poles;
  // Of the largest pole's modulus: 1e-9, or more where rounding the exact gain and closed loop
  // to doubles moves the poles further (ten times that move).
  double tolerance = 0.0;
};

std::vector<PoleCase> read_cases() {
  std::vector<PoleCase> cases;
  for (std::vector<std::string>& f : golden_rows("control_closed_loop_poles.txt", 9)) {
    cases.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], std::stod(f[8])});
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

// A pole of the answer: a number, or an object with "re" and "im".
std::complex<double> answer_pole(const Value& v) {
  if (!v.is_object()) return {number(v), 0.0};
  return {number(*v.find("re")), number(*v.find("im"))};
}

std::vector<std::complex<double>> golden_poles(const std::string& text) {
  const Value pairs = parse(text);
  std::vector<std::complex<double>> poles;
  for (const Value& pair : pairs.items())
    poles.emplace_back(number(pair.items()[0]), number(pair.items()[1]));
  return poles;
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

// What is wrong with the reported poles, or nothing: each golden pole must have its own reported
// pole within `tolerance` of the largest modulus.
std::string pole_fault(const Value& poles, const std::vector<std::complex<double>>& expected,
                       double tolerance) {
  std::vector<std::complex<double>> reported;
  for (const Value& p : poles.items()) reported.push_back(answer_pole(p));
  if (reported.size() != expected.size()) return "pole count";
  double scale = 0.0;
  for (const std::complex<double>& p : expected) scale = std::max(scale, std::abs(p));
  std::vector<bool> taken(reported.size(), false);
  for (const std::complex<double>& want : expected) {
    std::size_t best = reported.size();
    for (std::size_t j = 0; j < reported.size(); ++j)
      if (!taken[j] &&
          (best == reported.size() || std::abs(reported[j] - want) < std::abs(reported[best] - want)))
        best = j;
    const double error = std::abs(reported[best] - want);
    if (!(error <= tolerance * scale)) {
      std::ostringstream out;
      out << "pole " << want << " off by " << error / scale << " of the largest";
      return out.str();
    }
    taken[best] = true;
  }
  return "";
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
  if (fault.empty()) fault = pole_fault(poles, golden_poles(c.poles), c.tolerance);
  if (fault.empty()) return "";
  return which + "\n  " + fault + "\n  gain  " + ob::json::write(gain) + "\n  want  " + c.gain +
         "\n  poles " + ob::json::write(poles) + "\n  want  " + c.poles;
}

TEST(ClosedLoopPoles, EveryRiccatiCapabilityReportsTheEigenvaluesOfItsOwnClosedLoop) {
  const std::vector<PoleCase> cases = read_cases();
  // At least 200 cases of each capability held to 1e-9; the ill-conditioned ones come on top.
  std::map<std::string, int> per_key;
  for (const PoleCase& c : cases)
    if (c.tolerance <= 1e-9) ++per_key[c.key];
  for (const char* key : {"ctrl_lqr", "ctrl_kalman_bucy", "ctrl_dlqr"}) ASSERT_GE(per_key[key], 200) << key;
  for (const PoleCase& c : cases)
    if (std::string problem = disagreement(c); !problem.empty()) ADD_FAILURE() << problem;
}

}  // namespace closed_loop_poles_oracle_test
