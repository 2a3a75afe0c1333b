// Every capability that evaluates a time response, and both holds, for plants and their
// frequency-scaled copies (s -> s / alpha, times divided by alpha, alpha = 10^k for k = -4 ... 4)
// against an oracle at 200 digits (tests/oracles/scaled_copies_golden.py writes
// tests/golden/control_scaled_copies.txt). Each scaled copy is its own exact problem, so agreeing
// with the oracle at every scale is answering the same at every scale: poles at 1e-4 or 1e4 rad/s
// must be grouped, balanced and bounded as poles near 1 are.
//
// The step response, the holds, the discrete step, the state response and the transition matrix
// are certified on the exact inputs: the file gives the 12 digits each exact value shows (with the
// answer's zero rule applied), and each must show exactly those. The first- and second-order forms
// are evaluated in doubles and keep the double's digits wherever the double is within a unit of
// its twelfth digit, so next to a 12-digit tie they may show the other neighbour: the file gives
// the exact value's nearest double, and they are allowed one unit of its twelfth digit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "solve_answers.h"

namespace scaled_copies_oracle_test {

using namespace ob::capability_tests;
using ob::json::Value;

const std::vector<std::string> kCertified = {"ctrl_step_response", "ctrl_c2d_zoh",
                                             "ctrl_c2d_foh",       "ctrl_discrete_step",
                                             "ctrl_ss_response",   "ctrl_state_transition"};

bool certified(const std::string& key) {
  return std::ranges::find(kCertified, key) != kCertified.end();
}

struct OracleRow {
  std::string name, key, inputs;
  Value expected;
};

const std::vector<OracleRow>& oracle_rows() {
  static const std::vector<OracleRow> rows = [] {
    std::vector<OracleRow> read;
    for (const std::vector<std::string>& f : golden_rows("control_scaled_copies.txt", 4))
      read.push_back({f[0], f[1], f[2], parse(f[3])});
    return read;
  }();
  return rows;
}

// The numbers of a number, a list or a list of lists, in reading order.
void flatten(const Value& v, std::vector<double>& out) {
  if (v.is_array()) {
    for (const Value& item : v.items()) flatten(item, out);
    return;
  }
  out.push_back(*v.to_double());
}

std::vector<double> flat(const Value& v) {
  std::vector<double> out;
  flatten(v, out);
  return out;
}

// Within a unit of the twelfth significant digit of `want` (exactly `want` when that is 0).
bool within_a_twelfth_digit(double got, double want) {
  const double unit = want == 0.0 ? 0.0 : std::pow(10.0, std::floor(std::log10(std::fabs(want))) - 11);
  return std::fabs(got - want) <= unit;
}

// The first entry of one output that disagrees, described; empty when all agree. A certified
// entry agrees when it shows the oracle's digits, a closed form's when it is within a unit of the
// twelfth digit.
std::string disagreement(const std::string& output, const Value& got, const Value& want,
                         bool digit_for_digit) {
  const std::vector<double> g = flat(got), w = flat(want);
  if (g.size() != w.size()) return output + " has the wrong shape";
  for (std::size_t k = 0; k < w.size(); ++k) {
    const bool agrees = digit_for_digit ? g[k] == w[k] : within_a_twelfth_digit(g[k], w[k]);
    if (!agrees) {
      std::ostringstream text;
      text.precision(17);
      text << output << "[" << k << "] is " << g[k] << ", the oracle's " << w[k];
      return text.str();
    }
  }
  return "";
}

// Every row of these keys whose name starts with `prefix` solved and agreeing with the oracle.
void expect_oracle_agreement(const std::string& prefix, const std::vector<std::string>& keys) {
  std::size_t checked = 0;
  for (const OracleRow& row : oracle_rows()) {
    if (row.name.rfind(prefix, 0) != 0 || std::ranges::find(keys, row.key) == keys.end()) continue;
    ++checked;
    const Value answer = solve(row.key, row.inputs);
    if (text_of(answer, "outcome") != "SOLVED") {
      ADD_FAILURE() << row.name << " " << row.key << " " << row.inputs << ": " << text_of(answer, "message");
      continue;
    }
    const Value values = values_of(answer);
    for (const auto& [output, want] : row.expected.members()) {
      const Value* got = values.find(output);
      ASSERT_NE(got, nullptr) << row.key << " has no " << output;
      const std::string wrong = disagreement(output, *got, want, certified(row.key));
      EXPECT_TRUE(wrong.empty()) << row.name << " " << row.key << " " << row.inputs << ": " << wrong;
    }
  }
  EXPECT_GT(checked, 0u) << prefix;
}

TEST(ScaledCopiesOracle, ReportedFastAndSlowPlantsAgree) {
  expect_oracle_agreement("named/", {"ctrl_step_response", "ctrl_c2d_zoh", "ctrl_c2d_foh"});
}

TEST(ScaledCopiesOracle, StepResponsesAgreeAtEveryScale) {
  expect_oracle_agreement("plant/", {"ctrl_step_response", "ctrl_discrete_step"});
}

TEST(ScaledCopiesOracle, HoldsAgreeAtEveryScale) {
  expect_oracle_agreement("plant/", {"ctrl_c2d_zoh", "ctrl_c2d_foh"});
}

TEST(ScaledCopiesOracle, StateResponsesAgreeAtEveryScale) {
  expect_oracle_agreement("plant/", {"ctrl_ss_response", "ctrl_state_transition"});
}

TEST(ScaledCopiesOracle, FirstAndSecondOrderFormsAgreeAtEveryScale) {
  expect_oracle_agreement("plant/", {"ctrl_first_order_step", "ctrl_fopdt_step", "ctrl_second_order_step",
                                     "ctrl_rise_time_second", "ctrl_true_settling_time"});
}

}  // namespace scaled_copies_oracle_test
