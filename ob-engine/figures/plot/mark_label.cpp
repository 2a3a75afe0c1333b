#include "figures/plot/mark_label.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "figures/plot/text_plates.h"

namespace ob::figures {
namespace {

constexpr int kRows = 12;
constexpr double kRowStep = 20;
constexpr double kClearance = 4;  // half a curve's stroke and a little air
constexpr std::size_t kOnALabel = 1000;
constexpr double kSlideStep = kClearance;  // a slid label moves by its clearance from a curve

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

double box_left(const MarkLabel& place, double width) {
  return place.anchor == "start" ? place.x : place.anchor == "end" ? place.x - width : place.x - width / 2;
}

// The places a label may take along one row: right of, left of and centred over the point, then
// slid along the row, nearest first, so that a label beside a steep line (a resonance's peak)
// finds the room on the far side of it rather than lying across it.
std::vector<MarkLabel> places_along_a_row(double px, double centred, double width, double inner_left,
                                          double inner_right) {
  std::vector<MarkLabel> places{{"start", px + 10}, {"end", px - 10}, {"middle", centred}};
  std::vector<MarkLabel> slid;
  for (double left = inner_left; left + width <= inner_right; left += kSlideStep)
    slid.push_back({"middle", left + width / 2});
  std::stable_sort(slid.begin(), slid.end(), [&](const MarkLabel& a, const MarkLabel& b) {
    return std::fabs(a.x - px) < std::fabs(b.x - px);
  });
  places.insert(places.end(), slid.begin(), slid.end());
  return places;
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
  const std::vector<MarkLabel> places = places_along_a_row(px, centred, width, inner_left, inner_right);
  for (int row = 0; row < 2 * kRows && fewest > 0; ++row) {
    const double dy = row % 2 == 0 ? -10 - kRowStep * (row / 2) : 22 + kRowStep * (row / 2);
    for (const MarkLabel& place : places) {
      const double left = box_left(place, width);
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
      chosen = {place.anchor, place.x, py + dy};
      if (fewest == 0) break;
    }
  }
  taken.push_back(fig_text_box(box_left(chosen, width), width, chosen.y, kMarkTextSize));
  chosen.on_a_curve = fewest > 0;
  return chosen;
}

}  // namespace ob::figures
