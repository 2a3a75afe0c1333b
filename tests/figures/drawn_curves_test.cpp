// A sweep draws a continuous curve as one unbroken line, however steeply it crosses the plot, and
// its caption says only what is true of the line drawn: where it leaves the plot (each stretch
// beyond it whole, or how often it leaves within it), how far it goes there (the curve's own
// extreme, not a sample's on its flank), and where it grows without bound (never where the answers
// merely end). Held against closed forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "closed_forms.h"
#include "core/solve_json.h"
#include "drawn_line.h"
#include "figure_fixture.h"
#include "figure_requests.h"
#include "figures/figure_entry.h"
#include "figures/plot/plot_axes.h"
#include "figures/sampling/figure_clock.h"
#include "framework/model_record.h"

// Named, not anonymous: the test files compile in batches, and the other sweep tests have helpers
// of these names.
namespace ob::figures::drawn_curves_test {

using ob::test::figure_request;
using test::titled;

std::uint64_t still_clock() {
  return 11'000'000;
}

FigureList figures_of(const std::string& request) {
  core::engine_solve_json(control::model(), request);
  return test::parsed_figures(figure_entry(control::model, request));
}

// The runs of the drawn line beyond the plot on one side of the mark: how many, and the x of the
// first and last vertex beyond it.
struct DrawnExit {
  std::size_t runs = 0;
  double from = 0;
  double to = 0;
};

std::vector<DrawnExit> drawn_exits(const std::string& svg) {
  std::smatch found;
  const bool marked =
      std::regex_search(svg, found, std::regex(R"re(<circle class="obp-m" cx="([0-9.]+)")re"));
  const double mark = marked ? std::stod(found[1]) : INFINITY;
  const auto side_of = [](const test::Pixel& p) { return p.y < kPlotTop ? 1 : p.y > kPlotBottom ? -1 : 0; };
  std::vector<DrawnExit> exits;
  std::optional<bool> exit_side;  // of the mark, where the last exit lies
  for (const std::vector<test::Pixel>& stroke : test::line_runs(svg)) {
    int before = 0;
    for (const test::Pixel& p : stroke) {
      const int side = side_of(p);
      if (side != 0) {
        const bool right = p.x > mark;
        if (!exit_side || *exit_side != right) exits.push_back({0, p.x, p.x});
        exit_side = right;
        exits.back().runs += side != before;
        exits.back().to = p.x;
      }
      before = side;
    }
  }
  return exits;
}

// The farthest the curve goes beyond the value `edge` between a and b, `up` above it or below.
double farthest_of(const std::function<double(double)>& f, double a, double b, bool up) {
  constexpr int kSteps = 200000;
  const auto further = [&](double x) { return up ? f(x) : -f(x); };
  double best = a;
  for (int k = 0; k <= kSteps; ++k) {
    const double x = a + (b - a) * k / kSteps;
    if (further(x) > further(best)) best = x;
  }
  // Golden sections within a step of it.
  double lo = std::max(a, best - (b - a) / kSteps);
  double hi = std::min(b, best + (b - a) / kSteps);
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int k = 0; k < 100; ++k) {
    const double l = hi - g * (hi - lo);
    const double r = lo + g * (hi - lo);
    if (further(l) > further(r))
      hi = r;
    else
      lo = l;
  }
  return f(further((lo + hi) / 2) > further(best) ? (lo + hi) / 2 : best);
}

// Half a unit of the fourth significant digit of v: the caption's rounding of it.
double fourth_digit(double v) {
  return std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 3) / 2;
}

// The caption's "leaves the plot" sentence, held against the line drawn and the curve f: each
// stretch it names spans the drawn line's runs beyond the plot on its side of the mark, as many
// times as it says; the value it says the line reaches is the curve's farthest there, to the
// digits it is written with. Whether it names one at all.
void expect_exits_as_drawn(const FigureRecord& figure, const std::string& entry,
                           const std::function<double(double)>& f, bool reaches) {
  const std::string escaped = std::regex_replace(entry, std::regex(R"([\[\]])"), R"(\$&)");
  const std::regex sentence(
      " leaves the plot ((?:(?: and )?(?:twice |[0-9]+ times )?where " + escaped +
      R"( runs from \S+ to [^ ,.]+(?:\.[0-9]+)?)+)(?:, reaching (\S+) at \S+ = (\S+))?\.)");
  std::smatch said;
  ASSERT_TRUE(std::regex_search(figure.caption, said, sentence)) << figure.caption;
  const test::AxisRead x = test::axis_from(figure.svg, true);
  const test::AxisRead y = test::axis_from(figure.svg, false);
  const std::vector<DrawnExit> drawn = drawn_exits(figure.svg);
  const std::string stretches = said[1];
  const std::regex stretch("(twice |([0-9]+) times )?where " + escaped + R"( runs from (\S+) to ([^ ,]+))");
  std::size_t k = 0;
  double farthest = NAN;
  for (auto it = std::sregex_iterator(stretches.begin(), stretches.end(), stretch);
       it != std::sregex_iterator(); ++it, ++k) {
    ASSERT_LT(k, drawn.size()) << figure.caption;
    const std::smatch& s = *it;
    const std::size_t runs = s[1].matched ? (s[2].matched ? std::stoul(s[2]) : 2u) : 1u;
    const double from = std::stod(s[3]);
    const double to =
        std::stod(s[4].str().back() == '.' ? s[4].str().substr(0, s[4].length() - 1) : s[4].str());
    EXPECT_EQ(runs, drawn[k].runs) << figure.caption;
    EXPECT_NEAR(x.pixel(from), drawn[k].from, 1.0) << figure.caption;
    EXPECT_NEAR(x.pixel(to), drawn[k].to, 1.0) << figure.caption;
    if (!said[2].matched) continue;
    const bool up = std::stod(said[2]) > y.value(kPlotTop);
    const double here = farthest_of(f, from, to, up);
    if (std::isnan(farthest) || (up ? here > farthest : here < farthest)) farthest = here;
  }
  EXPECT_EQ(k, drawn.size()) << figure.caption;
  EXPECT_EQ(said[2].matched, reaches) << figure.caption;
  if (!said[2].matched) return;
  const double reached = std::stod(said[2]);
  EXPECT_NEAR(reached, farthest, fourth_digit(farthest) * (1 + 1e-9)) << figure.caption;
  EXPECT_NEAR(f(std::stod(said[3])), reached, 1e-3 * std::fabs(reached)) << figure.caption;
}

class DrawnCurves : public testing::Test {
 protected:
  ScopedFigureClock clock_{still_clock};
};

struct Case {
  std::string request;
  std::string title_part;
  std::string entry;
  std::function<double(double)> f;
};

// Curves that cross zero so steeply that a sample on either side lies far beyond the plot: y(60)
// of a discrete step over its leading coefficient (a rational function whose one pole, 0, lies
// outside the sweep), the step of 1 / (s^2 + b s + 1) over b into instability, and the error of a
// fast second-order step over zeta and wn. Each is one line, drawn through every crossing, with
// no break said or drawn, every chord on the curve, and its exits told as drawn.
TEST_F(DrawnCurves, ASteepCrossingIsDrawnUnbroken) {
  constexpr double kT = 0.0583333;
  const Case cases[] = {
      {figure_request("ctrl_discrete_step",
                      {{"numz", "[0.9]"}, {"denz", "[1.0, -0.6, 0.5]"}, {"k", "60"}, {"A", "1.0"}}),
       "entry 1", "denz[1]",
       [](double a0) {
         return test::discrete_step(0.9, {a0, -0.6, 0.5}, 60);
       }},
      {figure_request("ctrl_step_response", {{"num", "[1]"}, {"den", "[1, 0, 1]"}, {"t", "39.9"}}), "entry 2",
       "den[2]",
       [](double b) {
         return test::quadratic_step({1, b, 1}, 39.9);
       }},
      {figure_request("ctrl_second_order_step",
                      {{"zeta", "0.5"}, {"wn", "1200"}, {"t", "0.0583333"}, {"K", "0.8"}}),
       "damping ratio", "zeta", [](double z) { return 0.8 * test::second_order_step_error(z, 1200, kT); }},
      {figure_request("ctrl_second_order_step",
                      {{"zeta", "0.5"}, {"wn", "1200"}, {"t", "0.0583333"}, {"K", "0.8"}}),
       "natural frequency", "wn", [](double w) { return 0.8 * test::second_order_step_error(0.5, w, kT); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request + " " + c.title_part);
    const FigureList figures = figures_of(c.request);
    const FigureRecord* figure = titled(figures, c.title_part);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(test::line_runs(figure->svg).size(), 1u) << figure->svg;
    EXPECT_EQ(figure->caption.find("breaks"), std::string::npos) << figure->caption;
    EXPECT_EQ(figure->caption.find("without bound"), std::string::npos) << figure->caption;
    EXPECT_LE(test::farthest_chord_middle(figure->svg, c.f), 2.0) << figure->caption;
    expect_exits_as_drawn(*figure, c.entry, c.f, true);
  }
}

// Beside a pole the line leaves the plot on both of its sides, and the caption names both
// stretches; its height there is no finite value. A resonance cut by the axis is reached at its
// top, 1 / (2 zeta sqrt(1 - zeta^2)) = 500.00025, not at a sample on its flank. Where a capability
// refuses values for another reason than a pole (|pole| t over its limit for den[1] in -0.75 ..
// 0.75), the line ends where the answers end, finite and beyond the plot: it is said to leave the
// plot there, never to grow without bound.
TEST_F(DrawnCurves, WhatACaptionSaysOfTheLineIsTrue) {
  struct Told {
    Case c;
    bool reaches;
    std::string said;      // a sentence the caption holds
    std::string not_said;  // ... and one it must not
  };
  const Told cases[] = {
      {{figure_request("ctrl_second_order_freq", {{"zeta", "0"}, {"wn", "10"}, {"w", "10.5"}}),
        "natural frequency", "wn", [](double wn) { return wn * wn / std::fabs(wn * wn - 110.25); }},
       false,
       "breaks where it grows without bound between two samples (wn = 10.5).",
       "reaching"},
      {{figure_request("ctrl_second_order_freq", {{"zeta", "0.001"}, {"wn", "2"}, {"w", "1.9"}}),
        "angular frequency", "w", [](double w) { return 4 / std::hypot(4 - w * w, 0.004 * w); }},
       true,
       "reaching 500 at w = 2.",
       "without bound"},
      {{figure_request("ctrl_step_response", {{"num", "[1]"}, {"den", "[1, 1]"}, {"t", "30"}}), "entry 1",
        "den[1]", [](double a) { return 1 - std::exp(-30 / a); }},
       true,
       "where the inputs admit no answer",
       "without bound"},
  };
  for (const Told& told : cases) {
    const Case& c = told.c;
    SCOPED_TRACE(c.request + " " + c.title_part);
    const FigureList figures = figures_of(c.request);
    const FigureRecord* figure = titled(figures, c.title_part);
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->caption.find(told.said), std::string::npos) << figure->caption;
    EXPECT_EQ(figure->caption.find(told.not_said), std::string::npos) << figure->caption;
    EXPECT_LE(test::farthest_chord_middle(figure->svg, c.f), 2.0) << figure->caption;
    expect_exits_as_drawn(*figure, c.entry, c.f, told.reaches);
  }
}

}  // namespace ob::figures::drawn_curves_test
