// The frequency searches answer a loop and its copies made 1e8 to 1e120 times slower or 1e6 to
// 1e120 times faster alike: the same margins, peaks and gains, and the crossing frequencies times the
// scale, or the same refusal. The loops' answers at 1 rad/s are held by the frequency oracle.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "solve_answers.h"

namespace frequency_scaling_test {

using namespace ob::capability_tests;
using ob::json::Value;

struct Loop {
  std::vector<double> num;
  std::vector<double> den;
};

// Real and complex poles, a zero, an integrator; the slow copies of the first four were refused
// as tangential crossings.
const Loop kLoops[] = {
    {{10}, {1, 3, 2, 0}}, {{2}, {1, 3, 3, 1}},       {{1, 0.5}, {1, 1.2, 2.5, 1.1, 0.3}}, {{2}, {1, 3, 2, 0}},
    {{3}, {1, 2, 2}},     {{4, 4}, {1, 2, 3, 4, 0}}, {{5}, {1, 0.8, 4.16, 1.6, 3.2}},
};

struct Measure {
  const char* key;
  std::vector<std::string> frequencies;  // the outputs that scale with the loop
};

const Measure kMeasures[] = {
    {"ctrl_stability_margins", {"w_pc", "w_gc"}}, {"ctrl_bandwidth", {"wb"}},
    {"ctrl_sensitivity_peak", {"w_ms"}},          {"ctrl_hinf_norm", {"w_peak"}},
    {"ctrl_stable_gain_range", {"w_cross"}},
};

std::string number_list(const std::vector<double>& c) {
  std::string text = "[";
  for (double x : c) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.17g", x);
    text += (text.size() > 1 ? "," : "") + std::string(digits);
  }
  return text + "]";
}

// L(s / scale), numerator and denominator both multiplied by scale^(deg(den) - deg(den) / 2), so
// that the coefficients of a loop 1e120 times slower or faster stay in the float range.
std::string scaled_inputs(const Loop& loop, double scale) {
  const int degree = static_cast<int>(loop.den.size()) - 1;
  const int half = degree / 2;
  std::vector<double> num;
  std::vector<double> den;
  for (std::size_t i = 0; i < loop.num.size(); ++i)
    num.push_back(loop.num[i] * std::pow(scale, degree - half - static_cast<int>(loop.num.size() - 1 - i)));
  for (std::size_t i = 0; i < loop.den.size(); ++i)
    den.push_back(loop.den[i] * std::pow(scale, static_cast<int>(i) - half));
  return R"({"num":)" + number_list(num) + R"(,"den":)" + number_list(den) + "}";
}

bool scales_with_the_loop(const Measure& measure, const std::string& name) {
  for (const std::string& f : measure.frequencies)
    if (f == name) return true;
  return false;
}

TEST(FrequencyScaling, SlowAndFastCopiesAnswerAsTheLoop) {
  int solved = 0;
  for (const Measure& measure : kMeasures) {
    for (const Loop& loop : kLoops) {
      const Value unit = solve(measure.key, scaled_inputs(loop, 1.0));
      const std::string outcome = text_of(unit, "outcome");
      for (double scale : {1e-8, 1e-10, 1e-12, 1e-14, 1e6, 1e-120, 1e-60, 1e60, 1e120}) {
        const std::string inputs = scaled_inputs(loop, scale);
        const Value answer = solve(measure.key, inputs);
        EXPECT_EQ(text_of(answer, "outcome"), outcome)
            << measure.key << " " << inputs << ": " << text_of(answer, "message");
        EXPECT_EQ(text_of(answer, "message"), text_of(unit, "message")) << measure.key << " " << inputs;
        if (outcome != "SOLVED" || text_of(answer, "outcome") != outcome) continue;
        ++solved;
        const Value want = values_of(unit);
        const Value got = values_of(answer);
        ASSERT_EQ(got.members().size(), want.members().size()) << measure.key << " " << inputs;
        for (std::size_t k = 0; k < want.members().size(); ++k) {
          const auto& [name, value] = want.members()[k];
          const bool scales = scales_with_the_loop(measure, name);
          const double expected = *value.to_double() * (scales ? scale : 1.0);
          const double found = *got.members()[k].second.to_double();
          // 3 / (s^2 + 2 s + 2) is damped at 1/sqrt(2) exactly, its peak at w = 0; a copy's rounded
          // coefficients put the damping a rounding either side, and below it the exact peak lies
          // at about sqrt(2^-53) of the loop's frequency scale, a hair above |G(0)|.
          const double tolerance = scales && expected == 0.0 ? 1e-7 * scale : 1e-9 * std::fabs(expected);
          EXPECT_NEAR(found, expected, tolerance) << measure.key << " " << inputs << " " << name;
        }
      }
    }
  }
  EXPECT_GE(solved, 60);  // most loops are answered, so the values are compared, not only refusals
}

}  // namespace frequency_scaling_test
