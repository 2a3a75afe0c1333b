#pragma once
// The body of every line and scatter figure: up to four series against one x range, an automatic
// y range, optional shading of the x axis by a category, a legend and the user's marked point.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "figures/plot/plot_axes.h"
#include "figures/reading/answer_colours.h"

namespace ob::figures {

// Answers are rounded to twelve significant digits: one unit of the twelfth is up to this share of
// a value, and values that differ by no more agree to all the digits they carry (a root of
// -9.99001000994e-7 flickering by 3e-18 along a sweep does not move).
inline constexpr double kTwelfthDigit = 1e-11;

// Where a series breaks: at x. Where it grows without bound there (`grows`), the samples from
// `from` to `to` (the two around x and those taken while closing in on it) do not stretch the value
// axis, so the line runs off the plot towards x instead of drawing the last of them as a peak; so
// do those beside a refused value x where the answers end beyond the plot, though the line is not
// known to grow without bound there. A jump's break has from = to = x. The line's branch on a side
// where it grows without bound (`before` x, `after` x) is drawn on to the plot's edge at x.
struct PlotBreak {
  double x = 0;
  double from = 0;
  double to = 0;
  bool grows = false;
  bool before = false;
  bool after = false;
};

// A stretch whose samples are too few to follow the curve by chords: its points are drawn as
// dots, not joined.
struct PlotStretch {
  double from = 0;
  double to = 0;
};

struct PlotSeries {
  std::string label;
  std::vector<PlotPoint> points;
  std::vector<PlotBreak> breaks;
  std::vector<PlotStretch> unjoined;
};

struct ShadingSample {
  double x = 0;
  std::optional<std::string> label;
};

struct SeriesPlot {
  std::vector<PlotSeries> series;
  std::vector<ShadingSample> shading;
  double x_low = 0;
  double x_high = 0;
  std::string x_title;
  std::string y_title;
  PlotPoint mark;
  std::string mark_text;
  // The mark's label without what the x axis already shows (the value alone), drawn where the
  // whole label finds no place off the curves and this one does; empty when there is none.
  std::string mark_short_text;
  std::string top_label;
  bool scatter = false;
  bool whole_y = false;  // whole-number outputs (counts): points over whole-number ticks, no line between
  bool log_x = false;
  bool reaches_zero = false;  // the values fall to 0 between samples: no logarithmic value axis
  // The answer's colours, so a category or a line of a legend keeps its colour across the
  // answer's figures (the bands' labels are texts of the output named here); without them the
  // colours go by order in this figure.
  AnswerColours* colours = nullptr;
  std::string shading_output;
};

std::string fig_draw_series(const SeriesPlot& plot);

// Where line i runs beyond the value axis: each run of its samples beyond one edge of it, in x
// order. A run ends where the line comes back, crosses to beyond the other edge (however steeply:
// it crosses the plot between), meets a gap or breaks; a run beside a break where the line grows
// without bound ends at the break's place. The farthest sample beyond the axis only where the
// line grows without bound nowhere: there it reaches past every value.
struct PlotExitRun {
  double from = 0;
  double to = 0;
  // Samples at least a pixel apart lie within the plot between the previous run and this one: the
  // line is drawn inside it there, not only through one sample (the user's own) between two runs.
  bool after_a_stretch_inside = false;
};
struct PlotExit {
  std::vector<PlotExitRun> runs;
  std::optional<PlotPoint> farthest;
};
std::optional<PlotExit> fig_series_exit(const SeriesPlot& plot, std::size_t i, const AxisScale& y);
// The axes the plot is drawn on: no y axis without a y value.
AxisScale fig_series_x_scale(const SeriesPlot& plot);
std::optional<AxisScale> fig_series_y_scale(const SeriesPlot& plot);

}  // namespace ob::figures
