#pragma once
// More samples where a sweep's first samples do not yet show its curve. A stretch beside a
// sample whose value is the largest around, or beside a sample without an answer, may hide a
// value growing without bound, on both sides of a point or on one only: it is followed into the
// gap until the value is known to grow without bound there (the curve breaks) or to level off
// (its peak is then drawn at its height). Where the answer's shape changes (a list changes
// length, a count changes) or the curve jumps, the line breaks. Where the curve turns by more
// than its chords can follow, the stretches beside the turn are halved until every chord meets
// it; stretches the samples ran out on are drawn as points. A value falling to zero between
// samples of a curve that would be drawn on a logarithmic axis is found the same way, and the
// axis is then linear.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "figures/plot/series_plot.h"

namespace ob::figures {

// A chord follows its curve when it strays from it by at most this many pixels.
inline constexpr double kChordStrayPixels = 0.5;

struct SweepCurves {
  std::size_t series = 0;
  // The answered points of series i, ascending in x.
  std::function<std::vector<PlotPoint>(std::size_t i)> points;
  // One more sample at x: every series' value there (absent where it has none), or nothing when
  // no more samples may be taken.
  std::function<std::optional<std::vector<std::optional<double>>>(double x)> sample;
  // The shape of the answer at an answered sample x (the lengths of its lists, its counts): the
  // output's formula changes where it differs between neighbours.
  std::function<std::optional<std::string>(double x)> shape;
  double x_low = 0;
  double x_high = 0;
  bool log_x = false;
  PlotPoint mark;  // the user's own point, on series 0, when it is marked
};

struct SweepRefinement {
  std::vector<std::vector<PlotBreak>> breaks;      // per series: where it grows without bound
  std::vector<std::vector<PlotBreak>> jumps;       // per series: where it jumps or its formula changes
  std::vector<std::vector<PlotStretch>> unjoined;  // per series: too few samples to join by chords
  bool reaches_zero = false;
};

SweepRefinement fig_refine_sweep(const SweepCurves& curves);

}  // namespace ob::figures
