#pragma once
// A text placed over marks of the figure (a band, a bar) reads on the figure's own background:
// the marks under it are cut away around the text. A cut needs no colour, so it holds in either
// theme, whatever the background the figure is shown on.

#include <string>
#include <string_view>
#include <vector>

#include "figures/plot/mark_label.h"

namespace ob::figures {

// The margin a cut leaves around a text's box.
inline constexpr double kPlateMargin = 2;
// A line of text above and below its baseline, in ems: capitals and digits, and the descenders.
inline constexpr double kTextAscent = 0.76;
inline constexpr double kTextDescent = 0.24;

// The box of a text of one line: its width, the baseline y and the font size.
PixelBox fig_text_box(double left, double width, double baseline, double size);
bool fig_boxes_meet(const PixelBox& a, const PixelBox& b);
// Whether the straight step from (x0, y0) to (x1, y1) passes through the box.
bool fig_step_meets(const PixelBox& box, double x0, double y0, double x1, double y1);
// The share of the step's length (0 to 1) that lies inside the box.
double fig_step_share_inside(const PixelBox& box, double x0, double y0, double x1, double y1);

// The marks inside a group clipped to all the canvas but the boxes (each widened by kPlateMargin;
// boxes that then meet are cut as one); the marks as they are when there is no box. `name` makes
// the clip's id ("CLIPID-" and the name) one of its own in the figure.
std::string svg_cut_around(std::string_view marks, std::vector<PixelBox> boxes, std::string_view name);

}  // namespace ob::figures
