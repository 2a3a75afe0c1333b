// Ticks, path data, legends, titles and the ranges of series plots, bar charts and heat cells.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>
#include <tuple>

#include "drawn_line.h"
#include "figures/document/svg_document.h"
#include "figures/document/text_width.h"
#include "figures/plot/bar_chart.h"
#include "figures/plot/heat_cells.h"
#include "figures/plot/plot_axes.h"
#include "figures/plot/series_plot.h"
#include "text_layout.h"
#include "xml_check.h"

namespace ob::figures {
namespace {

std::size_t count_of(const std::string& text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(FigureTicks, LinearAndLogarithmicEdgeTable) {
  struct Case {
    AxisScale scale;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {fig_x_axis(0, 1), {0, 0.2, 0.4, 0.6000000000000001, 0.8, 1}},
      {fig_x_axis(-0.7, 0.7),
       {-0.6000000000000001, -0.4000000000000001, -0.20000000000000007, 0, 0.19999999999999996,
        0.39999999999999997, 0.6}},
      {fig_x_axis(-0.3, 0.3), {-0.2, -0.1, 0, 0.1, 0.2, 0.30000000000000004}},
      {fig_x_axis(5, 5), {5}},
      {fig_x_axis(7, 3), {7}},
      {fig_x_axis(1e17, 1e17 + 16), std::vector<double>(12, 1e17)},
      {fig_x_axis(0.5, 2000, true), {1, 10, 100, 1000}},
      {fig_x_axis(5e-4, 2e12, true), {1e-3, 1, 1e3, 1e6, 1e9, 1e12}},
      {fig_x_axis(2, 9, true), {2 * std::sqrt(4.5)}},
      // Ticks at round decades: 1e20 ... 1e100, not 10, 1e+52, 1e+103 counted from the low end.
      {fig_x_axis(10, 2e103, true), {1e20, 1e40, 1e60, 1e80, 1e100}},
      {fig_x_axis(3e-41, 1e-2, true), {1e-40, 1e-30, 1e-20, 1e-10}},
      // Ends further apart than the largest double: the ticks of the halved range, doubled.
      {fig_x_axis(-1.5e308, 1.5e308), {-1e308, 0, 1e308}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fig_nice_ticks(c.scale), c.ticks) << c.scale.low << " .. " << c.scale.high;
  }
  std::string body;
  svg_axes(body, fig_x_axis(5e-4, 2e12, true), std::nullopt, "", "", "");
  for (const char* label : {">0.001<", ">1<", ">1000<", ">1e6<", ">1e9<", ">1e12<"}) {
    EXPECT_NE(body.find(label), std::string::npos) << label;
  }
}

// A value on an axis is written with the digits that reach its tick step, four at least.
TEST(FigureTicks, AValueTakesTheDigitsThatPlaceItAmongTheTicks) {
  struct Case {
    AxisScale scale;
    double value;
    int digits;
  };
  const Case cases[] = {
      {fig_y_axis(99.99984, 99.99996), 99.99991, 7},  // ticks 2e-5 apart: "99.99991"
      {fig_x_axis(1000, 1000.001), 1000.00037, 8},    // ticks 2e-4 apart: "1000.0004"
      {fig_x_axis(0, 1), 0.5, 4},
      {fig_x_axis(-3e6, 5e6), 3388210, 4},
      {fig_x_axis(1, 1e6, true), 3.7, 4},  // decades place any value
      {fig_x_axis(-1, 1), 0, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fig_digits_among_ticks(c.scale, c.value), c.digits) << c.value << " on " << c.scale.low;
}

// The value at a pixel of an axis, as the axis maps it; a span beyond the largest double in halves.
double value_at(const AxisScale& s, double pixel) {
  const double f = (pixel - s.pixel_low) / (s.pixel_high - s.pixel_low);
  if (s.log) return std::pow(10.0, std::log10(s.low) + f * (std::log10(s.high) - std::log10(s.low)));
  return 2 * (s.low / 2 + f * (s.high / 2 - s.low / 2));
}

// Every tick label names its own tick: read as a number (counted from the value the y title names
// where the labels count from the first tick), it is the value at its grid line to within the
// line's written tenth of a pixel, never the rounding to four digits of a tick halfway between two
// others (-53.835 on ticks 0.005 apart once read "-53.84", the place of no tick).
TEST(FigureTicks, EveryLabelIsItsTicksValue) {
  AxisScale whole = fig_y_axis(0.5, 3.5);
  whole.whole = true;
  const AxisScale cases[] = {
      fig_y_axis(-53.8372, -53.8214),  // ticks -53.835, -53.83, -53.825
      fig_x_axis(-53.8372, -53.8214),
      fig_x_axis(10.0003, 10.0197),          // ticks 10, 10.005, ..., 10.015
      fig_y_axis(99.99984, 99.99996),        // ticks 2e-5 apart
      fig_x_axis(1000, 1000.001),            // ticks 2e-4 apart
      fig_y_axis(123456.7835, 123456.7985),  // too wide: counted from the first tick
      fig_x_axis(-0.7, 0.7),                 // ticks that additions left a unit off: -0.6000000000000001
      fig_y_axis(2.5e-7, 9.5e-7),
      fig_x_axis(115, 805),
      fig_y_axis(-4.5e22, 5.1e22),
      fig_x_axis(-1.5e308, 1.5e308),  // the ticks of the halved range, doubled
      fig_x_axis(5e-4, 2e12, true),
      whole,
  };
  for (const AxisScale& scale : cases) {
    const bool x_axis = scale.pixel_low == kPlotLeft;
    std::string body;
    svg_axes(body, x_axis ? std::optional(scale) : std::nullopt, x_axis ? std::nullopt : std::optional(scale),
             "", "Value", "");
    const std::vector<test::LabelledTick> ticks = test::labelled_ticks(body, x_axis);
    EXPECT_GE(ticks.size(), 2u) << scale.low << " .. " << scale.high << "\n" << body;
    for (const test::LabelledTick& tick : ticks) {
      const double at = value_at(scale, tick.pixel);
      const double written =
          std::fabs(value_at(scale, tick.pixel + 0.05) - at);  // a tenth of a pixel, halved
      EXPECT_LE(std::fabs(tick.value - at), written * (1 + 1e-9))
          << "\"" << tick.label << "\" at " << at << " on " << scale.low << " .. " << scale.high;
    }
  }
}

TEST(FigureAxes, FrameTitlesAndTopLabel) {
  std::string body;
  svg_axes(body, std::nullopt, fig_y_axis(0, 1), std::string(70, 'x'), std::string(70, 'y'), "K = 2 & <b>");
  EXPECT_EQ(count_of(body, "x1=\"96\""), 6u);  // horizontal grid lines only
  EXPECT_NE(body.find("<rect class=\"obp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"),
            std::string::npos);
  // Titles are cut by their drawn width in the bold face, with "…" at the cut: the x title at the
  // axis titles' size, the y title set as small as a long y title is set.
  const auto title = [&](std::string_view opening) {
    const std::size_t start = body.find(opening) + opening.size();
    return body.substr(start, body.find("</text>", start) - start);
  };
  const std::string x_title = title("y=\"326\" text-anchor=\"middle\">");
  const std::string y_title = title("rotate(-90)\" text-anchor=\"middle\">");
  EXPECT_NE(body.find("<text class=\"obp-l\" style=\"font-size:12px\" transform="), std::string::npos)
      << body;
  for (const auto& [text, letter, room, size] :
       {std::tuple{x_title, 'x', kXTitleRoom, kAxisTitleSize}, std::tuple{y_title, 'y', kYTitleRoom, 12.0}}) {
    EXPECT_TRUE(text.ends_with("\u2026")) << text;
    const double width = fig_text_width(text, TextFace::Bold, size);
    EXPECT_LE(width, room) << text;
    EXPECT_GT(width + fig_text_width(std::string(1, letter), TextFace::Bold, size), room) << text;
  }
  EXPECT_NE(body.find("<text class=\"obp-mt\" x=\"96\" y=\"20\">K = 2 &amp; &lt;b&gt;</text>"),
            std::string::npos);
}

// A y title too long for its room at the axis titles' size is set smaller, whole, before any is
// cut: the words of an output's meaning read whole, in the face and size the room allows.
TEST(FigureAxes, ALongYTitleIsSetSmallerBeforeItIsCut) {
  const std::tuple<std::string, std::string> cases[] = {
      {"Damping ratio", ""},
      {"Determinant of the controllability matrix", " style=\"font-size:13px\""},
      {"Closed-loop characteristic polynomial, entry 2", " style=\"font-size:12px\""},
  };
  for (const auto& [title, style] : cases) {
    std::string body;
    svg_axes(body, std::nullopt, fig_y_axis(0, 1), "", title, "");
    EXPECT_NE(body.find("<text class=\"obp-l\"" + style + " transform="), std::string::npos) << body;
    EXPECT_NE(body.find(">" + title + "</text>"), std::string::npos) << body;
    EXPECT_TRUE(fig_y_title_fits(title)) << title;
  }
}

// A y title of one character stands upright, left of the tick labels and level with the plot's
// middle: turned, a lone letter reads as another ("Z" as "N"). Longer titles are turned.
TEST(FigureAxes, AOneCharacterYTitleIsNotTurned) {
  const std::tuple<std::string, bool> cases[] = {{"Z", true}, {"ζ", true}, {"Zc", false}, {"Value", false}};
  for (const auto& [title, upright] : cases) {
    std::string body;
    svg_axes(body, std::nullopt, fig_y_axis(-12345.6, 98765.4), "", title, "");
    EXPECT_EQ(count_of(body, "rotate(-90)"), upright ? 0u : 1u) << title;
    FigureList figures;
    fig_push_figure("", "k", figures, FigureDraft{"T", body, "C."});
    EXPECT_EQ(test::text_layout_faults(figures.front().svg), std::vector<std::string>()) << title;
    for (const test::TextBox& box : test::svg_text_boxes(figures.front().svg)) {
      if (box.text != title) continue;
      EXPECT_LT(box.right, 90 - fig_text_width("-2e4", TextFace::Mono, 14)) << "left of the tick labels";
      EXPECT_NEAR((box.top + box.bottom) / 2, 161, 1) << title;
    }
  }
}

std::vector<std::string> layout_faults(const std::string& body) {
  FigureList figures;
  fig_push_figure("", "k", figures, FigureDraft{"T", body, "C."});
  return test::text_layout_faults(figures.front().svg);
}

// Tick labels in exponent form are wide: the ones that would touch are left out, and so is a last
// one that the canvas cannot hold centred on its line (the plot ends 16 px from the canvas's
// edge); a label is never shifted off its line to stay on the canvas.
TEST(FigureAxes, TickLabelsNeverTouchNorLeaveTheCanvas) {
  struct Case {
    AxisScale x;
    std::string_view last_label;  // the label at the plot's right edge, or "" when left out (or no tick)
  };
  const Case cases[] = {
      {fig_x_axis(0, 35000), ""},        {fig_x_axis(10000, 70000), "7e4"},
      {fig_x_axis(-1e300, 1.2e300), ""}, {fig_x_axis(1e-300, 1e300, true), ""},
      {fig_x_axis(0.0001, 0.0035), ""},  {fig_x_axis(0.5, 3.5), "3.5"},
      {fig_x_axis(0, 0.35), ""},         {fig_x_axis(0, 4000), ""},
  };
  const std::regex labelled(
      R"re(<line class="obp-g" x1="([^"]*)" y1="44" x2="[^"]*" y2="278"/><text class="obp-t" x="([^"]*)" y="298")re");
  for (const Case& c : cases) {
    std::string body;
    svg_axes(body, c.x, fig_y_axis(-2e4, 3e4), "", "", "");
    EXPECT_EQ(layout_faults(body), std::vector<std::string>()) << c.x.low << " .. " << c.x.high;
    EXPECT_EQ(count_of(body, "<line"),
              fig_nice_ticks(c.x).size() + fig_nice_ticks(fig_y_axis(-2e4, 3e4)).size())
        << "every tick keeps its grid line";
    EXPECT_GE(count_of(body, "y=\"298\""), 2u) << "at least the first labels are drawn";
    for (auto it = std::sregex_iterator(body.begin(), body.end(), labelled); it != std::sregex_iterator();
         ++it)
      EXPECT_EQ((*it)[1], (*it)[2]) << "a label centred on its line, at " << c.x.low << " .. " << c.x.high;
    const bool edge_labelled =
        body.find("x1=\"504.0\" y1=\"44\" x2=\"504.0\" y2=\"278\"/><text") != std::string::npos;
    EXPECT_EQ(edge_labelled, !c.last_label.empty()) << c.x.low << " .. " << c.x.high;
    if (!c.last_label.empty()) {
      EXPECT_NE(body.find(">" + std::string(c.last_label) + "</text>"), std::string::npos) << c.last_label;
    }
  }
}

// Only a point without a value lifts the pen: a steep crossing of zero is drawn whole, since where a
// line breaks (a pole, a jump) is the sweep's to find, not the path's to guess.
TEST(FigurePaths, OnlyGapsLiftThePen) {
  const AxisScale x = fig_x_axis(0, 2);
  const AxisScale y = fig_y_axis(0, 2);
  EXPECT_EQ(svg_path_data({{true, 0, 0}, {false, 0, 0}, {true, 1, 1}, {true, 2, 2}}, x, y),
            "M96.0,278.0 M300.0,161.0 L504.0,44.0");
  EXPECT_EQ(svg_path_data({}, x, y), "");
  const AxisScale wide = fig_y_axis(-6, 6);
  EXPECT_EQ(svg_path_data({{true, 0, 5}, {true, 1, -5}}, x, wide), "M96.0,63.5 L300.0,258.5");
  EXPECT_EQ(svg_path_data({{true, 0, 5}, {false, 0.5, 0}, {true, 1, -5}}, x, wide),
            "M96.0,63.5 M300.0,258.5");
  EXPECT_EQ(svg_path_data({{true, 0, 5}, {true, 1, 0}}, x, wide), "M96.0,63.5 L300.0,161.0");
  // A point that a log axis cannot show lifts the pen like a gap.
  EXPECT_EQ(svg_path_data({{true, 1, 1}, {true, 2, -1}, {true, 3, 10}}, fig_x_axis(0, 4),
                          fig_y_axis(0.1, 100, true)),
            "M198.0,200.0 M402.0,122.0");
}

TEST(FigureLegend, RightAlignedLastFourNonEmpty) {
  std::string body;
  svg_legend(body, {{"a", "obp-b"}, {"", "obp-b2"}, {"b", "obp-b3"}});
  EXPECT_EQ(body,
            "<rect class=\"obp-b3\" x=\"473.7\" y=\"28\" width=\"12\" height=\"10\"/><text class=\"obp-lt\" "
            "x=\"489.7\" "
            "y=\"37\">b</text><rect class=\"obp-b\" x=\"443.8\" y=\"28\" width=\"12\" height=\"10\"/><text "
            "class=\"obp-lt\" x=\"459.8\" y=\"37\">a</text>")
      << "each entry takes its label's drawn width and 22 for the swatch and gaps";
  body.clear();
  svg_legend(
      body, {{"1", "obp-b"}, {"2", "obp-b"}, {"3", "obp-b"}, {"4", "obp-b"}, {"5", "obp-b"}, {"6", "obp-b"}});
  EXPECT_EQ(count_of(body, "<rect"), 4u);
  EXPECT_EQ(body.find(">2<"), std::string::npos);

  // Long labels: each label ends before the next swatch, and entries that would not fit beside
  // the plot are left out rather than drawn past its left edge.
  body.clear();
  svg_legend(body, {{"underdamped", "obp-s"},
                    {"critically damped", "obp-s2"},
                    {"overdamped", "obp-s3"},
                    {"undamped and unstable too", "obp-s4"}});
  const std::regex entry(
      R"re(<rect class="[^"]+" x="([0-9.]+)"[^>]*/><text class="obp-lt" x="([0-9.]+)" y="37">([^<]*)</text>)re");
  double next_swatch = kPlotRight;
  std::size_t entries = 0;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), entry); it != std::sregex_iterator();
       ++it, ++entries) {
    const double swatch = std::stod((*it)[1]);
    const double right = std::stod((*it)[2]) + fig_text_width((*it)[3].str(), TextFace::Sans, 13);
    EXPECT_LE(right, next_swatch) << (*it)[3];
    EXPECT_GE(swatch, kPlotLeft) << (*it)[3];
    next_swatch = swatch;
  }
  EXPECT_EQ(entries, 2u) << body;
}

SeriesPlot plot_of(std::vector<double> ys, double x_low, double x_high, bool scatter = false) {
  SeriesPlot plot;
  plot.x_low = x_low;
  plot.x_high = x_high;
  plot.scatter = scatter;
  PlotSeries series;
  for (std::size_t i = 0; i < ys.size(); ++i) series.points.push_back({true, static_cast<double>(i), ys[i]});
  plot.series.push_back(series);
  return plot;
}

TEST(FigureSeriesPlot, RangesOfTheAxes) {
  auto expect_axis = [](const AxisScale& a, double low, double high, bool log) {
    EXPECT_NEAR(a.low, low, 1e-12);
    EXPECT_NEAR(a.high, high, 1e-12);
    EXPECT_EQ(a.log, log);
  };
  expect_axis(fig_series_x_scale(plot_of({}, 5, 5)), 4.44, 5.56, false);
  expect_axis(fig_series_x_scale(plot_of({}, 0, 0)), -1.12, 1.12, false);
  expect_axis(fig_series_x_scale(plot_of({}, 1, 10, true)), 0.46, 10.54, false);
  expect_axis(fig_series_x_scale(plot_of({}, 1, 10)), 1, 10, false);
  SeriesPlot log_plot = plot_of({}, 1, 100, true);
  log_plot.log_x = true;
  expect_axis(fig_series_x_scale(log_plot), 1 / 1.3, 130, true);

  expect_axis(*fig_series_y_scale(plot_of({1, 2, 3}, 0, 2)), 0.88, 3.12, false);
  expect_axis(*fig_series_y_scale(plot_of({0.01, 1, 100}, 0, 2)), 0.01 / 1.3, 130, true);
  expect_axis(*fig_series_y_scale(plot_of({2, 2, 2}, 0, 2)), 1.776, 2.224, false);
  // A logarithmic axis only where a linear one would crowd most values at its foot: a lightly
  // damped step swinging down to 1e-4 and back, or a percent overshoot falling to 1e-25 at the
  // end of its sweep, spreads over a linear one; a resonance over a flat response does not.
  std::vector<double> swinging;
  std::vector<double> falling;
  std::vector<double> resonance;
  for (int i = 0; i <= 200; ++i) {
    swinging.push_back(1 - std::cos(i * 0.2) + 1e-4);
    const double zeta = 0.18 + 0.82 * i / 200.0 * 0.9985;
    falling.push_back(100 * std::exp(-M_PI * zeta / std::sqrt(1 - zeta * zeta)));
    const double w = 0.2 + i / 200.0;
    resonance.push_back(1 / std::hypot(1 - w * w, 2e-4 * w));
  }
  EXPECT_FALSE(fig_series_y_scale(plot_of(swinging, 0, 40))->log);
  EXPECT_FALSE(fig_series_y_scale(plot_of(falling, 0.18, 0.9988))->log);
  EXPECT_TRUE(fig_series_y_scale(plot_of(resonance, 0.2, 1.2))->log);
  std::vector<double> outlier;
  for (int i = 0; i < 29; ++i) outlier.push_back(i * 0.1);
  outlier.push_back(1000);
  expect_axis(*fig_series_y_scale(plot_of(outlier, 0, 29)), -0.306, 5.406, false);
  EXPECT_FALSE(fig_series_y_scale(plot_of({}, 0, 1)));
}

// Whatever the values on either side of the user's mark do, the value axis shows the mark and
// the values around it that do not explode, over at least a quarter of its height, and cuts off
// the rest. Samples at x = 0 ... 40, the mark at x = 20; "shown" are the values the axis must
// hold, "cut" the ones beyond it.
TEST(FigureSeriesPlot, TheUsersValueStaysReadableWhateverItsFlanksDo) {
  struct Case {
    const char* what;
    std::function<double(int)> y;  // of sample i, the mark's own at i = 20
    std::vector<double> shown;
    std::function<bool(double)> cut;
  };
  const auto huge = [](int i) { return (i % 2 == 0 ? 1 : -1) * std::pow(10.0, 20 + std::abs(i - 20)); };
  const Case cases[] = {
      {"both flanks beyond 1e20 a sample from the mark: the mark against zero",
       [&](int i) { return i == 20 ? 125.0 : huge(i); },
       {0, 125},
       [](double v) { return std::fabs(v) >= 1e20; }},
      {"both flanks exploding beyond a calm neighbourhood",
       [&](int i) { return std::abs(i - 20) <= 4 ? 125.0 + (i - 20) : huge(i); },
       {123, 124, 125, 126, 127},
       [](double v) { return std::fabs(v) >= 1e20; }},
      {"one flank exploding, the other rising to 1e22 before it falls",
       [&](int i) {
         return i < 20    ? huge(i)
                : i == 20 ? 125.0
                          : (i % 2 == 0 ? 1 : -1) * std::pow(10.0, 22 - 4 * std::abs(i - 25));
       },
       {0, 125},
       [](double v) { return std::fabs(v) >= 1e6; }},
      {"one flank exploding, the other a line crossing zero at the mark",
       [&](int i) { return i < 20 ? huge(i) : 0.5 * (i - 20) + 1e-3; },
       {0, 1e-3, 5, 10},
       [](double v) { return std::fabs(v) >= 1e20; }},
  };
  for (const Case& c : cases) {
    std::vector<double> ys;
    for (int i = 0; i <= 40; ++i) ys.push_back(c.y(i));
    SeriesPlot plot = plot_of(ys, 0, 40);
    plot.mark = {true, 20, c.y(20)};
    const AxisScale y = *fig_series_y_scale(plot);
    for (const double v : c.shown)
      EXPECT_TRUE(v >= y.low && v <= y.high) << c.what << ": " << v << " off " << y.low << " .. " << y.high;
    const auto [least, most] = fig_extent(c.shown);
    EXPECT_GE(fig_axis_pixel(y, least) - fig_axis_pixel(y, most), kPlotHeight / 4) << c.what;
    for (const double v : ys) EXPECT_TRUE(!c.cut(v) || v < y.low || v > y.high) << c.what << ": " << v;
  }
}

TEST(FigureSeriesPlot, DotsLegendShadingAndMark) {
  std::vector<double> twelve(12, 1.0);
  twelve[0] = 0;
  EXPECT_EQ(count_of(fig_draw_series(plot_of(twelve, 0, 11)), "r=\"3\""), 12u);
  twelve.push_back(2);
  EXPECT_EQ(count_of(fig_draw_series(plot_of(twelve, 0, 12)), "r=\"3\""), 0u);
  std::vector<double> hundred(100);
  for (int i = 0; i < 100; ++i) hundred[static_cast<std::size_t>(i)] = i;
  // A scatter draws every sample, however many.
  EXPECT_EQ(count_of(fig_draw_series(plot_of(hundred, 0, 99, true)), "r=\"3\""), 100u);

  SeriesPlot three = plot_of({1, 2}, 0, 1);
  three.series.push_back({"second", three.series[0].points, {}, {}});
  three.series.push_back({"third", three.series[0].points, {}, {}});
  three.series[0].label = "first";
  const std::string legend = fig_draw_series(three);
  EXPECT_GT(legend.find(">first<"), legend.find(">second<"));  // laid out from the right: the last first
  EXPECT_EQ(fig_draw_series(plot_of({1, 2}, 0, 1)).find("obp-lt"), std::string::npos);

  SeriesPlot shaded;
  shaded.x_low = 0;
  shaded.x_high = 4;
  shaded.shading = {{0, "A"}, {1, "A"}, {2, "B"}, {3, std::nullopt}, {4, "B"}};
  const std::string bands = fig_draw_series(shaded);
  EXPECT_NE(bands.find("<rect class=\"obp-s\" x=\"96.0\" y=\"44\" width=\"153.0\" height=\"234\"/>"),
            std::string::npos);
  EXPECT_NE(bands.find("<rect class=\"obp-s2\" x=\"249.0\" y=\"44\" width=\"102.0\" height=\"234\"/>"),
            std::string::npos);
  EXPECT_NE(bands.find("<rect class=\"obp-s2\" x=\"453.0\" y=\"44\" width=\"51.0\" height=\"234\"/>"),
            std::string::npos);
  // The bands' legend sits in the row above the plot, where no band lies under its swatches.
  EXPECT_NE(bands.find("<rect class=\"obp-s\" x=\"442.2\" y=\"28\" width=\"12\" height=\"10\"/>"),
            std::string::npos)
      << bands;
  EXPECT_NE(bands.find("y=\"37\">A</text>"), std::string::npos);
  EXPECT_NE(bands.find("y=\"37\">B</text>"), std::string::npos);
  // A category found only where the samples close in on a change is drawn, a pixel wide, as the
  // legend names it.
  shaded.shading = {{0, "A"}, {2, "A"}, {2 + 1e-9, "C"}, {2 + 2e-9, "B"}, {4, "B"}};
  const std::string narrow = fig_draw_series(shaded);
  const std::regex band(R"re(<rect class="obp-s\d?" x="[0-9.]+" y="44" width="([0-9.]+)")re");
  std::vector<double> widths;
  for (auto it = std::sregex_iterator(narrow.begin(), narrow.end(), band); it != std::sregex_iterator(); ++it)
    widths.push_back(std::stod((*it)[1]));
  ASSERT_EQ(widths.size(), 3u) << narrow;
  EXPECT_EQ(widths[1], 1.0);
  EXPECT_NE(narrow.find(">C</text>"), std::string::npos);

  SeriesPlot marked = plot_of({0, 100}, 0, 10);
  marked.series[0].points = {{true, 0, 0}, {true, 10, 100}};
  marked.mark = {true, 9.4, 50};
  marked.mark_text = "abcde";
  const std::string mark = fig_draw_series(marked);
  EXPECT_NE(mark.find("text-anchor=\"end\">abcde</text>"), std::string::npos);

  // On a rising line the place above and to the right of the point is on the curve: the label
  // goes to another side.
  marked.mark = {true, 2, 20};
  const std::string moved = fig_draw_series(marked);
  const std::regex placed(
      R"re(cy="([0-9.]+)" r="6"/><text class="obp-mt" x="[0-9.]+" y="([0-9.]+)" text-anchor="(\w+)">abcde<)re");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(moved, found, placed)) << moved;
  EXPECT_FALSE(found[3] == "start" && std::stod(found[2]) < std::stod(found[1])) << found[0];
}

TEST(FigureBars, ScalesLabelsAndHighlights) {
  auto scale_of = [](std::vector<std::optional<double>> values) {
    return *fig_bar_value_scale({{"", values}});
  };
  auto expect_axis = [](const AxisScale& a, double low, double high, bool log) {
    EXPECT_NEAR(a.low, low, 1e-12);
    EXPECT_NEAR(a.high, high, 1e-12);
    EXPECT_EQ(a.log, log);
  };
  expect_axis(scale_of({2, 5}), -0.3, 5.3, false);
  expect_axis(scale_of({0, 0}), -1.12, 1.12, false);
  expect_axis(scale_of({-3}), -3.18, 0.18, false);
  expect_axis(scale_of({1, 20000}), 1 / 1.3, 26000, true);
  EXPECT_FALSE(scale_of({1, 10000}).log);
  EXPECT_FALSE(fig_bar_value_scale({{"", {std::nullopt}}}));

  auto labels = [](std::size_t n) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < n; ++i) texts.push_back("category" + std::to_string(i) + "xyzw");
    return texts;
  };
  auto ones = [](std::size_t n) { return std::vector<std::optional<double>>(n, 1.0); };
  // Every bar is labelled: across the bars where every value fits so, else turned along them.
  EXPECT_EQ(count_of(fig_draw_bars(labels(17), {{"", ones(17)}}, {}, "", "", ""), "obp-bt"), 17u);
  const std::string turned = fig_draw_bars(
      labels(8), {{"", {1.07e-13, -3.75e-12, 1.2e-12, 2e-13, 5e-13, 6e-13, 7e-13, 8e-13}}}, {}, "", "", "");
  EXPECT_EQ(count_of(turned, "rotate(-90)"), 8u);
  EXPECT_NE(turned.find(">-3.75e-12<"), std::string::npos);
  EXPECT_EQ(layout_faults(turned), std::vector<std::string>());
  EXPECT_EQ(count_of(fig_draw_bars(labels(8), {{"a", ones(8)}, {"b", ones(8)}}, {}, "", "", ""), "obp-bt"),
            16u);
  EXPECT_EQ(count_of(fig_draw_bars(labels(9), {{"a", ones(9)}, {"b", ones(9)}}, {}, "", "", ""), "obp-bt"),
            18u);
  const std::string fifteen = fig_draw_bars(labels(15), {{"", ones(15)}}, {}, "", "", "");
  EXPECT_EQ(count_of(fifteen, "y=\"298\""), 8u);
  // Category labels are cut by width to their slots, value labels lose digits to fit their bars.
  EXPECT_NE(fifteen.find(">cate\u2026<"), std::string::npos);
  EXPECT_NE(fig_draw_bars(labels(3), {{"", ones(3)}}, {}, "", "", "").find(">category0xyzw<"),
            std::string::npos);
  const std::vector<std::optional<double>> wide = {22371.4,  -111548.2, 6979.3, 314912.7,
                                                   267311.9, 76733.1,   1,      300};
  for (const std::size_t n : {3u, 8u, 15u}) {
    EXPECT_EQ(layout_faults(fig_draw_bars(labels(n), {{"", wide}, {"b", wide}}, {}, "", "", "")),
              std::vector<std::string>())
        << n;
  }

  const std::string one =
      fig_draw_bars_one_series({"P", "PI", "PID"}, {"", {1.0, 2.0, std::nullopt}}, 1, "", "", "");
  EXPECT_EQ(count_of(one, "class=\"obp-b\""), 1u);
  EXPECT_EQ(count_of(one, "class=\"obp-b4\""), 1u);
  const std::string negative = fig_draw_bars({"a"}, {{"", {-3.0}}}, {}, "", "", "");
  EXPECT_NE(negative.find("text-anchor=\"middle\">-3</text>"), std::string::npos);
  EXPECT_EQ(fig_draw_bars({}, {{"", {}}}, {}, "", "", ""), "");
}

// The coordinates of a figure body that are not finite numbers: positions, sizes and path data.
std::vector<std::string> non_finite_coordinates(const std::string& body) {
  static const std::regex attribute(R"re(\s(x|y|x1|x2|y1|y2|cx|cy|r|width|height|d)="([^"]*)")re");
  static const std::regex number(R"re([-+0-9.eE]+|[A-Za-z]+)re");
  std::vector<std::string> faults;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), attribute); it != std::sregex_iterator();
       ++it) {
    const std::string value = (*it)[2];
    for (auto n = std::sregex_iterator(value.begin(), value.end(), number); n != std::sregex_iterator();
         ++n) {
      const std::string token = n->str();
      const bool command = token.size() == 1 && std::isalpha(static_cast<unsigned char>(token[0]));
      if (command) continue;
      std::size_t used = 0;
      double v = NAN;
      try {
        v = std::stod(token, &used);
      } catch (const std::exception&) {
      }
      if (used != token.size() || !std::isfinite(v)) faults.push_back((*it)[0].str());
    }
  }
  return faults;
}

// Values at the ends of the double range: padding the range by 6 % (or widening a logarithmic
// one by 1.3) passes the largest double, and the axis must still place every bar and point.
TEST(FigureRanges, ValuesNearTheLargestDoubleKeepEveryCoordinateFinite) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const std::vector<std::vector<double>> value_sets = {
      {-kMax, -kMax}, {kMax}, {kMax, -kMax}, {1e308, 1e-300}, {-1e308, 1e308, 0}, {5e-324, kMax},
  };
  for (const std::vector<double>& values : value_sets) {
    const std::vector<std::optional<double>> bars(values.begin(), values.end());
    const std::string chart =
        fig_draw_bars(std::vector<std::string>(values.size(), "a"), {{"", bars}}, {}, "", "", "");
    EXPECT_EQ(non_finite_coordinates(chart), std::vector<std::string>()) << values.front();
    const std::string plot = fig_draw_series(plot_of(values, -kMax, kMax));
    EXPECT_EQ(non_finite_coordinates(plot), std::vector<std::string>()) << values.front();
    EXPECT_NE(plot.find("<path"), std::string::npos) << values.front();
  }
  // A hanging bar of the most negative value reaches from the zero line down to the plot's foot.
  const std::string hanging = fig_draw_bars({"a"}, {{"", {-kMax}}}, {}, "", "", "");
  std::smatch bar;
  ASSERT_TRUE(std::regex_search(
      hanging, bar,
      std::regex(R"re(<rect class="obp-b" x="[0-9.]+" y="([0-9.]+)" width="[0-9.]+" height="([0-9.]+)")re")))
      << hanging;
  EXPECT_NEAR(std::stod(bar[1]) + std::stod(bar[2]), kPlotBottom, 15) << hanging;
  EXPECT_LT(std::stod(bar[1]), kPlotTop + 20) << hanging;
}

TEST(FigureHeatCells, SizesFontsAndOpacity) {
  const std::string two = fig_draw_heat_cells({{1, -2}, {0, NAN}}, {"1", "2"}, {"1", "2"}, "").body;
  EXPECT_NE(two.find("<rect class=\"obp-hp\" x=\"237.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\" "
                     "fill-opacity=\"0.51\"/>"),
            std::string::npos);
  EXPECT_NE(
      two.find(
          "class=\"obp-hn\" x=\"307.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.90\""),
      std::string::npos);
  EXPECT_NE(two.find("fill-opacity=\"0.12\""), std::string::npos);
  EXPECT_NE(two.find("<rect class=\"obp-f\" x=\"307.0\" y=\"122.0\" width=\"70.0\" height=\"70.0\"/>"),
            std::string::npos);
  EXPECT_NE(two.find("style=\"font-size:14px\">1</text>"), std::string::npos);
  EXPECT_NE(two.find("style=\"font-size:12px\">1</text>"), std::string::npos);
  // Every shaded cell lies on a white tile of its own size, so it looks the same on both themes.
  EXPECT_NE(two.find("<rect class=\"obp-hu\" x=\"237.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\"/><rect "
                     "class=\"obp-hp\""),
            std::string::npos);
  EXPECT_EQ(count_of(two, "obp-hu"), 3u);

  const Rows twelve(12, std::vector<double>(12, 1.0));
  const std::string written = fig_draw_heat_cells(twelve, {}, {}, "").body;
  EXPECT_EQ(count_of(written, "obp-ht"), 144u);
  EXPECT_NE(written.find("style=\"font-size:8px\""), std::string::npos);
  EXPECT_EQ(count_of(fig_draw_heat_cells(Rows(13, std::vector<double>(12, 1.0)), {}, {}, "").body, "obp-ht"),
            0u);

  std::vector<std::string> twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back(std::to_string(i));
  const std::vector<std::string> seventeen(twenty.begin(), twenty.begin() + 17);
  const std::string rows =
      fig_draw_heat_cells(Rows(20, std::vector<double>(17, 1.0)), twenty, seventeen, "").body;
  EXPECT_EQ(count_of(rows, "text-anchor=\"end\""), 10u);    // rows 0, 2, 4, ...
  EXPECT_EQ(count_of(rows, "text-anchor=\"middle\""), 9u);  // columns 0, 2, ..., 16
}

// Numbers fit their cells: shorter forms, then a marked cell, and never over a neighbour or a row
// label.
TEST(FigureHeatCells, NumbersFitTheirCells) {
  Rows companion(8, std::vector<double>(8, 0.0));
  companion[0] = {-5464.5, -22400, -150000, -300000, -10000, -250000, -7000, -300};
  for (std::size_t i = 1; i < 8; ++i) companion[i][i - 1] = 1;
  Rows riccati(6, std::vector<double>(6, 0.000694));
  riccati[0][0] = 23.8;
  riccati[5][5] = -1.23456e-300;
  const std::vector<std::string> labels = {"1", "2", "3", "4", "5", "6", "7", "8"};
  const std::string eight = fig_draw_heat_cells(companion, labels, labels, "").body;
  const std::string six =
      fig_draw_heat_cells(riccati, {"1", "2", "3", "4", "5", "6"}, {"1", "2", "3", "4", "5", "6"}, "").body;
  for (const std::string& body : {eight, six}) EXPECT_EQ(layout_faults(body), std::vector<std::string>());
  EXPECT_EQ(count_of(eight, ">1</text>"), 7u + 2u) << "the ones, and the first row and column labels";
  // Four characters fit a 31-pixel cell: the first row shortened to one digit and the short
  // exponent, every number shown.
  const std::vector<std::string> first_row = {"-5e3", "-2e4", "-2e5", "-3e5", "-1e4", "-2e5", "-7e3", "-300"};
  for (const std::string& number : first_row)
    EXPECT_NE(eight.find(">" + number + "</text>"), std::string::npos) << number;
  EXPECT_EQ(count_of(eight, ">\u2026</text>"), 0u);
  EXPECT_NE(six.find(">23.8</text>"), std::string::npos);
  EXPECT_EQ(count_of(six, ">7e-4</text>"), 34u) << "0.000694 in four characters";
  EXPECT_EQ(count_of(six, ">\u2026</text>"), 1u) << "-1.23456e-300 in none";
  const std::string plain = fig_draw_heat_cells({{-5464.5, 1, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, "").body;
  EXPECT_NE(plain.find(">-5464</text>"), std::string::npos) << "the whole number where -5.46e+03 is too long";
  // Twelve columns of wide numbers: each cell is marked rather than crowd the next one, and the
  // caption counts them.
  const HeatCells crowded = fig_draw_heat_cells(Rows(12, std::vector<double>(12, -1.23456e-300)), {}, {}, "");
  EXPECT_EQ(layout_faults(crowded.body), std::vector<std::string>());
  EXPECT_EQ(count_of(crowded.body, ">\u2026</text>"), 144u);
  EXPECT_EQ(crowded.unshown, 144u);
  EXPECT_EQ(fig_unshown_cells_sentence(144),
            " 144 values are too long for their cells and are marked \u2026.");
  EXPECT_EQ(fig_unshown_cells_sentence(0), "");
}

}  // namespace
}  // namespace ob::figures
