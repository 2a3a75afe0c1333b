#pragma once
// The two text rewritings of a figure's SVG before it is parsed: geometry numbers made safe to
// render, and the dark theme's lighter greys.

#include <string>
#include <string_view>

namespace ob::desktop {

// Every value of a geometry attribute (x, y, r, d, cx, cy, rx, ry, x1, y1, x2, y2, width, height,
// points) whose name follows a blank: its runaway numbers limited, and a d value clipped. The
// rule reads the text alone, not its XML structure; a value without a closing quote ends it.
std::string rewrite_svg_geometry(std::string_view svg);

// The three greys of the figure palette swapped for the lighter ones of the dark theme, every
// occurrence, eight-digit forms included. No other colour changes.
std::string dark_figure_colours(std::string svg);

}  // namespace ob::desktop
