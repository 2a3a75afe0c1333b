// The four Riccati capabilities on random well-posed problems (controllable or observable pairs,
// positive definite weights, positive variances) against GNU Octave's care and dare
// (tests/oracles/control_golden.m writes tests/golden/control_riccati_sweep.txt from a fixed
// seed). Every case must be solved, with the gain within 1e-8 of the size of Octave's. Then
// ill-conditioned problems against an 80-digit Newton solution
// (tests/oracles/riccati_conditioning_golden.py writes tests/golden/control_riccati_conditioning.txt).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"

namespace riccati_sweep_test {

using namespace ob::capability_tests;
using ob::json::Value;

constexpr double kGainRelative = 1e-8;
// On the dlqr and discrete-filter cases whose P reaches 1e7 to 1e10 Octave's P is itself off by
// up to 2.3e-7 of its size (against a 60-digit Newton solution of the same equation; ours stays
// within 1e-9), so P is held to a looser bound than the gain.
constexpr double kSolutionRelative = 1e-6;
// case_430: Octave's gain differs from the 60-digit solution by 1.5e-8 of its size, ours by
// 1e-12.
const std::map<std::string, double> kLooserGain = {{"case_430", 1e-7}};

struct SweepCase {
  std::string name, key, A, B, Q, R, gain, P;
};

std::vector<SweepCase> read_sweep(std::string_view file = "control_riccati_sweep.txt") {
  std::vector<SweepCase> cases;
  for (std::vector<std::string>& f : golden_rows(file, 8)) {
    cases.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
  }
  return cases;
}

// The input names of each capability, in the order A, B, Q, R of the golden file.
std::string inputs_of(const SweepCase& c) {
  const bool filter = c.key == "ctrl_kalman_bucy" || c.key == "ctrl_discrete_kalman_gain";
  const char* b = filter ? "C" : "B";
  const char* q = c.key == "ctrl_kalman_bucy" ? "W" : "Q";
  const char* r = c.key == "ctrl_kalman_bucy" ? "V" : "R";
  return std::string(R"({"A":)") + c.A + R"(,")" + b + R"(":)" + c.B + R"(,")" + q + R"(":)" + c.Q + R"(,")" +
         r + R"(":)" + c.R + "}";
}

// The outputs that hold each capability's gain and Riccati solution.
const char* gain_name(const std::string& key) {
  return key == "ctrl_kalman_bucy" ? "L" : "K";
}
const char* solution_name(const std::string& key) {
  return key == "ctrl_discrete_kalman_gain" ? "P_prior" : "P";
}

void flatten(const Value& v, std::vector<double>& out) {
  if (v.is_array()) {
    for (const Value& item : v.items()) flatten(item, out);
  } else {
    out.push_back(v.to_double().value_or(NAN));
  }
}

// Same number of entries, each within `relative` of the largest expected entry.
bool agrees(const Value& got, const std::string& expected_text, double relative) {
  std::vector<double> have, want;
  flatten(got, have);
  flatten(parse(expected_text), want);
  if (have.size() != want.size()) return false;
  double scale = 0.0;
  for (double w : want) scale = std::max(scale, std::fabs(w));
  for (std::size_t i = 0; i < want.size(); ++i)
    if (!(std::fabs(have[i] - want[i]) <= relative * scale)) return false;
  return true;
}

// What is wrong with our answer to one case, or nothing.
std::string disagreement(const SweepCase& c) {
  const std::string inputs = inputs_of(c);
  const Value answer = solve(c.key, inputs);
  const std::string which = c.name + " " + c.key + " " + inputs;
  if (text_of(answer, "outcome") != "SOLVED") return which + ": " + ob::json::write(answer);
  const Value values = values_of(answer);
  const auto looser = kLooserGain.find(c.name);
  const double gain_bound = looser == kLooserGain.end() ? kGainRelative : looser->second;
  const Value& gain = *values.find(gain_name(c.key));
  const Value& P = *values.find(solution_name(c.key));
  if (!agrees(gain, c.gain, gain_bound))
    return which + "\n  gain " + ob::json::write(gain) + "\n  want " + c.gain;
  if (!agrees(P, c.P, kSolutionRelative)) return which + "\n  P " + ob::json::write(P) + "\n  want " + c.P;
  return "";
}

TEST(RiccatiSweep, EveryCaseAgreesWithOctave) {
  const std::vector<SweepCase> cases = read_sweep();
  std::map<std::string, int> per_key;
  for (const SweepCase& c : cases) ++per_key[c.key];
  for (const char* key : {"ctrl_lqr", "ctrl_dlqr", "ctrl_kalman_bucy", "ctrl_discrete_kalman_gain"})
    ASSERT_GE(per_key[key], 200) << key;
  for (const SweepCase& c : cases)
    if (std::string problem = disagreement(c); !problem.empty()) ADD_FAILURE() << problem;
}

// Same number of entries, each within `relative` of its own expected size: the digits shown.
bool agrees_entrywise(const Value& got, const std::string& expected_text, double relative) {
  std::vector<double> have, want;
  flatten(got, have);
  flatten(parse(expected_text), want);
  if (have.size() != want.size()) return false;
  for (std::size_t i = 0; i < want.size(); ++i)
    if (!(std::fabs(have[i] - want[i]) <= relative * std::fabs(want[i]))) return false;
  return true;
}

// One unit in the twelfth significant digit, or less: the answers are shown to 12 digits.
constexpr double kShownDigits = 1e-11;
const std::string kNotSettled =
    "the Riccati equation could not be solved for these matrices: the iteration did not settle";

// Estimators whose slow mode pair is a million times slower than the rest must be solved, and
// discrete regulators with a nearly uncontrollable unstable pair (P from 1e6 to 1e21) solved
// unless the error bound of P or of K is above the digits shown; every entry of every answer is
// the 80-digit solution to the digits shown. The gain_digits_* rows are pairs of every form whose
// gain was once shown off in its last digits (by up to 1.6e-8 of it) while P's bound passed: they
// are answered to their digits or refused, never answered wrongly. So are the update_gain_* rows,
// discrete filters of a nearly unobservable pair whose measurement-update gain, formed from P
// rounded to doubles, was once shown off by up to 5.4e-2 of it. No step of the solve is a
// library routine, so the outcome is the same on every LAPACK.
TEST(RiccatiConditioning, SlowModesAndNearlyUncontrollablePairsAnswerTheirOwnDigits) {
  const std::vector<SweepCase> cases = read_sweep("control_riccati_conditioning.txt");
  ASSERT_EQ(cases.size(), 147u);
  std::vector<std::string> refused;
  for (const SweepCase& c : cases) {
    const Value answer = solve(c.key, inputs_of(c));
    const std::string which = c.name + " " + c.key + " " + inputs_of(c);
    if (text_of(answer, "outcome") != "SOLVED") {
      refused.push_back(c.name);
      EXPECT_NE(text_of(answer, "message").find(kNotSettled), std::string::npos) << which;
      continue;
    }
    const Value values = values_of(answer);
    EXPECT_TRUE(agrees_entrywise(*values.find(gain_name(c.key)), c.gain, kShownDigits))
        << which << "\n  " << ob::json::write(values) << "\n  want " << c.gain;
    EXPECT_TRUE(agrees_entrywise(*values.find(solution_name(c.key)), c.P, kShownDigits))
        << which << "\n  " << ob::json::write(values) << "\n  want " << c.P;
  }
  const auto refused_among = [&](std::string_view prefix) {
    return std::count_if(refused.begin(), refused.end(),
                         [&](const std::string& name) { return name.starts_with(prefix); });
  };
  // Every estimator is answered. Of the unstable pairs, refused are the five whose P passes 1e16,
  // where quadruple precision leaves the Newton correction no 12 digits, and unstable_pair_3,
  // unstable_pair_38 and unstable_pair_39, whose corrections move the gain by 2e-10 to 3e-7 of
  // its size.
  EXPECT_EQ(refused_among("slow_estimator_"), 0);
  EXPECT_EQ(refused_among("unstable_pair_"), 8);
  // Refusing every one of them would pass the loop above: the bounds must not be that blunt. The
  // 11 answered are those whose gain was off by less than one unit of its twelfth digit.
  EXPECT_LE(refused_among("gain_digits_"), 23);
  // The update gain formed from the unrounded P is within its digits on every one of its rows
  // where K's and P's bounds pass, and its own bound refuses none of them.
  EXPECT_EQ(refused_among("update_gain_"), 0);
}

}  // namespace riccati_sweep_test
