#pragma once
// Painting laid-out formulas through a painter: the window's draws into the GUI toolkit's draw
// list under a clip rectangle; tests record what would be drawn.

#include <vector>

#include "typeset/math_box.h"

namespace ob::typeset {

class Painter {
 public:
  virtual ~Painter() = default;
  virtual void text(const TextItem& item, Point top_left, Colour colour) = 0;
  virtual void filled_rect(Point min, Point max, Colour colour) = 0;
  virtual void polyline(const std::vector<Point>& points, float stroke, Colour colour) = 0;
  virtual void filled_circle(Point centre, float radius, Colour colour) = 0;
  virtual void stroked_circle(Point centre, float radius, float stroke, Colour colour) = 0;
};

// Draws the items with the box origin (left end of its baseline) at `origin`, in one colour; a
// text keeps the colour it was laid out in.
void paint_formula(Painter& painter, Point origin, const std::vector<DrawItem>& items, Colour colour);

}  // namespace ob::typeset
