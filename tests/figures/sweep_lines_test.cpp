// What a sweep says of its lines, read from its caption and its drawing: every line that grows
// without bound at a place is broken and named there and given no finite height, where the lines
// share the place (the entries of a gain share the determinant that vanishes) as where they do
// not; a place where the answers end is one a line grows towards, never one "between two
// samples"; the value axis of several lines names what they are; a title leaves out what a
// meaning adds after ";".

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/solve_json.h"
#include "drawn_line.h"
#include "figure_fixture.h"
#include "figures/figure_entry.h"
#include "figures/plot/plot_axes.h"
#include "figures/sampling/figure_clock.h"
#include "framework/model_record.h"

// Named, not anonymous: the test files compile in batches.
namespace ob::figures::sweep_lines_test {

std::uint64_t lines_clock() {
  return 9'000'000;
}

// The turned title of the value axis.
std::string y_title(const std::string& svg) {
  const std::string opening = "rotate(-90)\" text-anchor=\"middle\">";
  const std::size_t at = svg.find(opening);
  if (at == std::string::npos) return {};
  const std::size_t from = at + opening.size();
  return svg.substr(from, svg.find('<', from) - from);
}

// Whether every drawn line breaks (more than one pen stroke) and leaves the plot at a break.
bool every_line_breaks_off_the_plot(const std::string& svg) {
  const std::vector<test::SeriesPath> paths = test::series_paths(svg);
  if (paths.empty()) return false;
  for (const test::SeriesPath& path : paths) {
    const std::vector<std::vector<test::Pixel>> runs = test::path_runs(path.data);
    bool leaves = false;
    for (const auto& run : runs) {
      for (const test::Pixel& p : {run.front(), run.back()})
        leaves = leaves || p.y < kPlotTop || p.y > kPlotBottom;
    }
    if (runs.size() < 2 || !leaves) return false;
  }
  return true;
}

class SweepLines : public testing::Test {
 protected:
  void SetUp() override { test::fixture() = {}; }

  // The first figure of the fixture's capability `key` at x = 4 (swept from 1 to 7), whose
  // procedure answers f(x), refusing where f gives NaN (a NaN entry refuses the whole list).
  static FigureRecord fixture_figure(const std::string& key,
                                     const std::function<std::vector<double>(double)>& f) {
    test::fixture().body = [f](std::string_view key,
                               const core::ProcedureArgs& args) -> core::ProcedureOutcome {
      const std::vector<double> y = f(test::number_arg(args, "x"));
      json::Array items;
      for (const double v : y) {
        if (std::isnan(v)) return core::ProcedureRefused{"x is out of range"};
        items.push_back(test::number_json(v));
      }
      if (key == "fig_line") return test::done({{"y", items.front()}});
      return test::done({{"items", json::Value::array(std::move(items))}});
    };
    const std::string request = R"({"key": ")" + key + R"(", "inputs": {"x": "4"}, "target": null})";
    core::engine_solve_json(test::fixture_pack(), request);
    const FigureList figures = test::parsed_figures(figure_entry(test::fixture_pack, request));
    EXPECT_FALSE(figures.empty()) << request;
    return figures.empty() ? FigureRecord() : figures.front();
  }

  static FigureList model_figures(const std::string& request) {
    core::engine_solve_json(control::model(), request);
    return test::parsed_figures(figure_entry(control::model, request));
  }

  ScopedFigureClock clock_{lines_clock};
};

// Lines that share a pole are each broken there and named in one sentence, with no height for
// any; a line finite there is not named. The entries of a state-feedback or observer gain share
// the determinant of the controllability or observability matrix: K = [k1, k2] of the Ackermann
// design goes to infinity where it vanishes, each entry with its own size (K[2] is some 4.5e-3 /
// (B[1] + 0.4408) beside K[1]).
TEST_F(SweepLines, EveryLineGrowingWithoutBoundIsNamedThere) {
  {
    SCOPED_TRACE("a pole shared by two lines of different sizes, a third line finite");
    const FigureRecord figure = fixture_figure("fig_items", [](double x) {
      return std::vector<double>{1 / (x - 3.3), 1e-3 / (x - 3.3), x};
    });
    EXPECT_NE(
        figure.caption.find(
            "The lines of items[1] and items[2] break where they grow without bound between two samples "
            "(x = 3.3)."),
        std::string::npos)
        << figure.caption;
    EXPECT_EQ(figure.caption.find("items[3] leaves"), std::string::npos) << figure.caption;
    EXPECT_EQ(figure.caption.find("reaching"), std::string::npos) << figure.caption;
  }
  struct Case {
    std::string request;
    std::string said;
  };
  const Case cases[] = {
      {R"({"key": "ctrl_ackermann", "inputs": {"A": "0 1; -1.05033 -2.73175", "B": "0, 1", "alpha": "1, 3.77465, 19.9651"}})",
       "The lines of K[1] and K[2] break where they grow without bound between two samples (B[1] = "
       "-0.4408)."},
      {R"({"key": "ctrl_deadbeat_gain", "inputs": {"A": "0 1; -0.5 2.16", "B": "0, 1"}})",
       "The lines of K[1] and K[2] break where they grow without bound between two samples (B[1] = 0.5273)."},
      {R"({"key": "ctrl_observer_gain", "inputs": {"A": "1 1; -2 -3", "C": "1, 0", "alpha": "1, 12, 36"}})",
       "The lines of L[1] and L[2] break where they grow without bound between two samples (C[2] = 0.2929)."},
      // Backward Euler of 1 / (s^2 - 3 s + 1): every entry of the discretized denominator is
      // divided by its leading coefficient 1 - 3 T + T^2, which vanishes at T = (3 - sqrt 5) / 2.
      {R"({"key": "ctrl_backward_euler", "inputs": {"num": "1, 2, 1", "den": "1, -3, 1", "T": "0.5"}})",
       "The lines of denz[2] and denz[3] break where they grow without bound between two samples (T = "
       "0.382)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const FigureList figures = model_figures(c.request);
    ASSERT_FALSE(figures.empty());
    const FigureRecord& figure = figures.front();
    EXPECT_NE(figure.caption.find(c.said), std::string::npos) << figure.caption;
    EXPECT_EQ(figure.caption.find("reaching"), std::string::npos) << figure.caption;
    EXPECT_TRUE(every_line_breaks_off_the_plot(figure.svg)) << figure.svg;
  }
}

// A place where the answers end, the sweep's own end there, is one the line grows towards: no
// answered sample lies beyond it. The discrete DC gain 0.278 / (1 - 0.826 + den[3]) is refused
// below den[3] = -0.174, where it grows without bound.
TEST_F(SweepLines, APlaceWhereTheAnswersEndIsGrownTowards) {
  {
    SCOPED_TRACE("refused below a pole at 1.5, between the samples 1.45 and 1.6");
    const FigureRecord figure = fixture_figure(
        "fig_line", [](double x) { return std::vector<double>{x < 1.5 ? NAN : 1 / (x - 1.5)}; });
    EXPECT_NE(figure.caption.find("The line of y grows without bound towards x = 1.5."), std::string::npos)
        << figure.caption;
    EXPECT_EQ(figure.caption.find("between two samples"), std::string::npos) << figure.caption;
  }
  const FigureList figures =
      model_figures(R"({"key": "ctrl_discrete_dc_gain", "inputs": {"num": "0.278", "den": "1, -0.826, 0"}})");
  const FigureRecord* figure = test::titled(figures, "entry 3");
  ASSERT_NE(figure, nullptr);
  EXPECT_NE(figure->caption.find("The line of dc_gain grows without bound towards den[3] = -0.174."),
            std::string::npos)
      << figure->caption;
  EXPECT_EQ(figure->caption.find("between two samples"), std::string::npos) << figure->caption;
}

std::uint64_t busy_now = 0;
std::uint64_t busy_clock() {
  return busy_now += 1500;  // every reading 1.5 ms later: a machine far busier than the figures expect
}

// Where the samples a busy machine had time for are too few to follow a curve, they are drawn as
// points; where every one of them lies beyond the plot (a swing far above it, left of x = 1.4),
// none is seen, and the caption says that no line is drawn there rather than that points are.
TEST_F(SweepLines, SamplesBeyondThePlotAreNotSaidToBeDrawn) {
  busy_now = 0;
  const ScopedFigureClock busy(busy_clock);
  const FigureRecord figure = fixture_figure("fig_line", [](double x) {
    return std::vector<double>{x < 1.4 ? 1e6 * std::sin(40 * x) : 2 + std::sin(5 * x)};
  });
  const std::string beyond = ", they lie beyond the plot and no line is drawn there";
  const std::size_t said = figure.caption.find(beyond);
  ASSERT_NE(said, std::string::npos) << figure.caption;
  // The stretches named there: "(x = a to b, c to d)" before it.
  const std::size_t open = figure.caption.rfind("(x = ", said);
  ASSERT_NE(open, std::string::npos) << figure.caption;
  const std::string named = figure.caption.substr(open + 5, said - 1 - open - 5);
  const test::AxisRead y = test::axis_from(figure.svg, false);
  EXPECT_LT(y.value(kPlotTop), 1e6) << figure.svg;
  for (std::size_t at = 0; at < named.size();) {
    const std::size_t end = std::min(named.find(", ", at), named.size());
    const std::string stretch = named.substr(at, end - at);
    const std::size_t to = stretch.find(" to ");
    const double from_x = std::stod(stretch.substr(0, to));
    const double to_x = to == std::string::npos ? from_x : std::stod(stretch.substr(to + 4));
    EXPECT_LE(to_x, 1.4) << stretch << ": " << figure.caption;  // only the swing beyond the plot
    EXPECT_GE(from_x, 1.0) << stretch;
    at = end + 2;
  }
}

// The value axis of several lines names what they are, as a single line's names its output: the
// entries of one output, its coefficients, whole outputs of one unit by their names or what they
// share; never "Value". A title names its quantity without what the meaning adds after ";".
TEST_F(SweepLines, AxesAndTitlesNameTheirQuantitiesInWords) {
  struct Case {
    std::string request;
    std::string title_part;
    std::string y_title;
  };
  const Case cases[] = {
      {R"({"key": "ctrl_ackermann", "inputs": {"A": "0 1; -2 -3", "B": "0, 1", "alpha": "1, 6, 25"}})",
       "state-feedback gain", "Entry of the state-feedback gain"},
      {R"({"key": "ctrl_c2d_foh", "inputs": {"num": "1", "den": "1, 1", "T": "1"}})", "numerator in z",
       "Coefficient of the numerator in z"},
      {R"({"key": "ctrl_state_feedback_poles", "inputs": {"A": "0 1; -2 -3", "B": "0, 1", "K": "1, 1"}})",
       "characteristic polynomial", "Coefficient"},
      {R"({"key": "ctrl_pid_parallel_to_standard", "inputs": {"Kp": "6", "Ki": "3", "Kd": "3"}})",
       "Integral time as", "Integral time and derivative time (s)"},
      {R"({"key": "ctrl_first_order_specs", "inputs": {"K": "3", "tau": "2"}})", "rise time as", "Time (s)"},
      {R"({"key": "ctrl_specs_to_poles", "inputs": {"OS": "0.163033534821", "Ts": "2"}})",
       "Natural frequency as", "Angular frequency (rad/s)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const FigureRecord* figure = test::titled(model_figures(c.request), c.title_part);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(y_title(figure->svg), c.y_title) << figure->title;
  }
  for (const char* controller : {"p", "pi", "pid"}) {
    for (const FigureRecord& figure :
         model_figures(R"({"key": "ctrl_zn_ultimate", "inputs": {"Ku": "8", "Pu": "3", "controller": ")" +
                       std::string(controller) + "\"}}")) {
      EXPECT_EQ(figure.title.find(';'), std::string::npos) << figure.title;
      EXPECT_EQ(y_title(figure.svg).find(';'), std::string::npos) << figure.title;
    }
  }
}

}  // namespace ob::figures::sweep_lines_test
