/*
 * Moves finished boxes into larger ones while keeping the extents right, and holds the
 * NaN-tolerant arithmetic that sizes rely on.
 */
#include "typeset/math_box.h"

#include <cmath>

namespace ob::typeset {
namespace {

struct Shift {
  float dx;
  float dy;
  void operator()(Point& p) const {
    p.x += dx;
    p.y += dy;
  }
  void operator()(TextItem& item) const { (*this)(item.top_left); }
  void operator()(FilledRect& item) const {
    (*this)(item.min);
    (*this)(item.max);
  }
  void operator()(Polyline& item) const {
    for (Point& p : item.points) (*this)(p);
  }
  void operator()(FilledCircle& item) const { (*this)(item.centre); }
  void operator()(StrokedCircle& item) const { (*this)(item.centre); }
};

}  // namespace

void append_box(MathBox& target, MathBox&& box, float dx, float dy) {
  const Shift shift{dx, dy};
  target.items.reserve(target.items.size() + box.items.size());
  for (DrawItem& item : box.items) {
    // Picks the overload for the item's type, so a new DrawItem alternative needs one in Shift
    // too.
    std::visit(shift, item);
    target.items.push_back(std::move(item));
  }
  // A negative dy raises the box: an ascent of 10 moved by -15 reaches 25.
  target.ascent = max_of(target.ascent, box.ascent - dy);
  target.descent = max_of(target.descent, box.descent + dy);
}

void SideBySide::add(MathBox&& part) {
  // Read before the part is handed over; box_.width is the left edge for this part and grows only
  // afterwards.
  const float width = part.width;
  append_box(box_, std::move(part), box_.width, 0.0f);
  box_.width += width;
}

float min_of(float a, float b) {
  // Comparisons with NaN are false, so without these checks the result would depend on operand
  // order.
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return b < a ? b : a;
}

float max_of(float a, float b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return b > a ? b : a;
}

float script_size(const MathStyle& style) {
  return max_of(0.71f * style.size, 0.5f * style.base_size);
}

}  // namespace ob::typeset
