#pragma once
// Axes with one unit the same length across and up: the plane figures (roots, points, vectors).

#include <utility>
#include <vector>

#include "figures/plot/plot_axes.h"

namespace ob::figures {

// The x and y axes around these values, in the 408 : 234 ratio of the plot area.
std::pair<AxisScale, AxisScale> fig_equal_scale_axes(const std::vector<double>& xs,
                                                     const std::vector<double>& ys);

}  // namespace ob::figures
