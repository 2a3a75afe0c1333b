// The figure entry and builder end to end over synthetic capabilities: the answer cache, budgets,
// probing, sweep sizes, refinement, integer probing, captions, choice and roots figures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "core/solve_json.h"
#include "drawn_line.h"
#include "figure_fixture.h"
#include "figures/figure_entry.h"
#include "figures/plot/plot_axes.h"
#include "figures/sampling/figure_clock.h"
#include "xml_check.h"

namespace ob::figures {
namespace {

std::uint64_t frozen_clock() {
  return 5'000'000;
}

// Every reading is a millisecond later: the window closes in the middle of the figures.
std::uint64_t g_ticks = 0;
std::uint64_t ticking_clock() {
  return g_ticks += 1000;
}

class FigureBuilder : public testing::Test {
 protected:
  void SetUp() override {
    test::fixture() = {};
    line([](double x) { return 2 * x + 1; });
  }
  void TearDown() override {
    for (const FigureRecord& figure : figures_) EXPECT_EQ(ob::test::xml_fault(figure.svg), "") << figure.svg;
  }

  // fig_line answers y = f(x), refusing where f gives NaN.
  void line(std::function<double(double)> f) {
    test::fixture().body = [f](std::string_view, const core::ProcedureArgs& args) -> core::ProcedureOutcome {
      const double y = f(test::number_arg(args, "x"));
      if (std::isnan(y)) return core::ProcedureRefused{"x is out of range"};
      return test::done({{"y", test::number_json(y)}});
    };
  }

  // Solves the request, then asks for its figures; counts only the figures' solves.
  const FigureList& figures_of(const std::string& solve_request, const std::string& figure_request = "") {
    core::engine_solve_json(test::fixture_pack(), solve_request);
    test::fixture().calls = 0;
    figures_ = test::parsed_figures(
        figure_entry(test::fixture_pack, figure_request.empty() ? solve_request : figure_request));
    return figures_;
  }
  std::uint64_t calls() const { return test::fixture().calls; }

  FigureList figures_;
  ScopedFigureClock clock_{frozen_clock};
};

std::string line_request(std::string_view budget = "") {
  std::string request = R"({"key": "fig_line", "inputs": {"x": "4"}, "target": null)";
  if (!budget.empty()) request += R"(, "budget": )" + std::string(budget);
  return request + "}";
}

TEST_F(FigureBuilder, BudgetsThroughTheEntry) {
  struct Case {
    const char* budget;
    std::uint64_t calls;
    const char* solutions;  // the first sweep's count, or none
  };
  const Case cases[] = {
      {"0", 1, nullptr},            // the one sample leaves two answers: no sweep, the value alone
      {"5", 2, "(3 solutions)"},    // no probe; 0.7 v and 1.3 v beside v
      {"9", 8, "(9 solutions)"},    // no probe; nine values from 1 to 7
      {"10", 10, "(9 solutions)"},  // a probe of two, then eight
      {"25", 10, "(9 solutions)"},  // a probe of two, then a sweep of nine
  };
  for (const Case& c : cases) {
    const FigureList& figures = figures_of(line_request(c.budget));
    EXPECT_EQ(calls(), c.calls) << "budget " << c.budget;
    ASSERT_EQ(figures.size(), 1u) << "budget " << c.budget;
    if (c.solutions == nullptr) {
      EXPECT_EQ(figures[0].title, "The output, as computed") << c.budget;
      continue;
    }
    EXPECT_EQ(figures[0].title, "The output as the input varies");
    EXPECT_NE(figures[0].caption.find(c.solutions), std::string::npos) << figures[0].caption;
  }
  EXPECT_EQ(figures_of(line_request("5"))[0].caption,
            "The output as x runs from 2.8 to 5.2, every other input as you entered it (3 solutions). "
            "Marked: your x "
            "= 4 gives y = 9. Your inputs: x = 4.");
}

TEST_F(FigureBuilder, BudgetMemberForms) {
  figures_of(line_request());
  const std::uint64_t unlimited = calls();
  for (const char* ignored : {"12.0", "-1", "\"12\"", "1e1"}) {
    figures_of(line_request(ignored));
    EXPECT_EQ(calls(), unlimited) << ignored;
  }
  figures_of(line_request("9"));
  EXPECT_EQ(calls(), 8u);
}

TEST_F(FigureBuilder, AnswerCacheHitsOnlyTheSameRequest) {
  const std::string object_form = line_request("5");
  figures_of(object_form,
             R"({"key": "fig_line", "inputs": {"x": "4"}, "target": null, "budget": 5, "ms": 3})");
  EXPECT_EQ(calls(), 2u);  // budget and ms do not change the key: no solve of the user's request
  figures_of(object_form, R"({"key": "fig_line", "inputs": [["x", "4"]], "target": null, "budget": 5})");
  EXPECT_EQ(calls(), 3u);  // the array form is another key: the builder solves it first

  core::engine_solve_json(test::fixture_pack(), object_form);
  core::engine_solve_json(test::fixture_pack(), R"({"key": "fig_line", "inputs": {"x": "abc"}})");
  test::fixture().calls = 0;
  figure_entry(test::fixture_pack, object_form);
  EXPECT_EQ(calls(), 3u);  // an unsolved answer emptied the cache

  EXPECT_EQ(figure_entry(test::fixture_pack, "not json"), "[]");
  EXPECT_EQ(figure_entry(test::fixture_pack, R"({"key": "fig_line", "inputs": {"x": "abc"}})"), "[]");
}

TEST_F(FigureBuilder, TooLongValuesInTheCaption) {
  struct Case {
    std::vector<double> heavy;
    const char* sentence;
    std::uint64_t others = 3000;
  };
  const Case cases[] = {
      {{2.5}, " 1 value that would take too long to compute here is left out."},
      {{1.75, 2.5}, " 2 values that would take too long to compute here are left out."},
      {{1}, nullptr},  // below every answered value: outside the plotted range
      // The user's value is a cheap special case: the allowance runs out on ordinary values that
      // each stay inside their own limit, and none of them was too long to compute.
      {{}, nullptr, 120'000},
  };
  for (const Case& c : cases) {
    test::fixture().charge = [&c](const core::ProcedureArgs& args) -> std::uint64_t {
      const double x = test::number_arg(args, "x");
      if (x == 9) return 3000;
      return std::find(c.heavy.begin(), c.heavy.end(), x) != c.heavy.end() ? 100'000'000 : c.others;
    };
    const FigureList& figures = figures_of(line_request("9"));
    ASSERT_FALSE(figures.empty());
    const std::string& caption = figures[0].caption;
    EXPECT_EQ(caption.find("too long") != std::string::npos, c.sentence != nullptr) << caption;
    if (c.sentence != nullptr) {
      EXPECT_NE(caption.find(c.sentence), std::string::npos) << caption;
    }
    EXPECT_EQ(caption.find("admit no answer"), std::string::npos) << caption;
  }
}

TEST_F(FigureBuilder, GapsAndRefinement) {
  line([](double x) { return x == 2.5 ? NAN : 2 * x; });
  const FigureList& gap = figures_of(line_request("9"));
  ASSERT_EQ(gap.size(), 1u);
  EXPECT_NE(
      gap[0].caption.find(
          "(10 solutions). Values in this range where the inputs admit no answer (1 of 11) are left out."),
      std::string::npos)
      << gap[0].caption;

  line([](double x) { return x >= 3.95 && x <= 4.5 ? x * x : NAN; });
  const FigureList& narrow = figures_of(line_request());
  ASSERT_FALSE(narrow.empty());
  // Probe: 2.4 and 5.6 give nothing, 3.6 and 4.4 move y. Sweep: 40 solves, 4 answers. Then up to 24 inner
  // points.
  EXPECT_GE(calls(), 4u + 40u + 20u);
  EXPECT_LE(calls(), 4u + 40u + 24u);
  EXPECT_EQ(narrow[0].caption.find("(4 solutions)"), std::string::npos) << narrow[0].caption;
  // The refinement's gaps lie beside the answered stretch, outside the plotted range.
  EXPECT_EQ(narrow[0].caption.find("admit no answer"), std::string::npos) << narrow[0].caption;
  // The inner points 3.85 + 0.03 i reach into the band from both sides; beside the gap above it
  // the value is followed up to where it ends.
  EXPECT_TRUE(narrow[0].caption.starts_with("The output as x runs from 3.97 to 4.499,")) << narrow[0].caption;
}

// The pixel columns of a sweep's first line where it rises by more than half the plot's height
// from one point to the next, with how far apart the two points are.
std::vector<double> widths_of_steps(const std::string& svg) {
  const std::size_t at = svg.find("<path class=\"obp-c\" d=\"");
  if (at == std::string::npos) return {};
  const std::size_t start = svg.find("d=\"", at) + 3;
  std::istringstream points(svg.substr(start, svg.find('"', start) - start));
  std::vector<double> widths;
  double last_x = NAN;
  double last_y = NAN;
  for (std::string point; points >> point;) {
    const std::size_t comma = point.find(',');
    const double x = std::stod(point.substr(1, comma - 1));
    const double y = std::stod(point.substr(comma + 1));
    if (std::fabs(y - last_y) > kPlotHeight / 2) widths.push_back(x - last_x);
    last_x = x;
    last_y = y;
  }
  return widths;
}

// A jump faster than the samples is bisected until the line breaks within two pixels, not drawn
// as a ramp between two samples; a smooth line takes no extra samples.
TEST_F(FigureBuilder, FastStepsAreResolved) {
  const FigureList& smooth = figures_of(line_request());
  ASSERT_FALSE(smooth.empty());
  const std::uint64_t smooth_calls = calls();
  line([](double x) { return x < 3.3 ? 0.0 : 1.0; });
  const FigureList& step = figures_of(line_request());
  ASSERT_FALSE(step.empty());
  const std::vector<double> widths = widths_of_steps(step[0].svg);
  ASSERT_EQ(widths.size(), 1u) << step[0].svg;
  EXPECT_LE(widths.front(), 2.0);
  EXPECT_GT(calls(), smooth_calls);
  // Halvings of the jump's stretch to a pixel and on until the sweep can tell no two places
  // apart (a millionth of a millionth of its range, some 40 halvings), where the rise still stands.
  EXPECT_LE(calls(), smooth_calls + 50);
}

// A whole-number output (a count) takes no value between two samples: points over whole-number
// ticks, no line.
TEST_F(FigureBuilder, CountsAreDrawnAsPointsOverWholeTicks) {
  test::fixture().body = [](std::string_view, const core::ProcedureArgs& args) -> core::ProcedureOutcome {
    return test::done({{"y", json::Value::number(test::number_arg(args, "x") < 4.5 ? std::int64_t{3} : 4)}});
  };
  const FigureList& figures = figures_of(line_request());
  ASSERT_FALSE(figures.empty());
  const std::string& svg = figures[0].svg;
  EXPECT_EQ(svg.find("<path class=\"obp-c\""), std::string::npos);
  EXPECT_NE(svg.find("<circle class=\"obp-d\""), std::string::npos);
  const std::vector<std::string> ticks = test::svg_texts_after(svg, "x=\"90\" ");
  ASSERT_FALSE(ticks.empty());
  for (const std::string& tick : ticks) EXPECT_TRUE(tick.ends_with(">3") || tick.ends_with(">4")) << tick;
}

// Where neighbouring samples of a count differ, the sweep finds where it changes: a band
// narrower than the first samples' spacing around the user's own value shows its edges, and every
// change lies between two dots at most a pixel apart.
TEST_F(FigureBuilder, ACountsNarrowBandShowsItsEdges) {
  constexpr double kBandFrom = 3.991;
  constexpr double kBandTo = 4.023;
  constexpr double kStepAt = 5.37;
  test::fixture().body = [](std::string_view, const core::ProcedureArgs& args) -> core::ProcedureOutcome {
    const double x = test::number_arg(args, "x");
    const std::int64_t count = x >= kBandFrom && x <= kBandTo ? 4 : x > kStepAt ? 2 : 3;
    return test::done({{"y", json::Value::number(count)}});
  };
  const FigureList& figures = figures_of(line_request());
  ASSERT_FALSE(figures.empty());
  const std::string& svg = figures[0].svg;
  const test::AxisRead x = test::axis_from(svg, true);
  const test::AxisRead y = test::axis_from(svg, false);
  std::vector<std::pair<double, long>> dots;  // x pixel, count
  const std::regex dot(R"re(<circle class="obp-d" cx="([-0-9.]+)" cy="([-0-9.]+)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), dot); it != std::sregex_iterator(); ++it)
    dots.push_back({std::stod((*it)[1]), std::lround(y.value(std::stod((*it)[2])))});
  std::sort(dots.begin(), dots.end());
  std::size_t in_band = 0;
  for (const auto& [px, count] : dots) {
    if (count != 4) continue;
    ++in_band;
    EXPECT_GE(x.value(px), kBandFrom - 0.01) << "a dot of the band beside it";
    EXPECT_LE(x.value(px), kBandTo + 0.01) << "a dot of the band beside it";
  }
  EXPECT_GE(in_band, 2u) << "the user's own count stands alone:\n" << svg;
  std::size_t changes = 0;
  for (std::size_t k = 1; k < dots.size(); ++k) {
    if (dots[k].second == dots[k - 1].second) continue;
    ++changes;
    EXPECT_LE(dots[k].first - dots[k - 1].first, 1.1)
        << "a change between dots more than a pixel apart";  // cx to 0.1 px
  }
  EXPECT_EQ(changes, 3u);
}

TEST_F(FigureBuilder, WindowCutIsNeverAnInadmissibleInput) {
  ScopedFigureClock ticking(ticking_clock);
  const FigureList& figures = figures_of(line_request());
  ASSERT_FALSE(figures.empty());
  for (const FigureRecord& figure : figures)
    EXPECT_EQ(figure.caption.find("admit no answer"), std::string::npos) << figure.caption;
  EXPECT_LT(calls(), 250u);  // no sample starts after 250 readings
}

TEST_F(FigureBuilder, IntegerProbing) {
  test::fixture().body = [](std::string_view, const core::ProcedureArgs& args) -> core::ProcedureOutcome {
    const double n = test::number_arg(args, "n");
    if ((n >= 15 && n <= 19) || (n >= 21 && n <= 25)) return core::ProcedureRefused{"n is not allowed"};
    return test::done({{"y", test::number_json(n == 13 ? 1 : 0)}});
  };
  const FigureList& figures = figures_of(R"({"key": "fig_count", "inputs": {"n": "20"}})");
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].title, "The flag as the count varies");
  EXPECT_EQ(figures[0].caption,
            "The flag as n runs from 7 to 32, every other input as you entered it (16 solutions). Values in "
            "this range "
            "where the inputs admit no answer (10 of 26) are left out. Marked: your n = 20 gives y = 0. Your "
            "inputs: n "
            "= 20.");
  // Rings 12/28, ±1 to ±4, ±6 (12 solves), the probing ring (18 tries for 8 answers), the sweep (25 tries).
  EXPECT_EQ(calls(), 12u + 18u + 25u);
}

TEST_F(FigureBuilder, ChoiceFigureTakesTheUsersChoiceFromTheAnswer) {
  test::fixture().body = [](std::string_view, const core::ProcedureArgs& args) -> core::ProcedureOutcome {
    const std::string& mode = std::get<std::string>(args.at("mode"));
    return test::done({{"y", test::number_json(mode == "P" ? 1 : mode == "PI" ? 2 : 3)}});
  };
  const FigureList& figures = figures_of(R"({"key": "fig_mode", "inputs": {"mode": " pid"}})");
  EXPECT_EQ(calls(), 2u);  // P and PI; PID is the user's own answer
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].title, "Proportional gain for each choice of controller type");
  EXPECT_EQ(
      figures[0].caption,
      "Proportional gain for every choice of mode, every other input as you entered it (highlighted: your "
      "choice). P: 1; PI: 2; PID: 3. Your inputs: mode =  pid.");
  EXPECT_NE(figures[0].svg.find("class=\"obp-b4\""), std::string::npos);
}

TEST_F(FigureBuilder, RootsTracedOverTheTopCandidate) {
  test::fixture().body = [](std::string_view, const core::ProcedureArgs& args) -> core::ProcedureOutcome {
    const double k = test::number_arg(args, "k");
    json::Object pole;
    pole.emplace_back("re", test::number_json(-k));
    pole.emplace_back("im", test::number_json(1));
    return test::done(
        {{"p", json::Value::object(std::move(pole))}, {"rho", test::number_json(std::hypot(k, 1.0))}});
  };
  const FigureList& figures = figures_of(R"({"key": "fig_root", "inputs": {"k": "2"}})");
  const auto roots = std::find_if(figures.begin(), figures.end(),
                                  [](const FigureRecord& f) { return f.title.starts_with("The roots"); });
  ASSERT_NE(roots, figures.end());
  EXPECT_EQ(roots->title, "The roots in the complex plane as k varies");
  EXPECT_EQ(roots->caption,
            "Your inputs give p = -2 + 1i. The lines trace each root as k runs from 0.5 to 3.5 (the other "
            "inputs as "
            "entered). Dashed: the unit circle. Your inputs: k = 2.");
  EXPECT_NE(roots->svg.find("stroke-dasharray=\"5 4\""), std::string::npos);
  EXPECT_NE(roots->svg.find("<path class=\"obp-c\" d=\"M"), std::string::npos);
}

// The caption says what the lines trace: a root that stays put draws no line (it would be a dot
// under its mark) and is named as not moving; where the capability refuses part of the sweep, the
// lines trace only the rest, up to where the answers stop. The gain g moves, so k is swept.
TEST_F(FigureBuilder, RootsCaptionNamesTheRootsThatMove) {
  struct Case {
    bool pole_moves;
    bool zero_moves;
    const char* sentence;
    std::size_t lines;
    double refused_above = INFINITY;
  };
  const Case cases[] = {
      {true, true, " The lines trace each root as k runs from 0.5 to 3.5 (the other inputs as entered).", 2},
      {true, false,
       " The lines trace p as k runs from 0.5 to 3.5 (the other inputs as entered); z does not move.", 1},
      {false, false, " No root moves as k runs from 0.5 to 3.5 (the other inputs as entered).", 0},
      {true, true, " The lines trace each root as k runs from 0.5 to 2.55 (the other inputs as entered).", 2,
       2.55},
  };
  for (const Case& c : cases) {
    test::fixture().body = [c](std::string_view, const core::ProcedureArgs& args) -> core::ProcedureOutcome {
      const double k = test::number_arg(args, "k");
      if (k > c.refused_above) return core::ProcedureRefused{"k is out of range"};
      const auto root = [](double re, double im) {
        json::Object z;
        z.emplace_back("re", test::number_json(re));
        z.emplace_back("im", test::number_json(im));
        return json::Value::object(std::move(z));
      };
      return test::done({{"p", root(c.pole_moves ? -k : -2, 1)},
                         {"z", root(-1, c.zero_moves ? k : 2)},
                         {"g", test::number_json(k)}});
    };
    const FigureList& figures = figures_of(R"({"key": "fig_roots", "inputs": {"k": "2"}})");
    const auto roots = std::find_if(figures.begin(), figures.end(),
                                    [](const FigureRecord& f) { return f.title.starts_with("The roots"); });
    ASSERT_NE(roots, figures.end());
    EXPECT_NE(roots->caption.find(c.sentence), std::string::npos) << roots->caption;
    std::size_t lines = 0;
    for (std::size_t at = roots->svg.find("<path class=\"obp-c"); at != std::string::npos;
         at = roots->svg.find("<path class=\"obp-c", at + 1))
      ++lines;
    EXPECT_EQ(lines, c.lines) << roots->svg;
  }
}

TEST_F(FigureBuilder, GridSweepOfAVerdictOverTwoInputs) {
  test::fixture().body = [](std::string_view, const core::ProcedureArgs& args) -> core::ProcedureOutcome {
    const double sum = test::number_arg(args, "a") + test::number_arg(args, "b");
    return test::done({{"verdict", json::Value::string(sum < 5 ? "stable" : "unstable")}});
  };
  const FigureList& figures = figures_of(R"({"key": "fig_pair", "inputs": {"a": "2", "b": "2"}})");
  const auto grid = std::find_if(figures.begin(), figures.end(),
                                 [](const FigureRecord& f) { return f.title == "The verdict over a and b"; });
  ASSERT_NE(grid, figures.end());
  EXPECT_TRUE(grid->caption.starts_with("The verdict for ")) << grid->caption;
  EXPECT_NE(grid->caption.find(
                "combinations of a and b around your inputs (the other inputs as entered); the ring marks "
                "your inputs, which give stable. Blank cells admit no answer."),
            std::string::npos)
      << grid->caption;
  EXPECT_NE(grid->svg.find("<circle class=\"obp-k\""), std::string::npos);
  EXPECT_NE(grid->svg.find(">unstable</text>"), std::string::npos);  // the legend
  // The first sweep shades by the verdict alone.
  EXPECT_NE(figures[0].caption.find("Shaded by the verdict: stable, unstable."), std::string::npos)
      << figures[0].caption;
}

TEST_F(FigureBuilder, MatrixAnswerSummaryHasNoStraySeparator) {
  test::fixture().body = [](std::string_view, const core::ProcedureArgs& args) -> core::ProcedureOutcome {
    const double x = test::number_arg(args, "x");
    const json::Value p =
        json::Value::array({json::Value::array({test::number_json(x), test::number_json(0)}),
                            json::Value::array({test::number_json(0), test::number_json(1)})});
    return test::done({{"P", p}, {"positive_definite", json::Value::boolean(x > 0)}});
  };
  const FigureList& figures = figures_of(R"({"key": "fig_matrix", "inputs": {"x": "2"}})");
  const auto heat = std::find_if(figures.begin(), figures.end(), [](const FigureRecord& f) {
    return f.title == "The computed solution P (2 x 2)";
  });
  ASSERT_NE(heat, figures.end());
  EXPECT_NE(heat->svg.find("<text class=\"obp-mt\" x=\"96\" y=\"20\">positive_definite = yes</text>"),
            std::string::npos);
  EXPECT_EQ(heat->caption,
            "Each cell is one entry of P for your inputs (row by row; shade by size and sign). Your inputs: "
            "x = 2.");
}

}  // namespace
}  // namespace ob::figures
