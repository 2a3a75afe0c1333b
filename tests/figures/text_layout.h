#pragma once
// The texts of a figure document as the boxes they are drawn in: the face and size from the
// document's own style sheet and attributes, the width from the faces' advance widths. A figure
// is laid out when no box leaves the canvas and no two boxes overlap.

#include <string>
#include <string_view>
#include <vector>

namespace ob::figures::test {

struct TextBox {
  std::string text;
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

std::vector<TextBox> svg_text_boxes(std::string_view svg);

// The share of the step from (x0, y0) to (x1, y1), 0 to 1, that lies inside the box.
double step_share_inside(const TextBox& box, double x0, double y0, double x1, double y1);

// One line per text drawn outside the 520 x 340 canvas and per pair of texts that overlap.
std::vector<std::string> text_layout_faults(std::string_view svg);

}  // namespace ob::figures::test
