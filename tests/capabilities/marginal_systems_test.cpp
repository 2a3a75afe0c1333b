// Systems written as engineers expand them, with factors on the imaginary axis or the unit circle
// beside factors off them ((s + 0.7)(s^2 + 0.3) typed as 1, 0.7, 0.3, 0.21; (z - 1)(z - 0.4) as
// 1, -1.4, 0.4), near-marginal ones and clear controls, asked of every page that judges them:
// tests/oracles/marginal_systems_golden.py writes tests/golden/control_marginal_systems.txt from
// the 60-digit roots of the exact polynomials of the doubles, tidied as the pages show them (a
// real part at most 1e-12 of its root's modulus is 0.0, a root negligible beside the others is 0,
// a pair within 1e-9 of the real axis is real) and judged with the pages' bands (an axis pole
// within 1e-9 max(1, |p|), a repeat within 1e-7, a modulus rounded to 12 digits below 1). A factor
// written on the axis or the circle is thus read as on it, whatever side its doubles put it; the
// Routh array alone stays exact. Then the pages are checked against each other on the engine's
// own answers: no page contradicts the poles it shows, and the pages that ask whether every
// pole lies left of the axis give one answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"

namespace marginal_systems_test {

using namespace ob::capability_tests;
using ob::json::Value;

constexpr const char* kOpenLoopOnAxis =
    "the open loop has a pole on the imaginary axis (the contour needs an indentation; not handled here)";

// The page's answers of one system, by capability key.
using Pages = std::map<std::string, Value>;

bool solved(const Value& answer) {
  return text_of(answer, "outcome") == "SOLVED";
}

// The answer is the row's: its refusal's text, or every value the row names.
void expect_as_the_row_says(const std::vector<std::string>& f, const Value& answer) {
  const std::string context = f[0] + " " + f[1] + " " + f[2];
  if (f[3].front() == '"') {
    const std::string refusal = ": " + f[3].substr(1, f[3].size() - 2) + ".";
    const std::string message = text_of(answer, "message");
    EXPECT_EQ(text_of(answer, "outcome"), "INVALID_INPUT") << context << "\n  " << ob::json::write(answer);
    EXPECT_TRUE(message.ends_with(refusal)) << context << "\n  got  " << message << "\n  want " << refusal;
    return;
  }
  ASSERT_TRUE(solved(answer)) << context << "\n  " << ob::json::write(answer);
  const Value got = values_of(answer);
  const Value named = parse(f[3]);
  for (const auto& [name, want] : named.members()) {
    const Value* value = got.find(name);
    ASSERT_NE(value, nullptr) << context << " " << name;
    EXPECT_EQ(ob::json::write(*value), ob::json::write(want)) << context << " " << name;
  }
}

const Value& value_of(const Value& answer, const char* name) {
  static const Value kMissing;
  const Value* rows = answer.find("values");
  if (rows == nullptr) return kMissing;
  for (const Value& row : rows->items()) {
    if (row.items()[0].as_string() == name) return row.items()[1];
  }
  return kMissing;
}

double number(const Value& answer, const char* name) {
  return value_of(answer, name).to_double().value_or(NAN);
}

bool flag(const Value& answer, const char* name) {
  const Value& v = value_of(answer, name);
  return v.is_bool() && v.as_bool();
}

std::vector<std::complex<double>> shown_poles(const Value& answer) {
  std::vector<std::complex<double>> poles;
  const Value& list = value_of(answer, "poles");
  if (!list.is_array()) return poles;
  for (const Value& p : list.items()) {
    if (p.is_number())
      poles.emplace_back(*p.to_double(), 0.0);
    else
      poles.emplace_back(*p.find("re")->to_double(), *p.find("im")->to_double());
  }
  return poles;
}

bool on_axis(std::complex<double> p) {
  return std::abs(p.real()) <= 1e-9 * std::max(1.0, std::abs(p));
}

// The class of the poles as shown, each modulus from its shown parts.
std::string class_of(const std::vector<std::complex<double>>& poles) {
  std::vector<std::complex<double>> axis;
  std::copy_if(poles.begin(), poles.end(), std::back_inserter(axis), on_axis);
  if (std::any_of(poles.begin(), poles.end(), [](auto p) { return p.real() > 0 && !on_axis(p); }))
    return "unstable";
  if (axis.empty()) return "asymptotically stable";
  for (std::size_t i = 0; i < axis.size(); ++i) {
    for (std::size_t j = i + 1; j < axis.size(); ++j) {
      if (std::abs(axis[i] - axis[j]) <= 1e-7 * std::max(1.0, std::abs(axis[i]))) return "unstable";
    }
  }
  return "marginally stable";
}

// One continuous system D: the poles shown carry the class and the largest real part; the PID
// loop with no gains (the same polynomial) shows the same largest real part, and its verdict is
// the DC gain's, the final value theorem's, the Lyapunov equation's, both Gramians' and state
// feedback's; Nyquist refuses the open loop exactly where a shown pole lies in the axis band,
// else counts the shown poles right of the axis as the Routh array does.
void expect_continuous_pages_agree(const std::string& name, const Pages& pages) {
  const Value& poles_page = pages.at("ctrl_pole_stability");
  const std::vector<std::complex<double>> poles = shown_poles(poles_page);
  ASSERT_FALSE(poles.empty()) << name;
  const double largest = std::max_element(poles.begin(), poles.end(), [](auto a, auto b) {
                           return a.real() < b.real();
                         })->real();
  EXPECT_EQ(number(poles_page, "max_real_part"), largest) << name;
  const Value& stability_value = value_of(poles_page, "stability");
  const std::string stability = stability_value.is_string() ? stability_value.as_string() : "";
  EXPECT_EQ(stability, class_of(poles)) << name;
  const Value& pid = pages.at("ctrl_pid_closed_loop");
  EXPECT_EQ(number(pid, "max_real_part"), largest) << name;
  const bool stable = flag(pid, "stable");
  for (const char* key : {"ctrl_dc_gain", "ctrl_final_value_theorem", "ctrl_lyapunov", "ctrl_ctrb_gramian",
                          "ctrl_obsv_gramian"})
    EXPECT_EQ(solved(pages.at(key)), stable) << name << " " << key;
  EXPECT_EQ(flag(pages.at("ctrl_state_feedback_poles"), "stable"), stable) << name;
  if (stability == "asymptotically stable") {
    EXPECT_TRUE(stable) << name;
  }
  if (stable) {
    EXPECT_EQ(number(pages.at("ctrl_final_value_theorem"), "final_value"),
              number(pages.at("ctrl_dc_gain"), "final_value"))
        << name;
  }
  const Value& nyquist = pages.at("ctrl_nyquist");
  const bool pole_in_band = std::any_of(poles.begin(), poles.end(), on_axis);
  EXPECT_EQ(text_of(nyquist, "message").ends_with(std::string(kOpenLoopOnAxis) + "."), pole_in_band) << name;
  if (solved(nyquist)) {
    const auto right = std::count_if(poles.begin(), poles.end(), [](auto p) { return p.real() > 0; });
    EXPECT_EQ(number(nyquist, "P"), static_cast<double>(right)) << name;
    if (const auto routh = pages.find("ctrl_routh_hurwitz"); routh != pages.end()) {
      EXPECT_EQ(number(routh->second, "rhp_roots"), static_cast<double>(right)) << name;
    }
  }
}

// A loop closed by K: where Nyquist counts the closed loop, its verdict is the PID loop's of
// Kp = K (the same polynomial D + K N).
void expect_loop_pages_agree(const std::string& name, const Pages& pages) {
  const Value& nyquist = pages.at("ctrl_nyquist");
  if (solved(nyquist)) {
    EXPECT_EQ(flag(nyquist, "stable"), flag(pages.at("ctrl_pid_closed_loop"), "stable")) << name;
  }
}

// A discrete system: the DC gain is answered exactly where the discrete Lyapunov equation of its
// companion matrix is, and then the exact Jury test calls it stable.
void expect_discrete_pages_agree(const std::string& name, const Pages& pages, const std::string& den) {
  const bool inside = solved(pages.at("ctrl_discrete_dc_gain"));
  EXPECT_EQ(solved(pages.at("ctrl_discrete_lyapunov")), inside) << name;
  if (inside) {
    EXPECT_TRUE(flag(solve("ctrl_jury_test", R"({"coefficients":)" + den + "}"), "stable")) << name;
  }
}

TEST(MarginalSystems, EveryPageReadsAFactorWrittenOnTheAxisOrTheCircleAsOnIt) {
  std::map<std::string, Pages> systems;
  std::map<std::string, std::string> discrete_den;
  std::map<std::string, int> per_key;
  for (const std::vector<std::string>& f : golden_rows("control_marginal_systems.txt", 4)) {
    ++per_key[f[1]];
    const Value answer = solve(f[1], f[2]);
    expect_as_the_row_says(f, answer);
    systems[f[0]][f[1]] = answer;
    if (f[1] == "ctrl_discrete_dc_gain") discrete_den[f[0]] = ob::json::write(*parse(f[2]).find("den"));
  }
  int continuous = 0;
  int loops = 0;
  int discrete = 0;
  for (const auto& [name, pages] : systems) {
    if (name.starts_with("edge_")) continue;
    if (pages.contains("ctrl_pole_stability")) {
      ++continuous;
      expect_continuous_pages_agree(name, pages);
    } else if (pages.contains("ctrl_nyquist")) {
      ++loops;
      expect_loop_pages_agree(name, pages);
    } else {
      ++discrete;
      expect_discrete_pages_agree(name, pages, discrete_den.at(name));
    }
  }
  EXPECT_EQ(continuous, 144);
  EXPECT_EQ(loops, 6);
  EXPECT_EQ(discrete, 134);
  EXPECT_GE(per_key["ctrl_routh_hurwitz"], 100);
}

}  // namespace marginal_systems_test
