#pragma once
// More samples where a sweep's first samples do not yet show its curve. A stretch beside a
// sample whose value is the largest around may hide a value growing without bound, on both sides
// of a point or on one only: it is closed in on until the value is known to grow without bound
// there (the curve breaks) or to stay finite (its peak is then sampled to a pixel). Where the curve turns by
// more than its chords can follow, the stretches beside the turn are halved. A value falling to zero between
// samples of a curve that would be drawn on a logarithmic axis is found the same way, and the axis is then
// linear.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "figures/plot/series_plot.h"

namespace ob::figures {

struct SweepCurves {
  std::size_t series = 0;
  // The answered points of series i, ascending in x.
  std::function<std::vector<PlotPoint>(std::size_t i)> points;
  // One more sample at x: every series' value there (absent where it has none), or nothing when
  // no more samples may be taken.
  std::function<std::optional<std::vector<std::optional<double>>>(double x)> sample;
  double x_low = 0;
  double x_high = 0;
  bool log_x = false;
};

struct SweepRefinement {
  std::vector<std::vector<PlotBreak>> breaks;  // per series
  bool reaches_zero = false;
};

SweepRefinement fig_refine_sweep(const SweepCurves& curves);

}  // namespace ob::figures
