#pragma once
// Where the label of a marked point goes: near the point, inside the plot, where no curve runs
// through it and no label placed before it lies.

#include <string_view>
#include <vector>

#include "figures/plot/plot_axes.h"

namespace ob::figures {

inline constexpr double kMarkTextSize = 15;               // mark labels: DejaVu Sans Mono at 15 px
inline constexpr double kMarkLabelRoom = kPlotWidth - 8;  // the widest a mark label is drawn

struct PixelBox {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

struct MarkLabel {
  std::string_view anchor;  // "start", "end" or "middle"
  double x = 0;
  double y = 0;
  bool on_a_curve = false;  // no place was free: the curves under it are to be cut away around it
};

// Tries the places just above and below the point, then a row further away each time, right of,
// left of and centred over the point, then slid along the row, nearest first; takes the first
// that nothing crosses, else the one that the fewest curve steps cross. A curve of one point is a
// dot. The chosen box is added to `taken`.
MarkLabel fig_place_mark_label(const std::vector<std::vector<PlotPoint>>& curves, const AxisScale& x,
                               const AxisScale& y, double px, double py, double width,
                               std::vector<PixelBox>& taken);

}  // namespace ob::figures
