#include "figures/plot/mark_label.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "figures/plot/text_plates.h"

namespace ob::figures {
namespace {

constexpr int kRows = 12;
constexpr double kRowStep = 20;
constexpr double kClearance = 4;  // half a curve's stroke and a little air
constexpr std::size_t kOnALabel = 1000;

// How many steps of the curves pass through the box.
std::size_t curve_crossings(const std::vector<std::vector<PlotPoint>>& curves, const AxisScale& x,
                            const AxisScale& y, const PixelBox& box) {
  std::size_t crossings = 0;
  for (const std::vector<PlotPoint>& points : curves) {
    std::optional<std::pair<double, double>> last;
    for (const PlotPoint& point : points) {
      const double px = fig_axis_pixel(x, point.x);
      const double py = fig_axis_pixel(y, point.y);
      if (!point.present || !std::isfinite(px) || !std::isfinite(py)) {
        last.reset();
        continue;
      }
      const auto [lx, ly] = last.value_or(std::pair{px, py});
      crossings += fig_step_meets(box, lx, ly, px, py) ? 1 : 0;
      last = {px, py};
    }
  }
  return crossings;
}

}  // namespace

MarkLabel fig_place_mark_label(const std::vector<std::vector<PlotPoint>>& curves, const AxisScale& x,
                               const AxisScale& y, double px, double py, double width,
                               std::vector<PixelBox>& taken) {
  MarkLabel chosen{"middle", (kPlotLeft + kPlotRight) / 2, py < kPlotTop + 30 ? py + 22 : py - 10};
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  // Inside the plot and clear of its frame, whose line would cross the text.
  constexpr double kFrameClear = 2;
  const double inner_left = kPlotLeft + kFrameClear;
  const double inner_right = kPlotRight - kFrameClear;
  const double centred =
      std::clamp(px, inner_left + width / 2, std::max(inner_right - width / 2, inner_left + width / 2));
  for (int row = 0; row < 2 * kRows && fewest > 0; ++row) {
    const double dy = row % 2 == 0 ? -10 - kRowStep * (row / 2) : 22 + kRowStep * (row / 2);
    for (const std::string_view side : {"start", "end", "middle"}) {
      const double at = side == "start" ? px + 10 : side == "end" ? px - 10 : centred;
      const double left = side == "start" ? at : side == "end" ? at - width : at - width / 2;
      const PixelBox box = fig_text_box(left, width, py + dy, kMarkTextSize);
      if (box.left < inner_left || box.right > inner_right || box.top < kPlotTop + kFrameClear ||
          box.bottom > kPlotBottom - kFrameClear)
        continue;
      std::size_t crossings = curve_crossings(
          curves, x, y,
          {box.left - kClearance, box.top - kClearance, box.right + kClearance, box.bottom + kClearance});
      for (const PixelBox& other : taken) crossings += fig_boxes_meet(box, other) ? kOnALabel : 0;
      if (crossings >= fewest) continue;
      fewest = crossings;
      chosen = {side, at, py + dy};
    }
  }
  const double left = chosen.anchor == "start" ? chosen.x
                      : chosen.anchor == "end" ? chosen.x - width
                                               : chosen.x - width / 2;
  taken.push_back(fig_text_box(left, width, chosen.y, kMarkTextSize));
  chosen.on_a_curve = fewest > 0;
  return chosen;
}

}  // namespace ob::figures
