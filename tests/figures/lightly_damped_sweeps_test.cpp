// The sweeps of lightly damped and marginal systems held against their closed forms along the
// whole curve: the middle of every drawn chord lies within two pixels of the curve, a finite
// resonance is never called unbounded, a pole is (and its branches leave the plot), and no chord
// joins the two sides of a change of formula.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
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

namespace ob::figures {
namespace {

using ob::test::figure_request;

std::uint64_t still_clock() {
  return 7'000'000;
}

FigureList figures_of(const std::string& request) {
  core::engine_solve_json(control::model(), request);
  return test::parsed_figures(figure_entry(control::model, request));
}

// |1 / den(j w)| with den's coefficients from the highest power.
double magnitude(const std::vector<double>& den, double w) {
  std::complex<double> d = 0;
  for (const double c : den) d = d * std::complex<double>(0, w) + c;
  return 1 / std::abs(d);
}

// The entry k (counted from 1) that a sweep's title names: "... entry k varies".
std::size_t entry_of(const std::string& title) {
  std::smatch found;
  return std::regex_search(title, found, std::regex("entry ([0-9]+)")) ? std::stoul(found[1]) : 0;
}

class LightlyDamped : public testing::Test {
 protected:
  ScopedFigureClock clock_{still_clock};
};

TEST_F(LightlyDamped, SecondOrderStepsFollowTheirCurves) {
  for (const double zeta : {1.0, 0.5, 0.1, 0.02, 1e-3, 1e-4, 1e-5, 1e-6, 0.0}) {
    for (const std::pair<double, double>& plant : {std::pair{10.0, 3.0}, std::pair{2.0, 10.0}}) {
      // Named copies: the curves' lambdas capture them.
      const double wn = plant.first;
      const double t = plant.second;
      SCOPED_TRACE("zeta " + std::to_string(zeta) + ", wn " + std::to_string(wn));
      std::ostringstream z;
      z << zeta;
      const FigureList figures = figures_of(figure_request(
          "ctrl_second_order_step",
          {{"zeta", z.str()}, {"wn", std::to_string(wn)}, {"t", std::to_string(t)}, {"K", "1"}}));
      std::size_t checked = 0;
      for (const FigureRecord& figure : figures) {
        std::function<double(double)> f;
        if (figure.title.find("time in seconds") != std::string::npos)
          f = [&](double x) { return test::second_order_step(zeta, wn, x); };
        else if (figure.title.find("natural frequency") != std::string::npos)
          f = [&](double x) { return test::second_order_step(zeta, x, t); };
        else if (figure.title.find("damping ratio") != std::string::npos)
          f = [&](double x) { return test::second_order_step(x, wn, t); };
        else
          continue;
        ++checked;
        EXPECT_LE(test::farthest_chord_middle(figure.svg, f), 2.0) << figure.title << "\n" << figure.caption;
        EXPECT_EQ(figure.caption.find("grows without bound"), std::string::npos) << figure.caption;
        EXPECT_EQ(figure.caption.find("drawn as points"), std::string::npos) << figure.caption;
      }
      EXPECT_GE(checked, 2u);
    }
  }
}

// The step response of 1 / (s^2 + 2 zeta s + 1) over time and over each coefficient, down to the
// undamped plant.
TEST_F(LightlyDamped, StepResponsesFollowTheirCurves) {
  for (const std::pair<std::vector<double>, double>& plant :
       {std::pair{std::vector<double>{1, 2e-6, 1}, 25.0}, std::pair{std::vector<double>{1, 0, 1}, 39.9},
        std::pair{std::vector<double>{1, 0.1, 1}, 12.0}}) {
    // Named copies: the curves' lambdas capture them.
    const std::vector<double>& den = plant.first;
    const double t = plant.second;
    std::ostringstream written;
    written << den[0] << ", " << den[1] << ", " << den[2];
    std::ostringstream time;
    time << t;
    SCOPED_TRACE(written.str());
    const FigureList figures = figures_of(
        figure_request("ctrl_step_response", {{"num", "1"}, {"den", written.str()}, {"t", time.str()}}));
    std::size_t checked = 0;
    for (const FigureRecord& figure : figures) {
      std::function<double(double)> f;
      if (figure.title.find("time in seconds") != std::string::npos) {
        f = [&](double x) { return test::quadratic_step(den, x); };
      } else if (const std::size_t k = entry_of(figure.title);
                 k >= 1 && k <= 3 && figure.title.find("denominator") != std::string::npos) {
        f = [&, k](double x) {
          std::vector<double> d = den;
          d[k - 1] = x;
          return test::quadratic_step(d, t);
        };
      } else {
        continue;
      }
      ++checked;
      EXPECT_LE(test::farthest_chord_middle(figure.svg, f), 2.0) << figure.title << "\n" << figure.caption;
    }
    EXPECT_GE(checked, 1u);
  }
}

// A resonance of height 1 / (2 zeta sqrt(1 - zeta^2)) is drawn at its height and never said to
// grow without bound, down to zeta = 1e-6; the undamped plant's pole is, hit exactly by a sample
// or lying between two.
TEST_F(LightlyDamped, BodeMagnitudesFollowTheirCurves) {
  for (const double zeta : {1.0, 0.3, 0.05, 1e-3, 1e-4, 1e-5, 1e-6, 0.0}) {
    // The undamped plant has no answer at w = 1 itself; its pole lies inside the sweep of 1.3.
    for (const double w : {0.7, zeta == 0 ? 1.3 : 1.0}) {
      std::ostringstream den1;
      den1 << 2 * zeta;
      const std::vector<double> den{1, 2 * zeta, 1};
      SCOPED_TRACE("zeta " + den1.str() + " / 2, w " + std::to_string(w));
      const FigureList figures = figures_of(figure_request(
          "ctrl_bode_point", {{"num", "1"}, {"den", "1, " + den1.str() + ", 1"}, {"w", std::to_string(w)}}));
      std::size_t checked = 0;
      for (const FigureRecord& figure : figures) {
        std::function<double(double)> f;
        bool pole = false;
        if (figure.title.find("angular frequency") != std::string::npos) {
          f = [&](double x) { return magnitude(den, x); };
          pole = zeta == 0;
        } else if (const std::size_t k = entry_of(figure.title);
                   k >= 1 && k <= 3 && figure.title.find("denominator") != std::string::npos) {
          f = [&, k](double x) {
            std::vector<double> d = den;
            d[k - 1] = x;
            return magnitude(d, w);
          };
          // 1/|1 - a w^2 + ...| and its kin pass through a pole where the real and imaginary
          // parts vanish together; the caption then says so, and the test takes its word only
          // where the closed form agrees.
          pole = figure.caption.find("grows without bound") != std::string::npos;
        } else {
          continue;
        }
        ++checked;
        EXPECT_LE(test::farthest_chord_middle(figure.svg, f), 2.0) << figure.title << "\n" << figure.caption;
        if (figure.title.find("angular frequency") != std::string::npos) {
          EXPECT_EQ(figure.caption.find("grows without bound") != std::string::npos, pole) << figure.caption;
        }
      }
      EXPECT_GE(checked, 1u);
    }
  }
}

// Where a sample lands on a pole it is refused; beside it the value is followed into the gap, and
// the branches leave the plot rather than stop at finite heights that scale the axis. The caption
// names the pole once, by the digits the samples around it decide: one a sample lies on (refused
// there, or the user's own on the other formula) as a place the line grows towards, any other as
// lying between two samples.
TEST_F(LightlyDamped, BranchesBesideARefusedPoleLeaveThePlot) {
  struct Case {
    std::string request;
    std::string title_part;
    std::function<double(double)> f;
    std::string said;
  };
  const Case cases[] = {
      {figure_request("ctrl_bode_point", {{"num", "1"}, {"den", "1, 0, 4"}, {"w", "3.2"}}),
       "angular frequency", [](double w) { return 1 / std::fabs(4 - w * w); },
       "The line of magnitude grows without bound towards w = 2."},
      {figure_request("ctrl_pole_stability", {{"den", "1, 0, 1"}}), "entry 1",
       [](double a) { return a < 0 ? 1 / std::sqrt(-a) : 0.0; },
       "The line of max_real_part grows without bound towards den[1] = 0."},
      // K = [k1, k2] goes to infinity where [B, A B] is singular: B[1] = -1 (the sweep's end) and
      // B[1] = -0.5, both refused samples; both entries do.
      {figure_request("ctrl_ackermann", {{"A", "0 1; -2 -3"}, {"B", "0, 1"}, {"alpha", "1, 4, 8"}}),
       "entry 1", [](double b) { return 2 * (b + 3) / (2 * b * b + 3 * b + 1); },
       "The lines of K[1] and K[2] grow without bound towards B[1] = -1 and -0.5."},
      // gain = 1 / den[1] about a user's den[1] = 0, where the leading coefficient vanishes and
      // the user's own gain is 1: both branches leave the plot, the user's point stands alone.
      {figure_request("ctrl_poles_zeros", {{"num", "1"}, {"den", "0, 1, 3, 2"}}), "entry 1",
       [](double x) { return 1 / x; }, "The line of gain grows without bound towards den[1] = 0."},
      // The capability refuses a band around each pole: the value beside it is followed to the
      // band's edge, far beyond the plot.
      {figure_request("ctrl_tf_evaluate",
                      {{"num", "1"}, {"den", "1, 3, 2"}, {"s_re", "-1.6"}, {"s_im", "0"}}),
       "real part", [](double x) { return 1 / std::fabs((x + 1) * (x + 2)); },
       "The line of magnitude breaks where it grows without bound between two samples (s_re = -2 and -1)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const FigureList figures = figures_of(c.request);
    const FigureRecord* found = nullptr;
    for (const FigureRecord& figure : figures) {
      if (figure.title.find(c.title_part) != std::string::npos) found = &figure;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found->caption.find(c.said), std::string::npos) << found->caption;
    bool leaves = false;
    for (const auto& run : test::line_runs(found->svg)) {
      for (const test::Pixel& p : {run.front(), run.back()}) leaves = leaves || p.y < kPlotTop;
    }
    EXPECT_TRUE(leaves) << found->svg;
    EXPECT_LE(test::farthest_chord_middle(found->svg, c.f), 2.0) << found->caption;
    // The samples closing in on a pole do not stretch the value axis.
    EXPECT_LT(test::axis_from(found->svg, false).value(kPlotTop), 1e4) << found->svg;
  }
}

// An undamped pole inside a sweep breaks the line with the sentence that says why, whatever value
// axis the first samples chose: from one user's value the samples around the pole all lie beyond
// an axis trimmed to the calm values and the axis would turn logarithmic under the top's climb, from
// another the axis is linear, from a third the pole lies between the sweep's first two samples. Each sweep is
// read against its closed form: the pole where the closed form puts it (to the four digits the caption
// writes), both branches leaving the plot, no height named for a value that has none, the samples closing in
// on it kept out of the value axis, and every chord on the curve.
TEST_F(LightlyDamped, AnUndampedPoleBreaksTheLineWhateverTheValueAxis) {
  struct Case {
    std::string request;
    std::string title_part;
    std::function<double(double)> f;  // the closed form, or none where the test takes the place only
    double pole;
  };
  const auto bode = [](const std::string& wn2, const std::string& w) {
    return figure_request("ctrl_bode_point", {{"num", wn2}, {"den", "1, 0, " + wn2}, {"w", w}});
  };
  // |wn^2 / (wn^2 - a w^2)|, over w or over the leading coefficient a.
  const auto over_w = [](double wn) {
    return [wn](double w) { return wn * wn / std::fabs(wn * wn - w * w); };
  };
  const auto over_a = [](double wn, double w) {
    return [wn, w](double a) { return wn * wn / std::fabs(wn * wn - a * w * w); };
  };
  std::vector<Case> cases;
  for (const double w : {1000.0, 1080.0, 1320.0, 1500.0})
    cases.push_back(
        {bode("1440000", std::to_string(static_cast<int>(w))), "angular frequency", over_w(1200), 1200});
  cases.push_back({bode("1440000", "800"), "entry 3 of the denominator",
                   [](double c) { return 1.44e6 / std::fabs(c - 800.0 * 800); }, 800.0 * 800});
  for (const double w : {1080.0, 1320.0})
    cases.push_back({bode("1440000", std::to_string(static_cast<int>(w))), "entry 1 of the denominator",
                     over_a(1200, w), 1200.0 * 1200 / (w * w)});
  cases.push_back({bode("1", "0.9"), "angular frequency", over_w(1), 1});
  // The sweep from 0.975 to 6.825: the pole lies between its first two samples.
  cases.push_back({bode("1", "3.9"), "angular frequency", over_w(1), 1});
  // Poles within a hair of a halving's middle, which the first halvings leave on the wrong side:
  // the sharper peak the chase's own samples show is chased in turn.
  cases.push_back({bode("0.0042752", "0.0897927"), "angular frequency", over_w(std::sqrt(0.0042752)),
                   std::sqrt(0.0042752)});
  cases.push_back(
      {bode("11.9093", "13.4418"), "angular frequency", over_w(std::sqrt(11.9093)), std::sqrt(11.9093)});
  for (const std::pair<double, double>& plant :
       {std::pair{10.0, 9.0}, std::pair{10.0, 11.0}, std::pair{0.0463183, 0.0193319},
        std::pair{5732.72, 2811.08}}) {
    // Named copies: the closed form's lambda captures w.
    const double wn = plant.first;
    const double w = plant.second;
    std::ostringstream wn_text;
    std::ostringstream w_text;
    wn_text << wn;
    w_text << w;
    cases.push_back({figure_request("ctrl_second_order_freq",
                                    {{"zeta", "0"}, {"wn", wn_text.str()}, {"w", w_text.str()}}),
                     "natural frequency", [w](double x) { return x * x / std::fabs(x * x - w * w); }, w});
  }
  // s^3 + s^2 + b s + c is stable while b > c: the peak gain grows without bound towards b = c,
  // and a loop K / (s^3 + s^2 + s) towards K = 1.
  cases.push_back({figure_request("ctrl_hinf_norm", {{"num", "1"}, {"den", "1, 1, 1, 0.8"}}),
                   "entry 3 of the denominator", nullptr, 0.8});
  cases.push_back({figure_request("ctrl_hinf_norm", {{"num", "1"}, {"den", "1, 1, 1, 0.8"}}),
                   "entry 1 of the denominator", nullptr, 1.25});
  cases.push_back({figure_request("ctrl_sensitivity_peak", {{"num", "0.8"}, {"den", "1, 1, 1, 0"}}),
                   "entry 1 of the numerator", nullptr, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request + " " + c.title_part);
    const FigureList figures = figures_of(c.request);
    const FigureRecord* found = nullptr;
    for (const FigureRecord& figure : figures) {
      if (figure.title.find(c.title_part) != std::string::npos) found = &figure;
    }
    ASSERT_NE(found, nullptr);
    std::smatch said;
    ASSERT_TRUE(std::regex_search(
        found->caption, said,
        std::regex(R"(grows without bound (?:between two samples \(|towards )\S+ = (-?[0-9.e]+))")))
        << found->caption;
    EXPECT_NEAR(std::stod(said[1]), c.pole, 5e-4 * c.pole) << found->caption;
    EXPECT_EQ(found->caption.find("reaching"), std::string::npos) << found->caption;
    EXPECT_EQ(found->caption.find("where it is"), std::string::npos) << found->caption;
    bool leaves = false;
    for (const auto& run : test::line_runs(found->svg)) {
      for (const test::Pixel& p : {run.front(), run.back()}) leaves = leaves || p.y < kPlotTop;
    }
    EXPECT_TRUE(leaves) << found->caption;
    const test::AxisRead y = test::axis_from(found->svg, false);
    EXPECT_LT(y.value(kPlotTop), 1e4) << found->caption;
    if (c.f) {
      EXPECT_LE(test::farthest_chord_middle(found->svg, c.f), 2.0) << found->caption;
    }
  }
}

// Where a leading coefficient vanishes the output's formula changes: no chord joins the gain k =
// num[1] (for num[1] != 0) to the user's gain 1 at num[1] = 0.
TEST_F(LightlyDamped, NoChordJoinsAChangeOfFormula) {
  const FigureList figures =
      figures_of(figure_request("ctrl_poles_zeros", {{"num", "0, 1, 2"}, {"den", "1, 3, 2"}}));
  ASSERT_FALSE(figures.empty());
  const FigureRecord& gain = figures.front();
  ASSERT_NE(gain.title.find("entry 1"), std::string::npos) << gain.title;
  EXPECT_LE(test::farthest_chord_middle(gain.svg, [](double x) { return x; }), 2.0) << gain.svg;
}

}  // namespace
}  // namespace ob::figures
