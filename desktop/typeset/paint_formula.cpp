/*
 * Hands each draw item to the painter in list order, shifted from box coordinates by the origin.
 * std::visit selects the ItemPainter overload for the item's type, so a new kind of DrawItem needs
 * an overload here before the code compiles.
 */
#include "typeset/paint_formula.h"

namespace ob::typeset {
namespace {

Point at(Point origin, Point p) {
  return {origin.x + p.x, origin.y + p.y};
}

struct ItemPainter {
  Painter& painter;
  Point origin;
  Colour colour;

  void operator()(const TextItem& item) const {
    // Colour 0 marks a text without a colour of its own, which then takes the formula's.
    painter.text(item, at(origin, item.top_left), item.colour != 0 ? item.colour : colour);
  }
  void operator()(const FilledRect& item) const {
    painter.filled_rect(at(origin, item.min), at(origin, item.max), colour);
  }
  void operator()(const Polyline& item) const {
    // Written as a negation so that a NaN stroke is skipped along with zero and negative ones.
    if (!(item.stroke > 0.0f)) return;
    std::vector<Point> points;
    points.reserve(item.points.size());
    for (Point p : item.points) points.push_back(at(origin, p));
    painter.polyline(points, item.stroke, colour);
  }
  void operator()(const FilledCircle& item) const {
    painter.filled_circle(at(origin, item.centre), item.radius, colour);
  }
  void operator()(const StrokedCircle& item) const {
    painter.stroked_circle(at(origin, item.centre), item.radius, item.stroke, colour);
  }
};

}  // namespace

void paint_formula(Painter& painter, Point origin, const std::vector<DrawItem>& items, Colour colour) {
  const ItemPainter paint{painter, origin, colour};
  for (const DrawItem& item : items) std::visit(paint, item);
}

}  // namespace ob::typeset
