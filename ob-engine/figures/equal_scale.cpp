/*
 * Computes x and y axes centred on the points' extents so that one unit covers the same length in
 * both directions, ignoring NaN coordinates.
 */
#include "figures/equal_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ob::figures {
namespace {

std::pair<double, double> extent(const std::vector<double>& values) {
  double low = std::numeric_limits<double>::quiet_NaN();
  double high = low;
  for (double v : values) {
    if (std::isnan(v)) continue;
    low = std::isnan(low) ? v : std::min(low, v);
    high = std::isnan(high) ? v : std::max(high, v);
  }
  return {low, high};
}

}  // namespace

std::pair<AxisScale, AxisScale> fig_equal_scale_axes(const std::vector<double>& xs, const std::vector<double>& ys) {
  const auto [xmin, xmax] = extent(xs);
  const auto [ymin, ymax] = extent(ys);
  const double span = std::max({xmax - xmin, ymax - ymin, 1e-300});
  const double cx = (xmax + xmin) * 0.5;
  const double cy = (ymax + ymin) * 0.5;
  // Half the height shown, a little over half the larger extent: xs 0 to 4 and ys 0 to 2 give span
  // 4, h 2.32 and y from -1.32 to 3.32.
  const double h = 0.58 * span;
  const double w = kPlotWidth * h / kPlotHeight;
  double xlow = cx - w;
  double xhigh = cx + w;
  double ylow = cy - h;
  double yhigh = cy + h;
  fig_pad_empty_range(xlow, xhigh);
  fig_pad_empty_range(ylow, yhigh);
  return {fig_x_axis(xlow, xhigh), fig_y_axis(ylow, yhigh)};
}

}  // namespace ob::figures
