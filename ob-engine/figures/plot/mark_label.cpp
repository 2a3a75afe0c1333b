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

bool holds(const PixelBox& box, double px, double py) {
  return px >= box.left && px <= box.right && py >= box.top && py <= box.bottom;
}

// How many steps of the curves pass through the box (each step looked at in eight parts).
std::size_t curve_crossings(const std::vector<std::vector<PlotPoint>>& curves, const AxisScale& x,
                            const AxisScale& y, const PixelBox& box) {
  constexpr int kParts = 8;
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
      for (int k = 0; k <= kParts; ++k) {
        const double t = static_cast<double>(k) / kParts;
        if (holds(box, lx + (px - lx) * t, ly + (py - ly) * t)) {
          ++crossings;
          break;
        }
      }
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
  const double centred =
      std::clamp(px, kPlotLeft + width / 2, std::max(kPlotRight - width / 2, kPlotLeft + width / 2));
  for (int row = 0; row < 2 * kRows && fewest > 0; ++row) {
    const double dy = row % 2 == 0 ? -10 - kRowStep * (row / 2) : 22 + kRowStep * (row / 2);
    for (const std::string_view side : {"start", "end", "middle"}) {
      const double at = side == "start" ? px + 10 : side == "end" ? px - 10 : centred;
      const double left = side == "start" ? at : side == "end" ? at - width : at - width / 2;
      const PixelBox box = fig_text_box(left, width, py + dy, kMarkTextSize);
      if (box.left < kPlotLeft || box.right > kPlotRight || box.top < kPlotTop || box.bottom > kPlotBottom)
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
  return chosen;
}

}  // namespace ob::figures
