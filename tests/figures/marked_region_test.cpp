// What a sweep shows of the user's own region, held against closed forms on requests no other
// test makes: an exploding flank leaves the plot at its edge, the user's mark and the calm side
// stay readable and the caption says where the values leave the plot and how large they grow;
// every computed sample is visible, a lone one as a dot; every chord meets its curve or the
// caption says why not; a sweep the figures' time ran out on is named.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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
namespace ob::figures::marked_region_test {

using ob::test::figure_request;
using test::titled;

std::uint64_t still_clock() {
  return 9'000'000;
}

FigureList figures_of(const std::string& request) {
  core::engine_solve_json(control::model(), request);
  return test::parsed_figures(figure_entry(control::model, request));
}

// The pixel row of the marked point.
double mark_row(const std::string& svg) {
  std::smatch found;
  return std::regex_search(svg, found,
                           std::regex(R"re(<circle class="obp-m" cx="[0-9.]+" cy="(-?[0-9.]+)")re"))
             ? std::stod(found[1])
             : NAN;
}

class MarkedRegion : public testing::Test {
 protected:
  ScopedFigureClock clock_{still_clock};
};

// Sweeps of a damping or leading coefficient through instability: the values on one side of the
// user's value explode. The value axis shows the mark and the calm side over at least a quarter of
// its height, the flank leaves at the frame's edge, every chord meets the curve, and the caption
// gives where the line leaves the plot and the value it reaches, as the closed form has it.
TEST_F(MarkedRegion, AnExplodingFlankLeavesTheMarkAndTheCalmSideReadable) {
  struct Case {
    std::string request;
    std::string title_part;
    std::string entry;
    std::function<double(double)> f;
    double calm_from;  // the calm side of the user's value, as the closed form has it
    double calm_to;
  };
  const Case cases[] = {
      {figure_request("ctrl_step_response", {{"num", "1"}, {"den", "1, 0, 1.5"}, {"t", "30"}}), "entry 2",
       "den[2]",
       [](double c) {
         return test::quadratic_step({1, c, 1.5}, 30);
       },
       0, 1},
      {figure_request("ctrl_discrete_step",
                      {{"numz", "0.2"}, {"denz", "1, -1.2, 0.9"}, {"k", "40"}, {"A", "1"}}),
       "entry 1", "denz[1]",
       [](double a0) {
         return test::discrete_step(0.2, {a0, -1.2, 0.9}, 40);
       },
       1, 1.75},
      // Flanks over tens and hundreds of decades, which a logarithmic axis over all of them would
      // squeeze the user's region under: 1e101 beside a calm side of 0.004 to 0.12, 1e301 beside
      // one of 1.3 to 500.
      {figure_request("ctrl_discrete_step",
                      {{"numz", "0.0025"}, {"denz", "1, -1.9972, 0.9997"}, {"k", "120"}}),
       "entry 1", "denz[1]",
       [](double a0) {
         return test::discrete_step(0.0025, {a0, -1.9972, 0.9997}, 120);
       },
       1, 1.75},
      {figure_request("ctrl_discrete_step", {{"numz", "1"}, {"denz", "1, -1"}, {"k", "500"}}), "entry 1",
       "denz[1]",
       [](double a0) {
         return test::discrete_step(1, {a0, -1}, 500);
       },
       1, 1.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const FigureList figures = figures_of(c.request);
    const FigureRecord* figure = titled(figures, c.title_part);
    ASSERT_NE(figure, nullptr);
    const test::AxisRead y = test::axis_from(figure->svg, false);
    // The mark stands at least 12 px inside the frame, as the padding of a linear axis keeps it.
    const double row = mark_row(figure->svg);
    EXPECT_TRUE(row >= kPlotTop + 12 && row <= kPlotBottom - 12) << row << "\n" << figure->svg;
    double top = INFINITY;
    double bottom = -INFINITY;
    for (int i = 0; i <= 200; ++i) {
      const double py = y.pixel(c.f(c.calm_from + (c.calm_to - c.calm_from) * i / 200));
      top = std::min(top, py);
      bottom = std::max(bottom, py);
    }
    EXPECT_GE(bottom - top, kPlotHeight / 4) << figure->caption;
    EXPECT_LE(test::farthest_chord_middle(figure->svg, c.f), 2.0) << figure->caption;
    std::smatch said;
    const std::regex leaves(" leaves the plot (?:twice |[0-9]+ times )?where " +
                            std::regex_replace(c.entry, std::regex(R"([\[\]])"), R"(\$&)") +
                            R"( runs from \S+ to \S+, reaching (\S+) at \S+ = (\S+)\.)");
    ASSERT_TRUE(std::regex_search(figure->caption, said, leaves)) << figure->caption;
    const double reached = std::stod(said[1]);
    EXPECT_NEAR(reached, c.f(std::stod(said[2])), 1e-3 * std::fabs(reached)) << figure->caption;
    EXPECT_TRUE(reached < y.value(kPlotBottom) || reached > y.value(kPlotTop)) << figure->caption;
  }
}

std::uint64_t sparse_now = 0;
std::uint64_t sparse_pace = 0;
std::uint64_t sparse_clock() {
  return sparse_now += sparse_pace;  // a reading this many microseconds after the last
}

// Step responses at a late sample of discrete systems whose poles lie just inside the unit circle,
// swept over the leading coefficient: a step off the user's value moves a pole outside, and the
// output grows beyond 1e19 within a sample's spacing on both sides (on the right it falls back
// only towards the sweep's end). Whatever the flanks do, and however few samples the figures'
// time leaves, the value axis shows the user's own value against zero over at least a quarter of
// the plot, with the mark where the closed form puts it, and the caption names the places beyond
// the plot on both sides of it (stretches, places, or a break where the line grows without
// bound), never a run from a place to itself.
TEST_F(MarkedRegion, FlanksHugeOnBothSidesLeaveTheUsersValueReadable) {
  struct Case {
    std::string numz;
    std::string denz;
    std::string k;
    std::string a;  // the step's height
  };
  const Case cases[] = {
      {"4.04906e-07", "1.0, -2.98064, 2.96128, -0.980641", "449", "49"},
      // (z - 0.97)^6
      {"-5.347e-5", "1, -5.82, 14.1135, -18.25346, 13.27939215, -5.1524041542, 0.8329720049", "300", "1"},
      // A user's value of 1.246e-9 beside flanks of 4e43.
      {"-8.627363e-17", "1, -4.9567646, 9.8286252, -9.7452881, 4.831759, -0.95833146", "269", "0.17"},
  };
  for (const Case& c : cases) {
    const std::string request =
        figure_request("ctrl_discrete_step", {{"numz", c.numz}, {"denz", c.denz}, {"k", c.k}, {"A", c.a}});
    std::vector<double> denz;
    std::stringstream entries(c.denz);
    for (std::string entry; std::getline(entries, entry, ',');) denz.push_back(std::stod(entry));
    const double user = std::stod(c.a) * test::discrete_step(std::stod(c.numz), denz, std::stoi(c.k));
    // Still, then readings 1.5, 2.25 and 3.2 ms apart: a few dozen samples down to eight.
    for (const std::uint64_t pace : {0, 1500, 2250, 3200}) {
      const bool sparse = pace > 0;
      SCOPED_TRACE(request + (sparse ? ", a reading every " + std::to_string(pace) + " us" : ""));
      sparse_now = 0;
      sparse_pace = pace;
      const std::optional<ScopedFigureClock> busy =
          sparse ? std::optional<ScopedFigureClock>(std::in_place, sparse_clock) : std::nullopt;
      const FigureList figures = figures_of(request);
      const FigureRecord* figure = titled(figures, "entry 1 of the denominator in z varies");
      ASSERT_NE(figure, nullptr);
      const test::AxisRead y = test::axis_from(figure->svg, false);
      EXPECT_GE(std::fabs(y.pixel(user) - y.pixel(0)), kPlotHeight / 4) << figure->caption;
      EXPECT_NEAR(mark_row(figure->svg), y.pixel(user), 0.5) << figure->caption;
      std::smatch leaves;
      ASSERT_TRUE(
          std::regex_search(figure->caption, leaves,
                            std::regex(R"( leaves the plot (?:twice |[0-9]+ times )?where (.*?)[,.] )")))
          << figure->caption;
      const std::string places = leaves[1];
      bool left = false;
      bool right = false;
      const std::regex place(R"(denz\[1\] (?:runs from (\S+) to (\S+)|is (\S+)))");
      for (auto it = std::sregex_iterator(places.begin(), places.end(), place); it != std::sregex_iterator();
           ++it) {
        const std::string from = (*it)[1].matched ? (*it)[1] : (*it)[3];
        const std::string to = (*it)[2].matched ? (*it)[2] : (*it)[3];
        EXPECT_TRUE(!(*it)[1].matched || from != to) << "a run from a place to itself: " << figure->caption;
        left = left || std::stod(from) < 1;
        right = right || std::stod(to) > 1;
      }
      std::smatch pole;
      if (std::regex_search(
              figure->caption, pole,
              std::regex(R"(grows without bound (?:between two samples \(|towards )denz\[1\] = (\S+))")))
        left = left || std::stod(pole[1]) < 1;
      EXPECT_TRUE(left && right) << figure->caption;
    }
  }
}

// The places along x between the stretches a caption says a line leaves the plot in: there the
// caption says the line is inside the plot. Read from " y leaves the plot [n times ]where x runs
// from a to b and [n times ]where x is c ...".
std::vector<std::pair<double, double>> said_inside(const std::string& caption, const std::string& entry) {
  std::smatch sentence;
  if (!std::regex_search(caption, sentence, std::regex(" leaves the plot (.*?)(?:, reaching .*?)?\\. [A-Z]")))
    return {};
  const std::string stretches = sentence[1];
  const std::string name = std::regex_replace(entry, std::regex(R"([\[\]])"), R"(\$&)");
  const std::regex stretch(name + R"( (?:runs from (\S+) to ([^ ,]+)|is ([^ ,]+)))");
  std::vector<std::pair<double, double>> spans;
  for (auto it = std::sregex_iterator(stretches.begin(), stretches.end(), stretch);
       it != std::sregex_iterator(); ++it) {
    const std::string from = (*it)[1].matched ? (*it)[1] : (*it)[3];
    const std::string to = (*it)[2].matched ? (*it)[2] : (*it)[3];
    spans.push_back({std::stod(from), std::stod(to)});
  }
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<double, double>> inside;
  for (std::size_t k = 0; k + 1 < spans.size(); ++k) inside.push_back({spans[k].second, spans[k + 1].first});
  return inside;
}

// The samples a figure draws of its first line: the line's vertices, its dots and the mark.
std::vector<test::Pixel> drawn_samples(const std::string& svg) {
  std::vector<test::Pixel> samples;
  for (const auto& run : test::line_runs(svg)) samples.insert(samples.end(), run.begin(), run.end());
  const std::regex dot(R"re(<circle class="obp-[dm]" cx="([0-9.]+)" cy="(-?[0-9.]+)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), dot); it != std::sregex_iterator(); ++it)
    samples.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  return samples;
}

// Where a caption says a line is inside the plot, between two stretches it leaves the plot in, the
// samples say so: two or more lie inside it there, the closed form's values at them. A step
// response at k = 449 lies beyond 1e13 on both sides of the user's own value (y(0.99) = 1.3e42,
// y(1.01) = 1e13): with few samples the mark alone lies inside the plot between, and the caption
// names one stretch beyond it around the mark, not two with the plot's inside between them.
TEST_F(MarkedRegion, AStretchSaidToBeInsideThePlotIsInsideIt) {
  struct Case {
    std::string request;
    std::string title_part;
    std::string entry;
    std::function<double(double)> f;
  };
  const std::vector<double> denz{1, -2.97398996, 2.94820542, -0.974214811};
  const Case cases[] = {
      {figure_request("ctrl_discrete_step", {{"numz", "6.51718e-07"},
                                             {"denz", "1, -2.97398996, 2.94820542, -0.974214811"},
                                             {"k", "449"},
                                             {"A", "22.7"}}),
       "entry 1 of the denominator in z", "denz[1]",
       [&](double a) {
         std::vector<double> d = denz;
         d[0] = a;
         return 22.7 * test::discrete_step(6.51718e-07, d, 449);
       }},
      {figure_request("ctrl_second_order_step", {{"zeta", "1"}, {"wn", "1"}, {"t", "45"}, {"K", "1"}}),
       "damping ratio", "zeta", [](double zeta) { return test::second_order_step(zeta, 1, 45); }},
  };
  std::size_t gaps = 0;
  for (const Case& c : cases) {
    for (const std::uint64_t pace : {0, 1500, 2250, 3200}) {
      SCOPED_TRACE(c.request + ", a reading every " + std::to_string(pace) + " us");
      sparse_now = 0;
      sparse_pace = pace;
      const std::optional<ScopedFigureClock> busy =
          pace > 0 ? std::optional<ScopedFigureClock>(std::in_place, sparse_clock) : std::nullopt;
      const FigureList figures = figures_of(c.request);
      const FigureRecord* figure = titled(figures, c.title_part);
      ASSERT_NE(figure, nullptr);
      const test::AxisRead x = test::axis_from(figure->svg, true);
      const test::AxisRead y = test::axis_from(figure->svg, false);
      const std::vector<test::Pixel> samples = drawn_samples(figure->svg);
      for (const auto& [from, to] : said_inside(figure->caption, c.entry)) {
        ++gaps;
        std::set<double> inside;  // the x of the samples inside the plot between the two stretches
        for (const test::Pixel& p : samples) {
          const double at = x.value(p.x);
          if (p.y >= kPlotTop && p.y <= kPlotBottom && at > from && at < to) inside.insert(p.x);
        }
        EXPECT_GE(inside.size(), 2u) << c.entry << " from " << from << " to " << to << "\n"
                                     << figure->caption;
        for (const double px : inside) {
          const double row = y.pixel(c.f(x.value(px)));
          EXPECT_TRUE(row >= kPlotTop - 1 && row <= kPlotBottom + 1)
              << c.entry << " = " << x.value(px) << " gives " << c.f(x.value(px)) << "\n"
              << figure->caption;
        }
      }
    }
  }
  EXPECT_GE(gaps, 1u);
}

// A value that rests beside the user's mark and then moves is no exploding flank: the dead-time
// step 2 (1 - e^-(t - 10)/5) at t = 3 rests at 0 until t = 10 and rises to 1.963 by the end of
// its sweep. The value axis holds the whole curve, and no line leaves the plot.
TEST_F(MarkedRegion, ARiseBesideAStillMarkStaysOnThePlot) {
  const FigureList figures =
      figures_of(figure_request("ctrl_fopdt_step", {{"K", "2"}, {"tau", "5"}, {"theta", "10"}, {"t", "3"}}));
  const FigureRecord* figure = titled(figures, "as time in seconds varies");
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->caption.find("leaves the plot"), std::string::npos) << figure->caption;
  const test::AxisRead x = test::axis_from(figure->svg, true);
  const test::AxisRead y = test::axis_from(figure->svg, false);
  const auto step = [](double t) { return t <= 10 ? 0.0 : 2 * (1 - std::exp(-(t - 10) / 5)); };
  for (double px = kPlotLeft; px <= kPlotRight; px += 4) {
    const double py = y.pixel(step(x.value(px)));
    EXPECT_TRUE(py >= kPlotTop && py <= kPlotBottom) << "t = " << x.value(px) << "\n" << figure->caption;
  }
}

// 1 / (s^2 + 1) at s = 0.999j, swept over the imaginary part: the samples closing in on the pole at
// s = j run into one the capability refuses a hair from it. The line breaks there and the caption
// says so, and the samples beside the pole (past 1e11) do not stretch the value axis.
TEST_F(MarkedRegion, APoleRefusedAHairFromItBreaksTheLine) {
  const FigureList figures = figures_of(figure_request(
      "ctrl_tf_evaluate", {{"num", "1"}, {"den", "1, 0, 1"}, {"s_re", "0"}, {"s_im", "0.999"}}));
  const FigureRecord* figure = titled(figures, "imaginary part");
  ASSERT_NE(figure, nullptr);
  EXPECT_NE(figure->caption.find(" breaks where it grows without bound between two samples (s_im = 1)."),
            std::string::npos)
      << figure->caption;
  const test::AxisRead y = test::axis_from(figure->svg, false);
  EXPECT_LT(y.value(kPlotTop), 1e9) << figure->caption;
  const double row = mark_row(figure->svg);
  EXPECT_TRUE(row >= kPlotTop && row <= kPlotBottom) << figure->svg;
}

// Where the settling time jumps at every sample (the last band crossing moves to another peak), a
// sample between two breaks is drawn as a dot in its line's colour: no sample inside the plot is
// a bare move of the pen.
TEST_F(MarkedRegion, EveryComputedSampleIsDrawn) {
  for (const auto& [zeta, wn] : {std::pair{"0.005", "1"}, std::pair{"0.013", "2.5"}}) {
    const std::string request = figure_request("ctrl_true_settling_time", {{"zeta", zeta}, {"wn", wn}});
    SCOPED_TRACE(request);
    const FigureList figures = figures_of(request);
    ASSERT_FALSE(figures.empty());
    std::size_t lone = 0;
    for (const FigureRecord& figure : figures) {
      const std::string& svg = figure.svg;
      for (const test::SeriesPath& path : test::series_paths(svg)) {
        const std::string& d = path.data;
        const std::regex point(R"(([ML])(-?[0-9.e+]+),(-?[0-9.e+]+))");
        std::vector<std::smatch> strokes(std::sregex_iterator(d.begin(), d.end(), point),
                                         std::sregex_iterator());
        for (std::size_t k = 0; k < strokes.size(); ++k) {
          const bool alone = strokes[k][1] == "M" && (k + 1 == strokes.size() || strokes[k + 1][1] == "M");
          const double px = std::stod(strokes[k][2]);
          const double py = std::stod(strokes[k][3]);
          if (!alone || px < kPlotLeft || px > kPlotRight || py < kPlotTop || py > kPlotBottom) continue;
          ++lone;
          const std::string dot =
              "cx=\"" + std::string(strokes[k][2]) + "\" cy=\"" + std::string(strokes[k][3]) + "\"";
          EXPECT_NE(svg.find(dot), std::string::npos) << figure.title << ": no dot at " << dot;
        }
      }
    }
    EXPECT_GT(lone, 0u);  // the jumps leave samples alone between them
  }
}

// The coefficients of the Pade denominator of order n in theta, highest power first, leading 1.
double pade_entry(int n, int entry, double theta) {
  const auto c = [n](int k) {
    return std::tgamma(2 * n - k + 1) * std::tgamma(n + 1) /
           (std::tgamma(2 * n + 1) * std::tgamma(k + 1) * std::tgamma(n - k + 1));
  };
  const int power = n - entry + 1;
  return c(power) / c(n) * std::pow(theta, power - n);
}

// The entry k (counted from 1) that a sweep's title names first: "Entry k of the ... as ...".
int entry_of(const std::string& title) {
  std::smatch found;
  return std::regex_search(title, found, std::regex("[Ee]ntry ([0-9]+)")) ? std::stoi(found[1]) : 0;
}

// Sweeps of smooth curves over decades of their value: the zero-order hold's pole -exp(-p T / a)
// of 1 / (a s + p) over a and over T, and a Pade coefficient over the delay. Every chord lies within two
// pixels of the curve, or the caption says why not.
TEST_F(MarkedRegion, ChordsMeetTheirCurvesOrTheCaptionSaysWhy) {
  struct Case {
    std::string request;
    std::string title_part;
    std::function<double(double)> f;
  };
  const double p = 4e5;
  const double T = 2.3e-5;
  const Case cases[] = {
      {figure_request("ctrl_c2d_zoh", {{"num", "1"}, {"den", "1, 400000"}, {"T", "2.3e-5"}}),
       "as entry 1 of the", [p, T](double a) { return -std::exp(-p / a * T); }},
      {figure_request("ctrl_c2d_zoh", {{"num", "1"}, {"den", "1, 400000"}, {"T", "2.3e-5"}}),
       "sampling period", [p](double x) { return -std::exp(-p * x); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const FigureList figures = figures_of(c.request);
    const FigureRecord* figure = titled(figures, c.title_part);
    ASSERT_NE(figure, nullptr);
    if (figure->caption.find("drawn as points without a line") != std::string::npos) continue;
    EXPECT_LE(test::farthest_chord_middle(figure->svg, c.f), 2.0) << figure->title << "\n" << figure->caption;
  }
  const std::string pade = figure_request("ctrl_pade", {{"theta", "0.0047"}, {"n", "3"}});
  const FigureList delays = figures_of(pade);
  const FigureRecord* delay = titled(delays, "time delay");
  ASSERT_NE(delay, nullptr);
  const int k = entry_of(delay->title);
  ASSERT_GE(k, 2) << delay->title;
  if (delay->caption.find("drawn as points without a line") == std::string::npos) {
    EXPECT_LE(test::farthest_chord_middle(delay->svg, [k](double theta) { return pade_entry(3, k, theta); }),
              2.0)
        << delay->title << "\n"
        << delay->caption;
  }
}

// A sampling time of 1e-3: the zero-order hold's pole -exp(-T / a) of 1 / (a s + 1) moves by a
// third of a percent over either sweep, a sliver of the span from the denominator's leading 1,
// which never moves, yet all of its own. Both sweeps are drawn, each along its closed form.
TEST_F(MarkedRegion, ASmallSamplingTimeStillDrawsItsSweeps) {
  const FigureList figures =
      figures_of(figure_request("ctrl_c2d_zoh", {{"num", "1"}, {"den", "1, 1"}, {"T", "1e-3"}}));
  const std::pair<std::string, std::function<double(double)>> sweeps[] = {
      {"as entry 1 of the", [](double a) { return -std::exp(-1e-3 / a); }},
      {"sampling period", [](double x) { return -std::exp(-x); }},
  };
  for (const auto& [title_part, f] : sweeps) {
    const FigureRecord* figure = titled(figures, title_part);
    ASSERT_NE(figure, nullptr) << title_part;
    EXPECT_LE(test::farthest_chord_middle(figure->svg, f), 2.0) << figure->title << "\n" << figure->caption;
  }
}

// A peak of 1.0001 over a final value of 1: the natural frequency pi / (tp sqrt(1 - zeta^2)) grows
// towards y_peak = 1, where the overshoot vanishes, a ten-thousandth from the user's value. The
// places the caption names side by side take the digits that tell them apart: the stretch where
// the line leaves the plot has two ends, and the place it reaches its farthest value is not
// written as the user's own.
TEST_F(MarkedRegion, PlacesACaptionNamesAreToldApart) {
  const FigureList figures = figures_of(figure_request(
      "ctrl_identify_second_order", {{"y_peak", "1.0001"}, {"y_final", "1"}, {"t_peak", "1e-3"}}));
  const FigureRecord* figure = titled(figures, "peak value");
  ASSERT_NE(figure, nullptr);
  std::smatch marked;
  ASSERT_TRUE(std::regex_search(figure->caption, marked, std::regex(R"( Marked: your y_peak = (\S+) gives)")))
      << figure->caption;
  std::smatch leaves;
  ASSERT_TRUE(std::regex_search(
      figure->caption, leaves,
      std::regex(
          R"( leaves the plot where y_peak runs from (\S+) to (\S+), reaching (\S+) at y_peak = (\S+)\.)")))
      << figure->caption;
  EXPECT_NE(leaves[1], leaves[2]) << figure->caption;
  EXPECT_NE(leaves[4], marked[1]) << figure->caption;
}

// The closed loop of 1 / (a s^2 + 0.002 s + 1) under a PI of Kp 1e-3, Ki 1e-6: for a > 0 the largest
// real part is the slow pole near -1e-6 / 1.001, the same to all twelve digits an answer carries,
// which flicker in the last; for a < 0 a pole of the order of 1 / sqrt(-a) is unstable, 1.0015 at
// a = -1. The value axis is not fitted to the flicker: it holds the unstable branch.
TEST_F(MarkedRegion, TheLastDigitsFlickerIsNoCurve) {
  const FigureList figures = figures_of(figure_request(
      "ctrl_pid_closed_loop", {{"num", "1"}, {"den", "1, 0.002, 1"}, {"Kp", "1e-3"}, {"Ki", "1e-6"}}));
  const FigureRecord* figure = titled(figures, "as entry 1 of the");
  ASSERT_NE(figure, nullptr);
  const test::AxisRead y = test::axis_from(figure->svg, false);
  EXPECT_GT(y.value(kPlotTop), 1.0) << figure->caption;
  EXPECT_LT(y.value(kPlotBottom), -9.99e-7) << figure->caption;
}

// The closed loop of 1e4 / (a s + 1) under a PI of Kp 3e6, Ki 2e6: for a > 0 the slow pole is
// -2e10 / 3e10 to ten digits and moves by a few units of the twelfth as a runs, so the answers
// step by their last digit. A step of the last digit is rounding, no jump: right of a = 0, where
// the loop turns unstable, the line is one unbroken run.
TEST_F(MarkedRegion, ALastDigitStepIsNoJump) {
  const FigureList figures = figures_of(figure_request(
      "ctrl_pid_closed_loop", {{"num", "10000"}, {"den", "1, 1"}, {"Kp", "3e+06"}, {"Ki", "2e+06"}}));
  const FigureRecord* figure = titled(figures, "entry 1 of the plant denominator varies");
  ASSERT_NE(figure, nullptr);
  ASSERT_NE(figure->caption.find("den[1] runs from"), std::string::npos) << figure->caption;
  const test::AxisRead x = test::axis_from(figure->svg, true);
  std::size_t runs = 0;
  for (const auto& run : test::line_runs(figure->svg)) {
    if (run.size() > 1 && run.front().x >= x.pixel(0) - 1) ++runs;
  }
  EXPECT_EQ(runs, 1u) << figure->caption;
}

// A zero entry of a matrix written in thousandths: A = [0 1e-3; -2e-3 -3e-3] is stable while
// A[1,1] < 2e-6 / 3e-3 = 6.667e-4 (det > 0). The sweep over A[1,1] runs on the scale of A, not over
// whole units where the user's region shrinks to a pixel: its range is +-3e-3, and the stable band
// ends at 6.667e-4 to within one sample's spacing.
TEST_F(MarkedRegion, AZeroEntryIsSweptOnItsInputsScale) {
  const FigureList figures =
      figures_of(figure_request("ctrl_ss_eigenvalues", {{"A", "0 0.001; -0.002 -0.003"}}));
  const FigureRecord* sweep = titled(figures, "as row 1 column 1 of the");
  ASSERT_NE(sweep, nullptr);
  EXPECT_NE(sweep->caption.find("runs from -0.003 to 0.003,"), std::string::npos) << sweep->caption;
  std::smatch band;
  ASSERT_TRUE(std::regex_search(
      sweep->svg, band, std::regex(R"re(<rect class="obp-s" x="([0-9.]+)" y="44" width="([0-9.]+)")re")))
      << sweep->caption;
  const test::AxisRead x = test::axis_from(sweep->svg, true);
  const double band_end = x.value(std::stod(band[1]) + std::stod(band[2]));
  EXPECT_NEAR(band_end, 2e-6 / 3e-3, 6e-3 / 40) << sweep->caption;
}

// P of the discrete Lyapunov equation is a matrix, so a sweep of Q[1,1] shows only where P is
// positive definite (Q[1,1] > 0 with A = 5e-4 I), as bands without a value axis. The user's value
// still stands on it: a line across the plot at Q[1,1] = 3, to half a pixel, named "your Q[1,1] = 3".
TEST_F(MarkedRegion, ABandsOnlySweepMarksTheUsersValue) {
  const FigureList figures =
      figures_of(figure_request("ctrl_discrete_lyapunov", {{"A", "0.0005 0; 0 0.0005"}, {"Q", "3 0; 0 3"}}));
  const FigureRecord* sweep = titled(figures, "as row 1 column 1 of the");
  ASSERT_NE(sweep, nullptr);
  ASSERT_EQ(sweep->svg.find("<path class=\"obp-c"), std::string::npos) << "not a sweep of the bands alone";
  EXPECT_NE(sweep->svg.find(">your Q[1,1] = 3</text>"), std::string::npos) << sweep->caption;
  std::smatch line;
  ASSERT_TRUE(std::regex_search(
      sweep->svg, line,
      std::regex(R"re(<line class="obp-k" x1="([0-9.]+)" y1="44.0" x2="\1" y2="278.0"/>)re")))
      << sweep->caption;
  const test::AxisRead x = test::axis_from(sweep->svg, true);
  EXPECT_NEAR(std::stod(line[1]), x.pixel(3), 0.5) << sweep->caption;
}

// A grid over a damping coefficient of 0 and a stiffness: the coefficients below 0 are refused.
// The grid shows the stretch that gave answers and the user's own value, as a sweep does: every
// column it draws holds cells, and the caption counts the columns drawn.
TEST_F(MarkedRegion, AGridShowsTheStretchThatGaveAnswers) {
  const FigureList figures =
      figures_of(figure_request("ctrl_mass_spring_damper", {{"m", "1"}, {"c", "0"}, {"k", "4"}}));
  const FigureRecord* grid = titled(figures, "over c and k");
  ASSERT_NE(grid, nullptr);
  std::smatch size;
  ASSERT_TRUE(std::regex_search(grid->caption, size, std::regex(R"( ([0-9]+) x ([0-9]+) combinations)")))
      << grid->caption;
  std::set<std::string> columns;
  // The cells, not the legend's swatches in the row above the plot.
  const std::regex cell(R"re(<rect class="obp-b[0-9]?" x="([0-9.]+)" y="([0-9.]+)" width)re");
  for (auto it = std::sregex_iterator(grid->svg.begin(), grid->svg.end(), cell); it != std::sregex_iterator();
       ++it) {
    if (std::stod((*it)[2]) >= kPlotTop) columns.insert((*it)[1]);
  }
  EXPECT_EQ(columns.size(), std::stoul(size[1])) << grid->caption;
  const test::AxisRead x = test::axis_from(grid->svg, true);
  EXPECT_GT(x.value(kPlotLeft), -0.5) << "the refused coefficients take the plot's left: " << grid->caption;
}

// The complex pole of s (s^2 + b s + 4) traced as b runs: the circle |p| = 2 while the poles are
// complex. The middle of every chord of the trace lies within two pixels of it, or the caption
// says why not.
TEST_F(MarkedRegion, ARootTraceMeetsItsCurveOrTheCaptionSaysWhy) {
  const FigureList figures =
      figures_of(figure_request("ctrl_departure_angle", {{"num", "1"}, {"den", "1, 3, 4, 0"}}));
  const FigureRecord* roots = titled(figures, "complex plane");
  ASSERT_NE(roots, nullptr);
  if (roots->caption.find("fewer samples than it needs") != std::string::npos) return;
  const test::AxisRead re = test::axis_from(roots->svg, true);
  const test::AxisRead im = test::axis_from(roots->svg, false);
  const double pixels_per_unit = std::fabs(re.pixel(1) - re.pixel(0));
  std::size_t chords = 0;
  for (const auto& run : test::line_runs(roots->svg)) {
    for (std::size_t k = 0; k + 1 < run.size(); ++k) {
      const double x = re.value((run[k].x + run[k + 1].x) / 2);
      const double y = im.value((run[k].y + run[k + 1].y) / 2);
      EXPECT_LE(std::fabs(std::hypot(x, y) - 2) * pixels_per_unit, 2.0) << roots->caption;
      ++chords;
    }
  }
  EXPECT_GT(chords, 0u);
}

// The zeros of s^2 + a s + 2 traced as a runs from 0.5: the capability needs a complex pair, which
// meets on the real axis at -sqrt(2) when a = 2 sqrt(2) and is refused beyond. The trace reaches
// that meeting point, to two pixels, and the caption names the range it covers.
TEST_F(MarkedRegion, ARootTraceReachesWhereTheAnswersStop) {
  const FigureList figures =
      figures_of(figure_request("ctrl_arrival_angle", {{"num", "1, 2, 2"}, {"den", "1, 0"}}));
  const FigureRecord* roots = titled(figures, "complex plane");
  ASSERT_NE(roots, nullptr);
  EXPECT_NE(roots->caption.find(" as num[2] runs from 0.5 to 2.828 "), std::string::npos) << roots->caption;
  const test::AxisRead re = test::axis_from(roots->svg, true);
  const test::AxisRead im = test::axis_from(roots->svg, false);
  double lowest = -INFINITY;
  test::Pixel end;
  for (const auto& run : test::line_runs(roots->svg)) {
    for (const test::Pixel& p : run) {
      if (p.y > lowest) {
        lowest = p.y;
        end = p;
      }
    }
  }
  ASSERT_TRUE(std::isfinite(lowest)) << roots->svg;
  EXPECT_LE(std::hypot(end.x - re.pixel(-std::sqrt(2.0)), end.y - im.pixel(0)), 2.0) << roots->caption;
}

std::uint64_t busy_now = 0;
std::uint64_t busy_clock() {
  return busy_now += 6000;  // every reading 6 ms later: the window closes within the first sweep
}

// On a machine too busy for the figures' window, every sweep the idle machine draws is drawn
// again or named as left out for time in the answer's figures.
TEST_F(MarkedRegion, ASweepLeftOutForTimeIsNamed) {
  const std::string request =
      figure_request("ctrl_true_settling_time", {{"zeta", "0.15"}, {"wn", "2.2"}, {"band", "0.02"}});
  std::vector<std::string> sweeps;
  for (const FigureRecord& figure : figures_of(request)) {
    if (figure.title.find(" varies") != std::string::npos) sweeps.push_back(figure.title);
  }
  ASSERT_GE(sweeps.size(), 2u);
  busy_now = 0;
  const ScopedFigureClock busy(busy_clock);
  const FigureList loaded = figures_of(request);
  std::size_t left_out = 0;
  for (const std::string& title : sweeps) {
    bool drawn = false;
    bool named = false;
    for (const FigureRecord& figure : loaded) {
      drawn = drawn || figure.title == title;
      named = named || figure.caption.find("The figure \"" + title +
                                           "\" is left out: the figures' time ran out") != std::string::npos;
    }
    EXPECT_TRUE(drawn || named) << title;
    left_out += named;
  }
  EXPECT_GT(left_out, 0u);
}

std::uint64_t paced_now = 0;
std::uint64_t pace = 0;
std::uint64_t paced_clock() {
  return paced_now += pace;
}

// However busy the machine, at whatever moment the window closes (while the candidates are tried,
// between two sweeps, or before the first), every sweep an idle machine draws is drawn, named as
// left out, or stands among the inputs the figures say they could not try: a later sweep whose
// samples the window, not the count, made too few is no longer dropped in silence, nor is a
// first sweep, nor a candidate the window kept from its probe.
TEST_F(MarkedRegion, EveryPaceAccountsForTheSweepsOfAnIdleMachine) {
  const std::string requests[] = {
      figure_request("ctrl_h2_norm", {{"num", "[1]"}, {"den", "[1, 1]"}}),
      figure_request("ctrl_h2_norm", {{"num", "[1, 2]"}, {"den", "[1, 3, 2]"}}),
      figure_request("ctrl_ackermann", {{"A", "0, 1; 0, 0"}, {"B", "[0, 1]"}, {"alpha", "[1, 4, 4]"}}),
  };
  for (const std::string& request : requests) {
    std::vector<std::string> sweeps;
    for (const FigureRecord& figure : figures_of(request)) {
      if (figure.title.ends_with(" varies")) sweeps.push_back(figure.title);
    }
    ASSERT_FALSE(sweeps.empty()) << request;
    // Readings from a tenth of a millisecond apart, where the window holds every sample, to 20 ms
    // apart, where it holds none.
    for (std::uint64_t step = 100; step <= 20'000; step += step / 10) {
      SCOPED_TRACE(request + " at " + std::to_string(step) + " us a reading");
      paced_now = 0;
      pace = step;
      const ScopedFigureClock busy(paced_clock);
      const FigureList loaded = figures_of(request);
      for (const std::string& title : sweeps) {
        bool told = false;
        for (const FigureRecord& figure : loaded) {
          told = told || figure.title == title ||
                 figure.caption.find("The figure \"" + title + "\" is left out: the figures' time ran out") !=
                     std::string::npos ||
                 figure.caption.find(
                     "The figures' time ran out before every input could be tried for a sweep.") !=
                     std::string::npos;
        }
        EXPECT_TRUE(told) << title;
      }
    }
  }
}

}  // namespace ob::figures::marked_region_test
