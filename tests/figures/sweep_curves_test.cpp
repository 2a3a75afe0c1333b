// What a sweep's line shows, read back from its SVG against the function the capability
// computes: a value growing without bound between two samples breaks the line, which runs off
// the plot towards it, and is said in the caption; a finite peak is drawn at its height; a list
// whose length changes is not joined entry by entry; the line follows its curve to two pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/solve_json.h"
#include "drawn_line.h"
#include "figure_fixture.h"
#include "figures/figure_entry.h"
#include "figures/plot/plot_axes.h"
#include "figures/sampling/figure_clock.h"

namespace ob::figures {
namespace {

using test::axis_from;
using test::AxisRead;
using test::distance_to_chord;
using test::line_runs;
using test::Pixel;

std::uint64_t curves_clock() {
  return 5'000'000;
}

// How far the curve y = f(x), evaluated here on its own at every half pixel across the plot, lies
// from the drawn line at its farthest, counting only what the plot shows.
double farthest_from_line(const std::string& svg, const std::function<double(double)>& f) {
  const AxisRead x = axis_from(svg, true);
  const AxisRead y = axis_from(svg, false);
  const std::vector<std::vector<Pixel>> runs = line_runs(svg);
  double farthest = 0;
  for (double px = kPlotLeft; px <= kPlotRight; px += 0.5) {
    const double py = y.pixel(f(x.value(px)));
    if (!(py >= kPlotTop && py <= kPlotBottom)) continue;
    double nearest = INFINITY;
    for (const std::vector<Pixel>& run : runs) {
      for (std::size_t k = 0; k + 1 < run.size(); ++k)
        nearest = std::min(nearest, distance_to_chord({px, py}, run[k], run[k + 1]));
    }
    farthest = std::max(farthest, nearest);
  }
  return farthest;
}

class SweepCurves : public testing::Test {
 protected:
  void SetUp() override { test::fixture() = {}; }

  // The capability `key` answers its output `symbol` as f(x), refusing where f gives NaN; the
  // first figure of the request with x = 4 (swept from 1 to 7).
  FigureRecord first_figure(const std::string& key, std::function<json::Value(double)> f) {
    test::fixture().body = [f](std::string_view key,
                               const core::ProcedureArgs& args) -> core::ProcedureOutcome {
      const json::Value y = f(test::number_arg(args, "x"));
      if (y.is_number() && std::isnan(*fig_number(y))) return core::ProcedureRefused{"x is out of range"};
      const std::string symbol = key == "fig_line" ? "y" : key == "fig_poly" ? "num" : "items";
      return test::done({{symbol, y}});
    };
    const std::string request = R"({"key": ")" + key + R"(", "inputs": {"x": "4"}, "target": null})";
    core::engine_solve_json(test::fixture_pack(), request);
    const FigureList figures = test::parsed_figures(figure_entry(test::fixture_pack, request));
    EXPECT_FALSE(figures.empty()) << request;
    return figures.empty() ? FigureRecord() : figures.front();
  }

  FigureRecord line_figure(const std::function<double(double)>& f) {
    return first_figure("fig_line", [f](double x) { return test::number_json(f(x)); });
  }

  static std::optional<double> fig_number(const json::Value& v) {
    return v.is_number() ? std::optional<double>(std::stod(std::string(v.number_text()))) : std::nullopt;
  }

  ScopedFigureClock clock_{curves_clock};
};

// Where the value grows without bound between two samples, the line breaks there, runs off the
// plot on the side (or sides) where it grows, and the caption says so; a finite peak, however
// narrow, and a kink are drawn whole, without such a sentence; a jump breaks the line without
// it. A value may grow without bound on one side of a point only and stay finite on the other.
TEST_F(SweepCurves, AValueGrowingWithoutBoundBreaksTheLine) {
  struct Case {
    const char* what;
    std::function<double(double)> f;
    bool unbounded;
    std::size_t runs = 1;  // of a line that stays finite
  };
  const Case cases[] = {
      {"a simple pole", [](double x) { return 1 / (x - 3.3); }, true},
      {"a pole near the user's value", [](double x) { return 1 / (x - 4.1); }, true},
      {"a double pole, no change of sign", [](double x) { return 1 / ((x - 3.3) * (x - 3.3)); }, true},
      {"a tangent", [](double x) { return std::tan(x / 2); }, true},
      {"one side only, finite on the other", [](double x) { return x < 3.3 ? 0.0 : 1 / std::sqrt(x - 3.3); },
       true},
      {"one side only, the left", [](double x) { return x < 3.3 ? 1 / (3.3 - x) : 2.0; }, true},
      {"one side only, finite across a change of sign",
       [](double x) { return x < 3.3 ? 1 / (3.3 - x) : -1.0; }, true},
      {"one side only, downwards", [](double x) { return x < 3.3 ? -1.0 : -1 / ((x - 3.3) * (x - 3.3)); },
       true},
      // On a logarithmic axis over 160 decades a pole a hair from a sample doubles by less than
      // a pixel at each halving: its sizes decide that it grows without bound, not the axis's
      // pixels.
      {"a pole on a logarithmic axis over 160 decades",
       [](double x) { return 1 / std::fabs(x - 3.2515) + (x > 5 ? std::pow(10.0, 80 * (x - 5)) : 0.0); },
       true},
      {"a narrow finite peak", [](double x) { return 1 / ((x - 3.3) * (x - 3.3) + 0.01); }, false},
      {"a narrower finite peak", [](double x) { return 1 / ((x - 3.3) * (x - 3.3) + 1e-10); }, false},
      {"a finite peak at a sample", [](double x) { return 1 / ((x - 4.75) * (x - 4.75) + 1e-8); }, false},
      {"a jump to a steep finite cusp", [](double x) { return x < 3.3 ? 0.5 : 2 - std::sqrt(x - 3.3); },
       false, 2},
      {"a jump", [](double x) { return x < 3.3 ? 0.0 : 1.0; }, false, 2},
      {"a kink", [](double x) { return std::fabs(x - 3.3); }, false},
      {"a steep but smooth rise", [](double x) { return std::tanh((x - 3.3) * 1e4); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FigureRecord figure = line_figure(c.f);
    const bool said = figure.caption.find("grows without bound") != std::string::npos;
    EXPECT_EQ(said, c.unbounded) << figure.caption;
    const std::vector<std::vector<Pixel>> runs = line_runs(figure.svg);
    ASSERT_FALSE(runs.empty()) << figure.svg;
    if (!c.unbounded) {
      EXPECT_EQ(runs.size(), c.runs) << figure.svg;
      continue;
    }
    EXPECT_GE(runs.size(), 2u) << figure.svg;
    // Beside the break the line leaves the plot: no sample near it stands for the curve's peak.
    bool leaves = false;
    for (const auto& run : runs) {
      for (const Pixel& p : {run.front(), run.back()}) leaves = leaves || p.y < kPlotTop || p.y > kPlotBottom;
    }
    EXPECT_TRUE(leaves) << figure.svg;
  }
}

// A finite peak is drawn at its own height, not at that of the sample nearest to it.
TEST_F(SweepCurves, AFinitePeakIsDrawnAtItsHeight) {
  const auto f = [](double x) { return 1 / ((x - 3.3) * (x - 3.3) + 0.01); };  // 100 at 3.3
  const FigureRecord figure = line_figure(f);
  const AxisRead y = axis_from(figure.svg, false);
  double top = INFINITY;
  for (const auto& run : line_runs(figure.svg)) {
    for (const Pixel& p : run) top = std::min(top, p.y);
  }
  EXPECT_NEAR(top, y.pixel(100), 2.0) << figure.svg;
}

// The line follows the curve it stands for within two pixels, checked against the function
// evaluated on its own at every half pixel, where the first samples alone strayed much further.
TEST_F(SweepCurves, TheLineFollowsItsCurve) {
  const std::function<double(double)> curves[] = {
      [](double x) { return 2 + std::sin(3 * x); },
      [](double x) { return std::exp(-x / 2) * std::cos(4 * x); },
      [](double x) { return x < 3.3 ? 0.0 : 1.0; },
  };
  for (const auto& f : curves) {
    const FigureRecord figure = line_figure(f);
    EXPECT_LE(farthest_from_line(figure.svg, f), 2.0) << figure.caption << "\n" << figure.svg;
  }
}

// An answer carries twelve significant digits: an entry that moves by no more than a unit of the
// last (y[1] = 2 + 1e-11 (x - 1) / 6 over x from 1 to 7) does not move, though it spans many
// pixels of the plot it shares with the entry after it, which moves by ten units
// (y[2] = 2 + 1e-10 (x - 1) / 6). The sweep, tried for the verdict that changes at x = 4, follows
// y[2]: its title, mark and caption name it.
TEST_F(SweepCurves, AnEntryMovingInItsLastDigitIsPassedOver) {
  test::fixture().body = [](std::string_view, const core::ProcedureArgs& args) -> core::ProcedureOutcome {
    const double x = test::number_arg(args, "x");
    json::Array y;
    for (const double span : {1e-11, 1e-10}) y.push_back(test::number_json(2 + span * (x - 1) / 6));
    return test::done(
        {{"y", json::Value::array(std::move(y))}, {"verdict", json::Value::string(x < 4 ? "low" : "high")}});
  };
  const std::string request = R"({"key": "fig_line", "inputs": {"x": "4"}, "target": null})";
  core::engine_solve_json(test::fixture_pack(), request);
  const FigureList figures = test::parsed_figures(figure_entry(test::fixture_pack, request));
  ASSERT_FALSE(figures.empty());
  const FigureRecord& figure = figures.front();
  EXPECT_TRUE(figure.title.starts_with("Entry 2 of the output as")) << figure.title;
  EXPECT_NE(figure.caption.find(" gives y[2] = "), std::string::npos) << figure.caption;
}

// Where the category that shades a sweep changes between two of its first samples, its band ends
// where the category does, to a pixel, not halfway to the next sample.
TEST_F(SweepCurves, AShadedBandEndsWhereItsCategoryChanges) {
  test::fixture().body = [](std::string_view, const core::ProcedureArgs& args) -> core::ProcedureOutcome {
    const double x = test::number_arg(args, "x");
    return test::done(
        {{"y", test::number_json(x * x)}, {"verdict", json::Value::string(x < 3.3 ? "stable" : "unstable")}});
  };
  const std::string request = R"({"key": "fig_line", "inputs": {"x": "4"}, "target": null})";
  core::engine_solve_json(test::fixture_pack(), request);
  const FigureList figures = test::parsed_figures(figure_entry(test::fixture_pack, request));
  ASSERT_FALSE(figures.empty());
  const FigureRecord& figure = figures.front();
  ASSERT_NE(figure.caption.find("Shaded by the verdict"), std::string::npos) << figure.caption;
  // The band that starts at the plot's left edge ends where "stable" does, at x = 3.3.
  const std::regex band(
      R"re(<rect class="obp-s[0-9]?" x="([0-9.]+)" y="44" width="([0-9.]+)" height="234"/>)re");
  std::optional<double> edge;
  for (auto it = std::sregex_iterator(figure.svg.begin(), figure.svg.end(), band);
       it != std::sregex_iterator(); ++it) {
    if (std::stod((*it)[1]) == kPlotLeft) edge = kPlotLeft + std::stod((*it)[2]);
  }
  ASSERT_TRUE(edge.has_value()) << figure.svg;
  EXPECT_NEAR(*edge, axis_from(figure.svg, true).pixel(3.3), 1.0) << figure.caption;
}

std::uint64_t busy_now = 0;
std::uint64_t busy_clock() {
  return busy_now += 1500;  // every reading 1.5 ms later: a machine far busier than the figures expect
}

// A machine too busy to follow the curve within the figures' time draws the same line where it
// could, the rest as points without a line, and says why; an idle one follows the curve whole.
TEST_F(SweepCurves, ABusyMachineDrawsTheSameCurveOrSaysWhy) {
  const auto f = [](double x) { return 2 + std::sin(5 * x); };
  const FigureRecord idle = line_figure(f);
  EXPECT_EQ(idle.caption.find("time ran out"), std::string::npos) << idle.caption;
  EXPECT_LE(farthest_from_line(idle.svg, f), 2.0);
  busy_now = 0;
  const ScopedFigureClock busy(busy_clock);
  const FigureRecord loaded = line_figure(f);
  EXPECT_NE(loaded.caption.find("the figures' time ran out"), std::string::npos) << loaded.caption;
  EXPECT_NE(loaded.svg.find("r=\"3\""), std::string::npos) << loaded.svg;  // the points without a line
  EXPECT_LE(test::farthest_chord_middle(loaded.svg, f), 2.0)
      << loaded.svg;  // every chord drawn still meets it
}

// Entry k of a polynomial's coefficients is the coefficient of one power wherever the list
// changes length; entry k of any other list is not joined across a change of length.
TEST_F(SweepCurves, AListThatChangesLengthIsNotJoinedEntryByEntry) {
  // [x, 4] from x = 3 on, [4] below: entry 1 is the coefficient of s, 0 below 3, never 4.
  const auto list = [](double x) {
    json::Array items;
    if (x >= 3) items.push_back(test::number_json(x));
    items.push_back(test::number_json(4));
    return json::Value::array(std::move(items));
  };
  const FigureRecord poly = first_figure("fig_poly", list);
  const AxisRead x = axis_from(poly.svg, true);
  const AxisRead y = axis_from(poly.svg, false);
  for (const auto& run : line_runs(poly.svg)) {
    for (const Pixel& p : run) {
      if (x.value(p.x) < 3) {
        EXPECT_NEAR(p.y, y.pixel(0), 0.5) << poly.svg;
      }
    }
  }
  EXPECT_EQ(poly.caption.find("number of entries"), std::string::npos) << poly.caption;

  const FigureRecord items = first_figure("fig_items", list);
  EXPECT_NE(items.caption.find("The line of items[1] breaks where items changes its number of entries."),
            std::string::npos)
      << items.caption;
  const std::vector<std::vector<Pixel>> runs = line_runs(items.svg);
  ASSERT_EQ(runs.size(), 2u) << items.svg;
  const AxisRead ix = axis_from(items.svg, true);
  EXPECT_LT(ix.value(runs[0].back().x), 3.0);
  EXPECT_GE(ix.value(runs[1].front().x), 3.0);
}

}  // namespace
}  // namespace ob::figures
