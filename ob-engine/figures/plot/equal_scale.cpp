/*
 * Centres both axes on the middle of the values' extents and sizes them from the larger extent, so
 * one unit is equally long both ways.
 */
#include "figures/plot/equal_scale.h"

#include <algorithm>
#include <cmath>

namespace ob::figures {
std::pair<AxisScale, AxisScale> fig_equal_scale_axes(const std::vector<double>& xs,
                                                     const std::vector<double>& ys) {
  const auto [xmin, xmax] = fig_extent(xs);
  const auto [ymin, ymax] = fig_extent(ys);
  const double span = std::max({xmax - xmin, ymax - ymin, 1e-300});
  const double cx = (xmax + xmin) * 0.5;
  const double cy = (ymax + ymin) * 0.5;
  // Half the height: extents of 10 and 4 give h = 5.8 and w = 408 * 5.8 / 234, about 10.1.
  const double h = 0.58 * span;
  const double w = kPlotWidth * h / kPlotHeight;
  double xlow = cx - w;
  double xhigh = cx + w;
  double ylow = cy - h;
  double yhigh = cy + h;
  // Around a nonzero centre, a span of 1e-300 rounds away and leaves low equal to high.
  fig_pad_empty_range(xlow, xhigh);
  fig_pad_empty_range(ylow, yhigh);
  return {fig_x_axis(xlow, xhigh), fig_y_axis(ylow, yhigh)};
}

}  // namespace ob::figures
