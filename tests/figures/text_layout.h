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

// One line per text drawn outside the 520 x 340 canvas and per pair of texts that overlap.
std::vector<std::string> text_layout_faults(std::string_view svg);

}  // namespace ob::figures::test
