/*
 * Works out pixel boxes for lines of text and cuts figure marks away around them with an SVG clip
 * path. svg_cut_around widens the boxes, merges those that meet, then writes one path holding the
 * canvas and a rectangle for each merged box, which the even-odd rule turns into holes. The two
 * step functions ask the same clipping routine which part of a straight line lies in a box.
 * Nothing is kept between calls.
 */
#include "figures/plot/text_plates.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "figures/document/svg_numbers.h"

namespace ob::figures {
namespace {

PixelBox widened(const PixelBox& box, double by) {
  return {box.left - by, box.top - by, box.right + by, box.bottom + by};
}

PixelBox joined(const PixelBox& a, const PixelBox& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Boxes that meet are joined until none do: the even-odd rule would fill their overlap again.
std::vector<PixelBox> apart(std::vector<PixelBox> boxes) {
  // Each merge starts the search again from the first pair, because the grown box may now meet one
  // already passed over. Every merge removes a box, so the loop ends.
  for (bool joined_any = true; joined_any;) {
    joined_any = false;
    for (std::size_t i = 0; i < boxes.size() && !joined_any; ++i) {
      for (std::size_t j = i + 1; j < boxes.size() && !joined_any; ++j) {
        if (!fig_boxes_meet(boxes[i], boxes[j])) continue;
        boxes[i] = joined(boxes[i], boxes[j]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
        joined_any = true;
      }
    }
  }
  return boxes;
}

std::string rectangle_path(const PixelBox& box) {
  const std::string l = svg_fixed1(box.left);
  const std::string t = svg_fixed1(box.top);
  const std::string r = svg_fixed1(box.right);
  const std::string b = svg_fixed1(box.bottom);
  return "M" + l + "," + t + " L" + r + "," + t + " L" + r + "," + b + " L" + l + "," + b + " Z";
}

}  // namespace

PixelBox fig_text_box(double left, double width, double baseline, double size) {
  return {left, baseline - kTextAscent * size, left + width, baseline + kTextDescent * size};
}

// The comparisons are strict: boxes that only share an edge do not meet and stay separate holes.
bool fig_boxes_meet(const PixelBox& a, const PixelBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

namespace {

// Liang-Barsky: the part of the step (from 0 to 1 along it) inside each pair of the box's sides;
// none when those parts do not overlap.
std::optional<std::pair<double, double>> step_inside(const PixelBox& box, double x0, double y0, double x1,
                                                     double y1) {
  double enter = 0;
  double leave = 1;
  // `towards` is the movement out through one side and `room` the distance to it from the start.
  // With sides at 10 and 15, a step from x = 0 to 20 enters at 10/20 = 0.5 and leaves at 15/20 =
  // 0.75.
  const auto clip = [&](double towards, double room) {
    // A step parallel to the side stays on one side of it throughout, and dividing by zero is
    // avoided.
    if (towards == 0) return room >= 0;
    const double t = room / towards;
    if (towards < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    return enter <= leave;
  };
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  if (clip(-dx, x0 - box.left) && clip(dx, box.right - x0) && clip(-dy, y0 - box.top) &&
      clip(dy, box.bottom - y0))
    return std::pair{enter, leave};
  return std::nullopt;
}

}  // namespace

// A step that only touches the box counts as meeting it, though its share inside is 0.
bool fig_step_meets(const PixelBox& box, double x0, double y0, double x1, double y1) {
  return step_inside(box, x0, y0, x1, y1).has_value();
}

double fig_step_share_inside(const PixelBox& box, double x0, double y0, double x1, double y1) {
  const auto inside = step_inside(box, x0, y0, x1, y1);
  return inside ? inside->second - inside->first : 0.0;
}

std::string svg_cut_around(std::string_view marks, std::vector<PixelBox> boxes, std::string_view name) {
  if (boxes.empty()) return std::string(marks);
  for (PixelBox& box : boxes) box = widened(box, kPlateMargin);
  std::string d = "M0,0 L520,0 L520,340 L0,340 Z";
  for (const PixelBox& box : apart(std::move(boxes))) d += " " + rectangle_path(box);
  const std::string id = "CLIPID-" + std::string(name);
  return "<clipPath id=\"" + id + "\"><path clip-rule=\"evenodd\" d=\"" + d +
         "\"/></clipPath><g clip-path=\"url(#" + id + ")\">" + std::string(marks) + "</g>";
}

}  // namespace ob::figures
